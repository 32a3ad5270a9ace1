// The friends sidebar host: an empty 84 px strip until its page is ready (and for good when the
// page is missing), one confirmation for two delete requests, and the friend list following
// sign-in and sign-out against the local server.
#include "DevServer.h"
#include "FriendListModel.h"
#include "KivFriendsSidebar.h"
#include "KivFriendsSidebarViewModel.h"
#include "ModelProvider.h"
#include "QuickResources.h"
#include "ServedDialogTest.h"
#include "UserSessionModel.h"

#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

// Outside any namespace, as Q_CLEANUP_RESOURCE requires.
static void removeQuickResources()
{
    Q_CLEANUP_RESOURCE(friends);
}

namespace {

constexpr int kWait = 30000;
constexpr char kCountRoute[] = "/app/v1/friend/request/count";

class FriendsSidebarTest : public ServedDialogTest
{
public:
    static void SetUpTestSuite() { startServer({QStringLiteral("webapi")}); }

protected:
    void SetUp() override
    {
        initQuickResources();
        server->command({{"cmd", "webapi.reset"}});
        server->clear();
    }

    // Waits for the view's status to settle (the load and the status reaction are queued).
    static void settle(KivFriendsSidebar &sidebar)
    {
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                const auto status = sidebar.quickWidget()->status();
                return status == QQuickWidget::Ready || status == QQuickWidget::Error;
            },
            kWait));
        QCoreApplication::processEvents();
    }
};

TEST_F(FriendsSidebarTest, TheStripShowsItsPageOnlyOnceThePageIsReady)
{
    KivFriendsSidebar sidebar;
    sidebar.show();
    EXPECT_EQ(sidebar.width(), 84);
    EXPECT_EQ(sidebar.quickWidget()->parentWidget(), nullptr);
    EXPECT_EQ(sidebar.quickWidget()->status(), QQuickWidget::Null);

    settle(sidebar);
    EXPECT_EQ(sidebar.quickWidget()->status(), QQuickWidget::Ready);
    EXPECT_EQ(sidebar.quickWidget()->parentWidget(), &sidebar);
    EXPECT_TRUE(sidebar.quickWidget()->isVisible());
}

TEST_F(FriendsSidebarTest, AMissingPageLeavesTheStripEmpty)
{
    removeQuickResources();
    {
        KivFriendsSidebar sidebar;
        sidebar.show();
        settle(sidebar);
        EXPECT_EQ(sidebar.quickWidget()->status(), QQuickWidget::Error);
        EXPECT_EQ(sidebar.quickWidget()->parentWidget(), nullptr);
    }
    initQuickResources();
}

TEST_F(FriendsSidebarTest, TwoDeleteRequestsOpenOneConfirmationWhichDeletesTheSecond)
{
    showMainWindow();
    KivFriendsSidebar sidebar;
    const auto friends = ModelProvider::getModel<FriendListModel>();
    QSignalSpy deletes(friends.get(), &FriendListModel::sigDelFriendReq);

    emit friends->sigDelFriend(QStringLiteral("friend-1"));
    emit friends->sigDelFriend(QStringLiteral("friend-2"));

    QList<QWidget *> open;
    for (QWidget *widget : QApplication::allWidgets()) {
        if (widget->inherits("ConfirmB4DeleteFriendDialog") && widget->isVisible())
            open << widget;
    }
    ASSERT_EQ(open.size(), 1);
    EXPECT_TRUE(deletes.isEmpty());
    ASSERT_TRUE(QMetaObject::invokeMethod(open.first(), "sigDelAck"));
    ASSERT_EQ(deletes.count(), 1);
    EXPECT_EQ(deletes.at(0).at(0).toString(), "friend-2");
}

TEST_F(FriendsSidebarTest, SignOutClearsTheFriendListAndTheNextSignInAsksForTheRequestCount)
{
    DevServer::Reply count;
    count.body = R"({"code": 200, "msg": "ok", "data": {"count": 3}})";
    server->script("GET", kCountRoute, count);
    KivFriendsSidebar sidebar;
    const auto friends = ModelProvider::getModel<FriendListModel>();
    QSignalSpy counts(friends.get(), &FriendListModel::sigFriendRequestCountAck);

    signIn();
    ASSERT_TRUE(QTest::qWaitFor([&] { return counts.count() == 1; }, kWait));
    EXPECT_EQ(counts.at(0).at(0).toInt(), 3);
    EXPECT_EQ(friends->friendRequestCount(), 3);

    emit ModelProvider::getModel<UserSessionModel>()->sigUserDidLogout();
    EXPECT_EQ(friends->friendRequestCount(), 0);
}

} // namespace
