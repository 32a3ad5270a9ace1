#include "TestClient.h"

#include "ClientEntry.h"
#include "DevServer.h"
#include "LogCapture.h"
#include "Runner.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

TestClient::TestClient(const QStringList &arguments)
{
    for (const QString &argument : QStringList{QStringLiteral("ZorvaGamesInstaller")} + arguments)
        m_storage.push_back(argument.toUtf8());
    for (QByteArray &argument : m_storage)
        m_argv.push_back(argument.data());
    m_argv.push_back(nullptr);
    m_argc = int(m_storage.size());
    appQuitting = false; // an earlier client of this process went down
    setApplicationAttributes();
    m_app = std::make_unique<KivApplication>(m_argc, m_argv.data());
}

TestClient::~TestClient() = default;

LogCapture &TestClient::log()
{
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

namespace {

// Runs `body`, prints its failures to standard error (which the parent's verdict shows: the
// child's own report is silenced), then ends the process with 1 after a failure, else 0, without
// the static clean-up.
void runAndExit(const std::function<void()> &body)
{
    ::testing::TestPartResultArray results;
    {
        const ::testing::ScopedFakeTestPartResultReporter reporter(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ALL_THREADS, &results);
        body();
    }
    bool failed = false;
    for (int i = 0; i < results.size(); ++i) {
        const ::testing::TestPartResult &result = results.GetTestPartResult(i);
        if (!result.failed())
            continue;
        failed = true;
        std::fprintf(stderr, "%s:%d: Failure\n%s\n", result.file_name() ? result.file_name() : "?",
                     result.line_number(), result.message());
    }
    std::fflush(nullptr);
    std::_Exit(failed ? 1 : 0);
}

} // namespace

void inOwnProcess(const std::function<void()> &body)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(runAndExit(body), ::testing::ExitedWithCode(0), "");
}
