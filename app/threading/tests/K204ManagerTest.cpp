// The K204 worker-thread objects and the game manager's GPU configuration slot, on the worker
// thread against the local platform server: the starts that the pages ask for reach the edition's
// pipeline manager, which lives on the same thread.
#include "K204Manager.h"
#include "BehaviorModel.h"
#include "Installed.h"
#include "K204Model.h"
#include "LauncherAppHost.h"
#include "LauncherConfig.h"
#include "LauncherMgr.h"
#include "LogCapture.h"
#include "MetaTypes.h"
#include "RepositoryModel.h"
#include "ServiceSettings.h"
#include "WorkerModelTest.h"

#include <QDir>
#include <QSignalSpy>
#include <QThread>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace {

// The client's worker thread, where the pipeline managers live as in the client.
class WorkerThreadHost : public LauncherAppHost
{
public:
    explicit WorkerThreadHost(QThread *thread) : m_thread(thread) {}
    QThread *workerThread() override { return m_thread; }

private:
    QThread *m_thread;
};

class K204ManagerTest : public WorkerModelTest
{
protected:
    void SetUp() override
    {
        WorkerModelTest::SetUp();
        registerMetaTypes();
        // No list server: a pipeline's initialisation fails at once (failure code 2, idle).
        ServiceSettings::setValue(QStringLiteral("service/k204/updateBaseUrl"),
                                  QStringLiteral("http://127.0.0.1:1"));
        // The models live on the GUI thread: made here before the managers ask for them.
        for (int edition = 0; edition <= 3; ++edition)
            K204Model::modelForEdition(edition);
        repository = ModelProvider::getModel<RepositoryModel>();
        worker = std::make_unique<ClientWorkerThread>();
        Installed<LauncherAppHost>::set(std::make_shared<WorkerThreadHost>(&worker->thread));
        worker->onWorker([] {}); // the managers exist and listen
        // The pipeline managers live as long as the process: an earlier case parked them on
        // this thread, and their next tick moves them to this case's worker thread.
        for (int edition = 0; edition <= 3; ++edition) {
            LauncherMgr *mgr = LauncherMgr::instanceOf(edition);
            ASSERT_TRUE(waitUntil([&] { return mgr->thread() == &worker->thread; }));
            mgr->attachModel(K204Model::modelForEdition(edition).get()); // this case's model
        }
    }
    void TearDown() override
    {
        // Back to this thread before the worker thread ends, which would leave them on none.
        QThread *const main = QThread::currentThread();
        worker->onWorker([main] {
            for (int edition = 0; edition <= 3; ++edition)
                LauncherMgr::instanceOf(edition)->moveToThread(main);
        });
        worker->stop();
        Installed<LauncherAppHost>::set(nullptr);
        WorkerModelTest::TearDown();
    }

    // The edition's manager, and what its model says about states and failures, in order.
    LauncherMgr *manager(int edition)
    {
        LauncherMgr *mgr = LauncherMgr::instanceOf(edition);
        EXPECT_EQ(mgr->thread(), &worker->thread);
        const auto model = K204Model::modelForEdition(edition);
        const auto add = [this](const QString &event) { events << event; };
        QObject::connect(model.get(), &K204Model::sigStateEnter, &context,
                         [add](int id) { add(QStringLiteral("enter(%1)").arg(id)); },
                         Qt::QueuedConnection);
        QObject::connect(model.get(), &K204Model::sigFailCode, &context,
                         [add](int code) { add(QStringLiteral("failCode(%1)").arg(code)); },
                         Qt::QueuedConnection);
        return mgr;
    }

    // Waits for the events, then for the manager to have handled what was queued meanwhile.
    QStringList eventsAfter(int count)
    {
        EXPECT_TRUE(waitUntil([&] { return events.size() >= count; }))
            << events.join(' ').toStdString();
        worker->onWorker([] {});
        QCoreApplication::sendPostedEvents();
        return std::exchange(events, {});
    }

    // A failed start: state 1, then the initialisation's failure and idle.
    const QStringList kFailedStart{"enter(1)", "failCode(2)", "enter(0)"};

    std::shared_ptr<RepositoryModel> repository;
    std::unique_ptr<ClientWorkerThread> worker;
    QObject context;
    QStringList events;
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
    manager(edition);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString folder = path(QStringLiteral("games/%1").arg(c.name));
        if (c.folder) {
            ASSERT_TRUE(QDir().mkpath(folder));
        }
        if (c.file)
            writeFile(QStringLiteral("games/%1/%2").arg(c.name, c.file), "x");
        repository->setInstallPath(gameId, folder);
        LauncherMgr::instanceOf(edition)->setInitFlag(false);
        LauncherConfig::instanceOf(edition)->setJustDetectUpdate(true);

        LogCapture log;
        emit model->sigInitOnce();
        EXPECT_EQ(eventsAfter(kFailedStart.size()), kFailedStart);
        EXPECT_TRUE(log.contains("[k204] initData"));
        EXPECT_EQ(repository->installPath(gameId), c.kept ? folder : QString());
        EXPECT_TRUE(LauncherMgr::instanceOf(edition)->initFlag());
        EXPECT_FALSE(LauncherConfig::instanceOf(edition)->isJustDetectUpdate());
    }
}

TEST_F(K204ManagerTest, InitSetsTheButtonFlagOnlyForEditionsZeroAndOne)
{
    for (int edition = 0; edition <= 3; ++edition) {
        SCOPED_TRACE(edition);
        manager(edition)->setInitFlag(false);
        LauncherConfig::instanceOf(edition)->setJustDetectUpdate(true);
        const auto model = K204Model::modelForEdition(edition);
        model->patchOnly = true;
        // The pure start first: it enters idle, unless an earlier case left the pipeline there.
        for (bool pure : {true, false}) {
            LauncherMgr *mgr = LauncherMgr::instanceOf(edition);
            bool idle = false;
            worker->onWorker([&] { idle = mgr->currentState() && mgr->isIdle(); });
            LogCapture log;
            if (pure)
                emit model->sigPureInit();
            else
                emit model->sigInit();
            if (pure && idle) {
                worker->onWorker([] {});
                EXPECT_TRUE(eventsAfter(0).isEmpty());
                EXPECT_TRUE(log.contains("[State] state enter again, state:state idle"));
            } else {
                EXPECT_EQ(eventsAfter(pure ? 1 : kFailedStart.size()),
                          pure ? QStringList{"enter(0)"} : kFailedStart);
            }
            ASSERT_TRUE(log.contains("[k204] will kill game"));
            EXPECT_EQ(log.contains("[k204] initData"), !pure);
            EXPECT_FALSE(model->patchOnly);
            EXPECT_EQ(LauncherMgr::instanceOf(edition)->initFlag(), edition <= 1);
            EXPECT_FALSE(LauncherConfig::instanceOf(edition)->isJustDetectUpdate());
        }
    }
}

TEST_F(K204ManagerTest, ACrashRepairStartsThePipelineAgain)
{
    // Each goes through the repair request, which the worker object turns into a start.
    const struct
    {
        const char *name;
        std::function<void(K204Model &)> ask;
    } rows[] = {
        {"repair after a crash", [](K204Model &m) { emit m.sigRepairFromCrash(); }},
        {"answer to failure code 4", [](K204Model &m) { emit m.sigFailureHandle(false, 4); }},
        {"declined failure code 4", [](K204Model &m) { emit m.sigFailureHandle(true, 4); }},
    };
    manager(0);
    const auto model = K204Model::modelForEdition(0);
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        row.ask(*model);
        EXPECT_EQ(eventsAfter(kFailedStart.size()), kFailedStart);
        EXPECT_EQ(LauncherMgr::instanceOf(0)->currentStateId(), 0);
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
