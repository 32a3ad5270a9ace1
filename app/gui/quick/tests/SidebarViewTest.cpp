// The friends strip's own rules, driven by the friend list model's replies as the bridge relays
// them: rows added once and moved, never rebuilt; the stage protocol; the request badge; the
// menu; the network marks; sign-out.
#include "DevServer.h"
#include "FriendListModel.h"
#include "SaveShot.h"
#include "SidebarTestBase.h"
#include "UserSessionModel.h"

#include <QAbstractItemModel>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

namespace {

// Wraps each map in a QVariant of its own, the form in which the model's signals carry their
// records.
QVariantList records(const QList<QVariantMap> &maps)
{
    QVariantList list;
    for (const QVariantMap &map : maps)
        list << map;
    return list;
}

// The image must be a grab of the item's own window, because centreOf answers in that window's
// coordinates.
QColor pixelAt(const QImage &image, const QQuickItem *item)
{
    return image.pixelColor(centreOf(item));
}

} // namespace

// Plays the model's part by emitting its signals on the shared FriendListModel and reads the strip
// straight afterwards. Most checks run no event loop in between, so they rely on the strip
// handling a signal before emit returns; only pictures, delegates and windows are waited for.
class SidebarViewTest : public SidebarTestBase
{
protected:
    void SetUp() override
    {
        SidebarTestBase::SetUp();
        showSidebar();
    }

    // Lists a, b, c, ... (offline, no pictures) as the first page.
    void list(const QStringList &uids)
    {
        QVariantList page;
        for (const QString &uid : uids)
            page << QVariantMap{{"uid", uid}, {"pin_top", "X"}, {"online", false}, {"gaming", false}};
        emit friends->sigFriendsAck(page);
    }
};

// Follows one list through its pages. The second page lacks "a", yet "a" stays: a page adds rows
// and removes none. Of the appended c, d, e only d and e are new, so the online state is asked for
// those two; appending the known "a" still asks, with an empty list. The pinned ids b, a then go
// to the top in the order of the reply, and stage 2 follows.
TEST_F(SidebarViewTest, PagesAddOnlyNewRowsAndDriveTheStages)
{
    QSignalSpy stages(friends.get(), &FriendListModel::sigStage);
    QSignalSpy statusAsks(friends.get(), &FriendListModel::sigSomeOnlineReq);

    list({"a", "b", "c"});
    list({"b", "c"});
    EXPECT_EQ(rowIds(), QStringList({"a", "b", "c"}));
    ASSERT_EQ(stages.count(), 2) << "a repeated page still sends stage 1";
    EXPECT_EQ(stages.at(1).at(0).toInt(), 1);

    emit friends->sigAppendFriendsAck(records({friendRecord("c"), friendRecord("d"), friendRecord("e")}));
    emit friends->sigAppendFriendsAck(records({friendRecord("a")}));
    EXPECT_EQ(rowIds(), QStringList({"a", "b", "c", "d", "e"}));
    ASSERT_EQ(statusAsks.count(), 2);
    EXPECT_EQ(statusAsks.at(0).at(0).toStringList(), QStringList({"d", "e"}));
    EXPECT_EQ(statusAsks.at(1).at(0).toStringList(), QStringList());

    emit friends->sigStickersAck(QVariantList{"b", "a"});
    EXPECT_EQ(rowIds(true), QStringList({"b*", "a*", "c", "d", "e"}));
    EXPECT_EQ(stages.last().at(0).toInt(), 2);
}

// The acknowledgement names a user and success but no direction, so the strip flips the state that
// the row has. An unpinned row becomes the first of the unpinned ones: with a, b, c pinned and d
// not, "a" lands between c and d. A newly pinned row goes above the other pinned ones.
TEST_F(SidebarViewTest, PinFlipsPlaceTheRow)
{
    struct Case
    {
        const char *name;
        QStringList uids;
        QVariantList pinned;
        QString flipped;
        QStringList expected;
    };
    const Case cases[] = {
        {"unpin the first of three", {"a", "b", "c", "d"}, {"a", "b", "c"}, "a", {"b*", "c*", "a", "d"}},
        {"unpin when all are pinned", {"a", "b", "c"}, {"a", "b", "c"}, "a", {"b*", "c*", "a"}},
        {"pin moves to the top", {"a", "b", "c"}, {"a"}, "c", {"c*", "a*", "b"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Signing out empties the strip between cases. Without it the rows of the last case would
        // stay, since a page only adds.
        emit ModelProvider::getModel<UserSessionModel>()->sigUserDidLogout();
        ASSERT_EQ(rows()->rowCount(), 0);
        list(c.uids);
        emit friends->sigStickersAck(c.pinned);
        emit friends->sigStickTopAck(c.flipped, true);
        EXPECT_EQ(rowIds(true), c.expected);
    }
}

// Pinned and unpinned rows are sorted apart, so u3, playing and online, still stands below the
// offline p1. u4 is reported playing but offline and ranks with u1, behind which it stays because
// equal rows keep their order. The state of "ghost", who has no row, adds none.
TEST_F(SidebarViewTest, StatesSortEachSectionStablyAndFailuresChangeNothing)
{
    list({"p1", "p2", "p3", "u1", "u2", "u3", "u4"});
    emit friends->sigStickersAck(QVariantList{"p1", "p2", "p3"});

    emit friends->sigOnlinersAck(records({status("p2", true, false), status("p3", true, true),
                                          status("u2", true, false), status("u3", true, true),
                                          status("u4", false, true), status("ghost", true, true)}));
    EXPECT_EQ(rowIds(true), QStringList({"p3*", "p2*", "p1*", "u3", "u2", "u1", "u4"}))
        << "playing-online, online, offline per section; playing but offline stays offline";

    // Refused requests and replies about a user without a row must leave order and pins as they
    // are.
    const QStringList before = rowIds(true);
    emit friends->sigDelFriendAck("u2", false);
    emit friends->sigStickTopAck("u1", false);
    emit friends->sigDelFriendAck("ghost", true);
    emit friends->sigStickTopAck("ghost", true);
    emit friends->sigUpdateFriendAck(QVariantMap{{"uid", "ghost"}, {"avatar", "x"}});
    EXPECT_EQ(rowIds(true), before);

    emit friends->sigDelFriendAck("u2", true);
    EXPECT_FALSE(rowIds().contains("u2"));
    emit friends->sigDelFriendNotify("u3");
    EXPECT_FALSE(rowIds().contains("u3")) << "a friend who removed the player goes too";
}

TEST_F(SidebarViewTest, TheRequestBadgeShowsTheCount)
{
    struct Case
    {
        int count;
        bool shown;
        QString text;
    };
    // The case of 100 comes last on purpose of the picture below, which shows the badge as the
    // loop left it.
    const Case cases[] = {{0, false, ""}, {5, true, "5"}, {100, true, "99+"}};
    QQuickItem *badge = item("requestBadge");
    QQuickItem *text = item("requestBadgeText");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.count);
        // Sets the model's own count along with the signal's, so that the two agree whichever of
        // them the strip reads.
        friends->setFriendRequestCount(c.count);
        emit friends->sigFriendRequestCountAck(c.count);
        EXPECT_EQ(badge->isVisible(), c.shown);
        if (!c.shown)
            continue;
        EXPECT_EQ(text->property("text").toString(), c.text);
        const qreal textWidth = text->property("implicitWidth").toReal();
        // Text narrower than 8 gives a badge 20 wide, wider text its own width plus 12: 7 gives
        // 20, 15 gives 27.
        EXPECT_EQ(badge->width(), textWidth < 8 ? 20 : textWidth + 12);
    }
    // The own avatar loads on its own time; the picture is taken only once it is there.
    ASSERT_TRUE(QTest::qWaitFor([&] { return item("ownAvatar")->property("loaded").toBool(); }, kViewWait));
    EXPECT_TRUE(shot("FriendsSidebar_badge99plus"));
}

TEST_F(SidebarViewTest, TheMenuFollowsThePinStateAndOpensInsideTheList)
{
    QStringList ids;
    for (int i = 0; i < 14; ++i)
        ids << QStringLiteral("f%1").arg(i);
    list(ids);
    emit friends->sigStickersAck(QVariantList{"f0"});
    // The menu is a window of its own, so it is found among the root's child objects and its items
    // are looked up under its own contentItem.
    auto *menu = sidebar->rootObject()->findChild<QQuickWindow *>("friendMenu");
    QQuickItem *contacts = item("contactList");
    ASSERT_TRUE(menu && contacts);

    ASSERT_TRUE(delegateOf("f0"));
    QTest::mouseClick(sidebar.get(), Qt::RightButton, {}, centreOf(delegateOf("f0")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return menu->isVisible(); }, kViewWait));
    EXPECT_EQ(findItem(menu->contentItem(), "pinItem")->property("text").toString(), "Remove from favorites");
    EXPECT_TRUE(saveShot(menu, "FriendMenu_pinned"));
    QQuickItem *panel = findItem(menu->contentItem(), "menuPanel");
    const QPoint click = sidebar->mapToGlobal(centreOf(delegateOf("f0")));
    // Adds up to the panel's right edge on the screen, which must meet the click within 1: for a
    // click at x 642 it lies from 641 to 643.
    EXPECT_NEAR(menu->x() + panel->x() + panel->width(), click.x(), 1) << "the panel opens left of the point";
    // Hidden first, so that the next wait for a visible menu proves that the second click opened
    // it.
    menu->hide();

    // The lowest shown row: the menu moves up so that its panel ends at the list's bottom.
    QQuickItem *lowest = nullptr;
    // The rows come in the order of ids, as the one pinned row, f0, is already first. The last row
    // whose bottom edge still lies within the list is therefore the lowest one fully shown. The
    // first id without a delegate ends the search, after one full wait.
    for (const QString &id : ids) {
        QQuickItem *row = delegateOf(id);
        if (!row)
            break;
        if (row && row->mapToItem(contacts, QPointF(0, row->height())).y() <= contacts->height())
            lowest = row;
    }
    ASSERT_TRUE(lowest);
    QTest::mouseClick(sidebar.get(), Qt::RightButton, {}, centreOf(lowest));
    ASSERT_TRUE(QTest::qWaitFor([&] { return menu->isVisible(); }, kViewWait));
    EXPECT_EQ(findItem(menu->contentItem(), "pinItem")->property("text").toString(), "Add to Favorites");
    const int listBottom = sidebar->mapToGlobal(contacts->mapToScene(QPointF(0, contacts->height())).toPoint()).y();
    EXPECT_NEAR(menu->y() + 6 + panel->height(), listBottom, 1);

    // The menu only sends the request, for the row that was clicked last, and closes; the row
    // itself goes when the reply comes.
    QSignalSpy removals(friends.get(), &FriendListModel::sigDelFriend);
    QTest::mouseClick(menu, Qt::LeftButton, {}, centreOf(findItem(menu->contentItem(), "removeItem")));
    ASSERT_EQ(removals.count(), 1);
    EXPECT_EQ(removals.at(0).at(0).toString(), lowest->property("uid").toString());
    EXPECT_FALSE(menu->isVisible());
}

TEST_F(SidebarViewTest, TheNetworkDownGreysEveryDotAndItsReturnReloadsAFailedPicture)
{
    DevServer::Reply missing;
    missing.status = 404;
    // Scripted before the records are sent, because the rows fetch their pictures as soon as they
    // are made. The reload further down succeeds without another script, so this reply serves one
    // request.
    server->script("GET", avatarPath("2005").toUtf8(), missing);
    emit friends->sigFriendsAck(records({friendRecord("2002", true), friendRecord("2003", true, true),
                                         friendRecord("2004"), friendRecord("2005", true)}));
    ASSERT_TRUE(delegateOf("2005"));
    ASSERT_TRUE(waitPicturesSettled());
    EXPECT_EQ(findItem(delegateOf("2005"), "avatarPicture")->property("status").toInt(), 3); // Error
    EXPECT_FALSE(findItem(delegateOf("2005"), "onlineDot")->isVisible()) << "no marks without a picture";
    EXPECT_TRUE(findItem(delegateOf("2003"), "playingBadge")->isVisible());

    emit friends->sigNetworkStateChange(false);
    QImage down = grab();
    // An online, a playing and an offline friend must all show the same grey. 2005 is left out
    // because it has no picture and thus no marks.
    for (const char *uid : {"2002", "2003", "2004"}) {
        SCOPED_TRACE(uid);
        QQuickItem *dot = findItem(delegateOf(uid), "onlineDotFill");
        ASSERT_TRUE(dot->isVisible());
        EXPECT_EQ(pixelAt(down, dot), QColor("#666b6d"));
        EXPECT_FALSE(findItem(delegateOf(uid), "playingBadge")->isVisible());
    }
    EXPECT_TRUE(shot("FriendsSidebar_networkDown"));

    // Counted before the network returns, so that the difference of one is the reload alone.
    const int fetches = server->requestsTo(avatarPath("2005").toUtf8()).size();
    emit friends->sigNetworkStateChange(true);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return findItem(delegateOf("2005"), "avatarPicture")->property("status").toInt() == 1; },
        kViewWait));
    EXPECT_EQ(server->requestsTo(avatarPath("2005").toUtf8()).size(), fetches + 1);
    EXPECT_EQ(server->requestsTo(avatarPath("2002").toUtf8()).size(), 1) << "loaded pictures stay";
    QImage up = grab();
    EXPECT_EQ(pixelAt(up, findItem(delegateOf("2002"), "onlineDotFill")), QColor("#00d173"));
    EXPECT_TRUE(findItem(delegateOf("2003"), "playingBadge")->isVisible());
    // The centre of the row now has the colour of the server's picture, which shows that the
    // reloaded avatar is drawn and not just fetched.
    EXPECT_EQ(pixelAt(up, delegateOf("2005")), avatarColour("2005"));
    // Taking the warnings empties the host's list for the check in TearDown; only the failed load
    // of 2005 is accepted here.
    for (const QString &warning : host.takeWarnings())
        EXPECT_TRUE(warning.contains("2005.png - server replied: Not Found")) << warning.toStdString();
}

TEST_F(SidebarViewTest, SignOutEmptiesTheListAndShowsTheDefaultOwnAvatar)
{
    signIn();
    emit friends->sigFriendsAck(records({friendRecord("2002", true), friendRecord("2003")}));
    ASSERT_EQ(rows()->rowCount(), 2);

    // This one signal must both clear the rows and replace the signed-in user's avatar with the
    // built-in one.
    emit ModelProvider::getModel<UserSessionModel>()->sigUserDidLogout();
    EXPECT_EQ(rows()->rowCount(), 0);
    EXPECT_EQ(item("ownAvatar")->property("avatar").toString(), "qrc:/svg/svg/friendlist/avatar.svg");
    ASSERT_TRUE(QTest::qWaitFor([&] { return item("ownAvatar")->property("loaded").toBool(); }, kViewWait));
    EXPECT_TRUE(shot("FriendsSidebar_signedOut"));
}
