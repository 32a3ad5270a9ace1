// The game manager's repair slots on the worker thread: each request of the repair model fetches
// the download info where it must, removes the after-repair paths and runs its check or repair;
// a repair request picks its engine by the game's classic-repair flag.
#include "GameStateModel.h"
#include "InstallTestSupport.h"
#include "MetaTypes.h"
#include "MiscModel.h"
#include "RepairModel.h"
#include "WorkerModelTest.h"

#include <QDir>
#include <QSignalSpy>
#include <QThreadPool>
#include <QUrlQuery>

#include <gtest/gtest.h>

namespace {

constexpr int kRepairGame = 205;
const QByteArray kRepairInfoPath = "/app/v1/file_distribution/download_app";

class RepairManagerTest : public WorkerModelTest
{
protected:
    void SetUp() override
    {
        WorkerModelTest::SetUp();
        registerMetaTypes();
        RespModel::setSessionReactions(std::make_shared<ModelSessionReactions>());
        auto engines = std::make_unique<RecordingFactory>();
        recorder = engines.get();
        DownloaderFactory::install(std::move(engines));
        // The models live on the GUI thread: made here before the managers ask for them.
        games = ModelProvider::getModel<MyGamesModel>();
        repository = ModelProvider::getModel<RepositoryModel>();
        state = ModelProvider::getModel<GameStateModel>();
        repair = ModelProvider::getModel<RepairModel>();
        ModelProvider::getModel<MiscModel>();
        worker = std::make_unique<ClientWorkerThread>();
        worker->onWorker([] {}); // the managers exist and listen
        QDir().mkpath(path(QStringLiteral("game")));
        repository->setInstallPath(kRepairGame, path(QStringLiteral("game")));
    }
    void TearDown() override
    {
        worker->stop();
        RespModel::setSessionReactions(nullptr);
        WorkerModelTest::TearDown();
        DownloaderFactory::install(nullptr);
    }

    bool fetchClassicFlag(bool classic)
    {
        server.script("GET", "/app/v1/game_library/app",
                      apiReply(200, "{\"app_id\":205,\"repair_use_classic\":"
                                        + QByteArray(classic ? "true" : "false") + "}"));
        bool done = false;
        games->getGameLibraryAppForce(kRepairGame, 0, [&done](auto &&...) { done = true; });
        return waitUntil([&done] { return done; });
    }

    RecordingFactory *recorder = nullptr;
    std::unique_ptr<ClientWorkerThread> worker;
    std::shared_ptr<MyGamesModel> games;
    std::shared_ptr<RepositoryModel> repository;
    std::shared_ptr<GameStateModel> state;
    std::shared_ptr<RepairModel> repair;
};

} // namespace

// Each request against each answer of the download-info request: what it did in the end.
TEST_F(RepairManagerTest, RequestsFetchTheInfoCleanAndCheckOrRepair)
{
    enum Request { Verify, CheckValidaty, CrashRepair, RepairV2 };
    const struct
    {
        const char *name;
        Request request;
        int code; // of the download-info reply; 0: none is asked for
        QStringList expected;
    } rows[] = {
        {"verify", Verify, 200, {"cleaned", "verified"}},
        {"verify, failed info", Verify, 500, {"failure logged"}},
        {"protected-file check", CheckValidaty, 0, {"checked"}},
        {"crash repair", CrashRepair, 200, {"cleaned", "crash checked"}},
        {"crash repair, failed info", CrashRepair, 500, {"failure logged", "reset"}},
        {"repair after the protected check", RepairV2, 200, {"repaired"}},
        {"repair after the protected check, failed info", RepairV2, 500,
         {"failure logged", "reset"}},
    };
    ASSERT_TRUE(fetchClassicFlag(true));
    repository->setVersionCode(kRepairGame, QStringLiteral("1.2"));
    repository->setGrayScaleTags(kRepairGame, "beta");
    repository->setDlcs(kRepairGame, "[7]");

    QStringList outcome;
    QObject receiver; // the pool's signals arrive queued on this thread
    const auto record = [&](const char *what) {
        return [&outcome, what] { outcome << QString::fromLatin1(what); };
    };
    QObject::connect(repair.get(), &RepairModel::sigVerifyDone, &receiver, record("verified"));
    QObject::connect(repair.get(), &RepairModel::sigCheckValidatyDone, &receiver,
                     record("checked"));
    QObject::connect(repair.get(), &RepairModel::sigCrashRepairCheckValidatyDone, &receiver,
                     record("crash checked"));
    QObject::connect(repair.get(), &RepairModel::sigRapairSuccess, &receiver, record("repaired"));
    QObject::connect(state.get(), &GameStateModel::sigResetGameStatus, &receiver, record("reset"));
    // The paths are removed before the check begins.
    QObject::connect(repair.get(), &RepairModel::sigVerifyStart, &receiver, [&] {
        if (!QFile::exists(path(QStringLiteral("game/cache"))))
            outcome << QStringLiteral("cleaned");
    });
    QObject::connect(repair.get(), &RepairModel::sigCrashRepairCheckValidatyStart, &receiver, [&] {
        if (!QFile::exists(path(QStringLiteral("game/cache"))))
            outcome << QStringLiteral("cleaned");
    });

    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        outcome.clear();
        server.clear();
        writeFile(QStringLiteral("game/cache/stale"), "stale");
        if (row.code)
            server.script("GET", kRepairInfoPath,
                          apiReply(row.code, R"({"after_repair_clean_paths":[{"path":"cache"}]})"));
        LogCapture log;
        switch (row.request) {
        case Verify: emit repair->sigRequestVerify(kRepairGame, 0); break;
        case CheckValidaty: emit repair->sigCheckValidatyReq(kRepairGame); break;
        case CrashRepair: emit repair->sigReuqestCrashRepair(kRepairGame); break;
        case RepairV2: emit repair->sigReuqestRepairV2(kRepairGame); break;
        }
        const bool failed = row.expected.contains(QStringLiteral("failure logged"));
        ASSERT_TRUE(waitUntil([&] {
            if (failed && log.contains("GameManager: failed to repair game with id 205")
                && !outcome.contains(QStringLiteral("failure logged")))
                outcome.prepend(QStringLiteral("failure logged"));
            return outcome.size() >= row.expected.size();
        })) << outcome.join(", ").toStdString();
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::processEvents();
        EXPECT_EQ(outcome, row.expected);
        if (row.request == Verify) {
            EXPECT_TRUE(log.contains("GameManager: about to repair game with id 205"));
        }
        if (row.code) {
            const QUrlQuery query(QString::fromUtf8(server.requestsTo(kRepairInfoPath).value(0).query));
            EXPECT_EQ(query.queryItemValue("app_id"), "205");
            EXPECT_EQ(query.queryItemValue("is_repair"), "1");
            EXPECT_EQ(query.queryItemValue("target_version_code"), "1.2");
            EXPECT_EQ(query.queryItemValue("grayscale_tags"), "beta");
            EXPECT_EQ(query.queryItemValue("v2_dlcs", QUrl::FullyDecoded), "[7]");
        }
    }
}

// With the classic-repair flag the repair downloads with aria2 from the worker thread, whose
// event loop then runs the engine; without it the downloader program repairs once the messaging
// channel is up.
TEST_F(RepairManagerTest, ARepairRequestPicksTheEngineByTheClassicFlag)
{
    server.script("GET", kRepairInfoPath,
                  apiReply(200, R"({"main_content":{"files":[{"path":"a","md5":"00",)"
                                R"("url":"http://cdn/a","size":3}]}})"));
    bool fetched = false;
    RepairRequest request;
    request.gameId = kRepairGame;
    repair->requestRepairDownloadInfo(request, [&fetched](auto &&...) { fetched = true; });
    ASSERT_TRUE(waitUntil([&] { return fetched; }));
    bool verified = false;
    QObject receiver;
    QObject::connect(repair.get(), &RepairModel::sigVerifyDone, &receiver,
                     [&verified] { verified = true; });
    repair->verifyGame(kRepairGame);
    ASSERT_TRUE(waitUntil([&] { return verified; }));

    ASSERT_TRUE(fetchClassicFlag(true));
    emit repair->sigReuqestRepair(kRepairGame, 0);
    ASSERT_TRUE(waitUntil([&] { return recorder->engines().size() == 1; }));
    RecordingEngine *aria = recorder->last();
    EXPECT_EQ(aria->kind, "AriaDownloader");
    EXPECT_EQ(aria->createdOn, &worker->thread);
    EXPECT_EQ(aria->thread(), &worker->thread);
    QStringList keys = aria->ariaJob.downloadLinks.keys();
    EXPECT_EQ(keys, QStringList{"a"});

    ASSERT_TRUE(fetchClassicFlag(false));
    const auto misc = ModelProvider::getModel<MiscModel>();
    QSignalSpy channelAsked(misc.get(), &MiscModel::sigInitZmqFromRepair);
    emit repair->sigReuqestRepair(kRepairGame, 0);
    ASSERT_TRUE(waitUntil([&] { return recorder->engines().size() == 2; }));
    EXPECT_EQ(recorder->last()->kind, "B27RepairDownloader");
    EXPECT_EQ(channelAsked.count(), 1);
    EXPECT_TRUE(misc->isZmqInited());
}
