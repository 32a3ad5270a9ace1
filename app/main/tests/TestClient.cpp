/*
 * Turns a test's argument list into a running KivApplication and gives the local server its
 * configuration answer. Tests that need the server call startServerWithConfiguration first and
 * construct the client afterwards, so the first check already finds the scripted reply.
 */
#include "TestClient.h"

#include "ClientEntry.h"
#include "DevServer.h"
#include "LogCapture.h"
#include "Runner.h"

#include <gtest/gtest.h>

TestClient::TestClient(const QStringList &arguments)
{
    for (const QString &argument : QStringList{QStringLiteral("ZorvaGamesInstaller")} + arguments)
        m_storage.push_back(argument.toUtf8());
    for (QByteArray &argument : m_storage)
        m_argv.push_back(argument.data());
    // The argument list ends with a null pointer that m_argc leaves out: for {"-g", "8"} m_argc is
    // 3 and m_argv holds four entries.
    m_argv.push_back(nullptr);
    m_argc = int(m_storage.size());
    appQuitting = false; // an earlier client of this process went down
    setApplicationAttributes();
    m_app = std::make_unique<KivApplication>(m_argc, m_argv.data());
}

TestClient::~TestClient() = default;

LogCapture &TestClient::log()
{
    // Later calls return the same capture, so lines collected earlier stay searchable.
    if (!m_log)
        m_log = std::make_unique<LogCapture>();
    return *m_log;
}

void startServerWithConfiguration(DevServer &server)
{
    setApplicationAttributes(); // the client's names: its folders and settings
    ASSERT_TRUE(server.start()) << server.errorString().toStdString();
    server.writeServiceSettings();
    scriptConfiguration(server);
}

void scriptConfiguration(DevServer &server)
{
    DevServer::Reply config;
    config.headers = {{"Content-Type", "application/json"}};
    config.body
        = R"({"code":200,"msg":"ok","data":{"version":{"windows":{"latest":"1.18.40.14"}}}})";
    server.script("GET", "/app/v1/config/init", config, 50);
}
