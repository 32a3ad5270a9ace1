// The repair through the downloader program with recording engines: the wait for the messaging
// channel, the repair list, the engine's job and the reports that reach the game's button.
#include "InstallTestSupport.h"

#include "DownloadStatus.h"
#include "GameRegularModel.h"
#include "MiscModel.h"
#include "RepairModel.h"
#include "SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>

#include <nlohmann/json.hpp>

#include <csignal>
#include <optional>

#include <sys/resource.h>

namespace {

const QByteArray kRepairInfoPath = "/app/v1/file_distribution/download_app";

// While it lives, no file of the process grows beyond `bytes` (a write past it fails).
class FileSizeLimit
{
public:
    // Writing past RLIMIT_FSIZE raises SIGXFSZ, whose default action ends the process. With the
    // signal ignored the write fails with an error instead, which the code under test can then
    // handle.
    explicit FileSizeLimit(rlim_t bytes)
        : m_handler(std::signal(SIGXFSZ, SIG_IGN))
    {
        ::getrlimit(RLIMIT_FSIZE, &m_saved);
        // Only the soft limit is lowered. The hard limit keeps its saved value, because a process
        // without privileges could not raise it again in the destructor.
        const rlimit limit{bytes, m_saved.rlim_max};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_saved);
        // The handler comes back after the limit is lifted, so the low limit is never in force
        // together with the default action.
        std::signal(SIGXFSZ, m_handler);
    }
    // A copy would restore the limit and the handler a second time, possibly while another limit
    // is meant to hold.
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

private:
    rlimit m_saved{};
    void (*m_handler)(int);
};

// The engines are recorded and do no real download: a test starts a repair, finds its engine
// through repairEngines() and emits the engine's signals by hand to play progress, pause or the
// end of the run.
class RepairFetchRelayTest : public InstallTest
{
protected:
    void SetUp() override
    {
        InstallTest::SetUp();
        repair = ModelProvider::getModel<RepairModel>();
        ASSERT_TRUE(repair);
        misc = ModelProvider::getModel<MiscModel>();
        ASSERT_TRUE(misc);
    }

    // The repair engines made for the game so far.
    std::vector<RecordingEngine *> repairEngines(int gameId) const
    {
        std::vector<RecordingEngine *> found;
        for (const QPointer<RecordingEngine> &engine : recorder->engines()) {
            // The QPointer turns null once its engine is deleted, so the result holds living
            // engines only. A game whose first repair ended and whose second one runs therefore
            // yields 1, not 2.
            if (engine && engine->kind == "B27RepairDownloader" && engine->gameId == gameId)
                found.push_back(engine.data());
        }
        return found;
    }

    // The game is installed in "<sandbox>/game<id>" and its download info holds `files` (the
    // members of main_content.files).
    void installAt(int gameId, const QByteArray &files)
    {
        // Only the path is recorded; no game file is created here. A file listed in `files` is
        // thus missing from the folder unless the test writes it.
        repository->setInstallPath(gameId, gameFolder(gameId));
        // The reply has to be scripted before the request below goes out.
        server.script("GET", kRepairInfoPath,
                      apiReply(200, R"({"main_content":{"files":[)" + files + "]}}"));
        bool answered = false;
        RepairRequest request;
        request.gameId = gameId;
        repair->requestRepairDownloadInfo(
            request, [&answered](ModelResult, Repair::GameInfo::Res) { answered = true; });
        ASSERT_TRUE(waitUntil([&] { return answered; }));
    }

    // Runs the MD5 verification, which fills the game's lists of files to repair.
    void verify(int gameId)
    {
        bool done = false;
        QObject receiver; // the pool's signal arrives queued on this thread
        // `receiver` is declared after `done` and so destroyed first, which ends the connection: a
        // later verification cannot write to a flag that no longer exists.
        QObject::connect(repair.get(), &RepairModel::sigVerifyDone, &receiver,
                         [&done] { done = true; });
        repair->verifyGame(gameId);
        ASSERT_TRUE(waitUntil([&] { return done; }));
    }

    QString gameFolder(int gameId) const { return path(QStringLiteral("game%1").arg(gameId)); }
    static QString repairList(int gameId)
    {
        return RepairModel::repairFolder(gameId) + QStringLiteral("/fr_repair.txt");
    }
    static void writeList(int gameId, const QByteArray &content)
    {
        ASSERT_TRUE(QDir().mkpath(RepairModel::repairFolder(gameId)));
        QFile file(repairList(gameId));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    // Returned as a QVariant so that a caller can tell a flag that was removed (invalid) from one
    // with a stored number.
    static QVariant halfRepairFlag(int gameId)
    {
        return settings::SettingsStore().value(
            QStringLiteral("game/%1/HalfRepairFlag").arg(gameId));
    }
    using Events = std::vector<std::pair<std::string, std::string>>;
    // How many of the posted `events` are `name` for the game.
    static int eventsFor(const Events &events, const std::string &name, int gameId)
    {
        int count = 0;
        for (const auto &[event, body] : events) {
            // Each body is parsed before its name is compared, so every posted event must be JSON
            // with a "fields" object. An event without "related_id" counts as game 0 and matches
            // no game used here.
            const auto fields = nlohmann::json::parse(body)["fields"];
            count += event == name && fields.value("related_id", 0) == gameId;
        }
        return count;
    }

    std::shared_ptr<RepairModel> repair;
    std::shared_ptr<MiscModel> misc;
};

} // namespace

namespace {

// What happens to the channel while the repair's request for it is on its way.
enum class OnRequest { Nothing, PortsRecorded, PortsRecordedAndAnnounced };

// One order of events around a repair call. `upBefore` brings the channel up ahead of the call,
// `onRequest` says what happens while the call is asking for it, and `crash` selects the crash
// repair instead of the ordinary one.
struct ChannelCase
{
    const char *name;
    bool upBefore;
    OnRequest onRequest;
    bool crash;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ChannelCase; without it a failure would print the struct as raw bytes.
void PrintTo(const ChannelCase &c, std::ostream *out)
{
    *out << c.name;
}

class RepairChannelTest : public RepairFetchRelayTest,
                          public ::testing::WithParamInterface<ChannelCase>
{
};

} // namespace

TEST_P(RepairChannelTest, TheRepairWaitsForTheChannelAndRunsOnceWhicheverSeesItFirst)
{
    constexpr int gameId = 611;
    const ChannelCase &c = GetParam();
    if (c.upBefore)
        channelUp();
    const auto announce = [this] {
        emit misc->sigZeroMQPorts(41000, 41001, gameId);
    };
    QSignalSpy requests(misc.get(), &MiscModel::sigInitZmqFromRepair);
    // Both objects live on this thread, so the lambda runs directly inside the emission. The ports
    // are therefore recorded, and perhaps announced, before the start call that raised the request
    // has returned, which is the moment a start could get lost or doubled.
    QObject::connect(misc.get(), &MiscModel::sigInitZmqFromRepair, repair.get(), [&] {
        if (c.onRequest != OnRequest::Nothing)
            channelUp();
        if (c.onRequest == OnRequest::PortsRecordedAndAnnounced)
            announce();
    });

    if (c.crash)
        repair->startCrashRepairFR(gameId);
    else
        repair->startRepairFR(gameId, false);
    const bool startsAtOnce = c.upBefore || c.onRequest != OnRequest::Nothing;
    // A channel that is already up must not be asked for again; otherwise exactly one request goes
    // out, whatever happens while it is on its way.
    ASSERT_EQ(requests.count(), c.upBefore ? 0 : 1);
    if (!c.upBefore) {
        EXPECT_EQ(requests.at(0).at(0).toInt(), gameId);
    }
    // In "PortsAfterTheCall" nothing happens during the request, so there is no engine yet. In the
    // two cases that record the ports during it, the repair must have started by the time the call
    // returns.
    EXPECT_EQ(repairEngines(gameId).size(), startsAtOnce ? 1u : 0u);

    channelUp();
    announce();
    // The second announcement must find nobody waiting. For "PortsAfterTheCall" the engine count
    // goes 0, 1, 1 over the call and the two announcements; for the other ordinary case that
    // starts at once, "UpBeforeTheCall", it stays 1 throughout.
    announce();
    EXPECT_EQ(repairEngines(gameId).size(), 1u) << "one start per call";
}

// The case names become part of the test names, so they must be unique and made of letters and
// digits. The two in-call cases differ in whether the waiting repair sees the announcement or only
// the recorded ports.
INSTANTIATE_TEST_SUITE_P(
    Sequences, RepairChannelTest,
    ::testing::Values(ChannelCase{"UpBeforeTheCall", true, OnRequest::Nothing, false},
                      ChannelCase{"PortsAfterTheCall", false, OnRequest::Nothing, false},
                      ChannelCase{"CrashRepairPortsAfterTheCall", false, OnRequest::Nothing, true},
                      ChannelCase{"RecordedButNotYetAnnouncedAtTheRecheck", false,
                                  OnRequest::PortsRecorded, false},
                      ChannelCase{"AnnouncedBeforeTheRecheck", false,
                                  OnRequest::PortsRecordedAndAnnounced, true}),
    [](const ::testing::TestParamInfo<ChannelCase> &info) { return info.param.name; });

TEST_F(RepairFetchRelayTest, GamesWaitingForTheChannelAllStartWhenItsPortsArrive)
{
    repair->startRepairFR(621, false);
    repair->startCrashRepairFR(622);
    repair->startRepairFR(623, true);
    for (const int gameId : {621, 622, 623})
        EXPECT_TRUE(repairEngines(gameId).empty());
    channelUp();
    // The announcement names game 621 alone, yet the channel serves the games in common: 622 and
    // 623 must start as well, whichever kind of repair they wait for.
    emit misc->sigZeroMQPorts(41000, 41001, 621);
    for (const int gameId : {621, 622, 623})
        EXPECT_EQ(repairEngines(gameId).size(), 1u) << gameId;
}

TEST_F(RepairFetchRelayTest, ARepairAskedForOnTheWorkerThreadStartsItsEngineOnTheModelsThread)
{
    channelUp();
    std::unique_ptr<QThread> worker(QThread::create([this] { repair->startRepairFR(624, false); }));
    worker->start();
    // The thread must have finished before its QThread is destroyed. This wait runs no event loop,
    // so work handed over to this thread is done only in the waitUntil below.
    ASSERT_TRUE(worker->wait(30000));
    ASSERT_TRUE(waitUntil([&] { return !repairEngines(624).empty(); }));
    // A QObject belongs to the thread that creates it, and its queued signals and deferred
    // deletion depend on that thread's event loop. The worker has none left once its function
    // returns.
    EXPECT_EQ(repairEngines(624).front()->createdOn, QThread::currentThread());
}

TEST_F(RepairFetchRelayTest, TheListHoldsTheConfinedServerPathsSortedByUtf16UnitsOnce)
{
    // The content id from the detail (6300) differs from the game id (630) so that the job's check
    // can tell the two apart.
    constexpr int gameId = 630;
    configureEvents();
    ASSERT_TRUE(fetchDetail(gameId, R"("app_content_id":6300)"));
    repository->setVersionCode(gameId, QStringLiteral("v7"));
    repository->setDlcs(gameId, R"([{"app_content_id":6301,"version_code":"1"}])");
    const QByteArray md5 = md5Hex("sound");
    // Every file is missing or damaged; "linked" is a real folder during the verification.
    installAt(gameId, R"({"path":"bx","md5":")" + md5
                          + R"("},)"
                            R"({"path":"ax","md5":")"
                          + md5
                          + R"("},)"
                            R"({"path":"Bx","md5":")"
                          + md5
                          + R"("},)"
                            R"({"path":"bx","md5":")"
                          + md5
                          + R"("},)"
                            R"({"path":"no-md5"},{"path":"skipped","md5":")"
                          + md5
                          + R"(","op":3},)"
                            R"({"path":"linked/file","md5":")"
                          + md5 + R"("})");
    // While "linked" is a real folder, "linked/file" lies inside the game and the verification can
    // record it as missing.
    ASSERT_TRUE(QDir().mkpath(gameFolder(gameId) + "/linked"));
    verify(gameId);
    // Before the repair the folder became a link that leads out of the game.
    ASSERT_TRUE(QDir().mkpath(path("outside")));
    ASSERT_TRUE(QDir(gameFolder(gameId) + "/linked").removeRecursively());
    // The path was acceptable when it was verified and is not any more. The repair has to check it
    // against the disk again when it writes the list, not rely on the earlier result.
    ASSERT_TRUE(QFile::link(path("outside"), gameFolder(gameId) + "/linked"));
    channelUp();
    LogCapture log;

    repair->startRepairFR(gameId, false);

    // Of the seven entries, the repeated "bx" is merged, the one without an MD5 and the one with
    // "op":3 are left out, and "linked/file" is refused, which leaves three. "B" (0x42) sorts
    // before "a" (0x61), so the order is by code unit and not alphabetical without regard to case.
    EXPECT_EQ(readAll(repairList(gameId)), "Bx\nax\nbx\n");
    EXPECT_TRUE(log.contains("[RepairModel][630] server path escapes install dir, skip: "
                             "linked/file"))
        << log.text();
    EXPECT_TRUE(log.contains("RepairModel: 3 files need to repair")) << log.text();
    EXPECT_FALSE(QFile::exists(path("outside/file")));
    const std::vector<RecordingEngine *> engines = repairEngines(gameId);
    ASSERT_EQ(engines.size(), 1u);
    const DownloaderFactory::FRJob &job = engines.front()->frJob;
    EXPECT_EQ(job.gameContentId, 6300);
    EXPECT_EQ(job.path, gameFolder(gameId));
    EXPECT_EQ(job.targetVersion, "v7") << "the installed version is rebuilt";
    // The origin version and DLCs stay empty while the target is the installed state, so the job
    // describes a rebuild of that version and not an update from one to another.
    EXPECT_EQ(job.originVersion, "");
    EXPECT_EQ(job.targetDlcs, R"([{"app_content_id":6301,"version_code":"1"}])");
    EXPECT_EQ(job.originDlcs, "");
    EXPECT_EQ(halfRepairFlag(gameId).toInt(), 2);
    EXPECT_EQ(eventsFor(postedEvents(), "repaire_pkg", gameId), 1);
}

// Runs the same start under three conditions with an old list already in place. What counts is
// that the engine is never handed a stale list: it is either replaced or removed, except for a
// staged repair, whose list is left as it was.
TEST_F(RepairFetchRelayTest, NoListIsLeftUnlessWrittenForThisRepairAndAStagedRepairKeepsItsOwn)
{
    enum class Files { None, OneBad };
    const struct
    {
        const char *name;
        Files files;
        bool writeFails;
        bool staged;
        const char *countLine; // null: none logged
        int pkgEvents;
    } cases[] = {
        {"nothing to repair: the earlier list goes", Files::None, false, false,
         "RepairModel: 0 files need to repair", 1},
        {"the write fails: the earlier list goes", Files::OneBad, true, false,
         "RepairModel: 1 files need to repair", 1},
        {"a staged repair: no list written, no event", Files::OneBad, false, true, nullptr, 0},
    };
    const QByteArray bad = R"({"path":"data/file.bin","md5":")" + md5Hex("sound") + R"("})";
    configureEvents();
    channelUp();
    // Both loops count up from 640, so a case has the same game id when its events are checked:
    // the first is 641, the last 643.
    int gameId = 640;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ++gameId;
        ASSERT_TRUE(fetchDetail(gameId, R"("app_content_id":77)"));
        installAt(gameId, c.files == Files::None ? QByteArray() : bad);
        verify(gameId);
        // arg() fills both %1 markers with the id, so the last case writes
        // game643/.dlstorage/downloading/643_app.state. Its "77" is the content id given to
        // fetchDetail above.
        if (c.staged)
            writeFile(QStringLiteral("game%1/.dlstorage/downloading/%1_app.state").arg(gameId),
                      R"({"staged_contents":{"77":{"Mode":3}}})");
        // This must come before the size limit is set, as the nine bytes of the old list would not
        // fit under it either.
        writeList(gameId, "old/list\n");
        LogCapture log;
        {
            // A file may grow to one byte only: the new list cannot be written, root or not.
            std::optional<FileSizeLimit> limit;
            // The optional lets one block serve the limited and the unlimited cases, and the
            // closing brace lifts the limit before the checks that follow.
            if (c.writeFails)
                limit.emplace(1);
            repair->startRepairFR(gameId, false);
        }

        // In the second case the new list fails and the old one must go too: leaving it would have
        // the engine work on "old/list", which this repair did not ask for.
        EXPECT_EQ(QFile::exists(repairList(gameId)), c.staged);
        if (c.staged) {
            EXPECT_EQ(readAll(repairList(gameId)), "old/list\n");
        }
        // The count is logged even when the write fails, because the files are counted for a
        // repair that is not staged; a staged one logs no count at all.
        EXPECT_EQ(log.contains("files need to repair"), c.countLine != nullptr) << log.text();
        if (c.countLine) {
            EXPECT_TRUE(log.contains(c.countLine)) << log.text();
        }
        EXPECT_EQ(log.contains("failed to open file to write"), c.writeFails) << log.text();
        EXPECT_EQ(repairEngines(gameId).size(), 1u) << "the engine starts either way";
        EXPECT_EQ(halfRepairFlag(gameId).toInt(), 2);
    }
    const Events events = postedEvents();
    gameId = 640;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(eventsFor(events, "repaire_pkg", ++gameId), c.pkgEvents);
    }
}

TEST_F(RepairFetchRelayTest, PauseAndResumeReportTheirStatusesOnlyForAStartedRepair)
{
    channelUp();
    QSignalSpy status(model.get(), &GameRegularModel::sigUpdateStatus);

    // Three repairs that must ignore pause and resume: 650 and 651 never got started, and 652 did
    // start but is a crash repair.
    recorder->startSucceeds = false; // the engine never leaves its first state
    repair->startRepairFR(650, false);
    repair->startCrashRepairFR(651);
    recorder->startSucceeds = true;
    repair->startCrashRepairFR(652);
    // Neither the engines nor the button may notice these calls: no engine is paused or resumed,
    // and no status is sent.
    for (const int gameId : {650, 651, 652}) {
        repair->pauseGame(gameId, true);
        repair->pauseGame(gameId, false);
        ASSERT_EQ(repairEngines(gameId).size(), 1u);
        EXPECT_EQ(repairEngines(gameId).front()->pauses, 0) << gameId;
        EXPECT_EQ(repairEngines(gameId).front()->resumes, 0) << gameId;
    }
    EXPECT_EQ(status.count(), 0);

    repair->startRepairFR(653, false);
    RecordingEngine *engine = repairEngines(653).front();
    // The flag selects pause (true) or resume (false). The call itself reports the transitional
    // status, and the engine's answer then reports the outcome.
    repair->pauseGame(653, true);
    emit engine->sigPaused(true);
    repair->pauseGame(653, true);
    emit engine->sigPaused(false);
    repair->pauseGame(653, false);
    emit engine->sigResume(true);
    repair->pauseGame(653, false);
    emit engine->sigResume(false);
    using namespace CGDownloadCode;
    // Four calls and four answers give eight statuses in pairs: a pause that works, one that
    // fails, a resume that works, one that fails. A failed pause does not keep the resume after it
    // from reaching the engine.
    EXPECT_EQ(intsAt(status, 1), (std::vector<int>{Pausing, Pause, Pausing, PauseError, Resuming,
                                                   Resume, Resuming, ResumeError}));
    for (const QList<QVariant> &call : status)
        EXPECT_EQ(call.at(0).toInt(), 653);
    EXPECT_EQ(engine->pauses, 2);
    EXPECT_EQ(engine->resumes, 2);
}

TEST_F(RepairFetchRelayTest, ProgressReachesTheGamesButtonAsRepairing)
{
    channelUp();
    repair->startRepairFR(660, false);
    RecordingEngine *engine = repairEngines(660).front();
    // sigDownloadProgress is overloaded, so the argument types have to be spelled out to pick the
    // one with the formatted strings.
    QSignalSpy progress(model.get(), qOverload<int, QString, QString, QString, QString, QString>(
                                         &GameRegularModel::sigDownloadProgress));
    QSignalSpy build(model.get(), &GameRegularModel::sigBuildProgress);
    QSignalSpy verifying(model.get(), &GameRegularModel::sigDownloadVerifyProgress);

    // Only the status text "game-downloading-status" is turned into "repairing"; the next call
    // shows that another text passes unchanged.
    emit engine->downloadProgress(660, 42, "1 MB", "2 MB", "5 KB/s", "game-downloading-status");
    emit engine->downloadProgress(660, 43, "1 MB", "2 MB", "5 KB/s", "other");
    emit engine->sigDownloadHeadProgress(660, 7, "h1", "h2", "h3", "game-downloading-status");
    emit engine->sigBuildProgress(660, 50, "b1", "b2", "b3", "game-downloading-status");
    emit engine->sigDownloadVerifyProgress(660, 12.7f);

    // Two download reports and one head report arrive on the same signal, so there are three.
    ASSERT_EQ(progress.count(), 3);
    EXPECT_EQ(progress.at(0), (QList<QVariant>{660, "42%", "1 MB", "2 MB", "5 KB/s", "repairing"}));
    EXPECT_EQ(progress.at(1).at(5).toString(), "other");
    EXPECT_EQ(progress.at(2), (QList<QVariant>{660, "7%", "h1", "h2", "h3", "repairing"}));
    ASSERT_EQ(build.count(), 1);
    // Build progress gets its percent sign too, but its status text is not translated.
    EXPECT_EQ(build.at(0),
              (QList<QVariant>{660, "50%", "b1", "b2", "b3", "game-downloading-status"}));
    ASSERT_EQ(verifying.count(), 1);
    // The fraction is cut off, not rounded: 12.7 arrives as 12, where rounding would give 13.
    EXPECT_EQ(verifying.at(0).at(1).toFloat(), 12.0f);
}

TEST_F(RepairFetchRelayTest, AProtectedRepairListsTheRecordedContentAlsoWithoutAddress)
{
    constexpr int gameId = 670;
    // These entries carry no download address; the list must be built from path, MD5 and size
    // alone.
    const auto recorded = [](const char *path, const char *md5, qint64 size) {
        DownloadFileEntry entry;
        entry.path = path;
        entry.md5 = md5;
        entry.size = size;
        return entry;
    };
    GameDownloadInfoData installed;
    installed.main_content.version_code = "1.0";
    installed.protection_files_v2
        = {recorded("p1", "m1", 4), recorded("p2", "m2", 4), recorded("p3", "", 5)};
    // This record is what checkGame() below compares the folder with, so it has to be written
    // first.
    repair->writeProtectFiles(gameId, installed);
    repository->setInstallPath(gameId, gameFolder(gameId));
    // An empty optional means that no answer has come yet, which a plain bool could not tell from
    // "damaged".
    std::optional<bool> sound;
    QObject receiver; // the pool's signal arrives queued on this thread
    QObject::connect(repair.get(), &RepairModel::sigCheckValidatyDone, &receiver,
                     [&sound](int, bool result) { sound = result; });
    repair->checkGame(gameId);
    ASSERT_TRUE(waitUntil([&] { return sound.has_value(); }));
    ASSERT_FALSE(*sound); // every file is missing
    // The server agrees with the record on p1 (same MD5) and p3 (no MD5, same size 5), but offers
    // other content for p2, and only p2 has an address.
    server.script("GET", kRepairInfoPath,
                  apiReply(200, R"({"protection_files_v2":[{"path":"p1","md5":"m1"},)"
                                R"({"path":"p2","md5":"m2-new","url":"http://cdn/p2"},)"
                                R"({"path":"p3","size":5}]})"));
    bool fetched = false;
    RepairRequest request;
    request.gameId = gameId;
    repair->requestRepairDownloadInfo(
        request, [&fetched](ModelResult, Repair::GameInfo::Res) { fetched = true; });
    ASSERT_TRUE(waitUntil([&] { return fetched; }));
    channelUp();

    repair->repairGameV2(gameId); // the classic-repair flag is not set

    // p2 is dropped although it can be downloaded, since "m2-new" is not the recorded "m2"; p1 and
    // p3 stay although they have no address.
    EXPECT_EQ(readAll(repairList(gameId)), "p1\np3\n");
    EXPECT_EQ(repairEngines(gameId).size(), 1u);
}

TEST_F(RepairFetchRelayTest, TheEnginesOutcomeEndsTheRepairAsItsKindSays)
{
    const struct
    {
        const char *name;
        bool crash;
        bool success;
    } cases[] = {
        {"repair succeeds", false, true},
        {"repair fails", false, false},
        {"crash repair succeeds", true, true},
        {"crash repair fails", true, false},
    };
    configureEvents();
    channelUp();
    int gameId = 680;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ++gameId;
        // Written in the ordinary cases too, though its fate is checked for crash repairs alone.
        // It must exist beforehand, or its removal after a success would prove nothing.
        repair->writeCrashRepairFiles(gameId, R"({"type":1,"files":[]})");
        QSignalSpy started(repair.get(), &RepairModel::sigRepairStart);
        QSignalSpy succeeded(repair.get(), &RepairModel::sigRapairSuccess);
        QSignalSpy failed(repair.get(), &RepairModel::sigRepairError);
        const auto start = [&] {
            if (c.crash)
                repair->startCrashRepairFR(gameId);
            else
                repair->startRepairFR(gameId, false);
        };
        start();
        ASSERT_EQ(repairEngines(gameId).size(), 1u);
        QPointer<RecordingEngine> engine = repairEngines(gameId).front();
        EXPECT_EQ(started.count(), 1);
        // A start while the first repair is running is ignored: no second engine, and no further
        // "start_fix" event, as the count at the end shows.
        start();
        EXPECT_EQ(repairEngines(gameId).size(), 1u) << "one repair of a kind per game";

        if (c.success)
            emit engine->downloadComplete(gameId);
        else
            emit engine->sigExit(17, {}, gameId, 0);

        EXPECT_EQ(succeeded.count(), c.success ? 1 : 0);
        ASSERT_EQ(failed.count(), c.success ? 0 : 1);
        if (!c.success) {
            // The engine's exit code 17 comes through as the last argument.
            EXPECT_EQ(failed.at(0), (QList<QVariant>{gameId, qint64(10485760), 17}));
        }
        // The ended engine must be deleted, or the count after the next start would be 2.
        EXPECT_TRUE(deletedLater(engine));
        // The half-repair flag goes only with an ordinary repair's success.
        EXPECT_EQ(halfRepairFlag(gameId).isValid(), c.crash || !c.success);
        if (c.crash) {
            // The crash repair keeps a state of its own, 2 after a success and 3 after a failure.
            // A failure also keeps the crash report, so that another attempt still knows its
            // files.
            EXPECT_EQ(settings::SettingsStore()
                          .value(QStringLiteral("game/%1/GameCrashRepairState").arg(gameId))
                          .toInt(),
                      c.success ? 2 : 3);
            EXPECT_EQ(QFile::exists(RepairModel::repairFolder(gameId) + "/crash_repair.json"),
                      !c.success);
        }
        start();
        EXPECT_EQ(repairEngines(gameId).size(), 1u) << "a new repair once the last one ended";
    }
    const Events events = postedEvents();
    gameId = 680;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ++gameId;
        // start() ran three times per case, but the middle call was refused, which leaves two
        // events.
        EXPECT_EQ(eventsFor(events, "start_fix", gameId), 2) << "the second repair started too";
        EXPECT_EQ(eventsFor(events, "fix_success", gameId), c.success ? 1 : 0);
    }
}

// An engine may report its start from inside its start; a listener that then starts a repair of
// the same kind for another game gets it (once started outside the repair's lock).
TEST_F(RepairFetchRelayTest, AListenerOfTheStartMayStartAnotherRepairOfThatKind)
{
    channelUp();
    for (const bool crash : {false, true}) {
        SCOPED_TRACE(crash ? "crash repair" : "repair");
        // The two rounds use separate ids, 711 and 712 for the ordinary repair and 701 and 702 for
        // the crash repair, so engines of one round do not count in the other.
        const int first = crash ? 701 : 711;
        const int second = first + 1;
        const auto start = [&](int gameId) {
            if (crash) {
                repair->writeCrashRepairFiles(gameId, R"({"type":1,"files":[]})");
                repair->startCrashRepairFR(gameId);
            } else {
                repair->startRepairFR(gameId, false);
            }
        };
        std::vector<int> startedGames;
        QObject receiver;
        QObject::connect(repair.get(), &RepairModel::sigRepairStart, &receiver, [&](int gameId) {
            startedGames.push_back(gameId);
            // Only the first game's signal starts another repair; without this condition the
            // second game's signal would ask for itself again.
            if (gameId == first)
                start(second);
        });
        start(first);
        // The second start happens inside the first one's signal, so both are recorded when
        // start(first) returns, with no waiting.
        EXPECT_EQ(startedGames, (std::vector<int>{first, second}));
        EXPECT_EQ(repairEngines(first).size(), 1u);
        EXPECT_EQ(repairEngines(second).size(), 1u);
    }
}

TEST_F(RepairFetchRelayTest, WithoutDownloadEnginesTheRepairFailsAtOnce)
{
    channelUp();
    DownloaderFactory::install(nullptr);
    // repairEngines() reads through `recorder`, so it must not be called in this test from here
    // on.
    recorder = nullptr;
    QSignalSpy failed(repair.get(), &RepairModel::sigRepairError);
    repair->startRepairFR(690, false);
    repair->startCrashRepairFR(691);
    // Nothing is waited for: both failures have to be reported from within the start calls, and an
    // ordinary and a crash repair each report their own.
    ASSERT_EQ(failed.count(), 2);
    EXPECT_EQ(failed.at(0).at(0).toInt(), 690);
    EXPECT_EQ(failed.at(0).at(2).toInt(), -1);
    EXPECT_EQ(failed.at(1).at(0).toInt(), 691);
}

// The per-game files are replaced whole or not at all: a write cut short (a full disk, a size
// limit) keeps the earlier file.
TEST_F(RepairFetchRelayTest, ARepairFileThatCannotBeWrittenWholeKeepsTheEarlierOne)
{
    constexpr int gameId = 695;
    DownloadFileEntry entry;
    entry.path = "data/file.bin";
    entry.md5 = "0123456789abcdef0123456789abcdef";
    GameDownloadInfoData first;
    first.main_content.version_code = "1.0";
    first.protection_files_v2 = {entry};
    repair->writeProtectFiles(gameId, first);
    repair->writeCrashRepairFiles(gameId, R"({"type":1,"files":[{"path":"a"}]})");
    const QString folder = RepairModel::repairFolder(gameId);
    const QByteArray protectedBefore = readAll(folder + "/protected.json");
    const QByteArray crashBefore = readAll(folder + "/crash_repair.json");
    // The limit below allows one byte. An earlier file no longer than that could not show whether
    // a cut write had replaced it.
    ASSERT_GT(protectedBefore.size(), 1);

    // The new version code makes the second content differ, so a file that was replaced after all
    // would not compare equal. The crash report differs in its type and file list for the same
    // reason.
    GameDownloadInfoData second = first;
    second.main_content.version_code = "2.0";
    {
        FileSizeLimit limit(1);
        repair->writeProtectFiles(gameId, second);
        repair->writeCrashRepairFiles(gameId, R"({"type":2,"files":[]})");
    }

    EXPECT_EQ(readAll(folder + "/protected.json"), protectedBefore);
    EXPECT_EQ(readAll(folder + "/crash_repair.json"), crashBefore);
}
