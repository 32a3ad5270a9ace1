// The IM manager on the client's worker thread against the local platform server.
#include "FriendListModel.h"
#include "IMManager.h"
#include "LogCapture.h"
#include "UserSessionModel.h"
#include "WorkerModelTest.h"

#include <QSignalSpy>
#include <QThreadPool>
#include <QUrlQuery>

#include <gtest/gtest.h>

class IMManagerTest : public WorkerModelTest
{
protected:
    void SetUp() override
    {
        WorkerModelTest::SetUp();
        friends = ModelProvider::getModel<FriendListModel>();
        worker = std::make_unique<ClientWorkerThread>();
        // The managers exist once the thread ran its start.
        worker->onWorker([] {});
        manager = worker->entry->imManager();
        ASSERT_NE(manager, nullptr);
    }

    void TearDown() override
    {
        worker.reset();
        friends.reset();
        WorkerModelTest::TearDown();
    }

    // Runs one private slot of the manager on the worker thread and waits for it.
    void invoke(const char *slot)
    {
        ASSERT_TRUE(QMetaObject::invokeMethod(manager, slot, Qt::BlockingQueuedConnection));
    }
    void stage(int value)
    {
        ASSERT_TRUE(QMetaObject::invokeMethod(manager, "onQmlStage", Qt::BlockingQueuedConnection,
                                              Q_ARG(int, value)));
    }

    // Waits until every request to `path` was answered, and their completions ran.
    void settle(const QByteArray &path)
    {
        ASSERT_TRUE(waitUntil([&] {
            for (const auto &request : server.requestsTo(path))
                if (request.replyStatus == 0)
                    return false;
            return true;
        }));
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::processEvents();
    }

    int sent(const QByteArray &path) { return server.requestsTo(path).size(); }

    LogCapture log;
    std::shared_ptr<FriendListModel> friends;
    std::unique_ptr<ClientWorkerThread> worker;
    IMManager *manager = nullptr;
};

TEST_F(IMManagerTest, StagesAskUntilTheirLimits)
{
    const QByteArray list = "/app/v1/friend/list";
    IMManager::stage1Count() = 7;
    stage(0);
    settle(list);
    EXPECT_EQ(sent(list), 0) << "signed out";
    EXPECT_EQ(IMManager::stage1Count(), 7);

    // A list that never ends: full pages only. The 100th further page is the last one asked.
    QByteArray fullPage = R"({"users":[)";
    for (int i = 0; i < 10; ++i)
        fullPage += (i ? "," : "") + QByteArray(R"({"id":"u)") + QByteArray::number(i)
                    + R"(","name":"n","avatar":"","remark_name":"","friend_type":1})";
    fullPage += R"(],"page":{"cursor":"10","p_size":10}})";
    server.script("GET", list, apiReply(200, fullPage), 10);
    ASSERT_TRUE(signInAs("1001"));
    stage(0);
    settle(list);
    EXPECT_EQ(sent(list), 1);
    EXPECT_EQ(IMManager::stage1Count(), 0);
    stage(1);
    settle(list);
    EXPECT_EQ(sent(list), 2);
    ASSERT_FALSE(friends->friendListComplete());
    IMManager::stage1Count() = 99;
    stage(1);
    stage(1);
    stage(1);
    settle(list);
    EXPECT_EQ(sent(list), 3);
    EXPECT_EQ(IMManager::stage1Count(), 102);
    EXPECT_EQ(log.count("Reuqest friend list 100 times, must be some error on server"), 2);
    EXPECT_EQ(log.count("Reuqest friend list until 100 times"), 2);
    stage(0);
    EXPECT_EQ(IMManager::stage1Count(), 0) << "a new stage 0 allows 100 more";
    settle(list);
    server.clear();

    // A complete list moves on to the pinned list.
    stage(0);
    settle(list);
    ASSERT_TRUE(friends->friendListComplete()) << "the catalogue's list ends";
    stage(1);
    settle("/app/v1/friend/pin_top/list");
    EXPECT_EQ(sent("/app/v1/friend/pin_top/list"), 1);
    EXPECT_TRUE(log.contains("Reuqest friend list 100 times, now need to get stickers"));

    // Stage 2 with an incomplete pinned list still asks and counts, then only logs.
    const QByteArray status = "/app/v1/user/online_status";
    IMManager::stage2Count() = 99;
    ASSERT_TRUE(friends->pinTopListComplete());
    friends->clearUserData();
    ASSERT_FALSE(friends->pinTopListComplete());
    stage(2);
    stage(2);
    settle(status);
    EXPECT_EQ(sent(status), 1);
    EXPECT_EQ(IMManager::stage2Count(), 101);
    EXPECT_EQ(log.count("Reuqest sticker list 100 times, must be some error on server"), 1);
    stage(0);
    stage(2);
    EXPECT_EQ(log.count("Reuqest sticker list 100 times, must be some error on server"), 2)
        << "the stage-2 limit holds for the run";

    // Other stages do nothing.
    settle(list);
    settle(status);
    server.clear();
    stage(3);
    stage(-1);
    settle(list);
    EXPECT_EQ(server.requests().size(), 0);
}

TEST_F(IMManagerTest, PollAndCountAskOnlyWhenSignedIn)
{
    const QByteArray status = "/app/v1/user/online_status";
    const QByteArray count = "/app/v1/friend/request/count";
    invoke("onOnlineTimeout");
    invoke("onFriendRequestCountReq");
    settle(status);
    EXPECT_EQ(sent(status) + sent(count), 0);

    ASSERT_TRUE(signInAs("1001"));
    QSignalSpy counts(friends.get(), &FriendListModel::sigFriendRequestCountAck);
    emit friends->sigFriendRequestCountReq();
    ASSERT_TRUE(waitUntil([&] { return counts.count() == 1; }));

    // The shortened poll asks every cached friend's status.
    QSignalSpy pages(friends.get(), &FriendListModel::sigFriendsAck);
    emit friends->sigGetFriends(10);
    ASSERT_TRUE(waitUntil([&] { return pages.count() == 1; }));
    worker->onWorker([this] { manager->setOnlineInterval(20); });
    ASSERT_TRUE(waitUntil([&] { return sent(status) > 0; }));
    const QString ids = QUrlQuery(QString::fromUtf8(server.requestsTo(status).first().query))
                            .queryItemValue("ids", QUrl::FullyDecoded);
    EXPECT_EQ(ids, R"(["1002","1003"])");
}

TEST_F(IMManagerTest, AFetchedUserIsFollowedByItsStatusOnlyOnSuccess)
{
    ASSERT_TRUE(signInAs("1001"));
    const QByteArray status = "/app/v1/user/online_status";
    server.script("GET", "/app/v1/user", apiReply(4004));
    emit friends->sigGetFriend("1002");
    ASSERT_TRUE(waitUntil([&] { return sent("/app/v1/user") == 1; }));
    settle("/app/v1/user");
    EXPECT_EQ(sent(status), 0);

    emit friends->sigGetFriend("1002");
    ASSERT_TRUE(waitUntil([&] { return sent(status) == 1; }));
    settle(status);
    EXPECT_EQ(sent(status), 1);
    EXPECT_EQ(QUrlQuery(QString::fromUtf8(server.requestsTo(status).first().query))
                  .queryItemValue("ids", QUrl::FullyDecoded),
              R"(["1002"])");
    EXPECT_TRUE(log.contains("getID: 1002"));
}
