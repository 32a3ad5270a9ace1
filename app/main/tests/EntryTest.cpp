// The program entry: one instance per user, the restart hand-over, and the whole client started
// against the local platform server.
#include "AppIdentity.h"
#include "AppSingleton.h"
#include "ClientEntry.h"
#include "DevServer.h"
#include "File.h"
#include "FileNames.h"
#include "QtPrinters.h"
#include "RegTool.h"
#include "Registry.h"
#include "SandboxHome.h"
#include "SaveShot.h"
#include "TestClient.h"
#include "VirtualDisplay.h"
#include "WindowBus.h"

#include <QApplication>
#include <QColor>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileSystemWatcher>
#include <QImage>
#include <QMessageBox>
#include <QProcess>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTimer>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <cstdlib>

#include <unistd.h>

namespace {

// A process started from a program, with its merged output read line by line.
class Program
{
public:
    explicit Program(const QString &path, const QStringList &arguments = {},
                     const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment())
    {
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        m_process.setProcessEnvironment(environment);
        m_process.start(path, arguments);
        m_process.waitForStarted();
    }
    ~Program()
    {
        // Asked to end first: a client killed while it writes its settings store can leave the
        // store's lock file empty, and the next client then waits until that lock turns stale.
        if (m_process.state() != QProcess::NotRunning) {
            m_process.terminate();
            if (!m_process.waitForFinished(10000)) {
                m_process.kill();
                m_process.waitForFinished();
            }
        }
    }
    qint64 pid() const { return m_process.processId(); }
    bool running() const { return m_process.state() == QProcess::Running; }
    // True once the output holds `text` (`times` times); false after `timeoutMs`.
    bool waitFor(const QString &text, int timeoutMs = 30000, int times = 1)
    {
        const QDeadlineTimer deadline(timeoutMs);
        while (m_output.count(text.toUtf8()) < times) {
            if (deadline.hasExpired())
                return false;
            if (m_process.bytesAvailable() == 0
                && !m_process.waitForReadyRead(int(deadline.remainingTime()))) {
                if (m_process.state() == QProcess::NotRunning) {
                    m_output += m_process.readAll();
                    return m_output.count(text.toUtf8()) >= times;
                }
                continue;
            }
            m_output += m_process.readAll();
        }
        return true;
    }
    bool waitForExit(int timeoutMs = 30000)
    {
        const bool ended
            = m_process.state() == QProcess::NotRunning || m_process.waitForFinished(timeoutMs);
        m_output += m_process.readAll();
        return ended;
    }
    int exitCode() const { return m_process.exitCode(); }
    bool exitedNormally() const { return m_process.exitStatus() == QProcess::NormalExit; }
    QByteArray output() const { return m_output; }

private:
    QProcess m_process;
    QByteArray m_output;
};

QString client()
{
    return QStringLiteral(ZG_CLIENT_PROGRAM);
}

// The application names and settings format of the client, for in-process checks.
class EntryTest : public ::testing::Test
{
protected:
    EntryTest() { setApplicationAttributes(); }

    int argc = 1;
    char arg0[32] = "entry_tests";
    char *argv[2] = {arg0, nullptr};
};

bool closeBoxesFromStartup = false;
// The text of each message box the in-process entry showed; "an-instance-is-running" for the
// translated text of that key.
QStringList shownBoxes;

// Closes the message boxes of the in-process entry once they show.
void closeMessageBoxesSoon()
{
    if (!closeBoxesFromStartup)
        return;
    auto *closer = new QTimer(QCoreApplication::instance());
    QObject::connect(closer, &QTimer::timeout, [] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            const bool running
                = box->text() == QCoreApplication::translate("KIV", "an-instance-is-running");
            shownBoxes << (running ? QStringLiteral("an-instance-is-running") : box->text());
            box->accept();
        }
    });
    closer->start(20);
}
Q_COREAPP_STARTUP_FUNCTION(closeMessageBoxesSoon)

QByteArray logFileText()
{
    QFile log(Util::File::writeLocation(Util::File::kLogs)
              + QStringLiteral("/ZorvaGamesInstallerLog.txt"));
    return log.open(QIODevice::ReadOnly) ? log.readAll() : QByteArray();
}

HWND visibleWindowOf(qint64 pid, const QString &title)
{
    for (const platform::WindowInfo &window : platform::WindowBus::topLevelWindows()) {
        if (window.pid == pid && window.visible && window.title == title)
            return window.hwnd;
    }
    return 0;
}

// The client's visible main window once it is shown; null after 10 s.
HWND waitForMainWindow(Program &client)
{
    HWND main = 0;
    const QDeadlineTimer deadline(10000);
    while (!main && !deadline.hasExpired()) {
        main = visibleWindowOf(client.pid(), QStringLiteral("ZorvaGames"));
        if (!main)
            client.waitFor(QStringLiteral("\n"), 50);
    }
    return main;
}

} // namespace

TEST_F(EntryTest, ASecondStartWithoutAWindowToActivateShowsTheBoxAndExitsZero)
{
    Program holder(QStringLiteral(ZG_SINGLETON_PROBE));
    ASSERT_TRUE(holder.waitFor(QStringLiteral("primary")));
    closeBoxesFromStartup = true;
    EXPECT_EQ(clientMain(argc, argv), 0);
    EXPECT_EQ(shownBoxes, QStringList{QStringLiteral("an-instance-is-running")});
    EXPECT_FALSE(QFile::exists(Util::File::writeLocation(Util::File::kLogs)
                               + QStringLiteral("/ZorvaGamesInstallerLog.txt")))
        << "a secondary never sets up its log";
}

TEST_F(EntryTest, AnUnusableRuntimeFolderIsShownAndLoggedWithItsFault)
{
    const QString sandbox = QDir::homePath();
    const QString open = sandbox + QStringLiteral("/open");
    ASSERT_TRUE(QDir().mkdir(open));
    ASSERT_TRUE(QFile::setPermissions(open, QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                | QFileDevice::ExeOwner | QFileDevice::ReadGroup
                                                | QFileDevice::ExeGroup | QFileDevice::ReadOther
                                                | QFileDevice::ExeOther));
    const QString link = sandbox + QStringLiteral("/link");
    ASSERT_TRUE(QFile::link(QString::fromLocal8Bit(qgetenv("ZORVA_RUNTIME_DIR")), link));
    const QString file = sandbox + QStringLiteral("/file");
    QFile(file).open(QIODevice::WriteOnly);
    struct Case
    {
        const char *name;
        QString folder;
        QString fault;
    };
    const Case cases[] = {
        {"open-to-others", open,
         QStringLiteral("runtime folder %1 is open to group or others (mode 0755, must be 0700)")
             .arg(open)},
        {"symbolic-link", link, QStringLiteral("runtime folder %1 is a symbolic link").arg(link)},
        {"not-a-folder", file, QStringLiteral("runtime folder %1 is not a folder").arg(file)},
    };
    const QByteArray usable = qgetenv("ZORVA_RUNTIME_DIR");
    closeBoxesFromStartup = true;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        shownBoxes.clear();
        qputenv("ZORVA_RUNTIME_DIR", c.folder.toLocal8Bit());
        EXPECT_EQ(clientMain(argc, argv), 10) << "ERROR_BAD_ENVIRONMENT";
        EXPECT_EQ(shownBoxes, QStringList{c.fault});
        EXPECT_TRUE(logFileText().contains("cannot run: " + c.fault.toUtf8()))
            << logFileText().toStdString();
    }
    qputenv("ZORVA_RUNTIME_DIR", usable);
}

TEST_F(EntryTest, TheRestartHandOverEndsOnlyTheFirstPidAndOnlyAClientOfThisUser)
{
    QApplication app(argc, argv);
    const ApplicationSingleton singleton;
    // A process named like the client, in a version folder of its own.
    const QString folder = QDir::homePath() + QStringLiteral("/1.18.40.13");
    QDir().mkpath(folder);
    const QString fakeClient
        = folder + QLatin1Char('/')
          + platform::programFileName(QStringLiteral("ZorvaGamesInstaller.exe"));
    ASSERT_TRUE(QFile::copy(QStringLiteral("/bin/sleep"), fakeClient));
    Program otherClient(fakeClient, {QStringLiteral("60")});
    Program sleeper(QStringLiteral("/bin/sleep"), {QStringLiteral("60")});
    const QString prog = QStringLiteral("ZorvaGamesInstaller");
    const QString restart = QStringLiteral("-restart");

    EXPECT_EQ(
        handOverFromRunningInstance(singleton, {prog, restart, QStringLiteral("--pid=0"),
                                                QStringLiteral("--pid=%1").arg(otherClient.pid())}),
        QString());
    EXPECT_EQ(handOverFromRunningInstance(singleton, {prog, restart, QStringLiteral("--pid=abc")}),
              QString());
    EXPECT_EQ(handOverFromRunningInstance(
                  singleton, {prog, restart, QStringLiteral("--pid=%1").arg(sleeper.pid()),
                              QStringLiteral("--pid=%1").arg(otherClient.pid())}),
              QStringLiteral(" | OpenProcess false"));
    EXPECT_EQ(handOverFromRunningInstance(
                  singleton, {prog, restart, QStringLiteral("--pid=%1").arg(::getpid())}),
              QStringLiteral(" | OpenProcess false"))
        << "never itself";
    EXPECT_TRUE(sleeper.running());
    EXPECT_TRUE(otherClient.running());

    EXPECT_EQ(handOverFromRunningInstance(
                  singleton, {prog, restart, QStringLiteral("--pid=%1").arg(otherClient.pid())}),
              QStringLiteral(" | OpenProcess true | TerminateProcess last error 0"));
    EXPECT_TRUE(otherClient.waitForExit(10000));
    EXPECT_TRUE(sleeper.running());
}

// Each client run gets a fresh home: a whole-binary run would otherwise hand one run's settings,
// shortcuts and logs to the next.
class ClientRunTest : public SandboxHomeTest
{
protected:
    void SetUp() override
    {
        SandboxHomeTest::SetUp();
        startServerWithConfiguration(server);
    }

    DevServer server;
};

TEST_F(ClientRunTest, TheClientStartsToItsMainWindowAndQuitsOnClose)
{
    Program first(client());
    ASSERT_TRUE(first.waitFor(QStringLiteral("not auto Start"))) << first.output().toStdString();
    EXPECT_TRUE(first.output().contains("rollingStatus:false"));
    const HWND main = waitForMainWindow(first);
    ASSERT_NE(main, 0u);

    // A second start asks the first to come forward and exits without logging to the file. The
    // offscreen screen is below the window's minimum: the window keeps it at the screen's corner.
    const QString fitted = QStringLiteral("is below the minimum, the window keeps it");
    ASSERT_TRUE(first.waitFor(fitted)) << "fitted once at start";
    Program second(client());
    ASSERT_TRUE(second.waitForExit());
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_TRUE(first.waitFor(fitted, 10000, 2))
        << "restored and activated, the main window is fitted to its screen again";
    QFile log(Util::File::writeLocation(Util::File::kLogs)
              + QStringLiteral("/ZorvaGamesInstallerLog.txt"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_FALSE(log.readAll().contains("[T=" + QByteArray::number(second.pid()) + "]"));
    EXPECT_TRUE(first.running());

    // The close ends in the exit handler's own end: the exit steps, the settings written, the
    // log's last line, code 0.
    ASSERT_TRUE(platform::WindowBus::postMessage(main, WM_CLOSE, 0, 0));
    ASSERT_TRUE(first.waitForExit());
    EXPECT_TRUE(first.exitedNormally());
    EXPECT_EQ(first.exitCode(), 0);
    // No game runs: the view model's exit runs its steps and ends the process, the log flushed.
    const QByteArray output = first.output();
    const int request = output.indexOf("[exit] sigExit from KivApplication");
    const int steps = output.indexOf("[exit] exitFunc: killing all processes");
    ASSERT_GE(request, 0) << output.right(2000).toStdString();
    EXPECT_GT(steps, request);
    EXPECT_GT(output.indexOf("killAllRunningProcess"), steps);
    log.seek(0);
    const QByteArray written = log.readAll().trimmed();
    EXPECT_TRUE(written.endsWith("last line")) << written.right(500).toStdString();
    const QSettings stored(QDir(QStandardPaths::writableLocation(QStandardPaths::ConfigLocation))
                               .filePath(QStringLiteral("ZorvaGames/ZorvaGamesInstaller.ini")),
                           QSettings::IniFormat);
    EXPECT_TRUE(stored.value(QStringLiteral("window/DefaultSize")).toSize().isValid());
    EXPECT_TRUE(stored.value(QStringLiteral("window/SizeChanged")).toSize().isValid());
}

TEST_F(ClientRunTest, TheMainWindowShowsTheStorePageWhichReportsReady)
{
    Program running(client());
    ASSERT_TRUE(running.waitFor(QStringLiteral("[ws] receive js ready signal"), 60000))
        << running.output().toStdString();
    EXPECT_TRUE(running.waitFor(QStringLiteral("[cef] to main thread exec switch to status 0")))
        << running.output().toStdString();
    EXPECT_FALSE(running.output().contains("jsReady not received"));
}

// What a new player first sees, end to end on a display of its own: the client's main window, at
// least its minimum size, shows the store page under the title dock; its picture is kept for
// review; a close from the bus peer ends the client with code 0 and its window size stored.
TEST_F(ClientRunTest, OnAScreenTheMainWindowShowsTheStoreUnderItsTitleDock)
{
    VirtualDisplay display(QSize(1920, 1080));
    ASSERT_TRUE(display.ready());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("DISPLAY"), QString::fromStdString(display.name()));
    Program running(client(), {}, environment);
    ASSERT_TRUE(running.waitFor(QStringLiteral("[ws] receive js ready signal"), 60000))
        << running.output().toStdString();

    // Inside the central window (left strip 50 px, top strip 82 px, the side column and right
    // strip 97 px, bottom strip 21 px): the store page's background
    // (tools/devserver/roles/web/pages/index.html) under its list, and the title dock's light
    // texts and icons in the tool bar's 56 px over the page's top.
    const QRgb page = qRgb(0x16, 0x17, 0x1a);
    const QString picture = QStringLiteral(ZG_E2E_SHOT_DIR "/main-window.png");
    QImage shot;
    QRect below;
    QRect dock;
    const auto pixels = [&](const QRect &area, const std::function<bool(QRgb)> &wanted) {
        int count = 0;
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x)
                count += wanted(shot.pixel(x, y));
        }
        return count;
    };
    const auto lightPixels = [&](const QRect &area) {
        return pixels(area, [](QRgb pixel) {
            return qRed(pixel) > 200 && qGreen(pixel) > 200 && qBlue(pixel) > 200;
        });
    };
    // The page's game list: its cards' colour.
    const QRgb card = qRgb(0x25, 0x26, 0x2b);
    const auto cardPixels = [&] {
        return pixels(QRect(50, 138, shot.width() - 147, shot.height() - 159),
                      [card](QRgb pixel) { return (pixel & 0xffffff) == (card & 0xffffff); });
    };
    const auto showsPage = [&] {
        QProcess xshot;
        xshot.setProcessEnvironment(environment);
        xshot.start(QStringLiteral(ZG_XSHOT),
                    {QStringLiteral("--window-name"), QStringLiteral("ZorvaGames"),
                     QStringLiteral("--pid"), QString::number(running.pid()),
                     QStringLiteral("--min-size"), QStringLiteral("1299x751"), picture});
        if (!xshot.waitForFinished(30000) || xshot.exitCode() != 0 || !shot.load(picture))
            return false;
        below = QRect(60, shot.height() - 21 - 100, shot.width() - 60 - 107, 80);
        dock = QRect(50, 82, shot.width() - 50 - 97, 56);
        return commonColour(shot, below) == page && lightPixels(dock) > 100 && cardPixels() > 10000;
    };
    // The page paints some time after it has reported ready; the bound is only against a hang.
    const QDeadlineTimer deadline(30000);
    while (!showsPage() && !deadline.hasExpired())
        running.waitFor(QStringLiteral("\n"), 100);
    ASSERT_FALSE(shot.isNull()) << "no main window on the screen";
    EXPECT_GE(shot.width(), 1299);
    EXPECT_GE(shot.height(), 751);
    EXPECT_EQ(QColor(commonColour(shot, below)), QColor(page)) << "the store page fills it";
    EXPECT_GT(lightPixels(dock), 100) << "the title dock is over the page";
    EXPECT_GT(cardPixels(), 10000) << "with its list of games";
    EXPECT_TRUE(saveShot(shot, QStringLiteral("ClientMainWindow")));

    const HWND main = waitForMainWindow(running);
    ASSERT_NE(main, 0u);
    ASSERT_TRUE(platform::WindowBus::postMessage(main, WM_CLOSE, 0, 0));
    ASSERT_TRUE(running.waitForExit());
    EXPECT_EQ(running.exitCode(), 0);
    const QSettings stored(QDir(QStandardPaths::writableLocation(QStandardPaths::ConfigLocation))
                               .filePath(QStringLiteral("ZorvaGames/ZorvaGamesInstaller.ini")),
                           QSettings::IniFormat);
    EXPECT_TRUE(stored.value(QStringLiteral("window/DefaultSize")).toSize().isValid());
    EXPECT_TRUE(stored.value(QStringLiteral("window/SizeChanged")).toSize().isValid());
}

TEST_F(ClientRunTest, ARestartTakesOverFromTheRunningClient)
{
    Program first(client());
    ASSERT_TRUE(first.waitFor(QStringLiteral("not auto Start"))) << first.output().toStdString();
    Program second(client(),
                   {QStringLiteral("-restart"), QStringLiteral("--pid=%1").arg(first.pid())});
    ASSERT_TRUE(first.waitForExit());
    ASSERT_TRUE(second.waitFor(QStringLiteral("Starting as a primary instance")))
        << second.output().toStdString();
    // A start before the window is shown finds nothing to bring forward and waits on its box.
    ASSERT_NE(waitForMainWindow(second), 0u) << second.output().toStdString();
    Program third(client());
    ASSERT_TRUE(third.waitForExit());
    EXPECT_EQ(third.exitCode(), 0);
    EXPECT_TRUE(third.output().contains(
        QStringLiteral("Starting as a secondary instance. (Primary PID: %1)")
            .arg(second.pid())
            .toUtf8()));
    EXPECT_TRUE(second.running());
}

// Links opened on the desktop reach the running client through the launcher beside it: the store
// shortcut that the client writes at its first start, run as its Exec says, and a game link
// opened as a game's desktop shortcut opens it (xdg-open, through the scheme's default handler
// that the client registers when its window first shows).
TEST_F(ClientRunTest, DesktopLinksReachTheRunningClientThroughTheLauncher)
{
    Program running(client());
    ASSERT_TRUE(running.waitFor(QStringLiteral("store shortcut: created successfully"), 60000))
        << running.output().toStdString();
    ASSERT_TRUE(running.waitFor(QStringLiteral("applyRelaunchCommand ok"), 60000))
        << running.output().toStdString();

    const QString shortcut = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation)
                             + QStringLiteral("/ZorvaGames.desktop");
    // The launcher outlives what starts it: its standard output must not be a pipe that closes.
    const auto startDetachedFrom = [](QProcess &process, const QString &program,
                                      const QStringList &arguments) {
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.setStandardOutputFile(QProcess::nullDevice());
        process.start(program, arguments);
        return process.waitForFinished(30000) && process.exitCode() == 0;
    };
    QProcess launch;
    ASSERT_TRUE(startDetachedFrom(launch, QStringLiteral("gio"), {QStringLiteral("launch"), shortcut}));
    EXPECT_TRUE(running.waitFor(QStringLiteral("[us] ipc Got web command: "
                                               "productId=ZorvaGamesLauncher, "
                                               "cmdLine=zorvagames://store")))
        << running.output().right(3000).toStdString();

    // xdg-open as on a desktop, which hands the link to gio; its generic mode (no desktop known)
    // cannot start a quoted Exec program.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CURRENT_DESKTOP"), QStringLiteral("GNOME"));
    QProcess open;
    open.setProcessEnvironment(environment);
    ASSERT_TRUE(startDetachedFrom(open, QStringLiteral("xdg-open"),
                                  {QStringLiteral("zorvagames://mygame/?gameId=5")}));
    EXPECT_TRUE(running.waitFor(QStringLiteral("[us] ipc Got web command: "
                                               "productId=ZorvaGamesLauncher, "
                                               "cmdLine=zorvagames://mygame/?gameId=5")))
        << running.output().right(3000).toStdString();
}

struct SigtermCase
{
    const char *name;
    bool configurationAnswered;
    const char *phaseLine; // logged once the client is in the phase
    // With a main window its view model's exit ends the process, not the event loop's end.
    bool endsInExitFunc;
};

void PrintTo(const SigtermCase &c, std::ostream *os)
{
    *os << c.name;
}

class ClientSigtermTest : public ClientRunTest, public ::testing::WithParamInterface<SigtermCase>
{
};

TEST_P(ClientSigtermTest, EndsTheClientWithItsNormalShutdown)
{
    const SigtermCase &c = GetParam();
    if (!c.configurationAnswered) {
        DevServer::Reply reset;
        reset.reset = true;
        server.clear();
        server.script("GET", "/app/v1/config/init", reset, 1000);
    }
    Program running(client());
    ASSERT_TRUE(running.waitFor(QString::fromLatin1(c.phaseLine)))
        << running.output().toStdString();
    ASSERT_EQ(::kill(pid_t(running.pid()), SIGTERM), 0);
    ASSERT_TRUE(running.waitForExit()) << running.output().toStdString();
    EXPECT_TRUE(running.exitedNormally());
    EXPECT_EQ(running.exitCode(), 0);
    const QByteArray output = running.output();
    const int exit = output.indexOf("[exit] sigExit from WM_QUERYENDSESSION");
    EXPECT_GE(exit, 0);
    if (c.endsInExitFunc) {
        const int exitFunc = output.indexOf("[exit] exitFunc: killing all processes");
        EXPECT_GT(exitFunc, exit);
        EXPECT_GT(output.lastIndexOf("last line"), exitFunc);
        // The log file ends with it; a pool thread may still print to the console between the
        // flush and the process's end.
        const QByteArray written = logFileText().trimmed();
        EXPECT_TRUE(written.endsWith("last line")) << written.right(2000).toStdString();
        return;
    }
    const int aboutToQuit = output.indexOf("&QCoreApplication::aboutToQuit");
    EXPECT_GT(aboutToQuit, exit);
    const int execCode = output.indexOf("[restart] exec code 0");
    EXPECT_GT(execCode, aboutToQuit);
    EXPECT_GT(output.indexOf("last line"), execCode) << output.right(2000).toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Phases, ClientSigtermTest,
    ::testing::Values(SigtermCase{"loading_page", false,
                                  "will retry server request config/init. times5", false},
                      SigtermCase{"network_error_page", false, "the network error page is shown",
                                  false},
                      SigtermCase{"main_window", true, "not auto Start", true}),
    [](const ::testing::TestParamInfo<SigtermCase> &info) { return info.param.name; });

// The installation and its updater that this case records stay in its own home, away from the
// clients of later cases in the same process.
class ClientForcedUpgrade : public SandboxHomeTest
{};

TEST_F(ClientForcedUpgrade, TheUpdaterGetsItsFiveArgumentsAndAMissingUpdaterLeavesTheClientStarting)
{
    int argc = 1;
    char arg0[] = "entry_tests";
    char *argv[] = {arg0, nullptr};
    QCoreApplication app(argc, argv);
    DevServer server;
    startServerWithConfiguration(server);
    DevServer::Reply config;
    config.headers = {{"Content-Type", "application/json"}};
    config.body = R"({"code":200,"msg":"ok","data":{"version":{"windows":{
        "latest":"1.18.41.0","upgrade_required_if_le":"1.18.40.15","upgrade_url":"https://cdn.example/p.tar.xz",
        "upgrade_tip":"new version","package_md5":"0123abcd","file_name":"p.tar.xz"}}}})";
    server.clear();
    server.script("GET", "/app/v1/config/init", config, 10);

    // Without its updater the client cannot hand over: it starts as it is. (The build folder
    // holds an updater beside the client; the installation named here holds none yet.)
    const QString install = QDir::homePath() + QStringLiteral("/install");
    QDir().mkpath(install);
    platform::RegistryKey(platform::RegistryHive::LocalMachine, RegTool::kUninstallKey)
        .setString(QStringLiteral("InstallLocation"), install + QLatin1Char('/'));
    {
        Program withoutUpdater(QStringLiteral(ZG_CLIENT_PROGRAM));
        ASSERT_TRUE(withoutUpdater.waitFor(QStringLiteral("not auto Start")))
            << withoutUpdater.output().toStdString();
        EXPECT_TRUE(
            withoutUpdater.output().contains("forced upgrade to 1.18.41.0 could not start"));
    }

    // The installation's updater writes down what it was given.
    const QString answer = QDir::homePath() + QStringLiteral("/answer");
    QDir().mkpath(answer);
    QFile updater(install + QStringLiteral("/ZorvaGamesUpdate"));
    ASSERT_TRUE(updater.open(QIODevice::WriteOnly));
    updater.write(
        QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$@\" > %1/args.tmp && mv %1/args.tmp %1/args\n")
            .arg(answer)
            .toUtf8());
    updater.close();
    updater.setPermissions(updater.permissions() | QFileDevice::ExeOwner);
    QFile::link(QStringLiteral("/usr/bin/aria2c"), install + QStringLiteral("/aria2c"));

    QFileSystemWatcher watcher({answer});
    QSignalSpy changed(&watcher, &QFileSystemWatcher::directoryChanged);
    Program client(QStringLiteral(ZG_CLIENT_PROGRAM));
    ASSERT_TRUE(client.waitForExit()) << client.output().toStdString();
    EXPECT_EQ(client.exitCode(), 0);
    while (!QFile::exists(answer + QStringLiteral("/args")) && changed.wait(10000)) {
    }
    QFile args(answer + QStringLiteral("/args"));
    ASSERT_TRUE(args.open(QIODevice::ReadOnly)) << client.output().toStdString();
    EXPECT_EQ(
        QString::fromUtf8(args.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts),
        (QStringList{QStringLiteral("1.18.41.0"),
                     QString::fromLatin1(QByteArray("new version").toBase64()),
                     QStringLiteral("0123abcd"), QStringLiteral("https://cdn.example/p.tar.xz"),
                     QStringLiteral("p.tar.xz")}));
}
