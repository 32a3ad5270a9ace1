// The aria2 engine against a stand-in aria2 program that records how it was started and waits.
#include "AriaStandIn.h"
#include "AriaDownloader.h"
#include "Locations.h"
#include "ProcessUtil.h"
#include "ProgramFolder.h"
#include "ServiceSettings.h"

#include "LogCapture.h"
#include "QtPrinters.h"
#include "Sandbox.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>

using namespace AriaStandIn;

namespace {

// Points the process-wide ProgramFolder at a `programs` folder inside the sandbox, so an engine
// started here runs what the test has put there. The override outlives a single call, so the
// destructor has to replace it; that also covers the cancel test, which points it at a second
// folder along the way.
class AriaStandInTest : public SandboxTest
{
protected:
    AriaStandInTest()
    {
        QDir().mkpath(programs());
        ProgramFolder::setForTests(programs());
    }
    ~AriaStandInTest() override { ProgramFolder::setForTests(QString()); }

    QString programs() const { return path(QStringLiteral("programs")); }

    // The task map is empty, so the tests exercise starting and ending the program and have no
    // file to fetch. The content id is the game id plus 1000: game 7 gives 1007, which comes back
    // in the log file name and in the arguments of sigTimeout. The port also names the secret
    // file, 23456.conf by default.
    std::unique_ptr<AriaDownloader> engine(int gameId, int port = 23456)
    {
        auto result = std::make_unique<AriaDownloader>(QMap<QString, AriaFileTask>{}, port);
        result->setGameId(gameId);
        result->setGameContentId(gameId + 1000);
        result->setPath(path(QStringLiteral("game")));
        return result;
    }
};

// The result is compared as a whole list, so order and repeats count: --stop-with-process is
// expected twice, at indexes 17 and 22. The port is fixed at 23456, which matches only an engine
// made with the default port.
QStringList expectedArguments(int gameId, int concurrent, int connections, const QString &conf)
{
    // The engine runs inside the test process, so this is the process id aria2 is told to watch;
    // aria2 stops when that process is gone.
    const QString pid = QString::number(QCoreApplication::applicationPid());
    return {QStringLiteral("--check-certificate=true"),
            QStringLiteral("--enable-rpc=true"),
            QStringLiteral("--rpc-listen-port=23456"),
            QStringLiteral("--max-concurrent-downloads=%1").arg(concurrent),
            QStringLiteral("--max-connection-per-server=%1").arg(connections),
            QStringLiteral("--async-dns=false"),
            QStringLiteral("--continue"),
            QStringLiteral("--file-allocation=trunc"),
            QStringLiteral("--auto-save-interval=30"),
            QStringLiteral("--auto-file-renaming=false"),
            QStringLiteral("--allow-overwrite=true"),
            QStringLiteral("--connect-timeout=60"),
            QStringLiteral("--max-tries=10"),
            QStringLiteral("--retry-wait=5"),
            QStringLiteral("--timeout=120"),
            QStringLiteral("--rpc-max-request-size=100M"),
            QStringLiteral("--log=<logs>/%1_%2.log").arg(gameId).arg(gameId + 1000),
            QStringLiteral("--stop-with-process=%1").arg(pid),
            QStringLiteral("--user-agent=aria2/1.36.0ZorvaGame"),
            QStringLiteral("--log-level=info"),
            QStringLiteral("--piece-length=4M"),
            QStringLiteral("--disk-cache=128M"),
            QStringLiteral("--stop-with-process=%1").arg(pid),
            QStringLiteral("--conf-path=%1").arg(conf)};
}

} // namespace

TEST_F(AriaStandInTest, StartsWithTheDesignedOptionsAndTheSecretOnlyInAPrivateFile)
{
    struct Case
    {
        const char *name;
        int gameId;
        int speedLimit;
        int concurrent;
        int connections;
    };
    // The game id picks the limits: game 7 gets 20 downloads and 5 connections per server, game 38
    // gets 80 and 10. The last row differs from the first only in its speed limit, so a difference
    // in the arguments can come only from that.
    const Case cases[] = {
        {"ordinary-game", 7, 0, 20, 5},
        {"wide-game", 38, 0, 80, 10},
        {"limit-before-start", 7, 300, 20, 5},
    };
    const QString conf = platform::runtimeDir() + QStringLiteral("/aria2/23456.conf");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        placeStandIn(programs(), QStringLiteral("aria2c"));
        auto aria = engine(c.gameId);
        // Set before start, because the limit is expected on the command line. A limit of 0 must
        // add no option at all.
        aria->setSpeedLimit(c.speedLimit);
        ASSERT_TRUE(aria->start(true));
        // The records are written by another process, so they are read only once it has reported
        // ready.
        waitReady(programs());

        QStringList expected = expectedArguments(c.gameId, c.concurrent, c.connections, conf);
        // The limit is scaled by 1000, not 1024: 300 becomes 300000. The list has 24 entries, so
        // inserting at 23 puts the option just before --conf-path, which stays last.
        if (c.speedLimit)
            expected.insert(23, QStringLiteral("--max-overall-download-limit=300000"));
        QStringList args = QString::fromUtf8(record(programs(), "args")).split('\n');
        // The log folder is the program's own; only its file name is fixed.
        for (QString &arg : args)
            arg.replace(QRegularExpression(QStringLiteral("^--log=.*/")),
                        QStringLiteral("--log=<logs>/"));
        EXPECT_EQ(args, expected);

        const QByteArray content = record(programs(), "conf");
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^rpc-secret=[0-9a-f]{64}$"))
                        .match(QString::fromLatin1(content))
                        .hasMatch())
            << content.constData();
        EXPECT_EQ(record(programs(), "mode"), QByteArray("600"));
        // "rpc-secret=" is 11 characters long, so mid(11) leaves the value alone. Searching for
        // the whole line would miss a secret passed in another form, such as inside a different
        // option.
        EXPECT_FALSE(record(programs(), "args").contains(content.mid(11)))
            << "the secret never goes on the command line";

        // The process id is read while the program is up, then the program is ended, and only then
        // is the engine destroyed. The file check has to come after reset(), since it is the
        // destructor that removes the file.
        const quint32 pid = standInPid(programs());
        aria->killDownloadProcess();
        EXPECT_TRUE(ends(pid));
        aria.reset();
        EXPECT_FALSE(QFile::exists(conf)) << "the destructor removes the secret file";
    }
}

// Runs once with a configured file that does not exist and once with a real one. A missing file
// must not stop the start; it only means that no --ca-certificate option is passed.
TEST_F(AriaStandInTest, TrustsABundleOfTheSystemRootsAndTheConfiguredFile)
{
    const QByteArray extraPem = QByteArray("-----BEGIN CERTIFICATE-----\n") + QByteArray(64, 'A')
                                + "\n-----END CERTIFICATE-----\n";
    const QString caFile = writeFile(QStringLiteral("ca.pem"), extraPem);
    for (const bool present : {false, true}) {
        SCOPED_TRACE(present ? "configured" : "missing");
        ServiceSettings::setValue(QStringLiteral("service/caFile"),
                                  present ? caFile : path(QStringLiteral("absent.pem")));
        placeStandIn(programs(), QStringLiteral("aria2c"));
        auto aria = engine(7);
        ASSERT_TRUE(aria->start(true));
        waitReady(programs());
        const QStringList args = QString::fromUtf8(record(programs(), "args")).split('\n');
        const QStringList bundles = args.filter(QStringLiteral("--ca-certificate="));
        if (!present) {
            EXPECT_TRUE(bundles.isEmpty());
        } else {
            // An assertion, not an expectation, because first() below must not be called on an
            // empty list.
            ASSERT_EQ(bundles.size(), 1);
            EXPECT_EQ(args.last(), bundles.first()) << "after the configuration file";
            QFile bundle(bundles.first().mid(int(strlen("--ca-certificate="))));
            ASSERT_TRUE(bundle.open(QIODevice::ReadOnly));
            const QByteArray pem = bundle.readAll();
            EXPECT_TRUE(pem.endsWith(extraPem));
            // The configured file adds exactly one BEGIN line, so a count of 2 or more proves that
            // other certificates come before it. This needs a machine that has system roots
            // installed.
            EXPECT_GT(pem.count("BEGIN CERTIFICATE"), 1) << "the system roots stay trusted";
        }
        aria->killDownloadProcess();
        EXPECT_TRUE(ends(standInPid(programs())));
    }
}

// Two starts in turn: the first finds only the backup and puts it in place, the second finds
// neither copy and must report the end through sigExit.
TEST_F(AriaStandInTest, AMissingProgramIsRestoredFromTheBackupElseTheJobEnds)
{
    LogCapture log;
    placeStandIn(programs(), QStringLiteral("backup_tools/zg_dl"));
    QFile::rename(programs() + QStringLiteral("/backup_tools/ready"),
                  programs() + QStringLiteral("/ready"));
    {
        auto aria = engine(7);
        ASSERT_TRUE(aria->start(true));
        // Restoring the file is not enough: the copy must also be executable, or the start would
        // fail.
        EXPECT_TRUE(QFileInfo(programs() + QStringLiteral("/aria2c")).isExecutable());
        EXPECT_TRUE(log.contains("[aria-fallback] aria2c.exe restored from backup"));
        waitReady(programs());
        aria->killDownloadProcess();
        EXPECT_TRUE(ends(standInPid(programs())));
    }

    // The first half left a restored aria2c behind, so that copy and the backup both have to go
    // before the second start.
    QFile::remove(programs() + QStringLiteral("/aria2c"));
    QFile::remove(programs() + QStringLiteral("/backup_tools/zg_dl"));
    auto aria = engine(7);
    // The spy is attached before start so that it would also catch an exit sent from inside that
    // call, which the count of 0 below rules out.
    QSignalSpy exits(aria.get(), &AbstractDownloader::sigExit);
    EXPECT_FALSE(aria->start(true));
    EXPECT_EQ(exits.count(), 0) << "the end comes on the next turn of the event loop";
    ASSERT_TRUE(exits.wait());
    // Argument 0 is the exit code, -9999 for a job whose program never came up, and argument 2 is
    // the game id.
    EXPECT_EQ(exits.first().at(0).toInt(), -9999);
    EXPECT_EQ(exits.first().at(2).toInt(), 7);
    EXPECT_TRUE(log.contains("[aria-fallback] backup zg_dl.exe also missing"));
    EXPECT_TRUE(log.contains(
        "[aria-fallback] aria2c.exe unavailable: aria2c.exe missing and backup not found"));
}

TEST_F(AriaStandInTest, LauncherKillEndsOnlyTheProgramAtTheGameFolderPath)
{
    placeStandIn(programs(), QStringLiteral("aria2c"));
    // Runs a copy of /bin/sleep under the launcher's path, which gives a live process with the
    // right name and location. It sleeps for 600 seconds, so an end within the test's waits comes
    // from a kill. Returns false if the process did not start, for example because the copy
    // failed.
    const auto startLauncher = [this](const QString &folder, QProcess &process) {
        const QString file = path(folder) + QStringLiteral("/Launcher/Win64/launcher");
        QDir().mkpath(QFileInfo(file).path());
        QFile::copy(QStringLiteral("/bin/sleep"), file);
        process.start(file, {QStringLiteral("600")});
        return process.waitForStarted();
    };
    QProcess inGame;
    QProcess elsewhere;
    ASSERT_TRUE(startLauncher(QStringLiteral("game"), inGame));
    ASSERT_TRUE(startLauncher(QStringLiteral("other"), elsewhere));

    // The engine's path is the sandbox's `game` folder, so only the first launcher lies under it.
    // Both have the same file name, so matching by name alone would end the second one too.
    auto aria = engine(36);
    ASSERT_TRUE(aria->start(true));
    EXPECT_TRUE(inGame.waitForFinished()) << "ended before aria2 starts";
    EXPECT_EQ(elsewhere.state(), QProcess::Running) << "a same-named program elsewhere survives";
    waitReady(programs());
    aria->killDownloadProcess();
    EXPECT_TRUE(ends(standInPid(programs())));
    // The survivor is the test's own to end, and waiting for it keeps the QProcess from being
    // destroyed while its program still runs.
    elsewhere.kill();
    elsewhere.waitForFinished();
}

// Two engines run at once, each with its own program folder and port, so their records and secret
// files stay apart and one process id can be checked against the other.
TEST_F(AriaStandInTest, CancelEndsOnlyItsOwnAriaAndSilencesTheEngine)
{
    const QString second = path(QStringLiteral("programs2"));
    placeStandIn(programs(), QStringLiteral("aria2c"));
    auto first = engine(7, 23456);
    ASSERT_TRUE(first->start(true));
    waitReady(programs());
    const quint32 firstPid = standInPid(programs());

    QDir().mkpath(second);
    ProgramFolder::setForTests(second);
    placeStandIn(second, QStringLiteral("aria2c"));
    auto other = engine(8, 23457);
    ASSERT_TRUE(other->start(true));
    waitReady(second);
    const quint32 otherPid = standInPid(second);

    // Attached after the start, so the counts cover only what cancel and the sweep send. Neither
    // count can be negative, so a sum of 0 means both are 0.
    QSignalSpy heard(first.get(), &AbstractDownloader::sigExit);
    QSignalSpy paused(first.get(), &AbstractDownloader::sigPaused);
    first->cancel();
    first->onCancelSweep();
    EXPECT_TRUE(ends(firstPid));
    EXPECT_TRUE(Util::isProcessRunning(otherPid)) << "another job's aria2 keeps running";
    EXPECT_EQ(heard.count() + paused.count(), 0) << "the owner hears nothing after cancel";

    other->killDownloadProcess();
    EXPECT_TRUE(ends(otherPid));
}

// The slot is called directly on an engine that was never started, so no real waiting is involved.
TEST_F(AriaStandInTest, TimesOutOncePerEngine)
{
    auto aria = engine(7);
    QSignalSpy timeouts(aria.get(), &AbstractDownloader::sigTimeout);
    aria->onTimeout();
    ASSERT_EQ(timeouts.count(), 1);
    // The arguments are the game id, the content id (7 + 1000) and the value 2.
    EXPECT_EQ(timeouts.first(), (QList<QVariant>{7, 1007, 2}));
    // The timer is gone: a pause reply and a later resume find none to stop or restart.
    QMetaObject::invokeMethod(
        aria.get(), [] {}, Qt::QueuedConnection);
    // Delivers the empty call posted above along with anything else already queued, so a second
    // sigTimeout waiting in the queue would raise the count to 2.
    QCoreApplication::processEvents();
    EXPECT_EQ(timeouts.count(), 1);
}

// The file exists, so the restore from backup is not what is tested here; it is the launch itself
// that fails. As with a missing program, start returns false and sigExit follows from the event
// loop.
TEST_F(AriaStandInTest, AProgramThatCannotBeStartedEndsTheJob)
{
    LogCapture log;
    writeFile(QStringLiteral("programs/aria2c"), "not a program"); // present, not executable
    auto aria = engine(7);
    QSignalSpy exits(aria.get(), &AbstractDownloader::sigExit);
    EXPECT_FALSE(aria->start(true));
    ASSERT_TRUE(exits.wait());
    EXPECT_EQ(exits.first().at(0).toInt(), -9999);
    EXPECT_TRUE(log.contains("[aria-fallback] aria2c failed to start: "));
    // The engine is still alive at this point, so the file must have been removed by the failed
    // start and not by the destructor.
    EXPECT_FALSE(QFile::exists(platform::runtimeDir() + QStringLiteral("/aria2/23456.conf")));
}

// An aria2c that ends before it answers (it could not take its port), and one that never answers,
// end the job: the engine never goes on as if aria2c were up.
TEST_F(AriaStandInTest, AnAria2cThatNeverAnswersEndsTheJob)
{
    const struct
    {
        const char *name;
        bool ends;
    } rows[] = {{"ends at once", true}, {"runs without answering", false}};
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        if (row.ends) {
            writeFile(QStringLiteral("programs/aria2c"), "#!/bin/sh\nexit 1\n");
            // Without the execute bit this row would become the failed launch of the test above,
            // where start returns false.
            QFile::setPermissions(programs() + QStringLiteral("/aria2c"),
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        } else {
            placeStandIn(programs(), QStringLiteral("aria2c"));
        }
        // Made anew for each row, so a message from the first row cannot satisfy the check in the
        // second.
        LogCapture log;
        auto aria = engine(7, 1); // nothing answers on port 1
        QSignalSpy exits(aria.get(), &AbstractDownloader::sigExit);
        // Launching succeeds in both rows, so start returns true; that the program is of no use
        // shows only later, through sigExit.
        ASSERT_TRUE(aria->start(true));
        if (!row.ends)
            waitReady(programs());
        ASSERT_TRUE(exits.wait(30000)) << log.text();
        EXPECT_EQ(exits.first().at(0).toInt(), -9999);
        EXPECT_TRUE(log.contains(row.ends ? "aria2c did not come up on port 1: it ended"
                                          : "aria2c did not come up on port 1: no answer"))
            << log.text();
        EXPECT_FALSE(QFile::exists(platform::runtimeDir() + QStringLiteral("/aria2/1.conf")));
        // No kill is requested in this test, so a silent program that ends here was ended by the
        // engine when it gave up.
        if (!row.ends)
            EXPECT_TRUE(ends(standInPid(programs())));
    }
}
