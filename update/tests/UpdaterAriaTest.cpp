// The updater's aria2 engine against the local server's scripted aria2 RPC (roles/aria2rpc) and
// the stand-in aria2c, which records its command line and its --conf-path file and waits.
#include "AriaDownloader.h"
#include "AriaStandIn.h"
#include "DevServer.h"
#include "KivUpgradeDialogViewModel.h"
#include "Locations.h"
#include "LogCapture.h"
#include "ProcessEnd.h"
#include "QtPrinters.h"
#include "Sandbox.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

#include <csignal>

namespace {

// Lengths, speed and error code go out as strings because aria2's RPC sends its numbers that way.
// The message is empty for error code 0.
QJsonObject ariaStatus(const char *status, qint64 total = 0, qint64 completed = 0, qint64 speed = 0,
                       int errorCode = 0)
{
    return {{"status", status},
            {"totalLength", QString::number(total)},
            {"completedLength", QString::number(completed)},
            {"downloadSpeed", QString::number(speed)},
            {"errorCode", QString::number(errorCode)},
            {"errorMessage", errorCode ? "scripted failure" : ""}};
}

// A gid of 16 hex digits, padded with zeros: 1 gives 0000000000000001. The tests expect the server
// to number submissions from 1, so a re-submission of a lone link gets ariaGid(2).
QString ariaGid(int n)
{
    return QStringLiteral("%1").arg(n, 16, 16, QLatin1Char('0'));
}

class UpdaterAriaTest : public SandboxTest
{
protected:
    void SetUp() override
    {
        AriaStandIn::placeStandIn(path(QStringLiteral("programs")), QStringLiteral("aria2c"));
        ASSERT_TRUE(server.start({QStringLiteral("--roles"), QStringLiteral("aria2rpc")}))
            << server.errorString().toStdString();
    }
    void TearDown() override
    {
        // Without a recorded pid nothing is sent: kill() with 0 would signal the whole process
        // group, the test included.
        if (const quint32 pid = AriaStandIn::standInPid(path(QStringLiteral("programs"))))
            ::kill(pid_t(pid), SIGKILL);
        // A case that stopped before it put the real end back leaves no terminator behind that
        // refers to its own, gone, record.
        update::setTerminator({});
    }

    // The checksum is a fixed text handed on to aria2. Failed checks are scripted through the
    // status replies, not computed from a file.
    update::DownloadLink link(const QString &name, qint64 size = 0)
    {
        return {server.httpUrl(QStringLiteral("/files/") + name).toStdString(),
                "0123456789abcdef0123456789abcdef",
                {},
                size};
    }
    // A started engine in batch mode over `links`, its stand-in up.
    std::unique_ptr<update::AriaDownloader> start(const QList<update::DownloadLink> &links)
    {
        update::DownloadLinks map;
        for (const update::DownloadLink &l : links)
            map.insert(QString::fromStdString(l.url), l);
        auto aria
            = std::make_unique<update::AriaDownloader>(map, server.httpPort(), nullptr, launch());
        aria->setGameId(9999);
        aria->setDownloadPath(path(QStringLiteral("downloads")));
        EXPECT_TRUE(aria->start(true));
        AriaStandIn::waitReady(path(QStringLiteral("programs")));
        return aria;
    }

    // The stand-in; the tests poll by hand.
    update::AriaLaunch launch() const
    {
        update::AriaLaunch result;
        result.program = path(QStringLiteral("programs/aria2c"));
        // With an hour between timer polls, the status queries come from the tests' own
        // updateProgress() calls.
        result.pollInterval = std::chrono::hours(1);
        return result;
    }

    // A null method returns the calls of all methods, as the late-start test uses it.
    QJsonArray calls(const char *method) { return server.aria2Calls(method); }
    void script(const char *method, const QJsonObject &reply, int count = 1)
    {
        server.scriptAria2(method, reply, count);
    }
    void status(const QString &gid, const QJsonArray &sequence)
    {
        // The gid * stands for transfers without a script of their own. A sequence with one entry
        // goes on giving that entry, which the test with fifty failures needs.
        server.aria2Status(gid, sequence);
    }
    // Polls (as the engine's timer would) until `done` holds.
    static bool drive(update::AriaDownloader &aria, const std::function<bool()> &done)
    {
        // Gives up after 1500 rounds of 20 ms, about 30 seconds. qWait runs the event loop,
        // without which no reply would be delivered.
        for (int i = 0; i < 1500 && !done(); ++i) {
            aria.updateProgress();
            QTest::qWait(20);
        }
        return done();
    }
    static bool until(const std::function<bool()> &done)
    {
        for (int i = 0; i < 3000 && !done(); ++i)
            QTest::qWait(10);
        return done();
    }
    // Polls one status query at a time, each waited for until `answers` grows, until `done`
    // holds: the server may answer two queries in flight in either order, and a scripted status
    // would then arrive out of turn (or after the completion, when it is dropped).
    static bool driveInTurn(update::AriaDownloader &aria, const std::function<int()> &answers,
                            const std::function<bool()> &done)
    {
        // Fails when an answer doesn't arrive within until()'s limit of about 30 seconds. The
        // answers callback must grow with each reply, else a poll that was answered looks lost.
        while (!done()) {
            const int before = answers();
            aria.updateProgress();
            if (!until([&] { return answers() > before; }))
                return false;
        }
        return true;
    }

    DevServer server;
};

TEST_F(UpdaterAriaTest, TheCommandLineTheSecretAndOneSubmission)
{
    const update::DownloadLink one = link(QStringLiteral("Setup.bin"));
    auto aria = start({one});
    // The spy is attached after start(), so the test relies on started being emitted later, from
    // the event loop.
    QSignalSpy started(aria.get(), &update::AriaDownloader::started);
    ASSERT_TRUE(until([&] { return started.count() == 1; }));

    const QString conf
        = platform::runtimeDir() + QStringLiteral("/aria2/%1.conf").arg(server.httpPort());
    // The lists are compared item by item, so the order of the options is checked along with their
    // values. The port and the process id are those of this run.
    const QStringList expected{
        "--check-certificate=true",
        "--enable-rpc=true",
        QStringLiteral("--rpc-listen-port=%1").arg(server.httpPort()),
        "--max-concurrent-downloads=20",
        "--max-connection-per-server=5",
        "--async-dns=false",
        "--continue",
        "--file-allocation=trunc",
        "--auto-save-interval=0",
        "--auto-file-renaming=false",
        "--allow-overwrite=true",
        "--connect-timeout=120",
        "--max-tries=10",
        "--retry-wait=5",
        "--timeout=120",
        "--rpc-max-request-size=100M",
        QStringLiteral("--stop-with-process=%1").arg(QCoreApplication::applicationPid()),
        "--user-agent=aria2/1.36.0ZorvaGame",
        QStringLiteral("--conf-path=") + conf};
    EXPECT_EQ(QString::fromUtf8(AriaStandIn::record(path(QStringLiteral("programs")), "args"))
                  .split(QLatin1Char('\n')),
              expected);
    // Mode 600: the file with the secret can be read and written by its owner alone.
    EXPECT_EQ(AriaStandIn::record(path(QStringLiteral("programs")), "mode"), QByteArray("600"));
    const QByteArray secret = AriaStandIn::record(path(QStringLiteral("programs")), "conf");
    ASSERT_TRUE(secret.startsWith("rpc-secret=")) << secret.toStdString();
    // The prefix "rpc-secret=" has 11 characters, which leaves 64 for the secret; mid(11) below
    // cuts at the same place.
    EXPECT_EQ(secret.size(), 11 + 64);
    EXPECT_FALSE(QFile::exists(conf)) << "the secret file goes once aria2 has answered";

    const QJsonArray added = calls("aria2.addUri");
    ASSERT_EQ(added.size(), 1);
    const QJsonArray params = added.first().toObject().value("params").toArray();
    EXPECT_EQ(params.at(0).toString(),
              QStringLiteral("token:") + QString::fromLatin1(secret.mid(11)));
    EXPECT_EQ(params.at(1).toArray(), QJsonArray{QString::fromStdString(one.url)});
    // Whole objects are compared, so an extra option sent with the download would fail here too.
    EXPECT_EQ(params.at(2).toObject(),
              (QJsonObject{{"dir", path(QStringLiteral("downloads"))},
                           {"checksum", "md5=0123456789abcdef0123456789abcdef"}}));
}

// aria2 that opens its RPC port late: its first version queries fail (-1: all of them).
struct LateStart
{
    const char *name;
    int failedQueries;
    // The refused queries plus the answered one; with endless refusals, the number of tries before
    // the links go out.
    int expectedQueries;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case's name in place
// of its raw bytes.
void PrintTo(const LateStart &start, std::ostream *os)
{
    *os << start.name;
}

class UpdaterAriaLateStartTest : public UpdaterAriaTest,
                                 public ::testing::WithParamInterface<LateStart>
{};

TEST_P(UpdaterAriaLateStartTest, TheFirstSubmissionWaitsForTheVersionAnswer)
{
    // With 0 nothing is scripted and the first query gets the server's normal answer.
    if (GetParam().failedQueries != 0)
        script("aria2.getVersion",
               {{"fault", QJsonObject{{"code", -32300}, {"message", "Connection refused"}}}},
               GetParam().failedQueries);
    auto aria = start({link(QStringLiteral("Setup.bin"))});
    QSignalSpy started(aria.get(), &update::AriaDownloader::started);
    ASSERT_TRUE(until([&] { return started.count() == 1; }));

    // The calls of all methods are compared, so a version query after the submission would show as
    // well.
    QStringList methods;
    for (const QJsonValue &call : calls(nullptr))
        methods << call.toObject().value("method").toString();
    QStringList expected;
    for (int i = 0; i < GetParam().expectedQueries; ++i)
        expected << QStringLiteral("aria2.getVersion");
    expected << QStringLiteral("aria2.addUri");
    EXPECT_EQ(methods, expected);
}

// Three refusals and one answer make 4 queries. In the last case no query is answered, and the
// tenth refusal is followed by the submission.
INSTANTIATE_TEST_SUITE_P(Aria, UpdaterAriaLateStartTest,
                         ::testing::Values(LateStart{"AtOnce", 0, 1},
                                           LateStart{"AfterThreeRefusals", 3, 4},
                                           // After ten failures the links go anyway.
                                           LateStart{"Never", -1, 10}),
                         [](const auto &info) { return std::string(info.param.name); });

// Of 45 links, 40 go out at first and 5 wait. One finished transfer frees one place, so the 41st
// submission must be the link with index 40.
TEST_F(UpdaterAriaTest, FortyLinksFirstThenOnePerSettledTransferAndSubFolders)
{
    QList<update::DownloadLink> links;
    // Two-digit names, f00 to f44, make text order and number order agree; the checks below depend
    // on it.
    for (int i = 0; i < 45; ++i)
        links << link(QStringLiteral("f%1.bin").arg(i, 2, 10, QLatin1Char('0')), 10);
    links[0].path = "sub/file.bin";
    // Transfers stay active except the first, whose own script wins over *, so nothing but gid 1
    // can free a place.
    status(QStringLiteral("*"), {ariaStatus("active", 10, 1)});
    status(ariaGid(1), {ariaStatus("complete", 10, 10)});
    auto aria = start(links);
    ASSERT_TRUE(until([&] { return calls("aria2.addUri").size() == 40; }));
    // The calls go out together and may arrive in any order.
    QMap<QString, QString> dirs;
    for (const QJsonValue &call : calls("aria2.addUri")) {
        const QJsonArray params = call.toObject().value("params").toArray();
        dirs.insert(params.at(1).toArray().at(0).toString(),
                    params.at(2).toObject().value("dir").toString());
    }
    QStringList lowest;
    for (int i = 0; i < 40; ++i)
        lowest << QString::fromStdString(links[i].url);
    // The QMap is sorted by address, which takes the arrival order out of the comparison.
    EXPECT_EQ(dirs.keys(), lowest);
    EXPECT_EQ(dirs.value(QString::fromStdString(links[0].url)),
              path(QStringLiteral("downloads/sub")));
    EXPECT_EQ(dirs.value(QString::fromStdString(links[1].url)), path(QStringLiteral("downloads")));
    ASSERT_TRUE(drive(*aria, [&] { return calls("aria2.addUri").size() == 41; }));
    EXPECT_EQ(calls("aria2.addUri")
                  .last()
                  .toObject()
                  .value("params")
                  .toArray()
                  .at(1)
                  .toArray()
                  .at(0)
                  .toString(),
              QString::fromStdString(links[40].url));
}

TEST_F(UpdaterAriaTest, ACompleteTransferEndsTheDownloadAndAria)
{
    // The two states are answered in turn: 1 of 3 bytes at 1048576 bytes per second gives 33 and
    // "1.00 MB/s", and the next query finds the transfer complete.
    status(ariaGid(1), {ariaStatus("active", 3, 1, 1048576), ariaStatus("complete", 3, 3)});
    auto aria = start({link(QStringLiteral("Setup.bin"))});
    QSignalSpy started(aria.get(), &update::AriaDownloader::started);
    QSignalSpy progress(aria.get(), &update::AriaDownloader::downloadProgress);
    QSignalSpy complete(aria.get(), &update::AriaDownloader::downloadComplete);
    ASSERT_TRUE(until([&] { return started.count() == 1; }));
    // One query at a time: the server may answer two queries in flight in either order, and the
    // completed status would then come first.
    aria->updateProgress();
    ASSERT_TRUE(until([&] { return !progress.isEmpty(); }));
    ASSERT_TRUE(drive(*aria, [&] { return complete.count() == 1; }));
    EXPECT_EQ(progress.first().at(1).toInt(), 33);
    EXPECT_EQ(progress.first().at(4).toString(), QStringLiteral("1.00 MB/s"));
    EXPECT_TRUE(AriaStandIn::ends(AriaStandIn::standInPid(path(QStringLiteral("programs")))));
    // A poll after the end must not report the completion a second time.
    aria->updateProgress();
    QTest::qWait(0);
    EXPECT_EQ(complete.count(), 1);
}

TEST_F(UpdaterAriaTest, AStatusReplyAfterCompletionOnlyLogs)
{
    LogCapture log;
    // The first status query is answered late, after a second one has completed the download.
    script("aria2.tellStatus", {{"hold", "late"},
                                {"value", QJsonObject{{"gid", ariaGid(1)},
                                                      {"status", "active"},
                                                      {"totalLength", "3"},
                                                      {"completedLength", "1"},
                                                      {"downloadSpeed", "0"},
                                                      {"errorCode", "0"},
                                                      {"errorMessage", ""}}}});
    // The scripted reply above is used up by the first tellStatus and held until release(); the
    // second query gets this status.
    status(ariaGid(1), {ariaStatus("complete", 3, 3)});
    auto aria = start({link(QStringLiteral("Setup.bin"))});
    QSignalSpy started(aria.get(), &update::AriaDownloader::started);
    QSignalSpy progress(aria.get(), &update::AriaDownloader::downloadProgress);
    QSignalSpy complete(aria.get(), &update::AriaDownloader::downloadComplete);
    ASSERT_TRUE(until([&] { return started.count() == 1; }));
    aria->updateProgress();
    // Held at the gate once the server has it (the request leaves in the event loop).
    ASSERT_TRUE(until([&] { return calls("aria2.tellStatus").size() == 1; }));
    aria->updateProgress();
    ASSERT_TRUE(until([&] { return complete.count() == 1; }));
    // Now the answer with 1 of 3 bytes arrives for a finished download. If it still counted,
    // progress would report 33.
    server.release(QStringLiteral("late"));
    ASSERT_TRUE(until([&] { return log.contains("[9999]Aria download finished: 3"); }));
    EXPECT_EQ(complete.count(), 1);
    EXPECT_TRUE(progress.isEmpty());
}

// The first attempt fails with code 32, aria2's checksum error, and the link is submitted anew as
// gid 2. Its 50 of 100 bytes must count as 50 percent: if the failed attempt's 100 bytes stayed in
// the total, 50 of 200 would show as 25.
TEST_F(UpdaterAriaTest, AChecksumFailureIsRetriedAndMeasuredAgainstOneFile)
{
    LogCapture log;
    status(ariaGid(1), {ariaStatus("error", 100, 50, 0, 32)});
    status(ariaGid(2), {ariaStatus("active", 100, 50)});
    auto aria = start({link(QStringLiteral("Setup.bin"), 100)});
    QSignalSpy progress(aria.get(), &update::AriaDownloader::downloadProgress);
    QSignalSpy complete(aria.get(), &update::AriaDownloader::downloadComplete);
    ASSERT_TRUE(until([&] { return calls("aria2.addUri").size() == 1; }));
    const auto seen = [&](int percent) {
        for (const QList<QVariant> &signal : progress) {
            if (signal.at(1).toInt() == percent)
                return true;
        }
        return false;
    };
    // The second attempt completes once its half has been seen: queries in flight may be
    // answered in either order, and a half answered after the completion would be dropped.
    ASSERT_TRUE(drive(*aria, [&] { return seen(50); }))
        << "half of one file, not a quarter of two\n" << log.text();
    status(ariaGid(2), {ariaStatus("complete", 100, 100)});
    ASSERT_TRUE(drive(*aria, [&] { return complete.count() == 1; })) << log.text();

    EXPECT_EQ(log.count("[9999]Download Check Md5 ERROR: "), 1);
    EXPECT_EQ(log.count("[9999]Check Error: 1,Retries 1 times"), 1);
    EXPECT_EQ(calls("aria2.forceRemove").size(), 1);
    const QJsonArray added = calls("aria2.addUri");
    ASSERT_EQ(added.size(), 2);
    EXPECT_EQ(added.at(1).toObject().value("params").toArray().at(1),
              added.at(0).toObject().value("params").toArray().at(1));
    EXPECT_FALSE(seen(25));
}

TEST_F(UpdaterAriaTest, FiftyFailuresOfALinkAreFatal)
{
    // One entry for all gids makes the retries fail as well: the first submission and 49 more give
    // the fifty failures.
    status(QStringLiteral("*"), {ariaStatus("error", 10, 0, 0, 32)});
    auto aria = start({link(QStringLiteral("Setup.bin"), 10)});
    QSignalSpy exits(aria.get(), &update::AriaDownloader::sigExit);
    ASSERT_TRUE(until([&] { return calls("aria2.addUri").size() == 1; }));
    ASSERT_TRUE(drive(*aria, [&] { return exits.count() == 1; }));
    EXPECT_EQ(calls("aria2.addUri").size(), 50) << "49 re-submissions";
    EXPECT_EQ(aria->state(), update::AriaDownloader::Failed);
    EXPECT_EQ(calls("aria2.forceShutdown").size(), 1);
    // The exit carries aria2's code and the download folder; for the disk and folder errors below
    // the list is empty instead.
    EXPECT_EQ(exits.first().at(0).toInt(), 32);
    EXPECT_EQ(exits.first().at(1).toStringList(), QStringList{path(QStringLiteral("downloads"))});
}

// In aria2's codes 9 is a full disk and 18 a folder that can't be created. One such failure is
// enough for sigExit, where the checksum error takes fifty.
TEST_F(UpdaterAriaTest, DiskAndFolderErrorsAreFatalAtOnce)
{
    for (const int code : {9, 18}) {
        SCOPED_TRACE(code);
        // The reset clears the calls of the round before; otherwise its addUri would be counted in
        // the check for 1 submission.
        server.command({{"cmd", "aria2rpc.reset"}});
        status(QStringLiteral("*"), {ariaStatus("error", 10, 0, 0, code)});
        auto aria = start({link(QStringLiteral("Setup.bin"), 10)});
        QSignalSpy exits(aria.get(), &update::AriaDownloader::sigExit);
        ASSERT_TRUE(until([&] { return calls("aria2.addUri").size() == 1; }));
        ASSERT_TRUE(drive(*aria, [&] { return exits.count() == 1; }));
        EXPECT_EQ(calls("aria2.addUri").size(), 1) << "no re-submission";
        EXPECT_EQ(exits.first().at(0).toInt(), code);
        EXPECT_TRUE(exits.first().at(1).toStringList().isEmpty());
        ::kill(pid_t(AriaStandIn::standInPid(path(QStringLiteral("programs")))), SIGKILL);
    }
}

// The reply to addUri itself is a fault, so no transfer starts. The test waits for sigExit alone,
// so errorHappened, with its code, message and address, must have come by then.
TEST_F(UpdaterAriaTest, AFailedSubmissionIsAnXmlRpcErrorAndEndsAria)
{
    script("aria2.addUri", {{"fault", QJsonObject{{"code", 1}, {"message", "refused"}}}});
    const update::DownloadLink one = link(QStringLiteral("Setup.bin"));
    auto aria = start({one});
    QSignalSpy errors(aria.get(), &update::AriaDownloader::errorHappened);
    QSignalSpy exits(aria.get(), &update::AriaDownloader::sigExit);
    ASSERT_TRUE(until([&] { return !exits.isEmpty(); }));
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(errors.first().at(1).toInt(), 1);
    EXPECT_EQ(errors.first().at(2).toString(), QStringLiteral("Downloader Error In Xmlrpc Call"));
    EXPECT_EQ(errors.first().at(3).toString(), QString::fromStdString(one.url));
    EXPECT_EQ(exits.first().at(0).toInt(), 1);
    EXPECT_TRUE(exits.first().at(1).toStringList().isEmpty());
    ASSERT_TRUE(until([&] { return calls("aria2.forceShutdown").size() == 1; }));
}

TEST_F(UpdaterAriaTest, StatusFaultsBecomeAnErrorAfterTwoHundred)
{
    // 202 faults are scripted: 201 for the loop and one for the poll after it.
    script("aria2.tellStatus", {{"fault", QJsonObject{{"code", 1}, {"message", "gone"}}}}, 202);
    LogCapture log;
    auto aria = start({link(QStringLiteral("Setup.bin"))});
    QSignalSpy errors(aria.get(), &update::AriaDownloader::errorHappened);
    QSignalSpy started(aria.get(), &update::AriaDownloader::started);
    ASSERT_TRUE(until([&] { return started.count() == 1; }));
    // One request at a time, each answered before the next.
    for (int fault = 1; fault <= 201; ++fault) {
        aria->updateProgress();
        // The log count tells that this fault has been handled; without the wait the error count
        // below could be read too early.
        ASSERT_TRUE(until([&] { return log.count("[9999]Aria tellStatus Failed") == fault; }));
        // The limit has to be exceeded: 200 faults give no error, the 201st gives the first and
        // the 202nd another.
        EXPECT_EQ(errors.size(), fault > 200 ? 1 : 0) << fault;
    }
    aria->updateProgress();
    ASSERT_TRUE(until([&] { return errors.size() == 2; }));
    EXPECT_EQ(errors.last().at(2).toString(), QStringLiteral("Downloader Error In Xmlrpc Call"));
}

// Runs the view model with a recording delegate through a whole download. 1 of 4 bytes gives 25
// and 3 of 4 gives 75; the completion adds 100, then the install begins. The recorder sees these
// values unhalved, as the halving is done by the real dialog.
TEST_F(UpdaterAriaTest, TheDialogSeesThePercentagesThenAHundredThenTheInstall)
{
    struct Recorder : update::KivUpgradeDialogViewModel::Delegate
    {
        void showDownloadProgress(int percent) override { steps << QString::number(percent); }
        void showInstallFinished() override { steps << QStringLiteral("finished"); }
        void showInstalling() override { steps << QStringLiteral("installing"); }
        QStringList steps;
    } dialog;
    std::vector<int> ends;
    // Records the exit code in place of ending the test process.
    update::setTerminator([&ends](int code) { ends.push_back(code); });
    status(ariaGid(1),
           {ariaStatus("active", 4, 1), ariaStatus("active", 4, 3), ariaStatus("complete", 4, 4)});
    // A port above 0 makes the view model skip the port manager, so the engine talks to the
    // scripted server.
    update::AriaLaunch byHand = launch();
    byHand.port = server.httpPort();
    // A shared_ptr is required: the install step calls shared_from_this(), which throws for an
    // object that no shared_ptr owns.
    const auto model = std::make_shared<update::KivUpgradeDialogViewModel>(&dialog, byHand);
    model->beginUpgrade(server.httpUrl(QStringLiteral("/files/Setup.bin")),
                        QStringLiteral("0123456789abcdef0123456789abcdef"),
                        QStringLiteral("Setup.bin"));
    update::AriaDownloader *engine = model->downloader();
    ASSERT_NE(engine, nullptr);
    QSignalSpy started(engine, &update::AriaDownloader::started);
    AriaStandIn::waitReady(path(QStringLiteral("programs")));
    ASSERT_TRUE(until([&] { return started.count() == 1; }));
    // The completion deletes the engine later: the last answer ends the polling.
    ASSERT_TRUE(driveInTurn(
        *engine, [&] { return int(dialog.steps.size()); },
        [&] { return dialog.steps.contains(QStringLiteral("installing")); }));
    // The package is then refused (the server has no signature for it): the process ends with 3.
    ASSERT_TRUE(until([&] { return !ends.empty(); }));
    update::setTerminator({});
    // No "finished" follows, because a refused package leads straight to the exit code without
    // another call to the delegate.
    EXPECT_EQ(dialog.steps, (QStringList{"25", "75", "100", "installing"}));
    EXPECT_EQ(ends, std::vector<int>{3});
}

} // namespace
