// The game manager's requests for the game process model: a game page's cancel and a confirmed
// sign-out reach the download models on the GUI thread where those models live; an uninstall's
// resource request is fetched.
#include "GameStateModel.h"
#include "InstallTestSupport.h"
#include "MetaTypes.h"
#include "UserSessionModel.h"
#include "WorkerModelTest.h"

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
        QObject::connect(
            gameState.get(), &GameStateModel::sigUpdateStatus, &receiver,
            [this](int, int status) {
                if (status == 12 && QThread::currentThread() != receiver.thread())
                    ++cancelsOffThread;
            },
            Qt::DirectConnection);
        worker = std::make_unique<WorkerThread>();
        worker->onWorker([] {}); // the managers exist and listen
    }
    void TearDown() override
    {
        worker->stop();
        if (const auto upgrade = ModelProvider::getModel<UpgradeModel>())
            upgrade->cancelAll();
        gameState.reset();
        session.reset();
        InstallTest::TearDown();
    }

    std::unique_ptr<WorkerThread> worker;
    std::shared_ptr<GameStateModel> gameState;
    std::shared_ptr<UserSessionModel> session;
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
