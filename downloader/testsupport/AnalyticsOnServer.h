// Analytics for tests: the package posts to the local platform server's analytics role and is
// started with the live application key.
#pragma once

#include "DevServer.h"
#include "ServiceSettings.h"
#include "base/Settings.h"
#include "tallyo/Tallyo.h"

namespace fetchrelay::testsupport {

inline Error initAnalyticsOn(const DevServer &server)
{
    ServiceSettings::setValue(QStringLiteral("fetchrelay/tallyo/mainlandApi"),
                              QStringLiteral("https://127.0.0.1:%1").arg(server.httpsPort()));
    return tallyo::Init(Context::background(), settings::tallyoAppKey("LiveTallyoCNAppKey"), "d",
                        "10", "", "1", "c", "s", "zh_CN", "m", false, 60, 1, 2, "1", "2", false);
}

} // namespace fetchrelay::testsupport
