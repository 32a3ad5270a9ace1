// The repair model's repairs through aria2: which files each repair hands the engine, how a
// repair ends, what the speed-limit setting, the client's exit and a sign-out do to running
// repairs (recording engines), and a real aria2c repair of a damaged file.
#include "InstallAriaSupport.h"
#include "InstallTestSupport.h"

#include "AesEncode.h"
#include "RepairModel.h"
#include "UserSessionModel.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <optional>

namespace {

constexpr int kRepairGame = 5;
const QByteArray kRepairDownloadApp = "/app/v1/file_distribution/download_app";

QByteArray repairEntryJson(const QByteArray &path, const QByteArray &md5, const QByteArray &url,
                     qint64 size = 4, int op = 0)
{
    return "{\"path\":\"" + path + "\",\"md5\":\"" + md5 + "\",\"url\":\"" + url
           + "\",\"size\":" + QByteArray::number(size) + ",\"op\":" + QByteArray::number(op) + "}";
}

// One line per file task: key, address, MD5, then "v" when aria2 checks the MD5 and "f" when that
// choice is fixed.
QStringList describeTasks(const QMap<QString, AriaFileTask> &tasks)
{
    QStringList lines;
    for (auto it = tasks.cbegin(); it != tasks.cend(); ++it) {
        lines << QStringLiteral("%1 %2 %3 %4%5")
                     .arg(it.key(), QString::fromUtf8(it->url), QString::fromUtf8(it->md5),
                          it->keyAsMd5 ? "v" : "-", it->keyAsMd5Fixed ? "f" : "-");
    }
    return lines;
}

class RepairAriaTest : public InstallTest
{
protected:
    void SetUp() override
    {
        InstallTest::SetUp();
        repair = ModelProvider::getModel<RepairModel>();
        ASSERT_TRUE(repair);
        repair->setDelay([this](int milliseconds, std::function<void()> due) {
            delays.emplace_back(milliseconds, std::move(due));
        });
        QDir().mkpath(path(QStringLiteral("game")));
        repository->setInstallPath(kRepairGame, path(QStringLiteral("game")));
    }

    bool fetchRepairInfo(const QByteArray &info)
    {
        server.script("GET", kRepairDownloadApp, apiReply(200, info));
        return awaitCallback([&](auto done) {
            RepairRequest request;
            request.gameId = kRepairGame;
            repair->requestRepairDownloadInfo(request, done);
        });
    }
    bool fetchMainContent(const QByteArray &files)
    {
        return fetchRepairInfo("{\"main_content\":{\"files\":[" + files + "]}}");
    }
    // Runs `start` and lets the event loop run until the pool task's `signal` arrived.
    template <class Signal, class Start>
    bool runCheck(Signal signal, Start start)
    {
        bool done = false;
        QObject receiver; // the pool's signal arrives queued on this thread
        QObject::connect(repair.get(), signal, &receiver, [&done] { done = true; });
        start();
        return waitUntil([&done] { return done; });
    }
    bool verify()
    {
        return runCheck(&RepairModel::sigVerifyDone, [this] { repair->verifyGame(kRepairGame); });
    }
    bool checkProtectedFiles()
    {
        return runCheck(&RepairModel::sigCheckValidatyDone, [this] { repair->checkGame(kRepairGame); });
    }
    // The crash report of `paths`, checked against the cached main content.
    bool checkCrashReport(const QByteArrayList &paths)
    {
        QByteArrayList files;
        for (const QByteArray &p : paths)
            files << "{\"path\":\"" + p + "\"}";
        repair->writeCrashRepairFiles(
            kRepairGame, QString::fromUtf8("{\"files\":[" + files.join(',') + "]}"));
        return runCheck(&RepairModel::sigCrashRepairCheckValidatyDone,
                        [this] { repair->crashCheck(kRepairGame); });
    }
    // The engine the last repair start made (null when it made none).
    RecordingEngine *startedEngine(std::size_t before)
    {
        return recorder->engines().size() > before ? recorder->last() : nullptr;
    }
    void fireDelays()
    {
        auto due = std::move(delays);
        for (auto &delay : due)
            delay.second();
    }

    std::shared_ptr<RepairModel> repair;
    std::vector<std::pair<int, std::function<void()>>> delays;
};

} // namespace

// After a protected-file check a bad file is downloaded only when the server still offers the
// content the game recorded: the same MD5 (also from a later entry of the same path), or no MD5
// on either side and the same size; an entry without address never.
TEST_F(RepairAriaTest, AProtectedRepairTakesOnlyTheRecordedContent)
{
    const auto recorded = [](const char *path, const char *md5, qint64 size) {
        DownloadFileEntry entry;
        entry.path = path;
        entry.md5 = md5;
        entry.size = size;
        return entry;
    };
    GameDownloadInfoData installed;
    installed.main_content.version_code = "1.0";
    installed.protection_files_v2 = {recorded("p1", "m1", 4), recorded("p2", "m2", 4),
                                     recorded("p3", "", 5), recorded("p4", "", 7),
                                     recorded("p5", "m5", 4), recorded("p6", "m6", 4)};
    repair->writeProtectFiles(kRepairGame, installed);
    ASSERT_TRUE(checkProtectedFiles()); // every file is missing

    ASSERT_TRUE(fetchDetail(kRepairGame, R"("repair_use_classic":true)"));
    ASSERT_TRUE(fetchRepairInfo(
        "{\"protection_files_v2\":["
        + QByteArrayList{repairEntryJson("p1", "m1", "http://cdn/p1"),
                         repairEntryJson("p2", "m2-new", "http://cdn/p2-new"),
                         repairEntryJson("p2", "m2", "http://cdn/p2"),
                         repairEntryJson("p3", "", "http://cdn/p3", 5),
                         repairEntryJson("p4", "", "http://cdn/p4", 8),
                         repairEntryJson("p5", "M5", "http://cdn/p5"),
                         repairEntryJson("p6", "m6", "")}
              .join(',')
        + "]}"));
    repair->repairGameV2(kRepairGame);

    RecordingEngine *engine = startedEngine(0);
    ASSERT_NE(engine, nullptr);
    EXPECT_EQ(describeTasks(engine->ariaJob.downloadLinks),
              (QStringList{"p1 http://cdn/p1 m1 vf", "p2 http://cdn/p2 m2 vf",
                           "p3 http://cdn/p3  vf"}));
}

// After an MD5 verification every bad file with an address and an MD5 is downloaded; aria2
// checks a file's MD5 when the pending list still names its address. A folder that became a link
// out of the game after the check is never written through.
TEST_F(RepairAriaTest, AVerifiedRepairTakesTheBadFilesWithAddressAndMd5)
{
    writeFile(QStringLiteral("game/d"), "damaged");
    writeFile(QStringLiteral("game/c"), "damaged");
    writeFile(QStringLiteral("game/sub/s"), "damaged");
    QDir().mkpath(path(QStringLiteral("outside")));
    ASSERT_TRUE(fetchMainContent(QByteArrayList{repairEntryJson("a", md5Hex("a"), "http://cdn/a", 10),
                                                repairEntryJson("b", md5Hex("b"), ""),
                                                repairEntryJson("c", "", "http://cdn/c"),
                                                repairEntryJson("d", md5Hex("d"), "http://cdn/d", 20),
                                                repairEntryJson("e", md5Hex("e"), "http://cdn/e", 4, 3),
                                                repairEntryJson("sub/s", md5Hex("s"), "http://cdn/s")}
                                     .join(',')));
    ASSERT_TRUE(verify());
    ASSERT_TRUE(QDir(path(QStringLiteral("game/sub"))).removeRecursively());
    ASSERT_TRUE(QFile::link(path(QStringLiteral("outside")), path(QStringLiteral("game/sub"))));
    repository->setHalfRepairFlag(kRepairGame, 2);
    QSignalSpy started(repair.get(), &RepairModel::sigRepairStart);
    QSignalSpy succeeded(repair.get(), &RepairModel::sigRapairSuccess);
    QSignalSpy failed(repair.get(), &RepairModel::sigRepairError);
    LogCapture log;

    repair->repairGame(kRepairGame, false);
    RecordingEngine *engine = startedEngine(0);
    ASSERT_NE(engine, nullptr);
    EXPECT_EQ(describeTasks(engine->ariaJob.downloadLinks),
              (QStringList{"a http://cdn/a " + md5Hex("a") + " v-",
                           "d http://cdn/d " + md5Hex("d") + " v-"}));
    EXPECT_TRUE(log.contains("[RepairModel][5] server path escapes install dir, skip: sub/s"))
        << log.text();
    EXPECT_EQ(engine->ariaJob.totalSize, 30);
    EXPECT_EQ(engine->ariaJob.path, path(QStringLiteral("game")));
    EXPECT_GT(engine->ariaJob.rpcPort, 0);
    EXPECT_TRUE(engine->ariaJob.alwaysChecksum);
    ASSERT_TRUE(waitUntil([&] { return started.count() == 1; }));

    emit engine->downloadComplete(kRepairGame);
    ASSERT_TRUE(waitUntil([&] { return succeeded.count() == 1; }));
    EXPECT_FALSE(repository->hasHalfRepairFlag(kRepairGame));
    EXPECT_TRUE(RepairModel::pendingRepairFiles(kRepairGame).empty());
    EXPECT_TRUE(deletedLater(QPointer<RecordingEngine>(engine)));

    // The pending list is empty now: the sources stay, aria2 leaves the MD5 to the engine. A
    // failure reports this repair's bytes.
    repair->repairGame(kRepairGame, false);
    engine = startedEngine(1);
    ASSERT_NE(engine, nullptr);
    EXPECT_EQ(describeTasks(engine->ariaJob.downloadLinks),
              (QStringList{"a http://cdn/a " + md5Hex("a") + " --",
                           "d http://cdn/d " + md5Hex("d") + " --"}));
    emit engine->sigExit(5, {}, kRepairGame, 0);
    ASSERT_TRUE(waitUntil([&] { return failed.count() == 1; }));
    EXPECT_EQ(failed.at(0).at(1).toLongLong(), 30);
    EXPECT_EQ(failed.at(0).at(2).toInt(), 5);
}

// A crash repair downloads every reported bad file with an address; its outcome sets the game's
// crash-repair state and removes the report only on success. A game that never had an ordinary
// repair reports 10 MiB with a failure.
TEST_F(RepairAriaTest, ACrashRepairTakesTheReportedFilesAndItsOutcomeSetsTheState)
{
    ASSERT_TRUE(fetchMainContent(QByteArrayList{repairEntryJson("x1", "m", "http://cdn/x1"),
                                                repairEntryJson("x2", "m", "http://cdn/x2"),
                                                repairEntryJson("x3", "m", "http://cdn/x3"),
                                                repairEntryJson("x4", "m", "")}
                                     .join(',')));
    const struct
    {
        const char *name;
        bool succeeds;
        int state;
        bool reportKept;
    } rows[] = {{"success", true, 2, false}, {"failure", false, 3, true}};
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(checkCrashReport({"x1", "x2", "x3", "x4"}));
        QSignalSpy succeeded(repair.get(), &RepairModel::sigRapairSuccess);
        QSignalSpy failed(repair.get(), &RepairModel::sigRepairError);
        LogCapture log;
        const std::size_t before = recorder->engines().size();

        repair->crashRepair(kRepairGame);
        RecordingEngine *engine = startedEngine(before);
        ASSERT_NE(engine, nullptr);
        EXPECT_EQ(describeTasks(engine->ariaJob.downloadLinks),
                  (QStringList{"x1 http://cdn/x1 m vf", "x2 http://cdn/x2 m vf",
                               "x3 http://cdn/x3 m vf"}));
        EXPECT_TRUE(log.contains("RepairModel: repairItem url is empty.x4")) << log.text();

        if (row.succeeds)
            emit engine->downloadComplete(kRepairGame);
        else
            emit engine->sigExit(7, {}, kRepairGame, 0);
        ASSERT_TRUE(waitUntil([&] { return succeeded.count() + failed.count() == 1; }));
        EXPECT_EQ(succeeded.count(), row.succeeds ? 1 : 0);
        if (!row.succeeds) {
            EXPECT_EQ(failed.at(0).at(1).toLongLong(), 10485760);
            EXPECT_EQ(failed.at(0).at(2).toInt(), 7);
        }
        EXPECT_EQ(repository->gameCrashRepairState(kRepairGame), row.state);
        EXPECT_EQ(QFile::exists(RepairModel::repairFolder(kRepairGame) + "/crash_repair.json"),
                  row.reportKept);
        EXPECT_TRUE(RepairModel::crashRepairFiles(kRepairGame).empty());
    }
}

// An address that does not begin with "http" is deciphered with the game's key. Only http and
// https addresses with a host reach aria2: any other, deciphered or as received, fails the repair
// before an engine starts.
TEST_F(RepairAriaTest, AddressesOtherThanHttpAreDecipheredWithTheGamesKey)
{
    AesEncode::loadSsl();
    AesEncode::buildKey(kRepairGame, true);
    const auto enciphered = [](const char *url) {
        return QByteArray::fromStdString(AesEncode::encrypt(url));
    };
    ASSERT_TRUE(fetchMainContent(QByteArrayList{repairEntryJson("plain", "m", "http://cdn/plain"),
                                                repairEntryJson("secret", "m", enciphered("https://cdn/s"))}
                                     .join(',')));
    ASSERT_TRUE(checkCrashReport({"plain", "secret"}));
    repair->crashRepair(kRepairGame);
    RecordingEngine *engine = startedEngine(0);
    ASSERT_NE(engine, nullptr);
    EXPECT_EQ(describeTasks(engine->ariaJob.downloadLinks),
              (QStringList{"plain http://cdn/plain m vf", "secret https://cdn/s m vf"}));
    QSignalSpy succeeded(repair.get(), &RepairModel::sigRapairSuccess);
    emit engine->downloadComplete(kRepairGame);
    ASSERT_TRUE(waitUntil([&] { return succeeded.count() == 1; }));

    const struct
    {
        const char *name;
        QByteArray url;
        const char *line;
    } refused[] = {
        {"undecipherable", "bm90LWNpcGhlcg==", "aes decrypt exception bm90LWNpcGhlcg=="},
        {"a local file", enciphered("file:///etc/passwd"), "repair address of f refused"},
        {"no host", enciphered("https:///x"), "repair address of f refused"},
        {"only its start", "httpfoo:bar", "repair address of f refused"},
    };
    for (const auto &row : refused) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(fetchMainContent(repairEntryJson("f", "m", row.url)));
        ASSERT_TRUE(checkCrashReport({"f"}));
        QSignalSpy failed(repair.get(), &RepairModel::sigRepairError);
        LogCapture log;
        const std::size_t engines = recorder->engines().size();
        repair->crashRepair(kRepairGame);
        EXPECT_EQ(recorder->engines().size(), engines) << "no engine";
        EXPECT_EQ(failed.count(), 1);
        EXPECT_TRUE(log.contains(row.line)) << log.text();
    }
}

// Without a file to download a repair reports its start and success at once; without a free
// port it fails with -1 and 10 MiB. Neither makes an engine, and a crash repair ends as an
// ordinary repair then, leaving its state alone.
TEST_F(RepairAriaTest, ARepairWithoutFilesOrPortEndsAtOnce)
{
    QSignalSpy started(repair.get(), &RepairModel::sigRepairStart);
    QSignalSpy succeeded(repair.get(), &RepairModel::sigRapairSuccess);
    QSignalSpy failed(repair.get(), &RepairModel::sigRepairError);
    // The repair lists are the process's: a game no check has seen has none.
    constexpr int unchecked = 6;
    repair->repairGame(unchecked, false);
    repair->crashRepair(unchecked);
    EXPECT_EQ(started.count(), 2);
    EXPECT_EQ(succeeded.count(), 2);
    EXPECT_EQ(failed.count(), 0);
    EXPECT_FALSE(repository->hasGameCrashRepairState(unchecked));

    ASSERT_TRUE(fetchMainContent(repairEntryJson("a", "m", "http://cdn/a")));
    ASSERT_TRUE(checkCrashReport({"a"}));
    // No descriptor left: neither a port the manager hands out nor one the system assigns.
    rlimit limit{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &limit), 0);
    const rlimit none{0, limit.rlim_max};
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &none), 0);
    repair->crashRepair(kRepairGame);
    ::setrlimit(RLIMIT_NOFILE, &limit);
    ASSERT_EQ(failed.count(), 1);
    EXPECT_EQ(failed.at(0).at(1).toLongLong(), 10485760);
    EXPECT_EQ(failed.at(0).at(2).toInt(), -1);
    EXPECT_TRUE(recorder->engines().empty());
    EXPECT_FALSE(repository->hasGameCrashRepairState(kRepairGame));
}

// A repair of a kind runs once per game, beside one of the other kind. The speed-limit setting
// and the client's exit reach the ordinary repairs, never the crash repairs.
TEST_F(RepairAriaTest, SettingsAndExitReachOrdinaryRepairsOnly)
{
    ASSERT_TRUE(fetchMainContent(repairEntryJson("a", md5Hex("a"), "http://cdn/a")));
    ASSERT_TRUE(verify());
    ASSERT_TRUE(checkCrashReport({"a"}));
    repository->setLimitDownloadSpeed(true);
    repository->setLimitDownloadSpeedValue(300);
    LogCapture log;

    repair->repairGame(kRepairGame, false);
    repair->repairGame(kRepairGame, false);
    repair->crashRepair(kRepairGame);
    repair->crashRepair(kRepairGame);
    const auto engines = recorder->engines();
    ASSERT_EQ(engines.size(), 2u);
    RecordingEngine *ordinary = engines[0];
    RecordingEngine *crash = engines[1];
    EXPECT_TRUE(log.contains("[RepairModel][5] being repairing already.")) << log.text();
    EXPECT_TRUE(log.contains("[RepairModel][5] being crashRepair already.")) << log.text();

    repository->setLimitDownloadSpeedValue(500);
    repository->setLimitDownloadSpeed(false);
    emit games->sigBeforeExit();
    EXPECT_EQ(ordinary->speedLimits, (std::vector<int>{300, 500, 0}));
    EXPECT_EQ(crash->speedLimits, (std::vector<int>{300}));
    EXPECT_EQ(ordinary->controlFileRemovals, 1);
    EXPECT_EQ(crash->controlFileRemovals, 0);
}

// Signing out cancels every repair at once; the engines go a second later, and nothing they
// report after the sign-out is a result. The game can be repaired again at once.
TEST_F(RepairAriaTest, SignOutCancelsAtOnceAndReleasesTheEnginesASecondLater)
{
    ASSERT_TRUE(fetchMainContent(repairEntryJson("a", md5Hex("a"), "http://cdn/a")));
    ASSERT_TRUE(verify());
    ASSERT_TRUE(checkCrashReport({"a"}));
    repair->repairGame(kRepairGame, false);
    repair->crashRepair(kRepairGame);
    const auto engines = recorder->engines();
    ASSERT_EQ(engines.size(), 2u);
    QSignalSpy succeeded(repair.get(), &RepairModel::sigRapairSuccess);
    QSignalSpy failed(repair.get(), &RepairModel::sigRepairError);

    const auto session = ModelProvider::getModel<UserSessionModel>();
    ASSERT_TRUE(session);
    emit session->sigUserDidLogout();
    for (const QPointer<RecordingEngine> &engine : engines) {
        EXPECT_EQ(engine->cancels, 1);
        emit engine->sigExit(7, {}, kRepairGame, 0);
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(failed.count(), 0);
    EXPECT_EQ(succeeded.count(), 0);
    ASSERT_FALSE(delays.empty());
    for (const auto &delay : delays)
        EXPECT_EQ(delay.first, 1000);
    EXPECT_FALSE(deletedLater(engines[0]));
    EXPECT_FALSE(deletedLater(engines[1]));

    fireDelays();
    EXPECT_TRUE(deletedLater(engines[0]));
    EXPECT_TRUE(deletedLater(engines[1]));
    ASSERT_TRUE(verify());
    repair->repairGame(kRepairGame, false);
    EXPECT_EQ(recorder->engines().size(), 3u);
}

namespace {

class RepairAriaServerTest : public AriaServerTest
{
};

} // namespace

// A damaged file is downloaded again by the real aria2c from the server and then verifies.
TEST_F(RepairAriaServerTest, ARealRepairReplacesADamagedFileThatThenVerifies)
{
    const auto repair = ModelProvider::getModel<RepairModel>();
    ASSERT_TRUE(repair);
    repository->setInstallPath(kRepairGame, path(QStringLiteral("game")));
    writeFile(QStringLiteral("served/data/level.pak"), "the level as shipped");
    writeFile(QStringLiteral("game/data/level.pak"), "the level, damaged");
    writeFile(QStringLiteral("game/sound.pak"), "sound");
    const QByteArray files =
        repairEntryJson("data/level.pak", md5Hex("the level as shipped"),
                  (plain.base + QStringLiteral("/data/level.pak")).toUtf8(), 20)
        + "," + repairEntryJson("sound.pak", md5Hex("sound"), "http://unused/sound.pak", 5);
    server.script("GET", kRepairDownloadApp, apiReply(200, "{\"main_content\":{\"files\":[" + files + "]}}"));
    ASSERT_TRUE(awaitCallback([&](auto done) {
        RepairRequest request;
        request.gameId = kRepairGame;
        repair->requestRepairDownloadInfo(request, done);
    }));
    const auto verifyNeedsRepair = [&] {
        std::optional<bool> isNeed;
        QObject receiver;
        QObject::connect(repair.get(), &RepairModel::sigVerifyDone, &receiver,
                         [&isNeed](int, int, bool need) { isNeed = need; });
        repair->verifyGame(kRepairGame);
        EXPECT_TRUE(waitUntil([&] { return isNeed.has_value(); }));
        return isNeed.value_or(false);
    };
    ASSERT_TRUE(verifyNeedsRepair());

    QSignalSpy succeeded(repair.get(), &RepairModel::sigRapairSuccess);
    QSignalSpy failed(repair.get(), &RepairModel::sigRepairError);
    repair->repairGame(kRepairGame, false);
    ASSERT_TRUE(waitUntil([&] { return succeeded.count() + failed.count() > 0; }));
    ASSERT_EQ(succeeded.count(), 1);
    EXPECT_EQ(readAll(path(QStringLiteral("game/data/level.pak"))), "the level as shipped");
    EXPECT_FALSE(verifyNeedsRepair());
}
