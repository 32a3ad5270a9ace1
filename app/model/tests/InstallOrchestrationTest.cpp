// The game model's engine choice, start routines, registry and sizes, with engines from a
// recording factory and the game library filled through the web API.
#include "InstallTestSupport.h"

#include "AppRegularModel.h"
#include "DownloadStatus.h"
#include "GameManager.h"
#include "GameStateModel.h"
#include "GameRegularModel.h"
#include "IpcModel.h"
#include "MiscModel.h"
#include "PatcherTable.h"
#include "ProcessUtil.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QSignalSpy>

namespace {

QByteArray fileJson(const QByteArray &filePath, const QByteArray &url, const QByteArray &md5,
                    int op = 0)
{
    return "{\"path\":\"" + filePath + "\",\"size\":10,\"md5\":\"" + md5 + "\",\"xxh\":\"x-"
           + filePath + "\",\"url\":\"" + url + "\",\"op\":" + QByteArray::number(op) + "}";
}

QByteArray oneFile()
{
    return "\"files\":[" + fileJson("bin/game.bin", "http://cdn/game.bin", "aa") + "]";
}

} // namespace

class InstallOrchestrationTest : public InstallTest
{
protected:
    // The main content of a game's version difference (an update of the installed build).
    bool fetchUpdateInfo(int gameId, const QByteArray &mainContent)
    {
        server.script("GET", "/app/v1/file_distribution/main_content_difference",
                      apiReply(200, "{\"main_content\":{" + mainContent + "}}"));
        return awaitCallback([&](auto done) {
            MyGames::GameUpdateInfo::Req request;
            request.gameId = std::to_string(gameId);
            games->getGameUpdateInfo(request, done);
        });
    }

    // An installed build at version 1.0 in games/<id> that the latest build matches.
    void installBuild(int gameId)
    {
        const QString folder = path(QStringLiteral("games/%1").arg(gameId));
        QDir().mkpath(folder);
        QFile(folder + QStringLiteral("/game.bin")).open(QIODevice::WriteOnly);
        repository->setInstallPath(gameId, folder);
        repository->setVersionCode(gameId, QStringLiteral("1.0"));
        repository->setDlcs(gameId, "[]");
        ASSERT_TRUE(fetchLastBuild(gameId, R"("version_code":"1.0")"));
    }

    std::vector<RecordingEngine *> liveEngines() const
    {
        std::vector<RecordingEngine *> live;
        for (const QPointer<RecordingEngine> &engine : recorder->engines()) {
            if (engine)
                live.push_back(engine.data());
        }
        return live;
    }
};

TEST_F(InstallOrchestrationTest, EngineChoiceFollowsModeForcedFlagFallbackAndInstalledBuild)
{
    struct Row
    {
        const char *name;
        int mode;
        bool forced;
        bool fallback;
        bool installed;
        const char *kind;
        bool newerPublished = false; // the latest build is the update itself
    };
    const Row rows[] = {
        {"program, first install", 2, false, false, false, "B27FirstPackageDownloader"},
        {"program, update of the installed build", 2, false, false, true, "B27Downloader"},
        {"program, update to the newer latest build", 2, false, false, true, "B27Downloader", true},
        {"aria2 mode", 1, false, false, false, "AriaDownloader"},
        {"forced, classic fallback allowed", 2, true, true, false, "AriaDownloader"},
        {"forced, no classic fallback", 2, true, false, false, "B27FirstPackageDownloader"},
        {"forced overrides aria2 mode", 1, true, false, false, "B27FirstPackageDownloader"},
        {"fallback without the forced flag", 1, false, true, false, "AriaDownloader"},
    };
    channelUp();
    int gameId = 300;
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        ++gameId;
        if (row.fallback)
            storeRecord(gameId, R"("download_fallback_classic":true)");
        repository->setForceAria2cDownloadType(gameId, row.forced);
        repository->setInstallPath(gameId, path(QStringLiteral("games/%1").arg(gameId)));
        const QByteArray content = "\"download_mode\":" + QByteArray::number(row.mode)
                                   + ",\"app_content_id\":9" + QByteArray::number(gameId)
                                   + ",\"v2_dlcs\":[{\"app_content_id\":7,\"version_code\":\"d\u00fc\"}],"
                                   + oneFile();
        if (row.installed) {
            installBuild(gameId);
            ASSERT_TRUE(fetchUpdateInfo(gameId, R"("version_code":"1.1",)" + content));
            if (row.newerPublished) {
                // As the update's download request leaves it: the flag set, the latest build
                // newer than the installed one.
                ASSERT_TRUE(fetchLastBuild(gameId, R"("version_code":"1.1")"));
                repository->setUpdateFlag(gameId, true);
            } else {
                ASSERT_TRUE(games->matchesInstalledBuild(gameId));
            }
            ASSERT_EQ(games->getDownloadData(gameId).download_mode, row.mode);
        } else {
            ASSERT_TRUE(fetchLastBuild(
                gameId, R"("version_code":"2.0","v2_dlcs":[{"app_content_id":8,"version_code":"b"}])"));
            ASSERT_TRUE(fetchDownloadInfo(gameId, R"("version_code":"2.0",)" + content));
        }

        model->startDownloader(gameId);

        RecordingEngine *engine = recorder->last();
        ASSERT_NE(engine, nullptr);
        EXPECT_EQ(engine->kind, QString::fromLatin1(row.kind));
        EXPECT_EQ(engine->gameId, gameId);
        EXPECT_EQ(engine->gameContentId, 9000 + gameId);
        EXPECT_EQ(engine->path, path(QStringLiteral("games/%1").arg(gameId)));
        EXPECT_EQ(model->getDownloadType(gameId), engine->kind == "AriaDownloader" ? 1 : 2);
        EXPECT_TRUE(model->isDownloading(gameId));
        if (engine->kind == "B27Downloader") {
            EXPECT_EQ(engine->frJob.targetVersion, "1.1");
            EXPECT_EQ(engine->frJob.originVersion, "1.0");
            EXPECT_EQ(engine->frJob.targetDlcs,
                      "[\n{\n\"app_content_id\": 7,\n\"version_code\": \"d\\u00fc\"\n}\n]");
            EXPECT_EQ(engine->frJob.originDlcs, "[]");
        } else if (engine->kind == "B27FirstPackageDownloader") {
            EXPECT_EQ(engine->frJob.targetVersion, "2.0");
            EXPECT_EQ(repository->downloadVersionCode(gameId), "2.0");
            EXPECT_TRUE(engine->frJob.originVersion.isEmpty());
            EXPECT_EQ(engine->frJob.targetDlcs.toStdString(), games->getGameLastBuildDlcs(gameId));
            EXPECT_EQ(repository->dlcs(gameId), games->getGameLastBuildDlcs(gameId));
            EXPECT_TRUE(engine->frJob.originDlcs.isEmpty());
        } else {
            EXPECT_EQ(engine->ariaJob.downloadLinks.size(), 1);
            EXPECT_GE(engine->ariaJob.rpcPort, 20000);
            EXPECT_LT(engine->ariaJob.rpcPort, 25000);
            EXPECT_TRUE(repository->hasHalfDownloadFlag(gameId));
        }
    }
}

TEST_F(InstallOrchestrationTest, TitleK204GamesAreNotServedAndGame101GetsNoOrigins)
{
    channelUp();
    for (const int gameId : {28, 46, 62, 64}) {
        ASSERT_TRUE(fetchDownloadInfo(gameId, "\"download_mode\":1," + oneFile()));
        model->startDownloader(gameId);
        EXPECT_EQ(model->getDownloadType(gameId), 0) << gameId;
    }
    EXPECT_TRUE(recorder->engines().empty());

    installBuild(101);
    repository->setDlcs(101, "[]");
    ASSERT_TRUE(fetchUpdateInfo(101, R"("version_code":"1.1","download_mode":2,)" + oneFile()));
    model->startDownloader(101);
    RecordingEngine *engine = recorder->last();
    ASSERT_NE(engine, nullptr);
    EXPECT_EQ(engine->kind, "B27Downloader");
    EXPECT_EQ(engine->frJob.targetVersion, "1.1");
    EXPECT_TRUE(engine->frJob.originVersion.isEmpty());
    EXPECT_TRUE(engine->frJob.originDlcs.isEmpty());
}

TEST_F(InstallOrchestrationTest, ChannelDownAsksForItOncePerStartAndMakesNoEngine)
{
    const auto misc = ModelProvider::getModel<MiscModel>();
    QSignalSpy asked(misc.get(), &MiscModel::sigInitZmqReq);
    for (const int gameId : {401, 402}) {
        ASSERT_TRUE(fetchDownloadInfo(gameId, "\"download_mode\":2," + oneFile()));
        model->startDownloader(gameId);
        EXPECT_EQ(model->getDownloadType(gameId), 2);
    }
    model->startDownloader(401);
    ASSERT_EQ(asked.count(), 3);
    EXPECT_EQ(asked.at(0).at(0).toInt(), 401);
    EXPECT_EQ(asked.at(1).at(0).toInt(), 402);
    EXPECT_EQ(asked.at(2).at(0).toInt(), 401);
    EXPECT_TRUE(recorder->engines().empty());

    // The manager's repeated start once the ports arrived.
    channelUp();
    model->startDownloader(401);
    model->startDownloader(402);
    EXPECT_EQ(liveEngines().size(), 2u);
    EXPECT_EQ(asked.count(), 3);
}

TEST_F(InstallOrchestrationTest, AriaTaskMapSkipsUnfitEntriesAndKeepsTheLaterPath)
{
    constexpr int gameId = 410;
    ASSERT_TRUE(fetchDownloadInfo(
        gameId,
        "\"download_mode\":1,\"size\":4242,\"files\":["
            + fileJson("a.bin", "http://cdn/a1", "a1") + "," + fileJson("gone.bin", "http://cdn/g", "g", 3)
            + "," + fileJson("nourl.bin", "", "n") + "," + fileJson("nomd5.bin", "http://cdn/m", "")
            + "," + fileJson("a.bin", "http://cdn/a2", "a2") + "," + fileJson("b/c.bin", "http://cdn/c", "cc")
            + "]",
        "\"no_verify_md5_file_size_gt\":5000"));
    repository->setLastDownloadProgress(gameId, 0);
    model->startDownloader(gameId);

    RecordingEngine *engine = recorder->last();
    ASSERT_NE(engine, nullptr);
    const auto &tasks = engine->ariaJob.downloadLinks;
    ASSERT_EQ(tasks.keys(), (QStringList{"a.bin", "b/c.bin"}));
    const AriaFileTask &a = tasks.value("a.bin");
    EXPECT_EQ(a.url, "http://cdn/a2");
    EXPECT_EQ(a.md5, "a2");
    EXPECT_EQ(a.xxh, "x-a.bin");
    EXPECT_EQ(a.path, "a.bin");
    EXPECT_EQ(a.size, 10);
    EXPECT_EQ(a.maxVerifyMd5FileSize, 5000);
    EXPECT_TRUE(a.keyAsMd5);
    EXPECT_FALSE(a.keyAsMd5Fixed);
    EXPECT_EQ(engine->ariaJob.totalSize, 4242);
    EXPECT_FALSE(engine->ariaJob.alwaysChecksum) << "a first install without update or failed progress";
}

TEST_F(InstallOrchestrationTest, UndecryptableUrlIsKeptWithItsErrorLine)
{
    constexpr int gameId = 411;
    ASSERT_TRUE(fetchDownloadInfo(gameId, "\"download_mode\":1,\"is_encrypted\":true,\"files\":["
                                              + fileJson("a.bin", "bm90LWNpcGhlcg==", "a1") + "]"));
    LogCapture log;
    model->startDownloader(gameId);
    RecordingEngine *engine = recorder->last();
    ASSERT_NE(engine, nullptr);
    EXPECT_EQ(engine->ariaJob.downloadLinks.value("a.bin").url, "bm90LWNpcGhlcg==");
    EXPECT_TRUE(log.contains("aes decrypt exception bm90LWNpcGhlcg==")) << log.text();
}

TEST_F(InstallOrchestrationTest, NothingToDownloadReportsStartAndCompletionWithoutEngine)
{
    constexpr int gameId = 412;
    ASSERT_TRUE(fetchDownloadInfo(gameId, "\"download_mode\":1,\"app_content_id\":55,\"files\":["
                                              + fileJson("gone.bin", "http://cdn/g", "g", 3) + "]"));
    repository->setForceAria2cDownloadType(gameId, true);
    storeRecord(gameId, R"("download_fallback_classic":true)");
    QSignalSpy status(model.get(), &GameRegularModel::sigUpdateStatus);
    QSignalSpy complete(model.get(), &GameRegularModel::sigDownloadComplete);

    model->startDownloader(gameId);

    EXPECT_TRUE(recorder->engines().empty());
    ASSERT_GE(status.count(), 1);
    EXPECT_EQ(status.at(0).at(1).toInt(), CGDownloadCode::Start);
    EXPECT_EQ(model->getDownloadScene(gameId), 1);
    EXPECT_FALSE(repository->forceAria2cDownloadType(gameId)) << "a completed download clears it";
    EXPECT_EQ(repository->appContentId(gameId), 55);
    EXPECT_FALSE(model->hasDownloader());
}

TEST_F(InstallOrchestrationTest, FirstInstallWithoutPathBuildsStoresAndUsesIt)
{
    channelUp();
    repository->setDefaultGamePath(path(QStringLiteral("library")));
    struct Row
    {
        const char *name;
        int gameId;
        QByteArray entry;
        QString folder;
    };
    const Row rows[] = {
        {"the entry's folder name", 420, R"("display_name":"Star Drift")", "Star Drift"},
        {"no name: the game id", 421, {}, "421"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        if (!row.entry.isEmpty())
            storeRecord(row.gameId, row.entry);
        ASSERT_TRUE(fetchDownloadInfo(row.gameId, "\"download_mode\":2," + oneFile()));
        model->startDownloader(row.gameId);
        const QString expected = path(QStringLiteral("library/") + row.folder);
        RecordingEngine *engine = recorder->last();
        ASSERT_NE(engine, nullptr);
        EXPECT_EQ(engine->path, expected);
        EXPECT_EQ(repository->installPath(row.gameId), expected);
    }
}

TEST_F(InstallOrchestrationTest, StartWhileRunningIsIgnoredAndAnEndedEngineIsReplaced)
{
    channelUp();
    constexpr int gameId = 430;
    ASSERT_TRUE(fetchDownloadInfo(gameId, "\"download_mode\":1," + oneFile()));
    model->startDownloader(gameId);
    QPointer<RecordingEngine> first = recorder->last();
    ASSERT_TRUE(first);
    const int port = first->ariaJob.rpcPort;

    first->state = 2; // paused
    model->startDownloader(gameId);
    EXPECT_EQ(recorder->engines().size(), 1u);

    first->state = 4; // failed
    model->startDownloader(gameId);
    ASSERT_EQ(recorder->engines().size(), 2u);
    RecordingEngine *second = recorder->last();
    EXPECT_NE(second, first.data());
    EXPECT_TRUE(model->isDownloading(gameId));
    EXPECT_TRUE(deletedLater(first)) << "the replaced engine is deleted";
    EXPECT_EQ(second->ariaJob.rpcPort, port) << "the replaced engine's port was given back";
}

TEST_F(InstallOrchestrationTest, WorkerThreadStartMakesTheEngineOnTheModelThread)
{
    channelUp();
    constexpr int gameId = 440;
    ASSERT_TRUE(fetchDownloadInfo(gameId, "\"download_mode\":2," + oneFile()));
    QThread worker;
    worker.start();
    bool seenFromWorker = true;
    QObject context;
    context.moveToThread(&worker);
    QMetaObject::invokeMethod(&context, [&] {
        model->startDownloader(gameId);
        seenFromWorker = model->isDownloading(gameId);
    }, Qt::BlockingQueuedConnection);
    EXPECT_FALSE(seenFromWorker) << "the start is posted, not run on the worker";
    ASSERT_TRUE(waitUntil([&] { return recorder->last() != nullptr; }));
    EXPECT_EQ(recorder->last()->createdOn, model->thread());
    EXPECT_TRUE(model->isDownloading(gameId));
    bool workerSees = false;
    QMetaObject::invokeMethod(&context, [&] { workerSees = model->isDownloading(gameId); },
                              Qt::BlockingQueuedConnection);
    EXPECT_TRUE(workerSees);
    worker.quit();
    worker.wait();
}

TEST_F(InstallOrchestrationTest, GameSizeUsesNeedSpaceElseTheDownloadDataAndLeavesOutProgress)
{
    constexpr int gameId = 450;
    ASSERT_TRUE(fetchDownloadInfo(gameId, "\"download_mode\":1,\"size\":1000000000," + oneFile()));
    EXPECT_EQ(model->gameSize(gameId), 1000000000);
    EXPECT_EQ(model->remainingGameSize(gameId), 1000000000);
    model->downloadProgress(gameId, 40, "400 MB", "1 GB", "1 MB/s", "status");
    EXPECT_EQ(model->remainingGameSize(gameId), 600000000);
}

TEST_F(InstallOrchestrationTest, GameChannelTable)
{
    const auto ipc = ModelProvider::getModel<IpcModel>();
    struct Row
    {
        const char *name;
        int gameId;
        QString channel;
        QString channelGameId;
        QString launchChannel;
        QString expected;
    };
    storeRecord(1, R"("game_appchannel":"app-1")");
    storeRecord(81, R"("game_appchannel":"app-81")");
    storeRecord(5, R"("game_appchannel":"app-5")");
    const std::string code = ipc->getGameProjectCode(5, 0);
    const QString protectedChannel = "mkt-" + QString::fromStdString(code) + "-official";
    std::vector<Row> rows = {
        {"launch channel", 5, "platform", {}, "launch-5", "launch-5"},
        {"sub-channel of the channel game", 5, "mkt-x-official:sub7", "5", {}, "sub7"},
        {"channel game without colon", 5, "mkt-x-official", "5", {}, ""},
        {"channel game id not numeric", 5, "mkt-x-official:sub7", "abc", {}, "app-5"},
        {"another channel game", 5, "mkt-x-official:sub7", "6", {}, "app-5"},
        {"platform channel", 5, "platform", "5", {}, "app-5"},
        {"v63 exclusion for 1", 1, "mkt-v63-official", {}, {}, ""},
        {"v63 exclusion for 81", 81, "mkt-v63-official", {}, {}, ""},
        {"v63 channel game takes the sub-channel", 81, "mkt-v63-official:sub7", "81", {}, "sub7"},
        {"the app channel", 81, "mkt-other-official", {}, {}, "app-81"},
    };
    if (!code.empty())
        rows.push_back({"launch channel protected by the project code", 5, protectedChannel, {},
                        "launch-5", "app-5"});
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        setting(QStringLiteral("setting/channel/channel"), row.channel);
        setting(QStringLiteral("setting/channel/gameid"), row.channelGameId);
        if (row.launchChannel.isEmpty())
            repository->removeLaunchChannel(row.gameId);
        else
            repository->setLaunchChannel(row.gameId, row.launchChannel);
        EXPECT_EQ(model->getGameChannel(row.gameId), row.expected);
    }
}

TEST_F(InstallOrchestrationTest, NeedsGameInfoForUninstallTable)
{
    for (const int gameId : {36, 37, 49, 51, 69, 101})
        EXPECT_FALSE(model->needsGameInfoForUninstall(gameId)) << gameId;
    EXPECT_TRUE(model->needsGameInfoForUninstall(460));
    repository->setIsNuboGame(461);
    EXPECT_FALSE(model->needsGameInfoForUninstall(461));
}

TEST_F(InstallOrchestrationTest, ControlOperationsReachTheEngine)
{
    channelUp();
    constexpr int gameId = 470;
    ASSERT_TRUE(fetchDownloadInfo(gameId, "\"download_mode\":1," + oneFile()));
    model->startDownloader(gameId);
    QPointer<RecordingEngine> engine = recorder->last();
    ASSERT_TRUE(engine);
    QSignalSpy status(model.get(), &GameRegularModel::sigUpdateStatus);

    model->pauseGame(gameId, true);
    model->pauseGame(gameId, false);
    EXPECT_EQ(engine->pauses, 1);
    EXPECT_EQ(engine->resumes, 1);
    model->suspendDownload(gameId);
    model->resumeFromSuspendDownload(gameId);
    EXPECT_EQ(engine->suspends, 1);
    EXPECT_EQ(engine->resumesFromSuspend, 1);
    engine->suspended = true;
    EXPECT_TRUE(model->isDownloadSuspended(gameId));
    engine->package = "pkg-low";
    EXPECT_EQ(model->currentPackage(gameId), "pkg-low");
    model->alertGame(gameId, 3);
    EXPECT_EQ(engine->messages, std::vector<int>{3});
    model->stopDownloader(gameId);
    EXPECT_EQ(engine->cancels, 0) << "stop acts only on a patcher check";

    model->cancelDownload(gameId);
    EXPECT_EQ(engine->cancels, 1);
    ASSERT_EQ(status.count(), 3);
    EXPECT_EQ(status.at(0).at(1).toInt(), CGDownloadCode::Pausing);
    EXPECT_EQ(status.at(1).at(1).toInt(), CGDownloadCode::Resuming);
    EXPECT_EQ(status.at(2).at(1).toInt(), CGDownloadCode::DownloadCancel);
    EXPECT_TRUE(model->hasDownloader()) << "the cancelled engine goes only after 1000 ms";
    ASSERT_TRUE(waitUntil([&] { return deletedLater(engine); }));
    EXPECT_FALSE(model->hasDownloader());
}

TEST_F(InstallOrchestrationTest, KillRunningGameProcessesEndsOnlyTheInstallFolderCopies)
{
    constexpr int gameId = 480;
    const QString name = QStringLiteral("zg%1").arg(QRandomGenerator::global()->generate(), 8, 16,
                                                    QLatin1Char('0'));
    const auto place = [&](const QString &folder) {
        QDir().mkpath(path(folder));
        const QString target = path(folder + "/" + name);
        EXPECT_TRUE(QFile::copy(QStringLiteral(ZG_TESTPROBE), target));
        QFile::setPermissions(target, QFile::permissions(QStringLiteral(ZG_TESTPROBE)));
        return target;
    };
    const auto run = [](QProcess &process, const QString &program) {
        process.start(program, QStringList());
        while (!process.canReadLine() && process.waitForReadyRead(30000)) {
        }
        EXPECT_EQ(process.readLine().trimmed(), QByteArray("ready"));
    };
    QProcess inFolder;
    QProcess inSub;
    QProcess elsewhere;
    run(inFolder, place("game"));
    run(inSub, place("game/bin"));
    run(elsewhere, place("other"));
    repository->setInstallPath(gameId, path("game"));
    // Names that lead out of the folder, through ".." or as an absolute path, end nothing.
    repository->setRunningProcessPaths(gameId, name + ";bin/" + name + ",../other/" + name + ";"
                                                   + path("other/" + name) + ",");

    storeRecord(gameId, R"("extend_data":{"need_admin_permission":true})");
    EXPECT_TRUE(model->killRunningGameProcesses(gameId));
    EXPECT_EQ(inFolder.state(), QProcess::Running);

    storeRecord(gameId, R"("extend_data":{"need_admin_permission":false})");
    EXPECT_FALSE(model->killRunningGameProcesses(gameId));
    EXPECT_TRUE(inFolder.waitForFinished(30000));
    EXPECT_TRUE(inSub.waitForFinished(30000));
    EXPECT_EQ(elsewhere.state(), QProcess::Running) << "a same-named program elsewhere is spared";
    elsewhere.closeWriteChannel();
    EXPECT_TRUE(elsewhere.waitForFinished(30000));
}

TEST_F(InstallOrchestrationTest, GameManagerDownloadResetsADownloadingGameElseStopsFlagsAndStarts)
{
    channelUp();
    GameManager manager;
    const auto state = ModelProvider::getModel<GameStateModel>();
    QSignalSpy resets(state.get(), &GameStateModel::sigResetGameStatus);
    constexpr int gameId = 490;
    ASSERT_TRUE(fetchDownloadInfo(gameId, "\"download_mode\":1," + oneFile()));
    storeRecord(gameId, R"("app_type":3)");

    manager.onDownloadGame(gameId, true, 0, false);
    QPointer<RecordingEngine> engine = recorder->last();
    ASSERT_TRUE(engine);
    EXPECT_EQ(engine->kind, "AriaDownloader");
    EXPECT_TRUE(repository->updateFlag(gameId));
    EXPECT_TRUE(repository->isNuboGame(gameId));
    EXPECT_EQ(resets.count(), 0);

    manager.onDownloadGame(gameId, false, 0, false);
    ASSERT_EQ(resets.count(), 1);
    EXPECT_EQ(resets.at(0).at(0).toInt(), gameId);
    EXPECT_EQ(recorder->engines().size(), 1u) << "a downloading game is not started again";
    EXPECT_TRUE(repository->updateFlag(gameId)) << "nor are its flags touched";

    // A patcher check in progress is stopped before the start.
    engine->state = 0;
    engine->checkRun = true;
    manager.onDownloadGame(gameId, false, 0, false);
    EXPECT_FALSE(repository->updateFlag(gameId));
    ASSERT_EQ(recorder->engines().size(), 2u);
    EXPECT_TRUE(deletedLater(engine));
    EXPECT_EQ(recorder->last()->kind, "AriaDownloader");
}

TEST_F(InstallOrchestrationTest, GameManagerDownloadOfAPatcherGameRunsItsPatcher)
{
    GameManager manager;
    const QString folder = path("games/36");
    repository->setInstallPath(36, folder);
    QDir().mkpath(folder + "/Launcher/Win64");
    QFile(PatcherTable::executable(folder, 36)).open(QIODevice::WriteOnly);
    manager.onDownloadGame(36, false, 1, true);
    RecordingEngine *engine = recorder->last();
    ASSERT_NE(engine, nullptr);
    EXPECT_EQ(engine->kind, "CommonDownloader");
    EXPECT_EQ(engine->gameId, 36);
    EXPECT_EQ(model->getDownloadType(36), 3);
}

// A fresh folder holds no patcher: the game's content, which brings it, is downloaded first
// (its completion hands the game to the patcher).
TEST_F(InstallOrchestrationTest, GameManagerDownloadOfAPatcherGameWithoutItsPatcherFetchesItsContent)
{
    constexpr int gameId = 37;
    GameManager manager;
    const auto state = ModelProvider::getModel<GameStateModel>();
    QSignalSpy statuses(model.get(), &GameRegularModel::sigUpdateStatus);
    QSignalSpy resets(state.get(), &GameStateModel::sigResetGameStatus);
    repository->setInstallPath(gameId, path("games/37"));

    server.script("GET", "/app/v1/file_distribution/download_app", apiReply(500, "{}"));
    manager.onDownloadGame(gameId, false, 1, false);
    ASSERT_TRUE(resets.wait()) << "a failed download info request";
    EXPECT_EQ(resets.at(0).at(0).toInt(), gameId);
    EXPECT_TRUE(recorder->engines().empty());

    server.script("GET", "/app/v1/file_distribution/download_app",
                  apiReply(200, "{\"app_id\":69,\"main_content\":{\"download_mode\":1,\"files\":["
                                    + fileJson("deploy/krvale_launcher.exe", "http://cdn/l", "bb")
                                    + "]}}"));
    manager.onDownloadGame(gameId, false, 1, false);
    ASSERT_TRUE(statuses.wait()) << "the content's download starts";
    RecordingEngine *engine = recorder->last();
    ASSERT_NE(engine, nullptr);
    EXPECT_EQ(engine->kind, "AriaDownloader");
    EXPECT_EQ(engine->gameId, gameId);
    EXPECT_EQ(model->getDownloadType(gameId), 1);
    EXPECT_EQ(resets.count(), 1);
}

TEST_F(InstallOrchestrationTest, GameManagerToolAppDownloadResetsADownloadingAppElseStarts)
{
    GameManager manager;
    const auto apps = ModelProvider::getModel<AppRegularModel>();
    const auto state = ModelProvider::getModel<GameStateModel>();
    QSignalSpy resets(state.get(), &GameStateModel::sigResetGameStatus);
    constexpr int appId = 208;
    server.script("GET", "/app/v1/file_distribution/download_tool_app",
                  apiReply(200, "{\"app_id\":208,\"main_content\":{\"download_mode\":2," + oneFile() + "}}"));
    ASSERT_TRUE(awaitCallback([&](auto done) { games->fetchDownloadToolApp(appId, done); }));

    manager.onDownloadToolApp(appId);
    RecordingEngine *engine = recorder->last();
    ASSERT_NE(engine, nullptr);
    EXPECT_EQ(engine->kind, "AriaDownloader") << "tool apps never ask the downloader program";
    EXPECT_EQ(engine->gameId, appId);
    EXPECT_EQ(resets.count(), 0);

    manager.onDownloadToolApp(appId);
    ASSERT_EQ(resets.count(), 1);
    EXPECT_EQ(resets.at(0).at(0).toInt(), appId);
    EXPECT_EQ(recorder->engines().size(), 1u);
    apps->removeGameDownloader(appId);
}
