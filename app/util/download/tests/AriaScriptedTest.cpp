// The aria2 engine against the local server's scripted aria2 RPC (roles/aria2rpc) and a stand-in
// aria2 program. The polling timer's slot is driven by the test until the awaited signal comes.
#include "AriaDownloader.h"
#include "AriaStandIn.h"
#include "DevServer.h"
#include "Locations.h"
#include "ProgramFolder.h"

#include "QtPrinters.h"
#include "Sandbox.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <functional>

using namespace AriaStandIn;

namespace {

// Builds the id that the scripted aria2 gives the n-th submission since its reset: 16 hex digits
// padded with zeros, so 1 gives 0000000000000001 and 26 gives 000000000000001a.
QString gidOf(int n)
{
    return QStringLiteral("%1").arg(n, 16, 16, QLatin1Char('0'));
}

// One scripted answer to a status query. The numbers are written as strings because aria2's RPC
// sends them that way.
QJsonObject entry(const char *status, qint64 total = 0, qint64 completed = 0, qint64 speed = 0,
                  int errorCode = 0)
{
    return {{"status", status},
            {"totalLength", QString::number(total)},
            {"completedLength", QString::number(completed)},
            {"downloadSpeed", QString::number(speed)},
            {"errorCode", QString::number(errorCode)},
            {"errorMessage", errorCode ? "scripted failure" : ""}};
}

class AriaScriptedTest : public SandboxTest
{
protected:
    void SetUp() override
    {
        qRegisterMetaType<ErrorCode::code>();
        QDir().mkpath(programs());
        ProgramFolder::setForTests(programs());
        placeStandIn(programs(), QStringLiteral("aria2c"));
        ASSERT_TRUE(server.start({QStringLiteral("--roles"), QStringLiteral("aria2rpc")}))
            << server.errorString().toStdString();
    }
    void TearDown() override
    {
        if (const quint32 pid = standInPid(programs()))
            ::kill(pid_t(pid), SIGKILL);
        ProgramFolder::setForTests(QString());
    }

    QString programs() const { return path(QStringLiteral("programs")); }
    QString base() const { return path(QStringLiteral("game")); }

    AriaFileTask task(const QString &relative, qint64 size, const QByteArray &md5 = "00")
    {
        AriaFileTask result;
        result.url = server.httpUrl(QStringLiteral("/files/") + relative).toUtf8();
        result.path = relative.toUtf8();
        result.size = size;
        result.md5 = md5;
        return result;
    }

    // A started engine whose handshake is done.
    std::unique_ptr<AriaDownloader> start(const QMap<QString, AriaFileTask> &tasks, int gameId,
                                          bool alwaysChecksum = true)
    {
        // The engine gets the server's HTTP port as its RPC port, which is how its calls reach the
        // script instead of the program it starts.
        auto aria
            = std::make_unique<AriaDownloader>(tasks, server.httpPort(), nullptr, alwaysChecksum);
        aria->setGameId(gameId);
        aria->setPath(base());
        // EXPECT and not ASSERT, because a fatal assertion can't be used in a function that
        // returns a value.
        EXPECT_TRUE(aria->start(true));
        waitReady(programs());
        return aria;
    }

    // The recorded calls, of one method or (null) all.
    QJsonArray calls(const char *method) { return server.aria2Calls(method); }
    // The reply is used for the next `count` calls of the method, after which the usual answer
    // returns; -1 keeps it for good.
    void script(const char *method, const QJsonObject &reply, int count = 1)
    {
        server.scriptAria2(method, reply, count);
    }
    // Sets the answers for one id; "*" covers the ids that have no sequence of their own.
    void status(const QString &gid, const QJsonArray &sequence) { server.aria2Status(gid, sequence); }

    // Runs the engine's polling until `done` holds; false when it never does.
    static bool drive(AriaDownloader &aria, const std::function<bool()> &done)
    {
        // 1500 rounds of 40 ms give about a minute. Calling the slot directly gets through many
        // retries far faster than the engine's own timer would.
        for (int i = 0; i < 1500; ++i) {
            if (done())
                return true;
            aria.updateProgress();
            QTest::qWait(40);
        }
        // A last look, for a condition that became true during the final wait.
        return done();
    }
    // Runs the event loop until `done` holds.
    static bool until(const std::function<bool()> &done)
    {
        // Also about a minute, 3000 waits of 20 ms, but without extra polling: the engine moves on
        // only through its replies and its own timers.
        for (int i = 0; i < 3000 && !done(); ++i)
            QTest::qWait(20);
        return done();
    }

    // The options struct of every addUri call, by the address sent.
    QMap<QString, QJsonObject> addUriOptions()
    {
        QMap<QString, QJsonObject> result;
        for (const QJsonValue &call : calls("aria2.addUri")) {
            const QJsonArray params = call.toObject().value("params").toArray();
            // The parameters are the token, the list of addresses and the options, hence indexes 1
            // and 2. A later call for the same address replaces the earlier one, so after retries
            // the map holds the latest options.
            result.insert(params.at(1).toArray().at(0).toString(), params.at(2).toObject());
        }
        return result;
    }

    DevServer server;
};

} // namespace

TEST_F(AriaScriptedTest, HandshakeAnswersWithin35VersionQueriesAndEveryCallCarriesTheToken)
{
    // 34 faults leave the 35th query to succeed, the last one the engine makes. The next test
    // scripts one fault more and gets the failure.
    script("aria2.getVersion", {{"fault", QJsonObject{{"code", 1}, {"message", "not yet"}}}}, 34);
    auto aria = start({{"a.bin", task("a.bin", 10)}, {"b.bin", task("b.bin", 20)}}, 7);
    QSignalSpy started(aria.get(), &AbstractDownloader::started);
    ASSERT_TRUE(until([&] { return started.count() == 1; }));

    EXPECT_EQ(calls("aria2.getVersion").size(), 35);
    EXPECT_EQ(calls("aria2.addUri").size(), 2);
    EXPECT_FALSE(QFile::exists(platform::runtimeDir()
                               + QStringLiteral("/aria2/%1.conf").arg(server.httpPort())))
        << "the secret file goes once the handshake is over";
    const QString token
        = QStringLiteral("token:") + QString::fromLatin1(record(programs(), "conf")).mid(11);
    // "token:" has 6 characters and the secret 64. Without this check an empty secret on both
    // sides would compare equal.
    ASSERT_EQ(token.size(), 6 + 64);
    for (const QJsonValue &call : calls(nullptr))
        EXPECT_EQ(call.toObject().value("params").toArray().at(0).toString(), token);
}

TEST_F(AriaScriptedTest, ThirtyFiveVersionFaultsEndTheJobWithoutATask)
{
    script("aria2.getVersion", {{"fault", QJsonObject{{"code", 1}, {"message", "not yet"}}}}, 35);
    auto aria = start({{"a.bin", task("a.bin", 10)}}, 7);
    QSignalSpy exits(aria.get(), &AbstractDownloader::sigExit);
    ASSERT_TRUE(until([&] { return exits.count() == 1; }));
    EXPECT_EQ(exits.first().at(0).toInt(), -9999);
    EXPECT_EQ(calls("aria2.getVersion").size(), 35);
    // No task may go to an aria2 that never answered the handshake.
    EXPECT_TRUE(calls("aria2.addUri").isEmpty());
}

TEST_F(AriaScriptedTest, SpeedLimitGoesOutInBytesPerSecond)
{
    auto aria = start({{"a.bin", task("a.bin", 10)}}, 7);
    // The limit is multiplied by 1000, not 1024: 300 becomes "300000". 0 stays "0", which aria2
    // takes as no limit.
    for (const auto &[limit, expected] : {std::pair{300, "300000"}, std::pair{0, "0"}}) {
        SCOPED_TRACE(limit);
        // Counting first lets each pass wait for its own call instead of finding the one from the
        // pass before.
        const int before = calls("aria2.changeGlobalOption").size();
        aria->setSpeedLimit(limit);
        ASSERT_TRUE(until([&] { return calls("aria2.changeGlobalOption").size() == before + 1; }));
        const QJsonArray params
            = calls("aria2.changeGlobalOption").last().toObject().value("params").toArray();
        EXPECT_EQ(params.at(1).toObject(), (QJsonObject{{"max-overall-download-limit", expected}}));
    }
}

TEST_F(AriaScriptedTest, SendsARoundOfTheLargestThenOneTaskPerFinishedTask)
{
    struct Case
    {
        const char *name;
        int gameId;
        int tasks;
        int round;
    };
    // Game 38 gets a first round of 160 tasks, the ordinary game one of 40. Both cases have more
    // tasks than that, so the limit shows.
    for (const Case &c : {Case{"ordinary", 7, 100, 40}, Case{"wide", 38, 200, 160}}) {
        SCOPED_TRACE(c.name);
        server.command({{"cmd", "aria2rpc.reset"}});
        QMap<QString, AriaFileTask> tasks;
        for (int i = 0; i < c.tasks; ++i) {
            const QString name = QStringLiteral("f%1.bin").arg(i, 3, 10, QLatin1Char('0'));
            // Sizes grow with the number in the name, so the largest tasks are the last by name
            // and sending them in map order would be noticed.
            tasks.insert(name, task(name, 1000 + i));
        }
        placeStandIn(programs(), QStringLiteral("aria2c"));
        auto aria = start(tasks, c.gameId);
        QSignalSpy started(aria.get(), &AbstractDownloader::started);
        ASSERT_TRUE(until([&] { return started.count() == 1; }));
        ASSERT_TRUE(until([&] { return calls("aria2.addUri").size() == c.round; }));
        // Calls run in parallel, so their arrival order says nothing; the set does.
        QSet<QString> sent;
        for (const QJsonValue &call : calls("aria2.addUri"))
            sent << call.toObject().value("params").toArray().at(1).toArray().at(0).toString();
        QSet<QString> largest;
        // Builds the expected set from the end of the list: f060 to f099 in the ordinary case,
        // f040 to f199 in the wide one.
        for (int i = c.tasks - c.round; i < c.tasks; ++i) {
            largest << QString::fromUtf8(
                tasks.value(QStringLiteral("f%1.bin").arg(i, 3, 10, QLatin1Char('0'))).url);
        }
        EXPECT_EQ(sent, largest) << "the largest go first";

        if (c.gameId != 38) {
            // One finished task makes room for exactly one more, so the count goes from 40 to 41.
            // The other ids get no scripted end.
            status(gidOf(1), {entry("complete", 1000, 1000)});
            ASSERT_TRUE(drive(*aria, [&] { return calls("aria2.addUri").size() == c.round + 1; }));
        }
        aria->killDownloadProcess();
    }
}

TEST_F(AriaScriptedTest, ChecksumOptionFollowsTheGameAndTheTaskFlags)
{
    // Leaves the size limit at its default; like the next task, whose limit is 0, it is checked
    // whatever its size.
    AriaFileTask unlimited = task("unlimited.bin", 5000, "aa");
    AriaFileTask zeroLimit = task("zero.bin", 5000, "bb");
    zeroLimit.maxVerifyMd5FileSize = 0;
    // The limit is inclusive: 1000 bytes under a limit of 1000 are checked, 1001 bytes are not.
    AriaFileTask atLimit = task("at.bin", 1000, "cc");
    atLimit.maxVerifyMd5FileSize = 1000;
    AriaFileTask aboveLimit = task("above.bin", 1001, "dd");
    aboveLimit.maxVerifyMd5FileSize = 1000;
    // With keyAsMd5Fixed the task's keyAsMd5 decides and the size doesn't: this small file goes
    // unchecked, while the 1001-byte one below is checked in spite of its limit.
    AriaFileTask fixedOff = task("fixedoff.bin", 10, "ee");
    fixedOff.keyAsMd5Fixed = true;
    fixedOff.keyAsMd5 = false;
    AriaFileTask fixedOn = task("fixedon.bin", 1001, "ff");
    fixedOn.maxVerifyMd5FileSize = 1000;
    fixedOn.keyAsMd5Fixed = true;
    const QList<AriaFileTask> all{unlimited, zeroLimit, atLimit, aboveLimit, fixedOff, fixedOn};
    QMap<QString, AriaFileTask> tasks;
    for (const AriaFileTask &t : all)
        tasks.insert(QString::fromUtf8(t.path), t);

    struct Case
    {
        int gameId;
        QStringList checked; // the paths sent with "checksum"
    };
    const Case cases[] = {
        {7, {"unlimited.bin", "zero.bin", "at.bin", "fixedon.bin"}},
        {52, {}},
        {79, {}},
        {82, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.gameId);
        server.command({{"cmd", "aria2rpc.reset"}});
        placeStandIn(programs(), QStringLiteral("aria2c"));
        auto aria = start(tasks, c.gameId);
        QSignalSpy started(aria.get(), &AbstractDownloader::started);
        ASSERT_TRUE(until([&] { return started.count() == 1; }));
        const QMap<QString, QJsonObject> options = addUriOptions();
        // As many options as tasks: an unchecked file is still sent, only without the checksum.
        ASSERT_EQ(options.size(), all.size());
        for (const AriaFileTask &t : all) {
            const QJsonObject sent = options.value(QString::fromUtf8(t.url));
            const bool expected = c.checked.contains(QString::fromUtf8(t.path));
            EXPECT_EQ(sent.contains("checksum"), expected) << t.path.constData();
            if (expected) {
                EXPECT_EQ(sent.value("checksum").toString(), "md5=" + QString::fromLatin1(t.md5));
            }
            EXPECT_EQ(sent.value("dir").toString(), base());
        }
        aria->killDownloadProcess();
    }
}

TEST_F(AriaScriptedTest, FailedTasksAreRetriedUpToTheLimit)
{
    struct Case
    {
        const char *name;
        int errorCode;
        int failures;     // attempts that fail before one completes (0: none completes)
        int expectedExit; // 0: the job completes
    };
    const Case cases[] = {
        {"disk-full-at-once", 9, 0, 9},
        {"folder-error-at-once", 18, 0, 18},
        {"timeouts-then-success", 2, 24, 0},
        {"twenty-five-timeouts", 2, 25, 2},
        {"twenty-five-checksum-failures", 32, 25, 32},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        server.command({{"cmd", "aria2rpc.reset"}});
        // Number of submissions scripted to fail. An error that ends the job at once has 0
        // failures in the table but still needs one failing attempt, hence the minimum of 1.
        const int attempts = c.expectedExit == 0 ? c.failures : std::max(c.failures, 1);
        // Each retry is a new submission with a new id, so failing 24 times means scripting ids 1
        // to 24. The 25th then falls to the "*" answer below and completes.
        for (int n = 1; n <= attempts; ++n)
            status(gidOf(n), {entry("error", 10, 0, 0, c.errorCode)});
        status(QStringLiteral("*"), {entry("complete", 10, 10)});
        placeStandIn(programs(), QStringLiteral("aria2c"));
        auto aria = start({{"a.bin", task("a.bin", 10)}}, 7);
        QSignalSpy exits(aria.get(), &AbstractDownloader::sigExit);
        QSignalSpy complete(aria.get(), &AbstractDownloader::downloadComplete);
        ASSERT_TRUE(drive(*aria, [&] { return exits.count() + complete.count() > 0; }));
        if (c.expectedExit == 0) {
            EXPECT_EQ(complete.count(), 1);
            EXPECT_EQ(calls("aria2.addUri").size(), c.failures + 1);
        } else {
            ASSERT_EQ(exits.count(), 1);
            EXPECT_EQ(exits.first().at(0).toInt(), c.expectedExit);
            // Disk-full and folder errors stop after a single submission. Timeouts and checksum
            // failures stop at the 25th, without a 26th request.
            EXPECT_EQ(calls("aria2.addUri").size(), attempts);
            // The list of failed files is compared only for the jobs that used up their retries.
            if (c.failures) {
                EXPECT_EQ(exits.first().at(1).toStringList(),
                          QStringList{QDir::toNativeSeparators(base() + "/a.bin")});
            }
        }
        aria->killDownloadProcess();
    }
}

TEST_F(AriaScriptedTest, StatusFaultsEndTheJobAfterTwoHundred)
{
    for (const bool ariaGone : {false, true}) {
        SCOPED_TRACE(ariaGone ? "aria2 gone" : "aria2 running");
        server.command({{"cmd", "aria2rpc.reset"}});
        placeStandIn(programs(), QStringLiteral("aria2c"));
        auto aria = start({{"a.bin", task("a.bin", 10)}}, 7);
        QSignalSpy started(aria.get(), &AbstractDownloader::started);
        ASSERT_TRUE(until([&] { return started.count() == 1; }));
        if (ariaGone) {
            // Only the process dies; the server goes on answering with the same fault. The two
            // passes thus differ in nothing but whether the engine finds its aria2 alive, which
            // decides between 33 and 1.
            const quint32 pid = standInPid(programs());
            ::kill(pid_t(pid), SIGKILL);
        }
        script("aria2.tellStatus", {{"fault", QJsonObject{{"code", 1}, {"message", "busy"}}}}, -1);
        QSignalSpy errors(aria.get(), &AbstractDownloader::errorHappened);
        QSignalSpy exits(aria.get(), &AbstractDownloader::sigExit);
        ASSERT_TRUE(drive(*aria, [&] { return exits.count() > 0; }));
        // 200 faults are tolerated and the next one ends the job, so at least 201 queries must
        // have been recorded.
        EXPECT_GE(calls("aria2.tellStatus").size(), 201);
        ASSERT_GE(errors.count(), 1);
        EXPECT_EQ(errors.first().at(1).value<ErrorCode::code>(), ErrorCode::XmlRpcCall);
        EXPECT_EQ(errors.first().at(2).toString(), "Downloader Error In Xmlrpc Call");
        EXPECT_EQ(errors.first().at(3).toString(), "a.bin");
        EXPECT_EQ(exits.first().at(0).toInt(), ariaGone ? 33 : 1);
        aria->killDownloadProcess();
    }
}

TEST_F(AriaScriptedTest, ASubmissionFaultEndsTheJob)
{
    // A single fault is enough: unlike a failed download, a refused submission isn't tried again.
    script("aria2.addUri", {{"fault", QJsonObject{{"code", 1}, {"message", "refused"}}}});
    auto aria = start({{"a.bin", task("a.bin", 10)}}, 7);
    QSignalSpy errors(aria.get(), &AbstractDownloader::errorHappened);
    QSignalSpy exits(aria.get(), &AbstractDownloader::sigExit);
    ASSERT_TRUE(until([&] { return exits.count() == 1; }));
    ASSERT_EQ(errors.count(), 1);
    EXPECT_EQ(errors.first().at(3).toString(), "a.bin");
    EXPECT_EQ(exits.first().at(0).toInt(), 1);
    // The engine shuts its aria2 down itself; the test asks for no kill here.
    EXPECT_EQ(calls("aria2.forceShutdown").size(), 1);
}

TEST_F(AriaScriptedTest, TasksThatLeaveTheBaseFolderAreNeverSent)
{
    QDir().mkpath(base());
    // Each of the three resolves outside the base: two climb out of it, one is absolute. The
    // harmless task beside it shows that one bad path stops the whole job before anything is sent.
    for (const char *hostile : {"../x", "/x", "a/../../x"}) {
        SCOPED_TRACE(hostile);
        server.command({{"cmd", "aria2rpc.reset"}});
        placeStandIn(programs(), QStringLiteral("aria2c"));
        auto aria = start({{"good.bin", task("good.bin", 10)}, {hostile, task(hostile, 10)}}, 7);
        QSignalSpy errors(aria.get(), &AbstractDownloader::errorHappened);
        QSignalSpy exits(aria.get(), &AbstractDownloader::sigExit);
        ASSERT_TRUE(until([&] { return exits.count() == 1; }));
        ASSERT_EQ(errors.count(), 1);
        EXPECT_EQ(errors.first().at(2).toString(), "Downloader Error In Xmlrpc Call");
        EXPECT_EQ(errors.first().at(3).toString(), QString::fromUtf8(hostile));
        EXPECT_EQ(exits.first().at(0).toInt(), 1);
        EXPECT_TRUE(calls("aria2.addUri").isEmpty()) << "nothing is sent, the good task neither";
        aria->killDownloadProcess();
    }
    // "../x" and "a/../../x" would both land here, right beside the game folder.
    EXPECT_FALSE(QFileInfo::exists(path("x")));
    EXPECT_TRUE(QDir(base()).isEmpty());
}

TEST_F(AriaScriptedTest, UrlKeyedTasksRetryWithTheirRealAddress)
{
    // The DLC model keys its tasks by address.
    const AriaFileTask dlc = task("dlc/pack.bin", 10);
    // The first attempt times out and the second completes, which gives exactly two submissions to
    // compare.
    status(gidOf(1), {entry("error", 10, 0, 0, 2)});
    status(QStringLiteral("*"), {entry("complete", 10, 10)});
    auto aria = start({{QString::fromUtf8(dlc.url), dlc}}, 7);
    QSignalSpy complete(aria.get(), &AbstractDownloader::downloadComplete);
    ASSERT_TRUE(drive(*aria, [&] { return complete.count() == 1; }));
    const QJsonArray sent = calls("aria2.addUri");
    ASSERT_EQ(sent.size(), 2);
    // Key and path differ here, so a retry that looked its task up by path, or took the key for a
    // file name, would not send this address.
    for (const QJsonValue &call : sent)
        EXPECT_EQ(call.toObject().value("params").toArray().at(1).toArray().at(0).toString(),
                  QString::fromUtf8(dlc.url));
}

TEST_F(AriaScriptedTest, AShortFileThatAria2DidNotCheckFailsTheSizeCheck)
{
    AriaFileTask large = task("large.bin", 100);
    // The file has 100 bytes and the limit is 10, so no checksum goes out and the engine's own
    // size check is all that is left.
    large.maxVerifyMd5FileSize = 10; // aria2 does not check it
    QDir().mkpath(base());
    QFile partial(base() + "/large.bin");
    ASSERT_TRUE(partial.open(QIODevice::WriteOnly));
    partial.write(QByteArray(50, 'x'));
    partial.close();
    // The scripted aria2 claims 100 of 100 bytes but writes nothing, so no file of the full length
    // ever exists on disk.
    status(QStringLiteral("*"), {entry("complete", 100, 100)});
    auto aria = start({{"large.bin", large}}, 7, false);
    QSignalSpy exits(aria.get(), &AbstractDownloader::sigExit);
    QSignalSpy complete(aria.get(), &AbstractDownloader::downloadComplete);
    ASSERT_TRUE(drive(*aria, [&] { return exits.count() + complete.count() > 0; }));
    EXPECT_EQ(complete.count(), 0);
    ASSERT_EQ(exits.count(), 1);
    // A wrong size ends the job with the same code as a failed checksum.
    EXPECT_EQ(exits.first().at(0).toInt(), 32);
}

TEST_F(AriaScriptedTest, ProgressSkipsSmallStepsAndLetsTheShownSpeedFade)
{
    constexpr qint64 MiB = 1024 * 1024;
    // With 100 MiB in total each MiB is one percent. The fourth answer adds only 100 bytes to the
    // third and must give no report; the fifth is a full MiB further and reports 4.
    status(gidOf(1),
           {entry("active", 100 * MiB, 1 * MiB, 2 * MiB), entry("active", 100 * MiB, 2 * MiB, 0),
            entry("active", 100 * MiB, 3 * MiB, 0), entry("active", 100 * MiB, 3 * MiB + 100, 0),
            entry("active", 100 * MiB, 4 * MiB, 0)});
    auto aria = start({{"a.bin", task("a.bin", 100 * MiB)}}, 7);
    QSignalSpy progress(aria.get(), qOverload<int, int, QString, QString, QString, QString>(
                                        &AbstractDownloader::downloadProgress));
    // The engine's own timer polls: one query at a time, so the steps arrive in order.
    ASSERT_TRUE(until([&] { return progress.count() >= 4; }));
    QList<int> percents;
    QStringList speeds;
    for (const QList<QVariant> &report : qAsConst(progress)) {
        percents << report.at(1).toInt();
        speeds << report.at(4).toString();
    }
    EXPECT_EQ(percents, (QList<int>{1, 2, 3, 4})) << "no report under one more MiB";
    // The first speed is shown as measured. While aria2 then reports 0, the shown value drops by a
    // fifth instead of falling to zero: 2.00 becomes 1.60, then 1.28, and the last report still
    // shows 1.28.
    EXPECT_EQ(speeds, (QStringList{"2.00 MB/s", "1.60 MB/s", "1.28 MB/s", "1.28 MB/s"}));
}

TEST_F(AriaScriptedTest, ClientVerificationResendsBadFilesAndEndsAtTheLimit)
{
    // Game 52's files are checked by the client, in the job's own folder (a DLC's, here).
    const QByteArray good = "the served bytes";
    const QByteArray md5 = QCryptographicHash::hash(good, QCryptographicHash::Md5).toHex();
    const auto place = [&](const QString &name, const QByteArray &content) {
        QDir().mkpath(base());
        QFile file(base() + QLatin1Char('/') + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    };
    QMap<QString, AriaFileTask> tasks;
    for (const QString name : {"p1.bin", "p2.bin", "bad1.bin", "bad2.bin"}) {
        // The checksum is given in capitals, so the engine's comparison has to ignore case for the
        // good files to pass.
        tasks.insert(name, task(name, good.size(), md5.toUpper()));
        place(name, name.startsWith("bad") ? QByteArray("corrupted") : good);
    }
    // Each submission counts as complete at once though aria2 writes nothing, so the files on disk
    // change only through this test and the engine's deletions.
    status(QStringLiteral("*"), {entry("complete", good.size(), good.size())});
    auto aria = start(tasks, 52);
    QSignalSpy complete(aria.get(), &AbstractDownloader::downloadComplete);
    QSignalSpy verify(aria.get(), &AriaDownloader::sigDownloadVerify);

    // The first pass deletes the two bad files and sends them again.
    ASSERT_TRUE(drive(*aria, [&] { return calls("aria2.addUri").size() == 6; }));
    EXPECT_FALSE(QFile::exists(base() + "/bad1.bin"));
    EXPECT_FALSE(QFile::exists(base() + "/bad2.bin"));
    // "aria2" brings the right bytes; a file that passed is not read again.
    place("bad1.bin", good);
    place("bad2.bin", good);
    // Were this file read again, its new content would fail, be deleted and be sent once more. The
    // job completing with the file still there proves that it isn't.
    place("p1.bin", "changed after it passed");
    ASSERT_TRUE(drive(*aria, [&] { return complete.count() == 1; }));
    EXPECT_TRUE(QFile::exists(base() + "/p1.bin"));
    EXPECT_GE(verify.count(), 1);

    // A file that never passes ends the job at its 25th failure.
    aria->killDownloadProcess();
    server.command({{"cmd", "aria2rpc.reset"}});
    // The reset also drops the scripted answers, so the "*" answer has to be set again.
    status(QStringLiteral("*"), {entry("complete", good.size(), good.size())});
    placeStandIn(programs(), QStringLiteral("aria2c"));
    place("never.bin", "corrupted");
    auto failing = start({{"never.bin", task("never.bin", good.size(), md5)}}, 52);
    QSignalSpy exits(failing.get(), &AbstractDownloader::sigExit);
    ASSERT_TRUE(drive(*failing, [&] { return exits.count() == 1; }));
    EXPECT_EQ(exits.first().at(0).toInt(), 32);
    // The first submission and 24 repeats: the 25th failed check ends the job, so no 26th request
    // goes out.
    EXPECT_EQ(calls("aria2.addUri").size(), 25);
}

TEST_F(AriaScriptedTest, StaleCopiesAreDeletedBeforeTheRequestButNothingThroughALink)
{
    // A second temporary folder, so that the link really leads out of the sandbox's game folder.
    QTemporaryDir outside;
    const auto place = [&](const QString &file, qint64 size) {
        QDir().mkpath(QFileInfo(file).path());
        QFile out(file);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(QByteArray(int(size), 'o'));
    };
    place(base() + "/partial.bin", 10); // another length with a control file
    place(base() + "/partial.bin.aria2", 5);
    place(base() + "/sameLength.bin", 100); // same length with a control file: kept
    place(base() + "/sameLength.bin.aria2", 5);
    place(base() + "/short.bin", 40);          // too short, no control file
    place(base() + "/complete.bin", 100);      // complete: kept, sent without checksum
    place(outside.path() + "/victim.bin", 10); // reached through a planted link
    ASSERT_TRUE(QFile::link(outside.path(), base() + "/linked"));

    QMap<QString, AriaFileTask> tasks;
    // Each task expects 100 bytes, which makes the copies of 10 and 40 bytes too short and those
    // of 100 the right length.
    for (const QString name :
         {"partial.bin", "sameLength.bin", "short.bin", "complete.bin", "linked/victim.bin"})
        tasks.insert(name, task(name, 100, "ab"));
    auto aria = start(tasks, 7, false);
    // The deletions happen before a file's request, so once all five requests are in, the state of
    // the folder is final. The linked file is sent too; only the deletion is refused.
    ASSERT_TRUE(until([&] { return calls("aria2.addUri").size() == tasks.size(); }));

    EXPECT_FALSE(QFile::exists(base() + "/partial.bin"));
    EXPECT_FALSE(QFile::exists(base() + "/partial.bin.aria2"));
    EXPECT_TRUE(QFile::exists(base() + "/sameLength.bin"));
    EXPECT_FALSE(QFile::exists(base() + "/short.bin"));
    EXPECT_TRUE(QFile::exists(base() + "/complete.bin"));
    // With 10 bytes and no control file it would count as too short, just like short.bin, which is
    // deleted. Only the link on the way to it saves it.
    EXPECT_TRUE(QFile::exists(outside.path() + "/victim.bin")) << "nothing deleted through a link";
    const QMap<QString, QJsonObject> options = addUriOptions();
    EXPECT_FALSE(
        options.value(QString::fromUtf8(tasks.value("complete.bin").url)).contains("checksum"));
    // The deleted file is downloaded from the start, so aria2 has to check it; the complete one
    // above is sent without that.
    EXPECT_TRUE(
        options.value(QString::fromUtf8(tasks.value("short.bin").url)).contains("checksum"));
}
