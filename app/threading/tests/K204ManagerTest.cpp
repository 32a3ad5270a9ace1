// The K204 worker-thread objects and the game manager's GPU configuration slot, on the worker
// thread against the local platform server.
#include "K204Manager.h"
#include "BehaviorModel.h"
#include "K204Model.h"
#include "LauncherConfig.h"
#include "LauncherMgr.h"
#include "LogCapture.h"
#include "MetaTypes.h"
#include "RepositoryModel.h"
#include "WorkerModelTest.h"

#include <QDir>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace {

class K204ManagerTest : public WorkerModelTest
{
protected:
    void SetUp() override
    {
        WorkerModelTest::SetUp();
        registerMetaTypes();
        // The models live on the GUI thread: made here before the managers ask for them.
        for (int edition = 0; edition <= 3; ++edition)
            K204Model::modelForEdition(edition);
        repository = ModelProvider::getModel<RepositoryModel>();
        worker = std::make_unique<WorkerThread>();
        worker->onWorker([] {}); // the managers exist and listen
    }
    void TearDown() override
    {
        worker->stop();
        WorkerModelTest::TearDown();
    }

    std::shared_ptr<RepositoryModel> repository;
    std::unique_ptr<WorkerThread> worker;
};

} // namespace

TEST_F(K204ManagerTest, OneObjectPerEditionLivesOnTheWorkerThread)
{
    std::vector<std::pair<QThread *, std::string>> made;
    worker->onWorker([&] {
        for (const auto &manager : worker->entry->k204Managers())
            made.emplace_back(manager->thread(), manager->metaObject()->className());
    });
    ASSERT_EQ(made.size(), 4u);
    const char *classes[] = {"K204Manager", "K204PTRManager", "K204OctManager", "K204TwoManager"};
    for (size_t i = 0; i < made.size(); ++i) {
        EXPECT_EQ(made[i].first, &worker->thread);
        EXPECT_EQ(made[i].second, classes[i]);
    }
}

TEST_F(K204ManagerTest, GpuConfigOfTheSignalsGameReachesThatEditionsModel)
{
    const auto asking = K204Model::modelForEdition(0);
    const auto edition2 = K204Model::modelForEdition(2);
    QSignalSpy askingAcks(asking.get(), &K204Model::sigGPUConfigAck);
    QSignalSpy acks(edition2.get(), &K204Model::sigGPUConfigAck);
    emit asking->sigGPUConfig(62);
    ASSERT_TRUE(waitUntil([&] { return !acks.isEmpty(); }));
    EXPECT_EQ(acks.first().first(), QVariant(true));
    EXPECT_TRUE(edition2->hasBlackGpus());
    EXPECT_TRUE(askingAcks.isEmpty());
    EXPECT_FALSE(asking->hasBlackGpus());
}

TEST_F(K204ManagerTest, InitOnceClearsAStaleInstallPathThenStarts)
{
    const struct
    {
        const char *name;
        const char *folder; // relative to the sandbox; null: none made
        const char *file;   // a file inside, or null
        bool kept;
    } cases[] = {
        {"missing folder", nullptr, nullptr, false},
        {"empty folder", "empty", nullptr, false},
        {"hidden file only", "hidden", ".keep", true},
        {"installed folder", "installed", "Client/x.bin", true},
    };
    const int edition = 1;
    const int gameId = LauncherConfig::gameIdForEdition(edition);
    const auto model = K204Model::modelForEdition(edition);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString folder = path(QStringLiteral("games/%1").arg(c.name));
        if (c.folder)
            ASSERT_TRUE(QDir().mkpath(folder));
        if (c.file)
            writeFile(QStringLiteral("games/%1/%2").arg(c.name, c.file), "x");
        repository->setInstallPath(gameId, folder);
        LauncherMgr::instanceOf(edition)->setInitFlag(false);
        LauncherConfig::instanceOf(edition)->setJustDetectUpdate(true);

        LogCapture log;
        emit model->sigInitOnce();
        ASSERT_TRUE(waitUntil([&] { return log.contains("[k204] initData"); }));
        EXPECT_EQ(repository->installPath(gameId), c.kept ? folder : QString());
        EXPECT_TRUE(LauncherMgr::instanceOf(edition)->initFlag());
        EXPECT_FALSE(LauncherConfig::instanceOf(edition)->isJustDetectUpdate());
    }
}

TEST_F(K204ManagerTest, InitSetsTheButtonFlagOnlyForEditionsZeroAndOne)
{
    for (int edition = 0; edition <= 3; ++edition) {
        SCOPED_TRACE(edition);
        LauncherMgr::instanceOf(edition)->setInitFlag(false);
        LauncherConfig::instanceOf(edition)->setJustDetectUpdate(true);
        const auto model = K204Model::modelForEdition(edition);
        model->patchOnly = true;
        for (bool pure : {false, true}) {
            LogCapture log;
            if (pure)
                emit model->sigPureInit();
            else
                emit model->sigInit();
            worker->onWorker([] {}); // queued behind the start, which has run to its end
            ASSERT_TRUE(log.contains("[k204] will kill game"));
            EXPECT_EQ(log.contains("[k204] initData"), !pure);
            EXPECT_FALSE(model->patchOnly);
            EXPECT_EQ(LauncherMgr::instanceOf(edition)->initFlag(), edition <= 1);
            EXPECT_FALSE(LauncherConfig::instanceOf(edition)->isJustDetectUpdate());
        }
    }
}

TEST_F(K204ManagerTest, FinishedInstallFilesTheUsageEventForTheEditionsGame)
{
    const auto behavior = ModelProvider::getModel<BehaviorModel>();
    bool configured = false;
    behavior->requestConfig([&](ModelResult, Behavior::BehaviorConfig::Res) { configured = true; });
    ASSERT_TRUE(waitUntil([&] { return configured; }));

    emit K204Model::modelForEdition(3)->sigIsInstalled();
    nlohmann::json event;
    ASSERT_TRUE(waitUntil([&] {
        for (const DevServer::Request &request : server.requestsTo("/sdk/events")) {
            const auto body = nlohmann::json::parse(request.body.toStdString(), nullptr, false);
            if (body.value("event", std::string()) == "install_game_success")
                event = body;
        }
        return !event.is_null();
    }));
    const std::string text = event.dump();
    for (const char *field : {R"("related_id":64)", R"("download_type":3)", R"("download_scene":1)",
                              R"("download_first_time":false)", R"("event_value":0)"})
        EXPECT_NE(text.find(field), std::string::npos) << field << " in " << text;
    EXPECT_EQ(text.find("reason"), std::string::npos) << text;
}
