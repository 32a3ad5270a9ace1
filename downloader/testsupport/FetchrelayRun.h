// Runs of the real fetchrelay for end-to-end tests: a sandbox whose downloader service is the
// local server, and one process driven by the scripted client over the real channel with signed
// arguments. The test target defines FETCHRELAY, the program's path.
#pragma once

#include "DevServer.h"
#include "RelayClient.h"
#include "SandboxHome.h"
#include "ServiceSettings.h"

#include <QProcess>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace fetchrelay::testsupport {

// The generated update content the end-to-end tests install: game and content 31, versions A and B.
constexpr qint64 kRelayContent = 31;
inline const QString kVersionA = QStringLiteral("A");
inline const QString kVersionB = QStringLiteral("B");

// The files of the relay content's `version` that have chunks.
inline QStringList filesWithChunks(const DevServer::Content &content, const QString &version)
{
    return content.report.value(QString::number(kRelayContent))
        .toObject()
        .value(version)
        .toObject()
        .value(QLatin1String("objects"))
        .toObject()
        .value(QLatin1String("chunks"))
        .toObject()
        .keys();
}

// The codes a process sent, by kind, each kind in arrival order.
struct RunCodes
{
    std::vector<int> states;   // state records, heartbeats left out
    std::vector<int> events;   // 2001 to 2006 and 2101
    std::vector<int> failures; // coded failures
};

inline RunCodes codesOf(const std::vector<relayclient::Message> &messages)
{
    RunCodes codes;
    for (const auto &message : messages) {
        const int code = message.code();
        if (code > 0 && code < 20 && code != 10)
            codes.states.push_back(code);
        else if (code >= 100 && code < 400)
            codes.failures.push_back(code);
        else if ((code >= 2001 && code <= 2006) || code == 2101)
            codes.events.push_back(code);
    }
    return codes;
}

// One fetchrelay process and the client that drives it.
class FetchrelayRun
{
public:
    explicit FetchrelayRun(const relayclient::LaunchOptions &options)
        : m_process(m_client.start(QStringLiteral(FETCHRELAY), m_client.signedArguments(options)))
    {}

    bool started() const { return m_process != nullptr; }
    qint64 pid() const { return m_process->processId(); }
    relayclient::RelayClient &client() { return m_client; }
    RunCodes codes() const { return codesOf(m_client.messages()); }

    // Sends the cancel command and waits for the process to end: its exit code, or -1 when it
    // did not end normally within 20 s.
    int cancel(qint64 contentId)
    {
        m_client.sendCommand(contentId, 3);
        if (!m_process->waitForFinished(20000) || m_process->exitStatus() != QProcess::NormalExit)
            return -1;
        return m_process->exitCode();
    }

private:
    relayclient::RelayClient m_client;
    std::unique_ptr<QProcess> m_process;
};

// A sandbox with the local server started and the downloader's service of the "live"
// environment pointed at it. The settings that point the downloader at the server are written
// into the sandbox's own home, which the downloader inherits: another run of these tests at the
// same time, or the developer's own settings, never see them.
class FetchrelayTest : public SandboxHomeTest
{
protected:
    void SetUp() override
    {
        SandboxHomeTest::SetUp();
        ASSERT_TRUE(server.start()) << server.errorString().toStdString();
        server.writeServiceSettings();
        ServiceSettings::setValue(QStringLiteral("fetchrelay/api/live/mainland"),
                                  QStringLiteral("https://127.0.0.1:%1").arg(server.httpsPort()));
    }

    // The relay content into the sandbox's "game" folder, from `origin` when given.
    relayclient::LaunchOptions launchOptions(const QString &target,
                                             const QString &origin = {}) const
    {
        relayclient::LaunchOptions options;
        options.gameId = int(kRelayContent);
        options.contentId = int(kRelayContent);
        options.path = path(QStringLiteral("game"));
        options.env = QStringLiteral("live");
        options.targetVersion = target;
        options.originVersion = origin;
        return options;
    }

    DevServer server;
};

} // namespace fetchrelay::testsupport
