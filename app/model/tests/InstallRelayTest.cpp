// The game model's relay of engine reports: status values, progress texts and events, the exit,
// time-out and model-wide reactions, and the completion hand-off.
#include "InstallTestSupport.h"

#include "DownloadStatus.h"
#include "GameRegularModel.h"
#include "MiscModel.h"
#include "RepairModel.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>

#include <nlohmann/json.hpp>

// Feeds the game model reports, either by calling its report methods or by emitting signals from a
// RecordingEngine, and checks what comes out: signals, posted events, repository values and the
// set of registered engines. Starting a download registers an engine for a game id, and from then
// on the engine's signals reach the model. A spy records only what is emitted after it is built,
// so it has to exist before the action it watches. Some effects are there when the emit returns,
// while others come from later events and are awaited with waitUntil. The completion tests go from
// the finished installer process, through the protected list, to the choice of the follow-up step.
class InstallRelayTest : public InstallTest
{};

// An event is posted when a report enters a new band of five percent, and it carries the reported
// percent, not the edge of the band. For 501, 3 and 4 lie in the first band and post nothing, 9
// enters the band from 5 to 9, and 10 opens the next one.
TEST_F(InstallRelayTest, ProgressEventEntersEachFivePercentBandOnce)
{
    configureEvents();
    for (const int percent : {3, 4, 9, 10})
        model->downloadProgress(501, percent, "c", "t", "0", "s");
    // A second game shows that the bands are kept per game: 5 is posted for 502 although 501 is
    // already past that band.
    for (const int percent : {3, 5})
        model->downloadProgress(502, percent, "c", "t", "0", "s");

    std::vector<std::pair<int, int>> progress;
    for (const auto &[name, body] : postedEvents()) {
        if (name != "download_pkg_progress")
            continue;
        // get<int> throws on a quoted number, so the event has to carry both values as JSON
        // numbers.
        const auto fields = nlohmann::json::parse(body)["fields"];
        progress.emplace_back(fields["related_id"].get<int>(), fields["progress"].get<int>());
    }
    EXPECT_EQ(progress, (std::vector<std::pair<int, int>>{{501, 9}, {501, 10}, {502, 5}}));
}

TEST_F(InstallRelayTest, ProgressTextsAndStatusOutcomes)
{
    // The signal is overloaded, so its bare address would be ambiguous; qOverload picks the form
    // with six arguments.
    QSignalSpy progress(model.get(), qOverload<int, QString, QString, QString, QString, QString>(
                                         &GameRegularModel::sigDownloadProgress));
    QSignalSpy version2(model.get(), &GameRegularModel::sigDownloadProgressVersion2);
    QSignalSpy build(model.get(), &GameRegularModel::sigBuildProgress);
    QSignalSpy install(model.get(), &GameRegularModel::sigInstallProgress);
    QSignalSpy status(model.get(), &GameRegularModel::sigUpdateStatus);

    model->downloadProgress(503, 42, "1 MB", "2 MB", "5 KB/s", "downloading");
    // Head progress goes out through the same signal as download progress, which is why that spy
    // counts two calls.
    model->downloadHeadProgress(503, 7, "h1", "h2", "h3", "head");
    model->buildProgress(503, 42, "b1", "b2", "b3", "building");
    model->downloadProgressVersion2(503, 42.5f, "tips", 2, "patching");
    model->downloadProgressVersion2(503, 100.0f, "tips", 3, "done");
    model->installProgress(503, 42);

    ASSERT_EQ(progress.count(), 2);
    EXPECT_EQ(progress.at(0), (QList<QVariant>{503, "42%", "1 MB", "2 MB", "5 KB/s", "downloading"}));
    EXPECT_EQ(progress.at(1), (QList<QVariant>{503, "7%", "h1", "h2", "h3", "head"}));
    EXPECT_EQ(model->remainingGameSize(503), 0) << "head progress leaves the last progress alone";
    ASSERT_EQ(build.count(), 1);
    EXPECT_EQ(build.at(0), (QList<QVariant>{503, "42%", "b1", "b2", "b3", "building"}));
    ASSERT_EQ(version2.count(), 2);
    EXPECT_EQ(version2.at(0), (QList<QVariant>{503, "42.5%", "tips", 2, "patching"}));
    EXPECT_EQ(version2.at(1).at(1).toString(), "100%");
    ASSERT_EQ(install.count(), 1);
    EXPECT_EQ(install.at(0).at(1).toString(), "42%");

    // The flag selects the status: pause gives 4 for true and 6 for false, resume gives 7 and 9.
    // Verify adds 15 and required-complete 31. The comparison below is on the whole list, so the
    // order of these calls matters.
    model->downloadPause(503, true);
    model->downloadPause(503, false);
    model->downloadResume(503, true);
    model->downloadResume(503, false);
    model->downloadVerify(503);
    model->downloadRequiredComplete(503);
    EXPECT_EQ(intsAt(status, 1), (std::vector<int>{4, 6, 7, 9, 15, 31}));
}

// The engine's pause, resume and verify signals carry no game id; the model has to add the id for
// which the engine was started.
TEST_F(InstallRelayTest, EngineReportsArriveBoundToTheGame)
{
    constexpr int gameId = 504;
    // Built before startAria so that the status 1 sent by the start itself is recorded as the
    // first entry.
    QSignalSpy status(model.get(), &GameRegularModel::sigUpdateStatus);
    RecordingEngine *engine = startAria(gameId);
    ASSERT_NE(engine, nullptr);
    emit engine->sigPaused(true);
    emit engine->sigResume(false);
    emit engine->sigDownloadVerify();
    EXPECT_EQ(intsAt(status, 1), (std::vector<int>{1, 4, 9, 15}));
    for (const QList<QVariant> &call : status)
        EXPECT_EQ(call.at(0).toInt(), gameId);
    EXPECT_EQ(model->getDownloadScene(gameId), 1);
    EXPECT_TRUE(repository->hasHalfDownloadFlag(gameId));
}

// One sigExit has several effects: the error status, sigError with its code, game and last
// argument, a progress reset to "0%", removal from the registry, a record of the needed space, and
// the log uploads.
TEST_F(InstallRelayTest, ExitOfADownloaderProgramEngineKeepsTheNeededSpaceAndUploadsLogs)
{
    constexpr int gameId = 505;
    channelUp();
    // The reply gives the size as 1234, so a later game size of 777 can come only from the
    // engine's needSpace.
    ASSERT_TRUE(fetchDownloadInfo(gameId, R"("download_mode":2,"size":1234,"files":[])"));
    model->startDownloader(gameId);
    // The model deletes the engine later on; a QPointer turns null then, where a raw pointer would
    // dangle.
    QPointer<RecordingEngine> engine = recorder->last();
    ASSERT_TRUE(engine);
    engine->needSpace = 777;

    const auto misc = ModelProvider::getModel<MiscModel>();
    QSignalSpy uploads(misc.get(), &MiscModel::sigUploadLog);
    QSignalSpy nativeUploads(misc.get(), &MiscModel::sigUploadNativeLog);
    QSignalSpy status(model.get(), &GameRegularModel::sigUpdateStatus);
    QSignalSpy errors(model.get(), &GameRegularModel::sigError);
    QSignalSpy progress(model.get(), qOverload<int, QString, QString, QString, QString, QString>(
                                         &GameRegularModel::sigDownloadProgress));
    emit engine->sigExit(17, {}, gameId, 9);

    EXPECT_EQ(intsAt(status, 1), std::vector<int>{CGDownloadCode::DownloadError});
    ASSERT_EQ(errors.count(), 1);
    EXPECT_EQ(errors.at(0), (QList<QVariant>{17, gameId, 9}));
    ASSERT_EQ(progress.count(), 1);
    EXPECT_EQ(progress.at(0).at(1).toString(), "0%");
    EXPECT_FALSE(model->hasDownloader());
    // While the need-space record exists, it takes the place of the 1234 from the reply.
    EXPECT_EQ(model->gameSize(gameId), 777);
    ASSERT_EQ(uploads.count(), 1);
    EXPECT_EQ(uploads.at(0).at(0).toInt(), 1);
    // The two native uploads differ only in their last argument, false first and then true.
    ASSERT_EQ(nativeUploads.count(), 2);
    EXPECT_EQ(nativeUploads.at(0), (QList<QVariant>{gameId, 9, 1, false}));
    EXPECT_EQ(nativeUploads.at(1), (QList<QVariant>{gameId, 9, 1, true}));
    EXPECT_TRUE(deletedLater(engine));

    model->startDownloader(gameId); // the channel is up: the engine starts, the need is dropped
    EXPECT_EQ(model->gameSize(gameId), 1234);
}

// The exit report names two paths that behave differently: a read-only file, which has to
// disappear, and a folder with content, which cannot be removed and has to be remembered as
// undeleted. Both are handled after the report, so a sigError handler can still see the files.
TEST_F(InstallRelayTest, ExitOfAnAriaEngineRemovesErrorFilesAfterTheReport)
{
    constexpr int gameId = 506;
    RecordingEngine *engine = startAria(gameId);
    ASSERT_NE(engine, nullptr);
    engine->needSpace = 5;
    const QString readOnly = path("errors/broken.bin");
    // The folder gets a file inside, so it is not empty when the clean-up tries to delete it.
    QDir().mkpath(path("errors/stuck"));
    QFile(path("errors/stuck/inner")).open(QIODevice::WriteOnly);
    {
        // The inner scope closes the file before the engine reports it; an open handle could
        // itself block the deletion on Windows.
        QFile file(readOnly);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Takes away the write permission. On Windows a file marked read-only cannot be deleted
        // until the mark is cleared, so the clean-up has to cope with that.
        file.setPermissions(QFileDevice::ReadOwner);
    }
    const QString stuck = path("errors/stuck");
    const auto misc = ModelProvider::getModel<MiscModel>();
    QSignalSpy uploads(misc.get(), &MiscModel::sigUploadLog);
    bool presentAtError = false;
    // Runs inside the emission of sigError and so samples the file system at that very moment.
    QObject::connect(model.get(), &GameRegularModel::sigError, this->model.get(),
            [&] { presentAtError = QFile::exists(readOnly); });

    emit engine->sigExit(3, {readOnly, stuck}, gameId, 0);
    EXPECT_TRUE(presentAtError) << "the files go after the current event";
    ASSERT_TRUE(waitUntil([&] { return !QFile::exists(readOnly); }));
    ASSERT_TRUE(waitUntil([&] { return model->isUndeletedErrorFile(stuck); }));
    EXPECT_FALSE(model->isUndeletedErrorFile(readOnly));
    EXPECT_EQ(uploads.count(), 0) << "no log upload for aria2";
    EXPECT_EQ(model->gameSize(gameId), 0) << "aria2 leaves the need-space record alone";
}

// Each of the two calls uploads one log, with the call's last argument as the upload's first (4,
// then 5), and two native logs, which makes 2 and 4 in all. The long-stop event is posted once for
// both calls together.
TEST_F(InstallRelayTest, TimeoutSendsTheLongStopEventAndUploadsLogs)
{
    configureEvents();
    const auto misc = ModelProvider::getModel<MiscModel>();
    QSignalSpy uploads(misc.get(), &MiscModel::sigUploadLog);
    QSignalSpy nativeUploads(misc.get(), &MiscModel::sigUploadNativeLog);
    model->onTimeout(507, 3, 4);
    model->onDownloadProgressLag(507, 3, 5);
    ASSERT_EQ(uploads.count(), 2);
    EXPECT_EQ(uploads.at(0).at(0).toInt(), 4);
    EXPECT_EQ(uploads.at(1).at(0).toInt(), 5);
    EXPECT_EQ(nativeUploads.count(), 4);
    int longStops = 0;
    // Adding the bool counts the matches, so a second event of this name would give 2 and fail the
    // test.
    for (const auto &[name, body] : postedEvents())
        longStops += name == "game_download_stop_longtime";
    EXPECT_EQ(longStops, 1);
}

// Speed limit, exit and tourist clean-up each have to reach both engines, not just the one started
// last.
TEST_F(InstallRelayTest, ModelWideReactionsReachEveryEngine)
{
    QPointer<RecordingEngine> first = startAria(508);
    QPointer<RecordingEngine> second = startAria(509);
    ASSERT_TRUE(first && second);

    // The value is stored first and the switch turned on after it; both engines then have 300 as
    // their latest limit. Turning the switch off sends 0 and not the stored value.
    repository->setLimitDownloadSpeedValue(300);
    repository->setLimitDownloadSpeed(true);
    EXPECT_EQ(first->speedLimits.back(), 300);
    EXPECT_EQ(second->speedLimits.back(), 300);
    repository->setLimitDownloadSpeed(false);
    EXPECT_EQ(first->speedLimits.back(), 0);
    EXPECT_EQ(second->speedLimits.back(), 0);

    // At exit the engines are killed and their control files removed, but they stay registered.
    // The clean-up further down therefore finds them again and kills them a second time.
    emit games->sigBeforeExit();
    for (RecordingEngine *engine : {first.data(), second.data()}) {
        EXPECT_EQ(engine->controlFileRemovals, 1);
        EXPECT_EQ(*engine->kills, 1);
    }
    EXPECT_TRUE(model->isDownloading(508)) << "the registry stays at exit";

    // The kill counters are shared pointers. Copies taken here stay readable after the clean-up
    // has destroyed the engines that hold them.
    const std::shared_ptr<int> firstKills = first->kills;
    const std::shared_ptr<int> secondKills = second->kills;
    emit games->sigClearTouristGame();
    EXPECT_TRUE(model->hasDownloader()) << "the clean-up runs a second later";
    ASSERT_TRUE(waitUntil([&] { return !model->hasDownloader(); }));
    // One kill from the exit and one from the clean-up.
    EXPECT_EQ(*firstKills, 2);
    EXPECT_EQ(*secondKills, 2);
    // The engines leave the registry before they are destroyed, so the destruction needs a wait of
    // its own.
    ASSERT_TRUE(waitUntil([&] { return deletedLater(first) && deletedLater(second); }));
}

// The finished signal brings only an exit code, so the slot has to read the game id from the
// sending process. Exit code 0, as from "true", completes the game; the 1 from "false" does not.
TEST_F(InstallRelayTest, FinishedSilentInstallCompletesTheGameNamedByItsProperty)
{
    QSignalSpy status(model.get(), &GameRegularModel::sigUpdateStatus);
    QSignalSpy installed(games.get(), &MyGamesModel::sigGameDownloadComplete);
    QSignalSpy install(model.get(), &GameRegularModel::sigInstallProgress);
    repository->setHalfDownloadFlag(510, 1);

    struct Row
    {
        const char *program;
        int gameId;
        bool completes;
    };
    // The failing run comes first. The counts of one after the loop then show that 511 added no
    // status, no install signal and no progress.
    for (const Row &row : {Row{"false", 511, false}, Row{"true", 510, true}}) {
        SCOPED_TRACE(row.program);
        auto *process = new QProcess;
        // Has to be set before the process finishes, because the slot finds the game id here.
        process->setProperty("GID", row.gameId);
        // The string form of connect is matched at run time. With a wrong signature it would only
        // log a warning, and the slot would never run.
        QObject::connect(process, SIGNAL(finished(int)), model.get(), SLOT(onFinished(int)));
        QPointer<QProcess> watched = process;
        process->start(QString::fromLatin1(row.program), QStringList());
        // waitForFinished emits finished before it returns, so the slot has already run at this
        // point.
        ASSERT_TRUE(process->waitForFinished(30000));
        // After a success the model schedules the deletion, and deleting here as well would free
        // the process twice. After a failure the test does it.
        if (row.completes) {
            ASSERT_TRUE(waitUntil([&] { return deletedLater(watched); }))
                << "the process is deleted later";
        } else {
            delete process;
        }
    }
    EXPECT_EQ(intsAt(status, 1), std::vector<int>{CGDownloadCode::DownloadComplete});
    ASSERT_EQ(installed.count(), 1);
    EXPECT_EQ(installed.at(0).at(0).toInt(), 510);
    ASSERT_EQ(install.count(), 1);
    EXPECT_EQ(install.at(0).at(1).toString(), "100%");
    EXPECT_FALSE(repository->hasHalfDownloadFlag(510));
}

// Follows an aria2 download to sigDownloadComplete, by which time protected.json has to be on
// disk. The checks after the emit use no wait: the engine's removal, the stored content id 66 and
// the cleared forced download type are all due when the emit returns.
TEST_F(InstallRelayTest, CompletionWritesTheProtectedListBeforeTheHandOff)
{
    constexpr int gameId = 512;
    ASSERT_TRUE(fetchDownloadInfo(
        gameId, R"("download_mode":1,"app_content_id":66,"version_code":"3.0","files":[{"path":"a.bin","size":10,"md5":"aa","url":"http://cdn/a"}])",
        R"("protection_files_v2":[{"path":"bin/guard.dll","md5":"ff"}])"));
    // Set here so that the last check can show that completion clears it.
    repository->setForceAria2cDownloadType(gameId, true);
    storeRecord(gameId, R"("download_fallback_classic":true)");
    model->startDownloader(gameId);
    QPointer<RecordingEngine> engine = recorder->last();
    ASSERT_TRUE(engine);
    const QString protectedList = RepairModel::repairFolder(gameId) + "/protected.json";
    bool listedAtSignal = false;
    // The handler samples the file at the moment of the signal; a check after the emit alone would
    // also accept a list written too late.
    QObject::connect(model.get(), &GameRegularModel::sigDownloadComplete, model.get(),
            [&] { listedAtSignal = QFile::exists(protectedList); });

    emit engine->downloadComplete(gameId);

    EXPECT_TRUE(listedAtSignal);
    EXPECT_FALSE(model->hasDownloader());
    EXPECT_EQ(repository->appContentId(gameId), 66);
    EXPECT_FALSE(repository->forceAria2cDownloadType(gameId));
}

// The rows run in order against the same repository, so the state set by one row stays for the
// next ones. An id that appears more than once, such as 36 or 84, depends on that order.
TEST_F(InstallRelayTest, CompletionRoutingTakesTheFirstFollowUpThatApplies)
{
    using Step = GameRegularModel::CompletionStep;
    struct Row
    {
        const char *name;
        int gameId;
        // Called right before the route is asked for, not when the table is built, so each row
        // sees its own state.
        std::function<void()> prepare;
        Step step;
        QString channel;
    };
    // Stores a record that marks the install script as required. This outranks the special
    // handling of game 36, as the second row shows.
    const auto script = [this](int gameId) {
        storeRecord(gameId, R"("install_script":{"is_required":true})");
    };
    std::vector<Row> rows = {
        {"install script required", 520, [&] { script(520); }, Step::ScriptInstall, {}},
        {"the script wins over 36", 36, [&] { script(36); }, Step::ScriptInstall, {}},
        {"36 before its first update", 36, [&] { storeRecord(36, "\"app_name\":\"x\""); },
         Step::FirstPatcherInstall, {}},
        {"49 before its first update", 49, [] {}, Step::FirstPatcherInstall, {}},
        {"36 after its first update", 36, [&] { repository->setUpdateOnceFlag(36); },
         Step::InstallSuccess, {}},
        {"37", 37, [] {}, Step::PatcherUpdate, {}},
        {"DirectX setup asked, DirectX missing", 521,
         [&] {
             // This row and the next store the same request and differ in whether the configured
             // system folder exists: missing leads to ProcessDirectX, present to InstallSuccess.
             storeRecord(521, R"("extend_data":{"run_dx_setup":true})");
             setting(QStringLiteral("install/systemFolder"), path("no-system"));
         },
         Step::ProcessDirectX, {}},
        {"DirectX setup asked, DirectX present", 522,
         [&] {
             storeRecord(522, R"("extend_data":{"run_dx_setup":true})");
             QDir().mkpath(path("system"));
             setting(QStringLiteral("install/systemFolder"), path("system"));
         },
         Step::InstallSuccess, {}},
        {"an update", 523, [&] { repository->setUpdateFlag(523, true); }, Step::AfterUpdate, {}},
        {"otherwise", 524, [] {}, Step::InstallSuccess, {}},
    };
    // Games with a fixed channel: the route has to return this exact text along with the step,
    // while the rows above expect an empty channel.
    const std::pair<int, const char *> dxAndVc[] = {{52, "mkt-u26-official"},
                                                    {79, "mkt-u26-tournament"},
                                                    {82, "mkt-u26-kol"},
                                                    {84, "mkt-kd65-official"}};
    const std::pair<int, const char *> dxOnly[] = {{61, "mkt-qb806-official"},
                                                   {77, "mkt-qb806-test"},
                                                   {65, "mkt-v904-official"},
                                                   {68, "mkt-s37-official"}};
    // The channel text serves both as the row's trace name and as the expected channel.
    for (const auto &[gameId, channel] : dxAndVc)
        rows.push_back({channel, gameId, [] {}, Step::InstallDxAndVc, channel});
    for (const auto &[gameId, channel] : dxOnly)
        rows.push_back({channel, gameId, [] {}, Step::InstallDx, channel});
    // The channel table is consulted before the update flag: 523 with the flag goes to
    // AfterUpdate, 84 with the flag stays with its table step. The row comes last because the flag
    // remains set for 84.
    rows.push_back({"a channel-table game with an update", 84, [&] { repository->setUpdateFlag(84, true); },
                    Step::InstallDxAndVc, "mkt-kd65-official"});

    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        row.prepare();
        const GameRegularModel::CompletionRoute route = model->completionRoute(row.gameId);
        // Compared as int so that a mismatch prints readable numbers.
        EXPECT_EQ(int(route.step), int(row.step));
        EXPECT_EQ(route.channel, row.channel);
    }
}

// The same order as for sigDownloadComplete, checked one stage later at the DownloadComplete
// status, which may arrive after the emit has returned.
TEST_F(InstallRelayTest, HandOffRunsAfterTheProtectedListIsWritten)
{
    constexpr int gameId = 525;
    ASSERT_TRUE(fetchDownloadInfo(
        gameId, R"("download_mode":1,"version_code":"3.0","files":[{"path":"a.bin","size":10,"md5":"aa","url":"http://cdn/a"}])",
        R"("protection_files_v2":[{"path":"bin/guard.dll","md5":"ff"}])"));
    repository->setInstallPath(gameId, path("games/525"));
    QDir().mkpath(path("games/525"));
    model->startDownloader(gameId);
    RecordingEngine *engine = recorder->last();
    ASSERT_NE(engine, nullptr);
    const QString protectedList = RepairModel::repairFolder(gameId) + "/protected.json";
    // Two flags keep the cases apart: completed says that the status arrived, and
    // listedAtCompletion holds what was on disk at that moment, so a later write cannot make the
    // test pass.
    bool listedAtCompletion = false;
    bool completed = false;
    QObject::connect(model.get(), &GameRegularModel::sigUpdateStatus, model.get(),
                     [&](int id, int status) {
                         if (id == gameId && status == CGDownloadCode::DownloadComplete) {
                             completed = true;
                             listedAtCompletion = QFile::exists(protectedList);
                         }
                     });
    emit engine->downloadComplete(gameId);
    ASSERT_TRUE(waitUntil([&] { return completed; }));
    EXPECT_TRUE(listedAtCompletion);
}
