#include "AppInitialization.h"
#include "main.h"

#include "FileWait.h"
#include "RegTool.h"
#include "Registry.h"
#include "ServiceManager.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <thread>
#include <vector>

#include <poll.h>
#include <sys/syscall.h>
#include <pthread.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

// The real program under a manager: NOTIFY_SOCKET names the test's datagram socket.
class ServiceDaemon : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QFile::remove(service::logFilePath());
        QDir(service::serviceDataFolder() + QStringLiteral("games")).removeRecursively();
        m_socket = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        ASSERT_GE(m_socket, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        m_path = m_dir.filePath(QStringLiteral("notify")).toStdString();
        std::strncpy(address.sun_path, m_path.c_str(), sizeof address.sun_path - 1);
        ASSERT_EQ(::bind(m_socket, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
    }
    void TearDown() override { ::close(m_socket); }

    void start(bool managed)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("ZORVA_SERVICE_FOREGROUND"));
        if (managed)
            environment.insert(QStringLiteral("NOTIFY_SOCKET"), QString::fromStdString(m_path));
        else
            environment.remove(QStringLiteral("NOTIFY_SOCKET"));
        m_program.setProcessEnvironment(environment);
        m_program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_program.setStandardOutputFile(QProcess::nullDevice());
        m_program.start(QStringLiteral(ZG_SERVICE), QStringList());
        ASSERT_TRUE(m_program.waitForStarted());
    }
    // The next notification that holds `text`; empty after the deadline.
    std::string notification(const std::string &text)
    {
        for (;;) {
            pollfd ready{m_socket, POLLIN, 0};
            if (::poll(&ready, 1, 60000) != 1)
                return {};
            char buffer[4096];
            const ssize_t size = ::recv(m_socket, buffer, sizeof buffer, 0);
            const std::string message(buffer, size_t(std::max<ssize_t>(size, 0)));
            if (message.find(text) != std::string::npos)
                return message;
        }
    }
    static QByteArray serviceLog()
    {
        QFile log(service::logFilePath());
        return log.open(QIODevice::ReadOnly) ? log.readAll() : QByteArray();
    }

    QTemporaryDir m_dir;
    std::string m_path;
    int m_socket = -1;
    QProcess m_program;
};

TEST_F(ServiceDaemon, RegistersDropFilesAndStopsOnSigterm)
{
    platform::RegistryKey key(platform::RegistryHive::LocalMachine, RegTool::kUninstallKey);
    ASSERT_TRUE(key.setString(QStringLiteral("InstallLocation"), QStringLiteral("/opt/zg/")));
    start(true);
    EXPECT_NE(notification("READY=1"), "");

    const QString games = service::serviceDataFolder() + QStringLiteral("games/12/");
    QDir().mkpath(games);
    QFile install(games + QStringLiteral("install"));
    ASSERT_TRUE(install.open(QIODevice::WriteOnly));
    install.write(R"({"DisplayIcon":"/i.png","DisplayName":"Game","GameId":"12","Publisher":"P"})");
    install.close();
    EXPECT_TRUE(waitForFile(service::uninstallKeyPath(12),
                            [](const QByteArray &content) { return content.contains("Name=Game"); }));
    QFile marker(games + QStringLiteral("uninstall"));
    ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
    marker.close();
    EXPECT_TRUE(waitForFile(games + QStringLiteral("gone"), [&](const QByteArray &) {
        return !QFile::exists(service::uninstallKeyPath(12)) && !QFile::exists(marker.fileName());
    })) << "the marker removes the entry and itself";

    m_program.terminate();
    EXPECT_NE(notification("STOPPING=1"), "");
    ASSERT_TRUE(m_program.waitForFinished(60000));
    EXPECT_EQ(m_program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(m_program.exitCode(), 0);
    EXPECT_TRUE(serviceLog().endsWith("last line\r\n"));
}

// A stop signal that comes once the service has stopped (a second Ctrl-C, say) finds it blocked:
// the process goes on to write its log's last line.
TEST(ServiceManagerLayer, StopSignalsStayBlockedOnceTheServiceHasReturned)
{
    sigset_t before;
    pthread_sigmask(SIG_BLOCK, nullptr, &before);
    qputenv("ZORVA_SERVICE_FOREGROUND", "1");
    platform::LinuxServiceManagerLayer manager;
    EXPECT_EQ(manager.dispatch(QStringLiteral("ZorvaGamesService"), [] {}), 0);
    qunsetenv("ZORVA_SERVICE_FOREGROUND");
    sigset_t after;
    pthread_sigmask(SIG_SETMASK, &before, &after);
    EXPECT_EQ(sigismember(&after, SIGTERM), 1);
    EXPECT_EQ(sigismember(&after, SIGINT), 1);
}

// A stop signal that comes before the main routine has registered its handler (a stop right
// after the start) reaches the handler once it is registered.
TEST(ServiceManagerLayer, AStopBeforeTheHandlerIsRegisteredIsDeliveredToIt)
{
    sigset_t before;
    pthread_sigmask(SIG_BLOCK, nullptr, &before);
    qputenv("ZORVA_SERVICE_FOREGROUND", "1");
    platform::LinuxServiceManagerLayer manager;
    const pthread_t dispatcher = pthread_self();
    const pid_t dispatcherTask = pid_t(::syscall(SYS_gettid));
    std::vector<std::uint32_t> controls;
    EXPECT_EQ(manager.dispatch(QStringLiteral("ZorvaGamesService"), [&] {
        // To the dispatching thread alone, which has it blocked; then until it has read it.
        pthread_kill(dispatcher, SIGTERM);
        const QString status = QStringLiteral("/proc/self/task/%1/status").arg(dispatcherTask);
        for (;;) {
            QFile file(status);
            if (!file.open(QIODevice::ReadOnly))
                break;
            const QByteArray text = file.readAll();
            const int at = text.indexOf("SigPnd:\t");
            if (at < 0 || text.mid(at + 8, 16).toULongLong(nullptr, 16) == 0)
                break;
            std::this_thread::yield();
        }
        manager.registerHandler(QStringLiteral("ZorvaGamesService"),
                                [&](std::uint32_t control) { controls.push_back(control); });
    }),
              0);
    qunsetenv("ZORVA_SERVICE_FOREGROUND");
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    EXPECT_EQ(controls, std::vector<std::uint32_t>{platform::kServiceControlStop});
}

TEST_F(ServiceDaemon, StartedByHandReportsTheDispatcherAndEnds)
{
    start(false);
    ASSERT_TRUE(m_program.waitForFinished(60000));
    EXPECT_EQ(m_program.exitCode(), 0);
    const QByteArray log = serviceLog();
    EXPECT_TRUE(log.contains("start service"));
    EXPECT_TRUE(log.contains("StartServiceCtrlDispatcher failed with 1063")) << log.toStdString();
    EXPECT_TRUE(log.endsWith("last line\r\n"));
}

TEST(ServiceUnit, SystemdAcceptsTheUnit)
{
    QProcess verify;
    verify.setProcessChannelMode(QProcess::MergedChannels);
    verify.start(QStringLiteral("systemd-analyze"),
                 {QStringLiteral("verify"), QStringLiteral("--user"), QStringLiteral(ZG_SERVICE_UNIT)});
    ASSERT_TRUE(verify.waitForFinished(60000));
    EXPECT_EQ(verify.exitCode(), 0) << verify.readAll().toStdString();
}
