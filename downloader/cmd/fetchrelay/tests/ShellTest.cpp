#include "IpcAuth.h"
#include "IpcRelay.h"
#include "QtPrinters.h"
#include "RelayClient.h"
#include "Sandbox.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>

using namespace std::chrono_literals;
using relayclient::LaunchOptions;
using relayclient::RelayClient;

namespace {

const QString kShell = QStringLiteral(FETCHRELAY_SHELL);

// Lines the relay prints through Qt's debug output, for tests that wait for one.
class QtMessages
{
public:
    QtMessages()
    {
        s_current = this;
        m_previous = qInstallMessageHandler(&QtMessages::handle);
    }
    ~QtMessages()
    {
        qInstallMessageHandler(m_previous);
        s_current = nullptr;
    }
    bool waitFor(const QString &needle, int occurrences)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_added.wait_for(lock, 20s,
                                [&] { return m_lines.filter(needle).size() >= occurrences; });
    }

private:
    static void handle(QtMsgType, const QMessageLogContext &, const QString &text)
    {
        if (QtMessages *self = s_current) {
            std::lock_guard<std::mutex> lock(self->m_mutex);
            self->m_lines << text;
            self->m_added.notify_all();
        }
    }

    static inline QtMessages *s_current = nullptr;
    QtMessageHandler m_previous;
    std::mutex m_mutex;
    std::condition_variable m_added;
    QStringList m_lines;
};

class ShellTest : public SandboxTest
{
protected:
    // The shell's arguments towards a relay with these ports.
    QStringList argumentsFor(int relayPubPort, int relaySubPort) const
    {
        return {QStringLiteral("--gameid:12"),
                QStringLiteral("--contentid:12"),
                QStringLiteral("--subport:%1").arg(relayPubPort),
                QStringLiteral("--pubport:%1").arg(relaySubPort),
                QStringLiteral("--path:") + QString::fromLatin1(path("game").toUtf8().toBase64()),
                QStringLiteral("--env:dev"),
                QStringLiteral("--oversea:0"),
                QStringLiteral("--targetVersion:1.0.0"),
                QStringLiteral("--originVersion:"),
                QStringLiteral("--rateLimit:0"),
                QStringLiteral("--isSSD:0")};
    }

    static void end(QProcess &process)
    {
        process.kill();
        process.waitForFinished();
    }
};

TEST_F(ShellTest, WithoutArgumentsPrintsTheBannerAndExitsWithZero)
{
    QProcess shell;
    shell.start(kShell, QStringList());
    ASSERT_TRUE(shell.waitForFinished(20000));
    EXPECT_EQ(shell.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(shell.exitCode(), 0);
    EXPECT_EQ(shell.readAllStandardOutput(), "\nVersion:  1.0.2.9.7\nOS:  windows\nARCH:  amd64\n");
}

TEST_F(ShellTest, AMissingOptionIsReportedEverySecond)
{
    RelayClient client;
    LaunchOptions options;
    options.path = path("game");
    QStringList args = client.signedArguments(options);
    args.removeAt(0); // --gameid
    std::unique_ptr<QProcess> shell = client.start(kShell, args);
    ASSERT_TRUE(shell);
    const auto first = client.waitForCode(101, 20s);
    const auto second = client.waitForCode(101, 20s, 2);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->data().rfind("[parse cmd args] get option value failed gameid: ", 0), 0u);
    EXPECT_GE(second->arrival - first->arrival, 900ms) << "the reports are a second apart";
    end(*shell);
}

TEST_F(ShellTest, TheRealRelayReceivesRecordsAndEndsTheShellWithCancel)
{
    IpcRelay relay;
    QSignalSpy ports(&relay, &IpcRelay::sigPorts);
    QSignalSpy events(&relay, &IpcRelay::sigEvent);
    ASSERT_TRUE(ports.wait(5000));

    const QString failure = QString::fromUtf8("open file failed: /游戏/é.pak");
    const QString record = QString::fromUtf8(R"({"filepath":"D:/游戏/é.pak","filesize":3})");
    const QJsonObject run{
        {"send", QJsonArray{QJsonArray{3, R"({"StateFlags":3})"}, QJsonArray{2101, record}}},
        {"raise", QJsonArray{201, failure}}};
    const QJsonDocument script(QJsonObject{{"runs", QJsonArray{run}}});

    QProcess shell;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(ipcrelay::kTokenVariable), QString::fromLatin1(relay.token()));
    env.insert(QStringLiteral("FETCHRELAY_SHELL_SCRIPT"),
               QString::fromUtf8(script.toJson(QJsonDocument::Compact)));
    shell.setProcessEnvironment(env);
    shell.start(kShell, argumentsFor(ports.at(0).at(0).toInt(), ports.at(0).at(1).toInt()));
    ASSERT_TRUE(shell.waitForStarted());

    auto received = [&](int type, const QString &var) {
        for (const QList<QVariant> &event : events) {
            if (event.at(0).toInt() == 12 && event.at(1).toInt() == type
                && event.at(2).toString() == var)
                return true;
        }
        return false;
    };
    while (!received(201, failure))
        ASSERT_TRUE(events.wait(20000)) << "the failure did not arrive";
    EXPECT_TRUE(received(3, QStringLiteral(R"({"StateFlags":3})")));
    EXPECT_TRUE(received(2101, record)) << "the path arrives intact";

    // The relay cannot see when the shell's subscription arrived: repeat the cancel until it ends.
    for (int attempt = 0; attempt < 10 && shell.state() != QProcess::NotRunning; ++attempt) {
        relay.onOperation(12, 3);
        shell.waitForFinished(2000);
    }
    ASSERT_EQ(shell.state(), QProcess::NotRunning);
    EXPECT_EQ(shell.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(shell.exitCode(), 0);
}

TEST_F(ShellTest, WithoutTheTokenTheShellCannotReachTheRelay)
{
    QtMessages messages;
    IpcRelay relay;
    QSignalSpy ports(&relay, &IpcRelay::sigPorts);
    QSignalSpy events(&relay, &IpcRelay::sigEvent);
    ASSERT_TRUE(ports.wait(5000));

    QProcess shell;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QString::fromLatin1(ipcrelay::kTokenVariable));
    shell.setProcessEnvironment(env);
    shell.start(kShell, argumentsFor(ports.at(0).at(0).toInt(), ports.at(0).at(1).toInt()));
    ASSERT_TRUE(shell.waitForStarted());
    ASSERT_TRUE(messages.waitFor(QStringLiteral("IPCImpl: refused a peer:"), 2))
        << "the relay logs the refused handshakes";
    QCoreApplication::processEvents();
    EXPECT_EQ(events.count(), 0);
    end(shell);
}

} // namespace
