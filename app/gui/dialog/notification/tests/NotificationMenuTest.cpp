// The client's least notification menu over the real main window: a sign-in asks for the unread
// status, which fills the list; a page's request for the message centre opens it.
#include "KivMessageDigest.h"
#include "KivNotificationsWidget.h"
#include "MainWindow.h"
#include "NotificationMenu.h"
#include "NotificationViewTest.h"
#include "NotificationsModel.h"
#include "SaveShot.h"
#include "UserSessionModel.h"

namespace {

class NotificationMenuTest : public NotificationViewTest
{};

} // namespace

TEST_F(NotificationMenuTest, ASignInFillsTheListAndAPageOpensIt)
{
    MainWindow *main = showMainWindow();
    auto *menu = new NotificationMenu(main);
    auto *list = main->findChild<KivNotificationsWidget *>();
    ASSERT_TRUE(list);
    EXPECT_FALSE(list->isVisible());
    // Signed in before the menu came: it asks at once.
    ASSERT_TRUE(waitUntil([&] { return list->findChildren<KivMessageDigest *>().size() == 9; }));
    EXPECT_EQ(server->requestsTo("/app/v1/message_box/unread").size(), 1);
    EXPECT_EQ(listRequests(), QStringList{"1/10"});

    server->clear();
    emit ModelProvider::getModel<UserSessionModel>()->sigUserDidLogin(false, false);
    ASSERT_TRUE(waitUntil([&] { return listRequests() == QStringList{"1/10"}; }));
    EXPECT_EQ(server->requestsTo("/app/v1/message_box/unread").size(), 1);

    emit ModelProvider::getModel<NotificationsModel>()->sigJumpToMessageCenter();
    EXPECT_TRUE(list->isVisible());
    EXPECT_TRUE(saveShot(list->window(), "NotificationMenu_after_sign_in"));
    settle();
    delete menu;
}
