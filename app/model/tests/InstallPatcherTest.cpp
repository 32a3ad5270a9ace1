// The game model's runs of a game's own patcher, with the client's engine factory and the bus
// peer playing the patcher at the game's table path; and the worker thread's patcher requests.
#include "BehaviorModel.h"
#include "BusPeer.h"
#include "ClientDownloaderFactory.h"
#include "CommonDownloader.h"
#include "DownloadStatus.h"
#include "GameManager.h"
#include "GameRegularModel.h"
#include "LibraryTest.h"
#include "PatcherReportWindow.h"
#include "PatcherTable.h"
#include "ProcessUtil.h"
#include "WindowBus.h"
#include "WindowMessageModel.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QSignalSpy>
#include <QThread>

#include <atomic>
#include <memory>

namespace {

using Status = CGDownloadCode::DownloadStatus;
using nlohmann::json;

const QByteArray kEvents = "/sdk/events";

QString startReport(int gameId)
{
    return QStringLiteral(R"(report %1 0 {"windowHandle":$window})").arg(gameId);
}

// The values of the record's lines that begin with `prefix` + " ".
QStringList recorded(const QStringList &record, const QString &prefix)
{
    QStringList values;
    for (const QString &line : record) {
        if (line.startsWith(prefix + QLatin1Char(' ')))
            values << line.mid(prefix.size() + 1);
    }
    return values;
}

class InstallPatcherTest : public LibraryTest
{
protected:
    void SetUp() override
    {
        LibraryTest::SetUp();
        DownloaderFactory::install(std::make_unique<ClientDownloaderFactory>());
        window = std::make_unique<ReportWindow>();
        ASSERT_TRUE(window->valid());
        model = ModelProvider::getModel<GameRegularModel>();
        statuses = std::make_unique<QSignalSpy>(model.get(), &GameRegularModel::sigUpdateStatus);
        errors = std::make_unique<QSignalSpy>(model.get(), &GameRegularModel::sigError);
        checks = std::make_unique<QSignalSpy>(games.get(), &MyGamesModel::sigSyncMultiPkgUpdate);
    }

    void TearDown() override
    {
        // Each engine ends its patcher when it goes.
        for (const int gameId : {12, 36, 37, 49})
            model->removeGameDownloader(gameId);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        statuses.reset();
        errors.reset();
        checks.reset();
        model.reset();
        window.reset();
        DownloaderFactory::install(nullptr);
        LibraryTest::TearDown();
    }

    QString gameFolder(int gameId) const { return path(QStringLiteral("games/%1").arg(gameId)); }
    QString patcherOf(int gameId) const
    {
        return PatcherTable::executable(gameFolder(gameId), gameId);
    }
    // Installs the game in its folder with the bus peer as its patcher, following `scenario`.
    void placeGame(int gameId, const QStringList &scenario)
    {
        repository->setInstallPath(gameId, gameFolder(gameId));
        ASSERT_TRUE(placePatcher(patcherOf(gameId), scenario));
    }
    QStringList record(int gameId) const { return patcherRecord(patcherOf(gameId)); }
    // The arguments of each start of the game's patcher, after "--handle=" and "--mode=osr".
    QList<QStringList> runModes(int gameId) const
    {
        QList<QStringList> runs;
        for (const QString &line : record(gameId)) {
            if (line.startsWith(QStringLiteral("start ")))
                runs << QStringList();
            else if (line.startsWith(QStringLiteral("arg ")) && !runs.isEmpty())
                runs.last() << line.mid(4);
        }
        for (QStringList &run : runs)
            run = run.mid(2);
        return runs;
    }
    // True once the game's patcher has recorded a line that contains `text` (within 30 s).
    bool awaitRecord(int gameId, const QString &text) const
    {
        return waitUntil([&] { return record(gameId).join(QLatin1Char('\n')).contains(text); });
    }
    bool awaitStatus(int gameId, int status) const
    {
        return waitUntil([&] { return statusesOf(gameId).contains(status); });
    }
    QList<int> statusesOf(int gameId) const
    {
        QList<int> values;
        for (const QList<QVariant> &emitted : *statuses) {
            if (emitted.at(0).toInt() == gameId)
                values << emitted.at(1).toInt();
        }
        return values;
    }

    // Lets the usage events through (they wait for the analytics configuration) and returns the
    // names of those posted once `name` arrived.
    void configureEvents()
    {
        const auto behavior = ModelProvider::getModel<BehaviorModel>();
        bool done = false;
        behavior->requestConfig([&](ModelResult, Behavior::BehaviorConfig::Res) { done = true; });
        ASSERT_TRUE(waitUntil([&] { return done; }));
    }
    QStringList postedEvents()
    {
        QStringList names;
        for (const DevServer::Request &request : server.requestsTo(kEvents))
            names << QString::fromStdString(
                json::parse(request.body.toStdString()).value("event", std::string()));
        return names;
    }
    bool awaitEvent(const QString &name)
    {
        return waitUntil([&] { return postedEvents().contains(name); });
    }

    std::unique_ptr<ReportWindow> window;
    std::shared_ptr<GameRegularModel> model;
    std::unique_ptr<QSignalSpy> statuses;
    std::unique_ptr<QSignalSpy> errors;
    std::unique_ptr<QSignalSpy> checks;
};

// ---- patcher runs ----

TEST_F(InstallPatcherTest, CheckPublishesThePatchersAnswerAndAnExitBeforeItMeansNoUpdate)
{
    struct Case
    {
        const char *name;
        QStringList scenario;
        bool update;
    };
    const Case cases[] = {
        {"update available",
         {startReport(36), QStringLiteral(R"(report 36 9 {"hasUpdate":true})")},
         true},
        {"up to date", {QStringLiteral(R"(report 36 9 {"hasUpdate":false})")}, false},
        {"exit before the report", {startReport(36), QStringLiteral("report 36 8")}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        checks->clear();
        placeGame(36, c.scenario);
        model->checkUpdate(36, QStringLiteral("p2"));
        ASSERT_TRUE(waitUntil([&] { return checks->count() == 1; }));
        EXPECT_EQ(checks->at(0), (QList<QVariant>{36, QStringLiteral("p2"), c.update}));
        EXPECT_EQ(runModes(36).value(0), QStringList{QStringLiteral("--only_check")});
        // A check run reports nothing else and leaves nothing registered.
        EXPECT_TRUE(statusesOf(36).isEmpty());
        EXPECT_FALSE(model->hasDownloader());
        QFile::remove(patcherOf(36) + QStringLiteral(".record"));
    }
}

TEST_F(InstallPatcherTest, CheckWithAutomaticUpdateStartsAnUpdateRunOnlyWhenOneIsAvailable)
{
    configureEvents();
    LogCapture log;
    placeGame(37, {QStringLiteral(R"(report 37 9 {"hasUpdate":false})")});
    model->checkPatchAndUpdate(37, QStringLiteral("1"));
    ASSERT_TRUE(
        waitUntil([&] { return log.contains("[checkAutoUpdateComplete]: no need to update."); }));
    EXPECT_EQ(runModes(37).size(), 1);
    EXPECT_FALSE(model->hasDownloader());

    // The update run follows the same scenario: its own check report ends it.
    placeGame(37, {startReport(37), QStringLiteral(R"(report 37 9 {"hasUpdate":true})")});
    QFile::remove(patcherOf(37) + QStringLiteral(".record"));
    model->checkPatchAndUpdate(37, QStringLiteral("1"));
    ASSERT_TRUE(waitUntil([&] { return log.contains("onCheckComplete: about to leave."); }));
    const QList<QStringList> runs = runModes(37);
    ASSERT_EQ(runs.size(), 2);
    EXPECT_EQ(runs[0].value(0), QStringLiteral("--only_check"));
    EXPECT_FALSE(runs[1].contains(QStringLiteral("--only_check")));
    EXPECT_FALSE(runs[1].contains(QStringLiteral("--check")));
    EXPECT_TRUE(log.contains("[checkAutoUpdateComplete]: about to update."));
    EXPECT_TRUE(awaitEvent(QStringLiteral("k6_start_patch")));
    EXPECT_EQ(statusesOf(37).value(0), int(Status::Start));
    EXPECT_TRUE(checks->isEmpty());
}

TEST_F(InstallPatcherTest, BusyStatusKeepsACompactionAndCancelsACheckFromTheWorkerThread)
{
    const auto askFromWorker = [this](int gameId) {
        std::atomic<bool> busy{true};
        std::unique_ptr<QThread> worker(
            QThread::create([&] { busy = model->checkUpdateStatus(gameId); }));
        worker->start();
        EXPECT_TRUE(waitUntil([&] { return worker->isFinished(); }));
        return busy.load();
    };

    placeGame(36, {startReport(36), QStringLiteral("wait 2")});
    model->diskCompact(36, QString());
    ASSERT_TRUE(awaitRecord(36, QStringLiteral("sent ok=1")));
    EXPECT_EQ(runModes(36).value(0), QStringList{QStringLiteral("--compact")});
    EXPECT_TRUE(askFromWorker(36));
    QCoreApplication::processEvents();
    EXPECT_TRUE(model->isDownloading(36));
    EXPECT_FALSE(record(36).join(QLatin1Char('\n')).contains(QStringLiteral("\"type\":2")));

    placeGame(49, {startReport(49), QStringLiteral("wait 2")});
    model->checkUpdate(49, QStringLiteral("1"));
    ASSERT_TRUE(awaitRecord(49, QStringLiteral("sent ok=1")));
    EXPECT_FALSE(askFromWorker(49));
    // The cancel reaches the patcher from the model's thread, and the patcher is ended.
    ASSERT_TRUE(awaitRecord(49, QStringLiteral(R"("type":2)")));
    const qint64 pid = recorded(record(49), QStringLiteral("start")).value(0).mid(4).toLongLong();
    EXPECT_TRUE(waitUntil([&] { return !Util::isProcessRunning(pid); }));
    QCoreApplication::processEvents();
    EXPECT_TRUE(checks->isEmpty());
    // The cancelled check stays registered until the game's next operation.
    EXPECT_TRUE(model->hasDownloader());
    EXPECT_FALSE(askFromWorker(49));
}

TEST_F(InstallPatcherTest, PlainExitOfAnUpdateIsDoneExceptForGame37AndAnErrorReportFails)
{
    struct Case
    {
        const char *name;
        int gameId;
        QStringList tail;
        QList<int> statuses;
        int errorCode; // -1: no sigError
    };
    const QString p731Error = QStringLiteral(R"(report 49 3 {"errorType":2005,"generalDesc":"d"})");
    const Case cases[] = {
        {"36 exits", 36, {QStringLiteral("report 36 8")}, {1, 1, 11}, -1},
        {"37 exits", 37, {QStringLiteral("report 37 8")}, {1, 1, 10}, 0},
        {"49 reports an error", 49, {p731Error}, {1, 1, 10}, 9},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        statuses->clear();
        errors->clear();
        placeGame(c.gameId, QStringList{startReport(c.gameId)} + c.tail);
        QSignalSpy progress(model.get(),
                            QOverload<int, QString, QString, QString, QString, QString>::of(
                                &GameRegularModel::sigDownloadProgress));
        model->commonUpdate(c.gameId, 0, false);
        ASSERT_TRUE(awaitStatus(c.gameId, c.statuses.last()));
        QCoreApplication::processEvents();
        EXPECT_EQ(statusesOf(c.gameId), c.statuses);
        if (c.errorCode < 0) {
            EXPECT_TRUE(errors->isEmpty());
        } else {
            ASSERT_EQ(errors->count(), 1);
            EXPECT_EQ(errors->at(0), (QList<QVariant>{c.errorCode, c.gameId, 0}));
        }
        ASSERT_FALSE(progress.isEmpty());
        EXPECT_EQ(progress.last().at(1), QStringLiteral("0%"));
        EXPECT_FALSE(model->isDownloading(c.gameId));
    }
}

TEST_F(InstallPatcherTest, GameOutsideThePatcherTableEndsThroughTheFailedStart)
{
    LogCapture log;
    repository->setInstallPath(12, gameFolder(12));
    model->checkUpdate(12, QStringLiteral("1"));
    ASSERT_EQ(checks->count(), 1);
    EXPECT_EQ(checks->at(0), (QList<QVariant>{12, QStringLiteral("1"), false}));

    // An update that never started is not reported as done.
    for (const bool compact : {false, true}) {
        SCOPED_TRACE(compact ? "compact" : "update");
        statuses->clear();
        errors->clear();
        compact ? model->diskCompact(12, QString()) : model->commonUpdate(12, 0, false);
        EXPECT_EQ(statusesOf(12), QList<int>{int(Status::DownloadError)});
        EXPECT_EQ(errors->count(), 1);
        EXPECT_FALSE(model->isDownloading(12));
    }
    EXPECT_TRUE(log.contains("patcher of game 12 could not be started"));
}

TEST_F(InstallPatcherTest, FirstInstallRunOf36WritesItsStartParameterFirstAndCompletesTheInstall)
{
    ASSERT_TRUE(fetchDetail(36, R"("multi_pkg_support":true,"multi_pkg_info":[)"
                                R"({"pkg_index":"a","content_index":"ci-a"},)"
                                R"({"pkg_index":"b","content_index":"ci-b"}])"));
    repository->setPkgIndex(36, QStringLiteral("b"));
    placeGame(36, {startReport(36), QStringLiteral("report 36 4 {}")});
    const QString startParam
        = gameFolder(36) + QStringLiteral("/LocalData/Patch/b22efae1d67494d7b728c8c0f8cd11fb");
    QList<bool> paramAtStart;
    QObject::connect(model.get(), &GameRegularModel::sigUpdateStatus, model.get(),
                     [&](int gameId, int status) {
                         if (gameId == 36 && status == Status::Start)
                             paramAtStart << QFile::exists(startParam);
                     });
    QSignalSpy installed(games.get(), &MyGamesModel::sigGameDownloadComplete);

    model->commonUpdate(36, 1, false);
    ASSERT_TRUE(waitUntil([&] { return !installed.isEmpty(); }));
    EXPECT_EQ(installed.at(0), QList<QVariant>{36});
    EXPECT_EQ(paramAtStart.value(0), true);
    QFile param(startParam);
    ASSERT_TRUE(param.open(QIODevice::ReadOnly));
    EXPECT_EQ(param.readAll(), QByteArray("ci-b"));
    EXPECT_EQ(statusesOf(36).last(), int(Status::DownloadComplete));
    EXPECT_TRUE(repository->updateFlag(36));
    EXPECT_TRUE(repository->updateOnceFlag(36));
    EXPECT_NEAR(repository->downloadTime(36), QDateTime::currentSecsSinceEpoch(), 60);
    EXPECT_FALSE(model->hasDownloader());
}

TEST_F(InstallPatcherTest, CompletedUpdateOrCompactionFinishesThroughTheInstallCompletion)
{
    configureEvents();
    QSignalSpy installed(games.get(), &MyGamesModel::sigGameDownloadComplete);
    placeGame(36, {startReport(36), QStringLiteral("report 36 4 {}")});
    model->diskCompact(36, QString());
    ASSERT_TRUE(waitUntil([&] { return !installed.isEmpty(); }));
    EXPECT_EQ(installed.at(0), QList<QVariant>{36});
    EXPECT_EQ(statusesOf(36).last(), int(Status::DownloadComplete));
    EXPECT_TRUE(repository->updateOnceFlag(36));
    EXPECT_NEAR(repository->downloadTime(36), QDateTime::currentSecsSinceEpoch(), 60);
    EXPECT_FALSE(model->hasDownloader());

    // Game 37 reports a patch of an installed version, else the end of its first download (with
    // the first-purchase event when marked).
    repository->setFirstPurchaseMarker(37);
    struct Case
    {
        const char *name;
        QString version;
        QStringList events;
    };
    const Case cases[] = {
        {"patched", QStringLiteral("1.0"), {QStringLiteral("k6_patch_finish")}},
        {"first download",
         QString(),
         {QStringLiteral("k6_start_download_game_finish"),
          QStringLiteral("orvel_k6_start_download_game_finish")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        installed.clear();
        repository->setVersionCode(37, c.version);
        placeGame(37, {startReport(37), QStringLiteral("report 37 4 {}")});
        model->commonUpdate(37, 0, false);
        ASSERT_TRUE(waitUntil([&] { return !installed.isEmpty(); }));
        for (const QString &event : c.events)
            EXPECT_TRUE(awaitEvent(event)) << event.toStdString();
    }
    // Each once: the first download's events came after the patch's, which they do not repeat.
    const QStringList posted = postedEvents();
    for (const char *event : {"k6_patch_finish", "k6_start_download_game_finish",
                              "orvel_k6_start_download_game_finish"})
        EXPECT_EQ(posted.count(QLatin1String(event)), 1) << event;
}

TEST_F(InstallPatcherTest, P731UpdateEventOnlyForAnUpdateThatIsNoCheck)
{
    configureEvents();
    const auto answered = [this] {
        return recorded(record(49), QStringLiteral("sent")).size();
    };
    placeGame(49, {startReport(49)});
    model->commonUpdate(49, 0, true);
    ASSERT_TRUE(waitUntil([&] { return answered() == 1; }));
    EXPECT_EQ(runModes(49).value(0), QStringList{QStringLiteral("--check")});
    model->commonUpdate(49, 0, false);
    ASSERT_TRUE(waitUntil([&] { return answered() == 2; }));
    EXPECT_EQ(runModes(49).value(1), QStringList());
    // Start events: the check's report, the update's start and its report. Events are posted in
    // the order raised, and the update's "update" comes before its report's start event.
    ASSERT_TRUE(
        waitUntil([&] { return postedEvents().count(QStringLiteral("install_game_start")) == 3; }));
    EXPECT_EQ(postedEvents().count(QStringLiteral("update")), 1);
}

TEST_F(InstallPatcherTest,
       CompactionAndCleanupPhasesGiveTheirStatusesAndCancelCompactKeepsTheEngine)
{
    placeGame(36, {startReport(36), QStringLiteral("report 36 10"), QStringLiteral("report 36 7"),
                   QStringLiteral("wait 5")});
    model->cancelCompact(36);
    model->diskCompact(36, QString());
    ASSERT_TRUE(awaitStatus(36, Status::DownloadCleanup));
    EXPECT_EQ(statusesOf(36), (QList<int>{1, 1, 29, 30}));

    model->cancelCompact(36);
    ASSERT_TRUE(awaitRecord(36, QStringLiteral(R"("type":5)")));
    EXPECT_EQ(
        recorded(record(36), QStringLiteral("message")),
        QStringList{QStringLiteral(R"(wparam=0 text={"header":"message_to_game","type":5})")});
    QCoreApplication::processEvents();
    EXPECT_TRUE(model->isDownloading(36));
}

// ---- the worker thread's patcher requests ----

class PatcherRequestTest : public InstallPatcherTest
{
protected:
    void SetUp() override
    {
        InstallPatcherTest::SetUp();
        manager = std::make_unique<GameManager>();
        manager->setClock([this] { return now.load(); });
        manager->moveToThread(&worker);
        worker.start();
        stage1 = std::make_unique<QSignalSpy>(games.get(),
                                              &MyGamesModel::sigCheckMultiPkgUpdateStage1);
    }
    void TearDown() override
    {
        worker.quit();
        worker.wait();
        manager.reset();
        stage1.reset();
        InstallPatcherTest::TearDown();
    }
    // Runs the request on the worker thread and returns once it is done there.
    template<class Request>
    void request(Request call)
    {
        QMetaObject::invokeMethod(
            manager.get(), [this, call] { call(*manager); }, Qt::BlockingQueuedConnection);
    }

    QThread worker;
    std::unique_ptr<GameManager> manager;
    std::atomic<qint64> now{1000000};
    std::unique_ptr<QSignalSpy> stage1;
};

TEST_F(PatcherRequestTest, PackageBoundRequestsAreDroppedForAnotherPackageOrWhileDownloading)
{
    struct Case
    {
        const char *name;
        void (GameManager::*slot)(int, QString);
        QString mode;
    };
    const Case cases[] = {
        {"check and update", &GameManager::onCheckPatchAndUpdate, QStringLiteral("--only_check")},
        {"compact", &GameManager::onDiskCompact, QStringLiteral("--compact")},
        {"force", &GameManager::onForcePatch, QString()},
    };
    repository->setPkgIndex(36, QStringLiteral("1"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        placeGame(36, {startReport(36), QStringLiteral("wait 2")});
        repository->setUpdateFlag(36, false);
        request([&](GameManager &m) { (m.*c.slot)(36, QStringLiteral("2")); });
        QCoreApplication::processEvents();
        EXPECT_TRUE(record(36).isEmpty());
        EXPECT_FALSE(repository->updateFlag(36));

        request([&](GameManager &m) { (m.*c.slot)(36, QStringLiteral("1")); });
        ASSERT_TRUE(awaitRecord(36, QStringLiteral("sent ok=1")));
        EXPECT_TRUE(repository->updateFlag(36));
        EXPECT_EQ(runModes(36).value(0).value(0), c.mode);

        // A running update or compaction holds off the next request.
        if (model->isDownloading(36)) {
            QFile::remove(patcherOf(36) + QStringLiteral(".record"));
            request([&](GameManager &m) { (m.*c.slot)(36, QStringLiteral("1")); });
            QCoreApplication::processEvents();
            EXPECT_TRUE(record(36).isEmpty());
        }
        model->removeGameDownloader(36);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QFile::remove(patcherOf(36) + QStringLiteral(".record"));
    }
}

TEST_F(PatcherRequestTest, MultiPackageCheckRunsAtMostOnceAMinutePerPackage)
{
    const auto checkState = [this] {
        stage1->clear();
        request([](GameManager &m) { m.onCheckMultiPkgState(36); });
        return stage1->count() == 1;
    };
    repository->setPkgIndex(36, QStringLiteral("1"));
    EXPECT_FALSE(checkState()) << "no local version";

    repository->setVersionCode(36, QStringLiteral("1.0"));
    ASSERT_TRUE(checkState());
    EXPECT_EQ(stage1->at(0), (QList<QVariant>{36, QStringLiteral("1")}));
    now += 59999;
    EXPECT_FALSE(checkState());
    repository->setPkgIndex(36, QStringLiteral("2"));
    EXPECT_TRUE(checkState()) << "another package";
    repository->setPkgIndex(36, QStringLiteral("1"));
    now += 1;
    EXPECT_TRUE(checkState());

    // Busy with a compaction: no check.
    now += 60000;
    placeGame(36, {startReport(36), QStringLiteral("wait 2")});
    model->diskCompact(36, QString());
    ASSERT_TRUE(awaitRecord(36, QStringLiteral("sent ok=1")));
    EXPECT_FALSE(checkState());
}

TEST_F(PatcherRequestTest, SecondStageAndTheTimedUpdateCheckRunAnOnlyCheck)
{
    repository->setPkgIndex(49, QStringLiteral("3"));
    placeGame(49, {QStringLiteral(R"(report 49 9 {"hasUpdate":true})")});
    request([](GameManager &m) { m.onCheckMultiPkgUpdateStage2(49, QStringLiteral("5")); });
    ASSERT_TRUE(waitUntil([&] { return checks->count() == 1; }));
    EXPECT_EQ(checks->at(0), (QList<QVariant>{49, QStringLiteral("5"), true}));

    request([](GameManager &m) { m.onCheckGameUpdateReq(49); });
    ASSERT_TRUE(waitUntil([&] { return checks->count() == 2; }));
    EXPECT_EQ(checks->at(1), (QList<QVariant>{49, QStringLiteral("3"), true}));
    EXPECT_EQ(runModes(49), (QList<QStringList>{{QStringLiteral("--only_check")},
                                                {QStringLiteral("--only_check")}}));

    // An update in progress is left alone.
    placeGame(49, {startReport(49), QStringLiteral("wait 2")});
    model->commonUpdate(49, 0, false);
    ASSERT_TRUE(awaitStatus(49, Status::Start));
    ASSERT_TRUE(waitUntil([&] { return model->isDownloading(49); }));
    request([](GameManager &m) { m.onCheckGameUpdateReq(49); });
    QCoreApplication::processEvents();
    EXPECT_EQ(checks->count(), 2);
    EXPECT_EQ(runModes(49).size(), 3);
}

TEST_F(PatcherRequestTest, GamePatchRequestRunsACheckUnlessTheGameDownloads)
{
    placeGame(36, {startReport(36), QStringLiteral("wait 2")});
    request([](GameManager &m) { m.onCheckGamePatch(36, QStringLiteral("1")); });
    ASSERT_TRUE(awaitRecord(36, QStringLiteral("sent ok=1")));
    EXPECT_EQ(runModes(36), QList<QStringList>{{QStringLiteral("--check")}});
}

} // namespace
