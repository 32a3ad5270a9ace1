// Points the live distribution service of the downloader at a freshly started local server.
#pragma once

#include "DevServer.h"
#include "ServiceSettings.h"
#include "env/Env.h"

#include <gtest/gtest.h>

namespace fetchrelay::download {

inline ::testing::AssertionResult startLocalService(DevServer &server)
{
    if (!server.start())
        return ::testing::AssertionFailure() << server.errorString().toStdString();
    server.writeServiceSettings();
    ServiceSettings::setValue(QStringLiteral("fetchrelay/api/live/mainland"),
                              QStringLiteral("https://127.0.0.1:%1").arg(server.httpsPort()));
    env::InitEnv("live", false);
    return ::testing::AssertionSuccess();
}

// Where the service's error reports arrive.
inline const QByteArray kReportPath = "/app/v1/file_distribution/report";

} // namespace fetchrelay::download
