// The user card: its height by the accounts held, its place above the main window's bottom, the
// second click that closes it, the remark name's filter, edits and refusal, the online line, the
// state change it reports when it hides, the network-down toast and the profiles per user.
#include "DevServer.h"
#include "FriendListModel.h"
#include "QmlCallBridge.h"
#include "SaveShot.h"
#include "SidebarTestBase.h"
#include "UserSessionModel.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

// Drives the strip's card manager. A click makes or reuses the card window of that user and asks
// for the game accounts; the card appears when sigGameAccountsAck answers for the same uid. Cards
// are kept when they hide, one for each user, so card() also finds hidden ones and a test can
// follow one window through several clicks.
class UserCardViewTest : public SidebarTestBase
{
protected:
    void SetUp() override
    {
        SidebarTestBase::SetUp();
        // The main window is shown because a card is placed against its bottom edge.
        showMainWindow();
        showSidebar();
        // Looked up only after showSidebar, since item() gives null while there is no strip.
        manager = item("userCardManager");
        ASSERT_TRUE(manager);
    }

    // Signs in as user 2001 with a login code fetched from the server.
    void signInSocial()
    {
        const QJsonObject code = server->command({{"cmd", "webapi.login_code"}, {"user_id", "2001"}});
        signInWithCode(code.value("code").toString());
    }

    // Fills the model's game accounts of `uid` from the server, as the IM manager would.
    void holdAccounts(const QString &uid)
    {
        // The spy exists before the request, so even a reply sent during the call is seen.
        QSignalSpy acks(friends.get(), &FriendListModel::sigGameAccountsAck);
        friends->getGameAccount(uid, -1);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !acks.isEmpty(); }, kViewWait));
    }

    // Stands for a click on a row or on the own avatar. The function is called by name with
    // QVariant arguments, as untyped QML functions take them; at is in screen coordinates, like
    // the main window's rectangle.
    void click(const QString &uid, bool isSelf, QPointF at = {700, 100})
    {
        QMetaObject::invokeMethod(manager, "userClicked", Q_ARG(QVariant, uid), Q_ARG(QVariant, isSelf),
                                  Q_ARG(QVariant, at));
    }

    // Null until a click has made a card for the user; visibility plays no part.
    QQuickWindow *card(const QString &uid) const
    {
        for (QQuickWindow *window : manager->findChildren<QQuickWindow *>("userCard")) {
            if (window->property("userID").toString() == uid)
                return window;
        }
        return nullptr;
    }

    // Answers the card's account request as the model would.
    void answerAccounts(const QString &uid, int count, bool gaming = false)
    {
        // Gives app ids from 7 up and role counts 0, 1, 2, 0 and so on; an account without roles
        // has no server name. With gaming set, only the first account is being played.
        QVariantList accounts;
        for (int n = 0; n < count; ++n) {
            accounts << QVariantMap{{"uid", uid}, {"app_id", 7 + n},
                                    {"display_name", QStringLiteral("Game %1").arg(7 + n)},
                                    {"icon", server->httpsUrl(QStringLiteral("/static/%1/icon.png").arg(7 + n))},
                                    {"is_playing", gaming && n == 0}, {"role_count", n % 3},
                                    {"server_name", n % 3 ? "Dawn" : ""},
                                    {"role_name", QStringLiteral("Hero %1").arg(n)},
                                    {"head_icon", ""}};
        }
        // The second argument tells which user the reply is for, which an empty account list could
        // not.
        emit friends->sigGameAccountsAck(accounts, QVariantMap{{"uid", uid}, {"gaming", gaming}});
    }

    // The card must exist already: card(uid) is used without a check.
    QQuickItem *part(const QString &uid, const char *objectName) const
    {
        return findItem(card(uid)->contentItem(), objectName);
    }

    // An empty string means that the line is hidden.
    QString onlineText(const QString &uid) const
    {
        QQuickItem *line = part(uid, "onlineLine");
        return line->isVisible() ? findItem(line, "onlineText")->property("text").toString() : QString();
    }

    // Belongs to the strip's QML tree, not to the fixture.
    QQuickItem *manager = nullptr;
};

// The height comes from the accounts that the model holds at the click, before any reply. A user
// whose accounts are not held starts at the full 370 and shrinks once the reply is there: one
// account brings 2006 to 218.
TEST_F(UserCardViewTest, TheCardIsAsTallAsTheAccountsHeldAndEndsAboveTheMainWindowBottom)
{
    signInSocial();
    struct Case
    {
        const char *uid;
        int height;
    };
    const Case cases[] = {{"2002", 108}, {"2003", 218}, {"2004", 370}, {"2005", 370}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.uid);
        // Must precede the click, which takes the height from what is held at that moment.
        holdAccounts(c.uid);
        click(c.uid, false);
        ASSERT_TRUE(card(c.uid));
        EXPECT_EQ(card(c.uid)->property("panelHeight").toInt(), c.height);
        EXPECT_FALSE(card(c.uid)->isVisible()) << "shown only with its reply";
    }

    // Not held: the waiting page at full height, then the reply's count.
    click("2006", false);
    EXPECT_EQ(card("2006")->property("panelHeight").toInt(), 370);
    answerAccounts("2006", 1);
    EXPECT_EQ(card("2006")->property("panelHeight").toInt(), 218);
    EXPECT_TRUE(card("2006")->isVisible());

    const QRect content = host.bridge().getMainWindowRect();
    ASSERT_FALSE(content.isEmpty());
    // Clicks near the bottom, where a card 370 high does not fit below the point. It must move up
    // to end 12 above the window's lower edge: with a rectangle from y 100 and 600 high, that edge
    // is 700 and the card starts at 318.
    click("2004", false, QPointF(content.left() + 80, content.bottom() - 40));
    EXPECT_EQ(card("2004")->y() + 370, content.y() + content.height() - 12);
}

// The card hides when it loses the activation, which happens before the strip sees the click that
// took it. Without the short block, that same click would open the card again.
TEST_F(UserCardViewTest, ASecondClickClosesTheOpenCardAndAClickAfterTheBlockOpensIt)
{
    signInSocial();
    friends->requestFriendList(10);
    click("2003", false);
    answerAccounts("2003", 1);
    QQuickWindow *shown = card("2003");
    // Only an active card can lose the activation, so the test waits for it before going on.
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown->isActive(); }, kViewWait));
    shown->setProperty("blockInterval", 1);

    // The click on the strip takes the activation: the card hides and blocks for a moment.
    sidebar->window()->windowHandle()->requestActivate();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !shown->isVisible(); }, kViewWait));
    EXPECT_TRUE(shown->property("blockAccess").toBool());
    // The signal is overloaded, so the one with a user and a number is picked by its type. A
    // blocked click must send no request at all.
    QSignalSpy asks(friends.get(), QOverload<QString, int>::of(&FriendListModel::sigGameAccountReq));
    click("2003", false);
    EXPECT_TRUE(asks.isEmpty()) << "the click that hid the card does not reopen it";

    // Once the block is over, the same click asks exactly once, and the reply shows the same
    // window again.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !shown->property("blockAccess").toBool(); }, kViewWait));
    click("2003", false);
    ASSERT_EQ(asks.count(), 1);
    answerAccounts("2003", 1);
    EXPECT_TRUE(shown->isVisible());
    click("", false);
    EXPECT_EQ(manager->findChildren<QQuickWindow *>("userCard").size(), 1) << "no card for an empty id";
}

TEST_F(UserCardViewTest, TheRemarkNameIsFilteredSentWhenChangedAndRevertedWhenRefused)
{
    signInSocial();
    QSignalSpy fetched(friends.get(), &FriendListModel::sigAppendFriendsAck);
    QSignalSpy firstPage(friends.get(), &FriendListModel::sigFriendsAck);
    friends->requestFriendList(10);
    // The names come with the friend list, which may arrive through either signal; whichever comes
    // first ends the wait.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !firstPage.isEmpty() || !fetched.isEmpty(); }, kViewWait));
    click("2004", false);
    answerAccounts("2004", 3);
    QQuickWindow *shown = card("2004");
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown->isActive(); }, kViewWait));
    ASSERT_TRUE(waitPicturesSettled(shown->contentItem()));
    EXPECT_TRUE(saveShot(shown, "UserCard_friend3"));
    QQuickItem *remark = part("2004", "remarkName");
    QQuickItem *field = part("2004", "remarkField");
    QQuickItem *profileName = part("2004", "profileName");
    EXPECT_EQ(remark->property("shownName").toString(), "Cora Star");
    // Without a remark name the heading already shows the profile name, so the separate line for
    // it stays hidden.
    EXPECT_FALSE(profileName->isVisible());

    QSignalSpy sent(friends.get(), &FriendListModel::sigRemarkNameModifyReq);
    // Empties the field and types key by key, so that the filter meets each character as it would
    // from a keyboard. toLatin1 limits the cases to Latin-1 characters.
    const auto edit = [&](const QString &typed) {
        QMetaObject::invokeMethod(remark, "startEdit");
        field->setProperty("text", QString());
        for (const QChar c : typed)
            QTest::keyClick(shown, c.toLatin1());
    };
    struct Case
    {
        const char *name;
        QString typed;
        QString kept;
    };
    const Case cases[] = {{"a bar between two letters", "a|b", "ab"},
                          {"marks", "x!@#$%^&*()+={}[]:;\"'<>,?/`~y", "xy"},
                          {"25 characters", QString(25, 'k'), QString(20, 'k')}};
    // No case ends its edit, so nothing is sent inside the loop. The Return after it sends the
    // last text alone, the 20 letters left of 25.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        edit(c.typed);
        EXPECT_EQ(field->property("text").toString(), c.kept);
        if (c.kept == "ab")
            EXPECT_TRUE(saveShot(shown, "UserCard_editing"));
    }
    QTest::keyClick(shown, Qt::Key_Return);
    ASSERT_EQ(sent.count(), 1);
    // takeFirst also empties the spy, which the later checks for nothing sent and for a single
    // request depend on.
    EXPECT_EQ(sent.takeFirst(), (QVariantList{"2004", QString(20, 'k')}));
    EXPECT_TRUE(profileName->isVisible());
    EXPECT_EQ(profileName->property("text").toString(), "Cora Star");

    // An unchanged edit sends nothing; an emptied one shows the profile name and is sent empty.
    QMetaObject::invokeMethod(remark, "startEdit");
    // The field still holds the name just set, so Return ends the edit without a change.
    QTest::keyClick(shown, Qt::Key_Return);
    EXPECT_TRUE(sent.isEmpty());
    edit("");
    QTest::keyClick(shown, Qt::Key_Return);
    ASSERT_EQ(sent.count(), 1);
    EXPECT_EQ(sent.takeFirst(), (QVariantList{"2004", QString()}));
    EXPECT_EQ(remark->property("shownName").toString(), "Cora Star");
    EXPECT_FALSE(profileName->isVisible());

    // Refused: the name the server kept shows again.
    edit("Pal");
    QTest::keyClick(shown, Qt::Key_Return);
    // The name to go back to is taken from the reply: "Old pal" shows although the card had no
    // remark name before this edit.
    emit friends->sigRemarkNameModifyAck(QVariantMap{{"userId", "2004"}, {"new_remark_name", "Pal"},
                                                     {"result", false}, {"orig_remark_name", "Old pal"}});
    EXPECT_EQ(remark->property("shownName").toString(), "Old pal");
    EXPECT_TRUE(profileName->isVisible());
    emit friends->sigRemarkNameModifyAck(QVariantMap{{"userId", "2004"}, {"new_remark_name", "Pal"},
                                                     {"result", false}});
    EXPECT_EQ(remark->property("shownName").toString(), "Cora Star") << "without one, the profile name";
    EXPECT_FALSE(profileName->isVisible());
}

// The own card counts devices and does not mention playing: it says "Online" although the reply
// has a game running. A friend's card puts playing before the offline state. What changed while
// the card was open reaches the bridge when it hides.
TEST_F(UserCardViewTest, TheOnlineLineAndTheStateChangeReportedOnHiding)
{
    signInSocial();
    const QString self = ModelProvider::getModel<UserSessionModel>()->getUserInfoMap().value("uid").toString();
    click(self, true);
    answerAccounts(self, 1, true);
    EXPECT_EQ(onlineText(self), "Online");
    emit friends->sigUpdateOnlinersAck(QVariantList{QVariantMap{{"uid", self}, {"online", true},
                                                                {"gaming", false}, {"client_device_count", 2}}});
    EXPECT_EQ(onlineText(self), "2 devices online");
    ASSERT_TRUE(waitPicturesSettled(card(self)->contentItem()));
    EXPECT_TRUE(saveShot(card(self), "UserCard_self"));

    // Friends: playing shows even while reported offline; a change is reported once on hiding.
    emit friends->sigFriendsAck(QVariantList{friendRecord("2007", false, true)});
    click("2007", false);
    answerAccounts("2007", 1, true);
    QQuickWindow *shown = card("2007");
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown->isActive(); }, kViewWait));
    emit friends->sigUpdateOnlinersAck(QVariantList{QVariantMap{{"uid", "2007"}, {"online", false},
                                                                {"gaming", true}, {"client_device_count", 1}}});
    EXPECT_EQ(onlineText("2007"), "Playing game");
    emit friends->sigUpdateOnlinersAck(QVariantList{QVariantMap{{"uid", "2007"}, {"online", true},
                                                                {"gaming", false}, {"client_device_count", 1}}});
    EXPECT_EQ(onlineText("2007"), "Online");
    // Set up after both updates and just before the hiding, so the one report counted comes from
    // the hiding.
    QSignalSpy reports(&host.bridge(), &QmlCallBridge::onlinersAck);
    sidebar->window()->windowHandle()->requestActivate();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !shown->isVisible(); }, kViewWait));
    ASSERT_EQ(reports.count(), 1);
    // Compares the whole record: the latest state with these three keys, without the device count.
    EXPECT_EQ(reports.at(0).at(0).toList(),
              (QVariantList{QVariantMap{{"uid", "2007"}, {"gaming", false}, {"online", true}}}));
    // 2007 is expected in row 0, as its record is the only one this test sends to the list.
    EXPECT_EQ(rowValue(0, "online").toBool(), true) << "the list took the reported state";
}

// The first click after a sign-in asks for the game profiles, and a click on another friend does
// not ask again. While the network is down a click gives only the toast: no card is made for 2005.
TEST_F(UserCardViewTest, TheNetworkDownGivesTheToastAndProfilesAreAskedPerSignedInUser)
{
    QSignalSpy profiles(friends.get(), &FriendListModel::sigGameProfilesReq);
    QSignalSpy toasts(friends.get(), &FriendListModel::sigToastNetworkError);
    signIn();
    click("2003", false);
    click("2004", false);
    EXPECT_EQ(profiles.count(), 1);

    emit friends->sigNetworkStateChange(false);
    click("2005", false);
    EXPECT_EQ(toasts.count(), 1);
    EXPECT_FALSE(card("2005"));
    // The network must be back before the next click, or that click would give a toast too.
    emit friends->sigNetworkStateChange(true);

    // The second user differs from the first, so the profiles kept for the first do not serve and
    // the count goes to 2.
    emit ModelProvider::getModel<UserSessionModel>()->sigUserDidLogout();
    signInSocial();
    click("2003", false);
    EXPECT_EQ(profiles.count(), 2) << "asked again for the new user";
}

// The reply lists apps 7 to 11 with 9 and 11 being played. Those two move to the front and keep
// their order, and 7, 8, 10 follow in theirs.
TEST_F(UserCardViewTest, PlayingAccountsComeFirstEachGroupInTheServersOrder)
{
    click("2005", false);
    QVariantList accounts;
    for (int n = 0; n < 5; ++n)
        accounts << QVariantMap{{"app_id", 7 + n}, {"display_name", QStringLiteral("Game %1").arg(7 + n)},
                                {"icon", ""}, {"is_playing", n == 2 || n == 4}, {"role_count", 0},
                                {"server_name", ""}, {"role_name", ""}, {"head_icon", ""}};
    emit friends->sigGameAccountsAck(accounts, QVariantMap{{"uid", "2005"}, {"gaming", true}});
    QQuickItem *list = part("2005", "gameList");
    ASSERT_TRUE(list);
    QStringList order;
    // Reads the order from the list's model and not from its delegates, so it does not depend on
    // which rows are laid out.
    for (const QVariant &account : list->property("model").toList())
        order << account.toMap().value("display_name").toString();
    EXPECT_EQ(order.join(", ").toStdString(), "Game 9, Game 11, Game 7, Game 8, Game 10");
}
