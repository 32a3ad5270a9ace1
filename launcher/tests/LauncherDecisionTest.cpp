#include "ChannelGame.h"
#include "LauncherFixture.h"

#include <QFile>
#include <QProcess>
#include <QDir>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "DesktopEntry.h"
#include "EnvironmentOverride.h"
#include "FileWait.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

class LauncherDecision : public LauncherFixture
{
protected:
    // A client stand-in that records and ends; the next row waits until it has ended, since a
    // live process of that name counts as a running client.
    void placeClient() const
    {
        placeStandIn(QStringLiteral("ZorvaGamesInstaller"), {QStringLiteral("record")});
    }
    QStringList takeClientStart() const
    {
        const QList<QJsonObject> lines = records(QStringLiteral("ZorvaGamesInstaller"));
        if (lines.size() != 1)
            return {QStringLiteral("records: %1").arg(lines.size())};
        waitForExit(lines[0].value(QStringLiteral("pid")).toInt());
        QFile::remove(installFolder() + QStringLiteral("ZorvaGamesInstaller.record"));
        return arguments(lines[0]);
    }
    static void waitForExit(int pid)
    {
        const int descriptor = int(::syscall(SYS_pidfd_open, pid, 0));
        if (descriptor < 0)
            return; // already gone
        pollfd ended{descriptor, POLLIN, 0};
        EXPECT_EQ(::poll(&ended, 1, 60000), 1) << "the client stand-in did not end";
        ::close(descriptor);
    }
};

TEST_F(LauncherDecision, RunningClientGetsMessage15Or16)
{
    ChannelGame client({QStringLiteral("--hold-main")});
    ASSERT_TRUE(client.ready().contains(QStringLiteral("holdmain=0")));
    const QString line300 = QStringLiteral("-") + QString(299, QLatin1Char('x'));
    struct Row
    {
        QStringList arguments;
        QString message;
    };
    const Row rows[] = {
        {{}, QStringLiteral("main 15 length=256 .* text=ZorvaGamesLauncher bytes=18 filled=1")},
        {{QStringLiteral("-g=7")}, QStringLiteral("main 15 .* text=7 bytes=1 filled=1")},
        {{QStringLiteral("--gameId=")}, QStringLiteral("main 15 .* text=ZorvaGamesLauncher ")},
        {{QStringLiteral("--gameId"), QStringLiteral("7")},
         QStringLiteral("main 16 length=512 .* text=ZorvaGamesLauncher bytes=18 line=--gameId 7 "
                        "bytes=10 filled=1")},
        {{QStringLiteral("-silent")}, QStringLiteral("main 16 .* line=-silent bytes=7")},
        {{QStringLiteral("other://host/?a#b")}, QStringLiteral("main 16 .* line=other://host/\\?a#b ")},
        {{QStringLiteral("abc#def")}, QStringLiteral("main 15 .* text=ZorvaGamesLauncher ")},
        {{QStringLiteral("ZORVAGAMES://store")}, QStringLiteral("main 15 ")},
        {{QStringLiteral("zorvagames://store")}, QStringLiteral("main 16 .* line=zorvagames://store ")},
        {{QStringLiteral("xzorvagamesx://store")}, QStringLiteral("main 16 .* line=xzorvagamesx://store ")},
        {{QStringLiteral("zorvagames://uninstall/?gameId=5"), QStringLiteral("--gameId=9")},
         QStringLiteral("main 16 .* text=ZorvaGamesLauncher .* line=zorvagames://uninstall/\\?gameId=5 "
                        "--gameId=9 ")},
        {{QStringLiteral("\"zorvagames://store\"")}, QStringLiteral("main 15 ")},
        {{QStringLiteral("\"zorvagames://mygame/?gameId=5\"")},
         QStringLiteral("main 16 .* line=\"zorvagames://mygame/\\?gameId=5\" ")},
        {{line300}, QStringLiteral("main 16 .* line=-x{254} bytes=255 filled=1")},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.arguments.join(QLatin1Char(' ')).toStdString());
        EXPECT_EQ(runLauncher(row.arguments), 0);
        const QString received = client.waitForLine(QStringLiteral("main "));
        EXPECT_TRUE(QRegularExpression(row.message).match(received).hasMatch())
            << received.toStdString();
    }
    EXPECT_FALSE(recorded(QStringLiteral("ZorvaGamesInstaller"))) << "nothing was started";
}

TEST_F(LauncherDecision, WithoutAClientTheClientIsStarted)
{
    const QString web = QStringLiteral("-p \"a b\" c:\\d\\ \\\"e\\\\");
    struct Row
    {
        QStringList arguments;
        QStringList client;
    };
    const Row rows[] = {
        {{}, {"-g", "ZorvaGamesLauncher"}},
        {{QStringLiteral("--gameId=1024")}, {"-g", "1024"}},
        {{QStringLiteral("zorvagames://mygame")}, {"-g", "ZorvaGamesLauncher"}},
        {{QStringLiteral("zorvagames://uninstall/?gameId=5")},
         {"-g", "ZorvaGamesLauncher", "-w", "zorvagames://uninstall/?gameId=5"}},
        {{web}, {"-g", "ZorvaGamesLauncher", "-w", web}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.arguments.join(QLatin1Char(' ')).toStdString());
        placeClient();
        setUpgradeValue(QStringLiteral("installerStatus"), QStringLiteral("2"));
        EXPECT_EQ(runLauncherHere(row.arguments), 0);
        EXPECT_EQ(takeClientStart(), row.client);
        EXPECT_EQ(upgradeValue(QStringLiteral("installerStatus")), QStringLiteral("1"));
    }
    EXPECT_TRUE(launcherLog().contains("CreateProcessW SUCC"));
}

TEST_F(LauncherDecision, ThirdRunWithAnUnconfirmingClientStartsTheRepairProgram)
{
    placeStandIn(QStringLiteral("ZorvaGamesRepair"), {QStringLiteral("record")});
    for (int run = 0; run < 2; ++run) {
        placeClient();
        EXPECT_EQ(runLauncherHere({}), 0);
        EXPECT_EQ(takeClientStart(), (QStringList{"-g", "ZorvaGamesLauncher"}));
    }
    EXPECT_EQ(runLauncherHere({}), 0);
    const QList<QJsonObject> repair = records(QStringLiteral("ZorvaGamesRepair"));
    ASSERT_EQ(repair.size(), 1);
    EXPECT_TRUE(arguments(repair[0]).isEmpty());
    EXPECT_FALSE(recorded(QStringLiteral("ZorvaGamesInstaller")));
    EXPECT_TRUE(launcherLog().contains("startRepair:\"" + installFolder().toUtf8()
                                       + "ZorvaGamesRepair\""));
}

TEST_F(LauncherDecision, MissingClientLogsItsCode)
{
    EXPECT_EQ(runLauncherHere({}), 0);
    EXPECT_TRUE(launcherLog().contains("code="));
    EXPECT_TRUE(launcherLog().endsWith("last line\r\n"));
    EXPECT_EQ(upgradeValue(QStringLiteral("installerStatus")), QStringLiteral("1"));
}

TEST_F(LauncherDecision, ClientProcessWithoutWindowGetsNothing)
{
    // A process of this user named like the client, still starting: no window yet.
    const QString program = placeStandIn(QStringLiteral("held/ZorvaGamesInstaller"),
                                         {QStringLiteral("record"), QStringLiteral("wait-usr1")});
    QProcess held;
    held.start(program, QStringList());
    ASSERT_EQ(records(QStringLiteral("held/ZorvaGamesInstaller")).size(), 1);
    placeClient();

    EXPECT_EQ(runLauncher({}), 0);
    held.kill();
    held.waitForFinished();

    EXPECT_FALSE(recorded(QStringLiteral("ZorvaGamesInstaller")));
    EXPECT_TRUE(launcherLog().contains("Server started"));
}

TEST_F(LauncherDecision, NotInstalledOpensTheDownloadPage)
{
    recordInstallLocation({});
    // The record appears in one step, complete.
    const QString opener = writeFile(
        QStringLiteral("bin/xdg-open"),
        "#!/bin/sh\nprintf '%s\\n' \"$1\" > \"$0.part\" && mv \"$0.part\" \"$0.args\"\n");
    QFile::setPermissions(opener, QFile::permissions(opener) | QFileDevice::ExeOwner);

    const EnvironmentOverride onPath("PATH", path(QStringLiteral("bin")) + QLatin1Char(':')
                                                 + qEnvironmentVariable("PATH"));
    EXPECT_EQ(runLauncherHere({}), 0);

    QByteArray address;
    waitForFile(opener + QStringLiteral(".args"), [&](const QByteArray &content) {
        address = content;
        return content.endsWith('\n');
    });
    EXPECT_TRUE(address.startsWith("https://")) << address.toStdString();
    EXPECT_TRUE(address.endsWith("/web/download-client\n")) << address.toStdString();
}

TEST_F(LauncherDecision, OnlyThisUsersClientProcessCounts)
{
    // Another account's client, or this account's client of another home, has its window in
    // another bus: the launcher starts its own.
    struct Row
    {
        bool otherUser;
        bool otherHome;
        bool clientStarted;
    };
    for (const Row row : {Row{false, false, false}, Row{false, true, true}, Row{true, false, true}}) {
        SCOPED_TRACE(row.otherUser   ? "another user's process"
                     : row.otherHome ? "a process of another home"
                                     : "this user's process");
        if (row.otherUser && ::geteuid() != 0) {
            GTEST_SKIP() << "starting a process under another uid needs root";
        }
        // A folder that the other user may read and write, outside the sandbox.
        QTemporaryDir held(QStringLiteral("/tmp/zg-held-client-XXXXXX"));
        ASSERT_TRUE(held.isValid());
        const QString program = held.filePath(QStringLiteral("ZorvaGamesInstaller"));
        ASSERT_TRUE(QFile::copy(QStringLiteral(ZG_POSTHOOK), program));
        QFile script(program + QStringLiteral(".script"));
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write("touch held.started\nwait-usr1\n");
        script.close();
        QProcess process;
        if (row.otherUser) {
            ASSERT_EQ(::chown(QFile::encodeName(held.path()).constData(), 65534, 65534), 0);
            ::chmod(QFile::encodeName(held.path()).constData(), 0755);
            process.start(QStringLiteral("setpriv"),
                          {QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                           QStringLiteral("--clear-groups"), program});
        } else {
            if (row.otherHome) {
                QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
                environment.insert(QStringLiteral("HOME"), held.path());
                process.setProcessEnvironment(environment);
            }
            process.start(program, QStringList());
        }
        ASSERT_TRUE(waitForFile(held.filePath(QStringLiteral("held.started")),
                                [](const QByteArray &) { return true; }));
        placeClient();

        EXPECT_EQ(runLauncherHere({}, {process.processId()}), 0);
        process.kill();
        process.waitForFinished();

        if (row.clientStarted) {
            EXPECT_EQ(takeClientStart(), (QStringList{"-g", "ZorvaGamesLauncher"}));
        } else {
            EXPECT_FALSE(recorded(QStringLiteral("ZorvaGamesInstaller")));
            EXPECT_TRUE(launcherLog().contains("Server started"));
        }
    }
}

// A game's desktop shortcut opens its link with xdg-open; without a client the launcher that the
// scheme's default handler names starts the client with the link. In a pid namespace of its own,
// so that no client of another session on this machine counts as running.
TEST_F(LauncherDecision, XdgOpenOfAGameLinkStartsTheClientWithIt)
{
    // Root may create the namespaces itself; others (and root without the capability, as in a
    // container) through a user namespace of their own.
    QStringList isolation{QStringLiteral("--pid"), QStringLiteral("--fork"),
                          QStringLiteral("--mount-proc")};
    const auto available = [](const QStringList &options) {
        return QProcess::execute(QStringLiteral("unshare"), options + QStringList{QStringLiteral("true")}) == 0;
    };
    if (::geteuid() != 0 || !available(isolation))
        isolation = QStringList{QStringLiteral("--user"), QStringLiteral("--map-root-user")} + isolation;
    if (!available(isolation))
        GTEST_SKIP() << "no pid namespace on this machine";

    const QString applications
        = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
          + QStringLiteral("/applications");
    QDir().mkpath(applications);
    platform::DesktopEntry entry;
    entry.name = QStringLiteral("ZorvaGames");
    entry.command = QStringList{QStringLiteral(ZG_LAUNCHER)};
    entry.fieldCode = QStringLiteral("%u");
    entry.mimeTypes = QStringList{QStringLiteral("x-scheme-handler/zorvagames")};
    ASSERT_EQ(platform::writeDesktopEntry(applications + QStringLiteral("/Orlimar.ZorvaGames.desktop"),
                                          entry),
              QFileDevice::NoError);
    ASSERT_EQ(platform::setDefaultSchemeHandler(QStringLiteral("zorvagames"),
                                                QStringLiteral("Orlimar.ZorvaGames.desktop")),
              QFileDevice::NoError);
    placeStandIn(QStringLiteral("ZorvaGamesInstaller"),
                 {QStringLiteral("record"), QStringLiteral("touch client.recorded")});
    // The namespace's first process; its end would end the client too.
    const QString init
        = placeStandIn(QStringLiteral("namespace-init"), {QStringLiteral("await client.recorded 30000")});

    const QString link = QStringLiteral("zorvagames://mygame/?gameId=5");
    QProcess open;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // As on a desktop: xdg-open hands the link to gio.
    environment.insert(QStringLiteral("XDG_CURRENT_DESKTOP"), QStringLiteral("GNOME"));
    open.setProcessEnvironment(environment);
    open.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    open.setStandardOutputFile(QProcess::nullDevice());
    open.start(QStringLiteral("unshare"),
               isolation
                   + QStringList{QStringLiteral("sh"), QStringLiteral("-c"),
                                 QStringLiteral("xdg-open \"$1\" && exec \"$2\""),
                                 QStringLiteral("sh"), link, init});
    ASSERT_TRUE(open.waitForFinished(60000));
    EXPECT_EQ(open.exitCode(), 0);
    const QList<QJsonObject> started = records(QStringLiteral("ZorvaGamesInstaller"));
    ASSERT_EQ(started.size(), 1);
    EXPECT_EQ(arguments(started[0]),
              (QStringList{QStringLiteral("-g"), QStringLiteral("ZorvaGamesLauncher"),
                           QStringLiteral("-w"), link}));
    EXPECT_EQ(started[0].value(QStringLiteral("cwd")).toString() + QLatin1Char('/'), installFolder());
}
