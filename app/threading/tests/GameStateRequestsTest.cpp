// The game manager's requests for the game process model: a game page's cancel and a confirmed
// sign-out reach the download models on the GUI thread where those models live; an uninstall's
// resource request is fetched.
#include "GameStateModel.h"
#include "InstallTestSupport.h"
#include "LogCapture.h"
#include "MetaTypes.h"
#include "T559Model.h"
#include "UserSessionModel.h"
#include "WorkerModelTest.h"

#include <QScopeGuard>
#include <QSemaphore>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <atomic>

namespace {

class GameStateRequestsTest : public InstallTest
{
protected:
    GameStateRequestsTest()
    {
        factory = [](int id) -> std::shared_ptr<Model> {
            if (id == UpgradeModel::kModelId)
                return std::make_shared<FixtureUpgradeModel>();
            return createAppModel(id);
        };
    }
    void SetUp() override
    {
        InstallTest::SetUp();
        registerMetaTypes();
        // The models live on the GUI thread: made here before the managers ask for them.
        gameState = ModelProvider::getModel<GameStateModel>();
        session = ModelProvider::getModel<UserSessionModel>();
        t559 = ModelProvider::getModel<T559Model>();
        QObject::connect(
            gameState.get(), &GameStateModel::sigUpdateStatus, &receiver,
            [this](int, int status) {
                if (status == 12 && QThread::currentThread() != receiver.thread())
                    ++cancelsOffThread;
            },
            Qt::DirectConnection);
        worker = std::make_unique<ClientWorkerThread>();
        worker->onWorker([] {}); // the managers exist and listen
    }
    void TearDown() override
    {
        worker->stop();
        if (const auto upgrade = ModelProvider::getModel<UpgradeModel>())
            upgrade->cancelAll();
        gameState.reset();
        session.reset();
        t559.reset();
        InstallTest::TearDown();
    }

    std::unique_ptr<ClientWorkerThread> worker;
    std::shared_ptr<GameStateModel> gameState;
    std::shared_ptr<UserSessionModel> session;
    std::shared_ptr<T559Model> t559;
    QObject receiver;
    std::atomic<int> cancelsOffThread{0};
};

} // namespace

TEST_F(GameStateRequestsTest, PageCancelStopsOnlyThatGamesDownload)
{
    RecordingEngine *cancelled = startAria(370);
    RecordingEngine *other = startAria(371);
    ASSERT_TRUE(cancelled && other);
    QSignalSpy statuses(gameState.get(), &GameStateModel::sigUpdateStatus);

    emit games->sigCancelDownload(370);
    ASSERT_TRUE(waitUntil([&] { return cancelled->cancels == 1; }));
    EXPECT_EQ(other->cancels, 0);
    EXPECT_TRUE(statuses.contains(QVariantList{370, 12}));
    EXPECT_EQ(cancelsOffThread, 0);
}

TEST_F(GameStateRequestsTest, ConfirmedSignOutCancelsEveryDownload)
{
    RecordingEngine *first = startAria(372);
    RecordingEngine *second = startAria(373);
    ASSERT_TRUE(first && second);

    emit session->sigLogoutConfirm();
    ASSERT_TRUE(waitUntil([&] { return first->cancels == 1 && second->cancels == 1; }));
    EXPECT_EQ(cancelsOffThread, 0);
}

TEST_F(GameStateRequestsTest, ResourceRequestFetchesTheDownloadInfo)
{
    repository->setDownloadVersionCode(374, "3.0");
    emit games->sigFetchGameResource(374);
    ASSERT_TRUE(waitUntil([&] { return !server.requestsTo("/app/v1/file_distribution/download_app").isEmpty(); }));
    const auto request = server.requestsTo("/app/v1/file_distribution/download_app").first();
    EXPECT_TRUE(request.query.contains("app_id=374")) << request.query.toStdString();
    EXPECT_TRUE(request.query.contains("3.0")) << request.query.toStdString();
}

// ---- the T559 title's requests ----

namespace {

const QByteArray kT559PatchInfo = "/titles/t559_patch_info.json";
const QByteArray kT559Grey = "/titles/t559_grey_control.json";
const QByteArray kPlatformCheck = "/app/v1/game_library/app/platform_check";

DevServer::Reply plainReply(int status, const QByteArray &body)
{
    DevServer::Reply answer;
    answer.status = status;
    answer.headers = {{"Content-Type", "application/json"}};
    answer.body = body;
    return answer;
}

class T559RequestsTest : public GameStateRequestsTest
{
protected:
    void SetUp() override
    {
        GameStateRequestsTest::SetUp();
        ASSERT_TRUE(t559);
        repository->setInstallPath(37, path(QStringLiteral("games/t559")));
        repository->setPkgIndex(37, QStringLiteral("pkg"));
    }

    LogCapture log;
};

} // namespace

TEST_F(T559RequestsTest, PackagePatchRequestsForgetTheServerMd5AlsoWhenDropped)
{
    struct Row
    {
        const char *slot;
        void (T559Model::*signal)(int, QString);
    };
    const Row rows[] = {{"onForcePatch", &T559Model::sigForcePatch},
                        {"onDiskCompact", &T559Model::sigDiskCompact},
                        {"onCheckPatchAndUpdate", &T559Model::sigCheckPatchAndUpdate}};
    for (const Row &row : rows) {
        SCOPED_TRACE(row.slot);
        // A reply that forces nothing (no local copy, no server MD5) is held all the same.
        const QString pkg = QStringLiteral("pkg_") + row.slot;
        t559->isNeedPatch(pkg, "");
        ASSERT_TRUE(t559->hasServerPatchMd5(pkg));
        // Another package than the selected one: the worker drops the request.
        emit(t559.get()->*row.signal)(37, pkg);
        ASSERT_TRUE(waitUntil([&] { return !t559->hasServerPatchMd5(pkg); }));
        EXPECT_TRUE(log.contains(std::string(row.slot) + ": current pkgidx is pkg, last pkgidx is "
                                 + pkg.toStdString() + ", about to quit."));
    }
}

TEST_F(T559RequestsTest, ThePatchCheckRequestReachesTheTitleAndItsForcedPatchIsDroppedAfterASwitch)
{
    writeFile(QStringLiteral("games/t559/deploy/config/config"),
              "<config><patch_url>" + server.httpsUrl(kT559PatchInfo).toUtf8()
                  + "</patch_url></config>");
    DevServer::Reply answer = plainReply(200, R"({"patchmd5":"m2"})");
    answer.hold = QStringLiteral("patch");
    server.script("GET", kT559PatchInfo, answer);
    QSignalSpy forced(t559.get(), &T559Model::sigForcePatch);
    emit games->sigCheckGamePatchReq(37);
    ASSERT_TRUE(server.waitHeld(QStringLiteral("patch")));

    // The worker is busy while the answer forces a patch and the player selects another
    // package; then it takes the forced patch up.
    QSemaphore busy;
    auto unblock = qScopeGuard([&busy] { busy.release(); });
    QMetaObject::invokeMethod(worker->entry, [&busy] { busy.acquire(); }, Qt::QueuedConnection);
    server.release(QStringLiteral("patch"));
    ASSERT_TRUE(waitUntil([&] { return forced.count() == 1; }));
    EXPECT_EQ(forced.first(), (QVariantList{37, QStringLiteral("pkg")}));
    EXPECT_TRUE(t559->hasServerPatchMd5(QStringLiteral("pkg")));
    repository->setPkgIndex(37, QStringLiteral("pkg_low"));
    unblock.dismiss();
    busy.release();
    ASSERT_TRUE(waitUntil([&] { return !t559->hasServerPatchMd5(QStringLiteral("pkg")); }));
    EXPECT_TRUE(log.contains("onForcePatch: current pkgidx is pkg_low, last pkgidx is pkg, about to quit."));
    EXPECT_EQ(server.requestsTo(kT559PatchInfo).size(), 1);
}

TEST_F(T559RequestsTest, RollOutAndPlatformChecksAnswerTheTitle)
{
    storeRecord(37, R"("multi_pkg_info":[{"pkg_index":"pkg","grey_config_addr":")"
                        + server.httpsUrl(kT559Grey).toUtf8() + "\"}]");
    server.script("GET", kT559Grey, plainReply(200, R"({"use_grey":true,"grey":[100]})"));
    emit t559->sigUpdateGreyControl(37);
    ASSERT_TRUE(waitUntil([&] { return server.requestsTo(kT559Grey).size() == 1; }));

    struct Row
    {
        const char *name;
        DevServer::Reply reply;
        bool update;
    };
    const Row rows[] = {
        {"required", apiReply(200, R"([{"app_id":37,"platform_update_required":true}])"), true},
        {"not required", apiReply(200, R"([{"app_id":37,"platform_update_required":false}])"), false},
        {"no entry for the game", apiReply(200, R"([{"app_id":9,"platform_update_required":true}])"), false},
        {"failed", apiReply(500), false},
    };
    QSignalSpy acks(t559.get(), &T559Model::sigCheckPlatformUpdateAck);
    QSignalSpy reminders(games.get(), &MyGamesModel::sigRemindUpdatePlatform);
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        acks.clear();
        server.script("GET", kPlatformCheck, row.reply);
        emit t559->sigCheckPlatformUpdate(37);
        ASSERT_TRUE(waitUntil([&] { return acks.count() == 1; }));
        EXPECT_EQ(acks.first(), (QVariantList{37, row.update}));
    }
    EXPECT_TRUE(reminders.isEmpty()) << "the library's own route stays silent";
}
