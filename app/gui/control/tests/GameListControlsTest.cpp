/*
 * Checks the friend entry, the scrollable game menu and the limited-access tip by setting model
 * state or sending events and then reading the child widgets. Child lookups go by type or object
 * name, so a renamed or added label can break them. The remaining tests check that art paths exist
 * and save pictures of the controls.
 */
#include "ControlStyle.h"
#include "FriendListModel.h"
#include "GameControlsTest.h"
#include "KivAdvancedScrollableMenu.h"
#include "KivFriendEntry.h"
#include "KivMenuGameItem.h"
#include "LimitedAccessTip.h"
#include "QtPrinters.h"
#include "SaveShot.h"
#include "UserSessionModel.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

namespace {

using GameListControlsTest = GameControlsTest;

// Returns the first label found, which works as long as the entry holds no other label.
QLabel *dotOf(KivFriendEntry &entry)
{
    return entry.findChild<QLabel *>();
}

// A dot needs both a pending request and state 0: one request shows it in state 0 and hides it in
// state 1.
TEST_F(GameListControlsTest, FriendEntryDotShowsPendingRequestsOnlyInStateZero)
{
    const auto friends = ModelProvider::getModel<FriendListModel>();
    const struct
    {
        const char *name;
        int state;
        int requests;
        bool dot;
    } cases[] = {
        {"unfolded-no-request", 0, 0, false},
        {"unfolded-one-request", 0, 1, true},
        {"folded-one-request", 1, 1, false},
    };
    KivFriendEntry entry;
    EXPECT_EQ(entry.objectName(), QStringLiteral("normalEntry"));
    EXPECT_EQ(entry.toolTip(), QStringLiteral("好友"));
    EXPECT_EQ(entry.focusPolicy(), Qt::NoFocus);
    ASSERT_NE(dotOf(entry), nullptr);
    EXPECT_EQ(dotOf(entry)->geometry(), QRect(20, 0, 8, 8));
    // One entry goes through all cases, so the last one also checks that a dot already shown
    // disappears.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        friends->setFriendRequestCount(c.requests);
        entry.setEntryState(c.state);
        EXPECT_EQ(entry.entryState(), c.state);
        // isVisibleTo works although the entry itself is never shown; isVisible would be false in
        // each case.
        EXPECT_EQ(dotOf(entry)->isVisibleTo(&entry), c.dot);
    }
}

TEST_F(GameListControlsTest, ScrollableMenuListsTheGamesInOrder)
{
    KivAdvancedScrollableMenu menu;
    for (int id = 1; id <= 3; ++id)
        KivAdvancedScrollableMenu::addGameItem(&menu, {id, {}, {}, QStringLiteral("Game %1").arg(id), {}}, 2);
    const auto items = menu.findChildren<KivMenuGameItem *>();
    ASSERT_EQ(items.size(), 3);
    // findChildren must give the entries in the order they were added: index 0 is game 1.
    for (int i = 0; i < items.size(); ++i) {
        KivMenuGameItem *item = items.at(i);
        SCOPED_TRACE(item->record().gameId);
        EXPECT_EQ(item->record().gameId, i + 1);
        // The current game is highlighted, not checked: a click checks an entry.
        EXPECT_FALSE(item->isChecked());
        EXPECT_EQ(item->findChild<QLabel *>(QStringLiteral("gameNameLabel"))->text(),
                  item->record().name);
    }
    EXPECT_EQ(menu.width(), 212);
}

// Sends one wheel notch down; true when the menu took it.
bool wheelDown(QWidget *menu)
{
    const QPoint inside(20, 20);
    // An angle delta of 120 is one notch, as Qt counts in eighths of a degree (15 degrees x 8);
    // negative means down.
    QWheelEvent event(inside, menu->mapToGlobal(inside), {}, QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(menu, &event);
    return event.isAccepted();
}

// With more rows than fit, one notch moves the bar by 120 and the menu accepts the event. With two
// rows there is nothing to scroll, so the bar stays at 0 and the event is left unaccepted for the
// parent.
TEST_F(GameListControlsTest, ScrollableMenuWheelMovesOneNotchOrLeavesTheEventToTheParent)
{
    const struct
    {
        const char *name;
        int rows;
        bool scrolls;
    } cases[] = {{"overflowing", 20, true}, {"fitting", 2, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        KivAdvancedScrollableMenu menu;
        for (int id = 1; id <= c.rows; ++id)
            KivAdvancedScrollableMenu::addGameItem(&menu, {id, {}, {}, QString::number(id), {}}, 0);
        // Caps the height at the visible rows: 2 rows keep their full height, while 20 are cut,
        // which needs a limit below 20.
        menu.setFixedHeight(std::min(c.rows, menu.visibleRowLimit()) * menu.rowHeight() + 8);
        menu.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));
        EXPECT_EQ(wheelDown(&menu), c.scrolls);
        const auto *bar = menu.findChild<QScrollArea *>()->verticalScrollBar();
        EXPECT_EQ(bar->value(), c.scrolls ? 120 : 0);
    }
}

TEST_F(GameListControlsTest, LimitedAccessTipTextsFollowTheSession)
{
    LimitedAccessTip tip;
    QSignalSpy resized(&tip, &LimitedAccessTip::sigContentResized);
    auto *label = tip.findChild<QLabel *>();
    EXPECT_FALSE(tip.isVisible());
    EXPECT_FALSE(label->openExternalLinks());

    tip.refreshContent();
    EXPECT_TRUE(label->text().startsWith(kivTr("test_gamer")));
    EXPECT_TRUE(label->text().contains(QStringLiteral("<a href=\"login\"")));
    EXPECT_TRUE(label->text().contains(kivTr("login-from-tips")));
    // Going from an empty label to the sign-in text changes the size once.
    EXPECT_EQ(resized.count(), 1);
    tip.refreshContent();
    EXPECT_EQ(resized.count(), 1) << "an unchanged text does not resize";

    // Signing in does not count as a refresh: the text is checked after the next refreshContent,
    // where its new length gives the second signal.
    signIn();
    tip.refreshContent();
    EXPECT_EQ(label->text(), kivTr("can_not_test_game"));
    EXPECT_EQ(resized.count(), 2);
}

TEST_F(GameListControlsTest, LimitedAccessTipLinkAsksForSignInOnce)
{
    LimitedAccessTip tip;
    tip.refreshContent();
    QSignalSpy requests(session.get(), &UserSessionModel::sigRequestUserLogin);
    // The signal is emitted directly, in place of a mouse click, so this checks the connection and
    // not the link's hit area.
    emit tip.findChild<QLabel *>()->linkActivated(QStringLiteral("login"));
    EXPECT_EQ(requests.count(), 1);
}

TEST_F(GameListControlsTest, EveryNamedArtFileExists)
{
    const char *paths[] = {
        ":/png/icon/qrcode/qrcode_bk.png",
        ":/svg/svg/download/ic_menu_normal.svg",
        ":/svg/svg/download/ic_menu_normal_qb806.svg",
        ":/svg/svg/download/ic_menu_normal_y38.svg",
        ":/svg/svg/download/ic_qrcode_start.svg",
        ":/svg/svg/download/ic_startgame.svg",
        ":/svg/svg/download/ic_startgame_jt41.svg",
        ":/svg/svg/qrcode/back_normal.svg",
        ":/svg/svg/qrcode/back_hover.svg",
        ":/svg/svg/qrcode/back_press.svg",
        ":/svg/svg/qrcode/qrcode_normal.svg",
        ":/svg/svg/qrcode/qrcode_hover.svg",
        ":/svg/svg/qrcode/qrcode_press.svg",
        ":/svg/svg/text/start-game.svg",
        ":/svg/svg/text/start-game-ex.svg",
        ":/svg/svg/text/start-game-qrcode.svg",
        ":/lottie/lottie/lottie_start.json",
        ":/lottie/lottie/logomark.json",
        ":/svg/svg/notification/dot.svg",
    };
    // Each path is checked separately and printed on failure, so one run names all the missing
    // files.
    for (const char *path : paths)
        EXPECT_TRUE(QFile::exists(QLatin1String(path))) << path;
}

// Saves pictures for viewing by eye; the test itself checks only that saving worked.
TEST_F(GameListControlsTest, GalleryShots)
{
    LimitedAccessTip signedOut;
    signedOut.refreshContent();
    signedOut.show();
    EXPECT_TRUE(saveShot(&signedOut, QStringLiteral("LimitedAccessTip-signedOut")));

    signIn();
    LimitedAccessTip signedIn;
    signedIn.refreshContent();
    signedIn.show();
    EXPECT_TRUE(saveShot(&signedIn, QStringLiteral("LimitedAccessTip-signedIn")));

    const auto friends = ModelProvider::getModel<FriendListModel>();
    friends->setFriendRequestCount(1);
    KivFriendEntry entry;
    entry.setFixedSize(28, 28);
    entry.setStyleSheet(QStringLiteral("background:#323339;"));
    entry.setEntryState(0);
    entry.show();
    EXPECT_TRUE(saveShot(&entry, QStringLiteral("KivFriendEntry-requestDot")));

    KivAdvancedScrollableMenu menu;
    for (int id = 1; id <= 10; ++id)
        KivAdvancedScrollableMenu::addGameItem(
            &menu, {id, {}, {}, QStringLiteral("A game with a rather long name %1").arg(id), {}}, 2);
    // 328 px: eight rows of 40 plus 8, so two of the ten games lie beyond the edge.
    menu.setFixedHeight(8 * 40 + 8);
    menu.show();
    EXPECT_TRUE(saveShot(&menu, QStringLiteral("KivAdvancedScrollableMenu-overflow")));
}

} // namespace
