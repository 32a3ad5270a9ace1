// The games strip: its buttons from the brief list, fitting them into the width, the current
// game, the hidden games, rolling up and down, and the signals it sends to the other views.
#include "SceneTest.h"

#include "KivAdvancedScrollableMenu.h"
#include "KivGameItemWidget.h"
#include "KivGamesWidget.h"
#include "KivMenuGameItem.h"
#include "KivTailGamesBtn.h"
#include "ReservationTips.h"
#include "StateClock.h"

#include "ArrowTip.h"
#include "MainWindow.h"
#include "ModelProvider.h"
#include "ModelResult.h"
#include "MyGamesModel.h"
#include "NotificationsModel.h"
#include "QuickModel.h"
#include "RepositoryModel.h"
#include "SaveShot.h"
#include "SqlModel.h"
#include "UserSessionModel.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QIcon>
#include <QJsonDocument>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTest>
#include <QThreadPool>
#include <QVariantAnimation>

#include <algorithm>
#include <functional>
#include <optional>
#include <memory>
#include <vector>

namespace {

// Drives a KivGamesWidget from outside: the fixture builds the strip on the main window, feeds it
// game lists by emitting the model's signal, and reads the result back from the row's layout, the
// more-games menu and signal spies. The strip and the tests share the models, so the remembered
// game, the hidden games and the sign-in are set before the step that reads them. The usual order
// is to prepare the models, make the strip, send the list, then act and check. Work that ends
// later, such as icon loads, height animations and the menu's opening, is awaited with a time
// limit.
constexpr int kUpButtonWidth = 28;

// An empty icon leaves the button on the loading art. A group of 0 means no group; a game whose
// own id equals its group, such as 206 in group 206, is the member that gets the button.
CommonDataType::InstalledGameBrief brief(int id, const QString &name, const QString &icon = {},
                                         int group = 0)
{
    CommonDataType::InstalledGameBrief game;
    game.app_id = id;
    game.display_name = name.toStdString();
    game.icon = icon.toStdString();
    game.group_main_app_id = group;
    return game;
}

// The long names make wide buttons, so eight of them overflow a strip 900 pixels wide. The order
// of the ids becomes the order of the row.
std::vector<CommonDataType::InstalledGameBrief> named(const std::vector<int> &ids)
{
    std::vector<CommonDataType::InstalledGameBrief> list;
    for (int id : ids)
        list.push_back(brief(id, QStringLiteral("Game %1 of the sample library").arg(id)));
    return list;
}

class GamesStripTest : public SceneTest
{
protected:
    void TearDown() override
    {
        // The strip goes before the base class tears down, while its parent window still exists.
        // If the window went first, it would delete the strip as its child and the unique_ptr
        // would delete it a second time.
        strip.reset();
        // A test may have installed a source that reads one of its local variables by reference;
        // that variable is gone by now, so the source must not stay in place.
        fsm::StateClock::setSource({});
        SceneTest::TearDown();
    }

    KivGamesWidget *makeStrip(int width = 1280)
    {
        // The new strip is built before the assignment deletes the old one. Once this returns, a
        // single strip of the fixture listens to the models, so tests that loop over cases do not
        // count signals twice.
        strip = std::make_unique<KivGamesWidget>(main, ViewParams{});
        strip->move(0, 60);
        strip->setStripWidth(width);
        strip->show();
        return strip.get();
    }

    // The list arrives and the strip lays it out.
    void list(const std::vector<CommonDataType::InstalledGameBrief> &games)
    {
        // The parameter hides the fixture's games(), hence the qualified call.
        emit SceneTest::games()->sigInstalledGameBriefList(games);
        // Laying out directly means the row can be checked as soon as list() returns, with no wait
        // for the event loop.
        strip->relayoutGames();
    }

    // Gives nullptr for a game without a button, so a caller that uses the result directly must
    // have listed that game.
    KivGameItemWidget *button(int gameId) const
    {
        for (auto *item : strip->findChildren<KivGameItemWidget *>()) {
            if (item->gameId() == gameId)
                return item;
        }
        return nullptr;
    }

    // The game ids of the row's buttons, in row order.
    std::vector<int> rowIds(bool visibleOnly) const
    {
        std::vector<int> ids;
        // The layout gives the order on screen; findChildren would give the order in which the
        // buttons became children, which differs once a button is inserted between kept ones.
        auto *row = strip->findChild<QWidget *>(QStringLiteral("gamesListWidget"))->layout();
        for (int i = 0; i < row->count(); ++i) {
            // The cast gives null for spacers and for other widgets in the row, which are skipped.
            auto *item = qobject_cast<KivGameItemWidget *>(row->itemAt(i)->widget());
            // isVisibleTo asks whether the button would show if the strip did, so the answer does
            // not depend on the strip or the window being on screen.
            if (item && (!visibleOnly || item->isVisibleTo(strip.get())))
                ids.push_back(item->gameId());
        }
        return ids;
    }

    KivTailGamesBtn *moreButton() const { return strip->findChild<KivTailGamesBtn *>(); }

    // The entries of the more-games menu after a click on the button; empty when none opens.
    std::vector<int> openMenu()
    {
        // The click may delete the previous menu. The QPointer then turns null, so a new menu
        // differs from it even if it is allocated at the old address.
        QPointer<KivAdvancedScrollableMenu> before = moreButton()->viewModel()->menu();
        moreButton()->click();
        if (!QTest::qWaitFor([&] { return moreButton()->viewModel()->menu() != before; }, 1000))
            return {};
        std::vector<int> ids;
        for (auto *entry : moreButton()->viewModel()->menu()->findChildren<KivMenuGameItem *>())
            ids.push_back(entry->record().gameId);
        return ids;
    }

    // Both this pointer and the strip's Qt parent can delete it; deleting it through this pointer
    // first takes it out of the parent's children.
    std::unique_ptr<KivGamesWidget> strip;
};

TEST_F(GamesStripTest, SecondVolumeAndGroupMembersGetNoButtonAndAGroupIsFetchedOncePerList)
{
    makeStrip();
    // The group is requested while the list is being handled, so the spy has to exist before
    // list() is called.
    QSignalSpy groups(games().get(), &MyGamesModel::sigFetchAppGroup);
    list({brief(1, "Ashen Tides"), brief(81, "Ashen Tides II"), brief(206, "Harbour", {}, 206),
          brief(207, "Harbour Test", {}, 206), brief(42, "Orbit")});
    // 81 shares the button of 1, and 207 that of 206. Two members of group 206 are in the list,
    // yet the group is requested once, by its main id.
    EXPECT_EQ(rowIds(false), (std::vector<int>{1, 206, 42}));
    ASSERT_EQ(groups.count(), 1);
    EXPECT_EQ(groups.at(0).at(0).toInt(), 206);

    for (int volume : {81, 1}) {
        SCOPED_TRACE(volume);
        // Going to 42 first moves the check away from button 1, so the check seen below comes from
        // the switch to `volume` and not from the pass before.
        emit games()->sigSwitchGame(42);
        emit games()->sigSwitchGame(volume);
        EXPECT_TRUE(button(1)->isChecked());
    }
}

TEST_F(GamesStripTest, AnUpdateKeepsTheListedButtonsWithTheirIconsAndInsertsNewOnesInPlace)
{
    makeStrip();
    scriptPicture(QStringLiteral("icons/a.png"), Qt::red);
    const QString icon = staticUrl(QStringLiteral("icons/a.png"));
    list({brief(11, "A", icon), brief(12, "B"), brief(13, "C")});
    // Kept as plain pointers, a and c show by address that the update reuses their widgets; b is a
    // QPointer because its widget is expected to be deleted.
    KivGameItemWidget *a = button(11);
    // The icon arrives asynchronously. Pixel (12, 12) is the middle of the 24 pixel picture and
    // turns red once the loaded picture replaces the loading art.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return a->icon().pixmap(24, 24).toImage().pixelColor(12, 12) == QColor(Qt::red); },
        kWaitMs));
    QPointer<KivGameItemWidget> b = button(12);
    KivGameItemWidget *c = button(13);

    // 14 takes the place of 12 between two kept buttons, so a new button that was merely appended
    // would give 11, 13, 14 and fail the order check.
    list({brief(11, "A", icon), brief(14, "D"), brief(13, "C")});
    EXPECT_TRUE(b.isNull()) << "B's button is deleted";
    EXPECT_EQ(button(11), a);
    EXPECT_EQ(button(13), c);
    EXPECT_EQ(rowIds(false), (std::vector<int>{11, 14, 13}));
    // Read without waiting: the kept button must not fall back to the loading art during the
    // update.
    EXPECT_EQ(a->icon().pixmap(24, 24).toImage().pixelColor(12, 12), QColor(Qt::red));

    // A new button for the same icon takes it from the cache, whose copy of the picture is
    // written on the pool.
    QThreadPool::globalInstance()->waitForDone();
    strip->clearGames();
    EXPECT_TRUE(rowIds(false).empty());
    list({brief(11, "A", icon)});
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return button(11)->icon().pixmap(24, 24).toImage().pixelColor(12, 12)
                   == QColor(Qt::red);
        },
        kWaitMs));
    // Three lists named this icon and two buttons showed it, all from a single download.
    EXPECT_EQ(server->requestsTo("/static/icons/a.png").size(), 1);
}

TEST_F(GamesStripTest, ThePlayersHiddenGamesComeHiddenFromTheStore)
{
    makeStrip();
    // The store is filled after the strip is made but before the list comes, so the hidden ids
    // must be read when the list is handled. The store takes the id as text.
    ModelProvider::getModel<SqlModel>()->appendHiddenGame(QStringLiteral("12"));
    list(named({11, 12, 13}));
    EXPECT_EQ(rowIds(true), (std::vector<int>{11, 13}));
    EXPECT_EQ(openMenu(), std::vector<int>{}) << "a hidden game does not overflow";
}

// The buttons that fit into `width` when the rest overflow: hidden from the end until the
// remaining slots and the more-games button's fit.
std::vector<int> fittingIds(const std::vector<KivGameItemWidget *> &buttons, int width)
{
    // Worked example: a 420 pixel strip leaves 420 - 28 - 56 = 336 pixels for the buttons.
    const int available = width - kUpButtonWidth - 56;
    int need = 0;
    for (auto *button : buttons)
        need += QFontMetrics(button->font()).horizontalAdvance(button->text()) + 44 + 8;
    // If the whole list fits, the more-games button takes no room and a need of 0 keeps the loop
    // below from dropping anything. Otherwise its 32 pixels count from the start, so a button can
    // drop out because of them alone.
    if (need <= available)
        need = 0;
    else
        need += 32;
    std::vector<int> ids;
    for (auto *button : buttons)
        ids.push_back(button->gameId());
    // Dropping from the end leaves a prefix of the list, which the caller relies on to work out
    // the rest. At width 130 there are 46 pixels: every slot goes, the remaining need of 32 fits,
    // and the result is empty.
    for (auto it = buttons.rbegin(); it != buttons.rend() && need > available; ++it) {
        need -= QFontMetrics((*it)->font()).horizontalAdvance((*it)->text()) + 44 + 8;
        ids.pop_back();
    }
    return ids;
}

TEST_F(GamesStripTest, RelayoutFitsTheButtonsAndOffersTheRestInTheMoreGamesMenu)
{
    const struct
    {
        const char *name;
        int width;
        int games;
        int current;
        // Stated by hand and not derived from the font, so the widths must leave a clear margin:
        // eight slots in 900 - 84 = 816 pixels must overflow, and three in 1196 must not.
        bool overflow;
    } cases[] = {
        // The rightmost button that fits is the list's first: the layout ends (it once looped
        // forever looking for a later position).
        {"one-game", 1280, 1, 1, false},
        {"only-the-first-fits", 420, 3, 2, true},
        {"one-game-narrow", 150, 1, 1, true},
        {"all-fit", 1280, 3, 2, false},
        {"overflow-current-visible", 900, 8, 1, true},
        {"overflow-current-overflowed", 900, 8, 8, true},
        {"nothing-fits", 130, 4, 2, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<int> ids;
        for (int i = 1; i <= c.games; ++i)
            ids.push_back(i);
        // Set before the list arrives, because the strip takes its current game from here when it
        // lays out.
        repository()->setLastGameId(c.current);
        makeStrip(c.width);
        list(named(ids));

        std::vector<KivGameItemWidget *> buttons;
        for (int id : ids)
            buttons.push_back(button(id));
        // Measured on the real buttons, the hidden ones included, since a hidden button keeps its
        // text and font.
        const std::vector<int> fitting = fittingIds(buttons, c.width);
        EXPECT_EQ(rowIds(true), fitting);
        const bool currentOverflowed =
            std::find(fitting.begin(), fitting.end(), c.current) == fitting.end();
        EXPECT_EQ(moreButton()->isVisibleTo(strip.get()), c.overflow);
        // The more-games button stands in for a current game that has no visible button. With
        // games 1 to 8 at width 900, current 8 checks it and makes 8 its selected id; current 1
        // leaves it unchecked with -1.
        EXPECT_EQ(moreButton()->isChecked(), c.overflow && currentOverflowed);
        EXPECT_EQ(moreButton()->selectedGameId(), currentOverflowed ? c.current : -1);
        if (c.overflow) {
            // What fits is a prefix of ids, so the menu must hold the remainder in list order.
            const std::vector<int> rest(ids.begin() + long(fitting.size()), ids.end());
            EXPECT_EQ(openMenu(), rest);
        }
    }
}

TEST_F(GamesStripTest, AnUnknownCurrentGameTakesTheFirstButtonAndStoresIt)
{
    makeStrip();
    repository()->setLastGameId(12);
    list(named({11, 12, 13}));
    EXPECT_TRUE(button(12)->isChecked());

    // 99 is not in the list, so the strip falls back to 11, the first button, and overwrites the
    // remembered 12. The next start then finds a game that exists.
    strip->setCurrentGame(99);
    EXPECT_TRUE(button(11)->isChecked());
    EXPECT_EQ(repository()->lastGameId(), 11);
}

TEST_F(GamesStripTest, HidingTheCurrentGameOpensTheFirstVisibleOneAndShowingItOpensItAgain)
{
    makeStrip();
    repository()->setLastGameId(11);
    list(named({11, 12, 13}));
    QSignalSpy switched(games().get(), &MyGamesModel::sigSwitchGame);

    emit ModelProvider::getModel<QuickModel>()->sigPrependHiddenGame(11);
    EXPECT_FALSE(button(11)->isVisibleTo(strip.get()));
    // Hiding 11 moves on to 12, the next visible button, and the remembered game follows.
    EXPECT_EQ(repository()->lastGameId(), 12);
    EXPECT_TRUE(button(12)->isChecked());

    emit ModelProvider::getModel<QuickModel>()->sigRestoreGame(11);
    EXPECT_TRUE(button(11)->isVisibleTo(strip.get()));
    EXPECT_EQ(repository()->lastGameId(), 11);
    EXPECT_TRUE(button(11)->isChecked());
    // One switch went to 12 on hiding and one back to 11 on restoring. The strip thus remembers
    // which game was hidden while it was current.
    ASSERT_EQ(switched.count(), 2);
    EXPECT_EQ(switched.at(1).at(0).toInt(), 11);
}

TEST_F(GamesStripTest, OpeningAGameReportsItsPageViewAtMostEveryTwoSecondsAndClearsItsMessages)
{
    signIn();
    enableUsageEvents();
    qint64 now = 1'700'000'000'000;
    // The clock reads `now` by reference, so adding to it moves time forward without waiting.
    // TearDown removes the source.
    fsm::StateClock::setSource([&] { return now; });
    makeStrip();
    repository()->setLastGameId(11);
    list(named({11, 12}));
    const auto notifications = ModelProvider::getModel<NotificationsModel>();
    notifications->addPushMessage(12, 501);
    notifications->addRuleMessage(12, 502);
    QSignalSpy switched(games().get(), &MyGamesModel::sigSwitchGame);

    // 11 is already current, so the click must neither switch nor count as an opening.
    button(11)->click();
    EXPECT_EQ(switched.count(), 0) << "the current game";
    // 12 opens at 0 ms, 11 at 1000 ms and 12 again at 1500 ms. All three switch the game, but the
    // last comes within two seconds of 12's first view and is not reported. 11 is reported
    // although 12 was opened just before, so the limit holds for each game by itself.
    button(12)->click();
    now += 1000;
    button(11)->click();
    now += 500;
    button(12)->click();
    EXPECT_EQ(switched.count(), 3);
    EXPECT_TRUE(notifications->getPushMessages(12).isEmpty());
    EXPECT_TRUE(notifications->getRuleMessages(12).isEmpty());

    const auto pageViews = [&](int gameId) {
        int count = 0;
        for (const QJsonObject &event : usageEvents()) {
            // Searching the compact text finds the id at whatever depth it is nested; compact JSON
            // has no space after the colon. The search matches a prefix, 12 also being found in
            // 120, so the ids in this test must not begin one another.
            const QByteArray text = QJsonDocument(event).toJson(QJsonDocument::Compact);
            if (event.value(QStringLiteral("event")).toString() == QLatin1String("my_game_view")
                && text.contains("\"related_id\":" + QByteArray::number(gameId)))
                ++count;
        }
        return count;
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return pageViews(11) == 1 && pageViews(12) == 1; },
                                kWaitMs));
}

TEST_F(GamesStripTest, RollingUpAnimatesToZeroOnceAndRollingDownSignedOutAnimatesAlways)
{
    makeStrip();
    list(named({11}));
    QSignalSpy rolled(games().get(), &MyGamesModel::sigRolledUp);
    QSignalSpy began(games().get(), &MyGamesModel::sigBeginRolledUpAnimate);
    QSignalSpy dock(games().get(), &MyGamesModel::sigSwitchTitleDockStatus);
    QSignalSpy tips(ModelProvider::getModel<NotificationsModel>().get(),
                    &NotificationsModel::sigShowOrHideReservationTips);

    strip->rollUp();
    // The dock signal is awaited together with the height, as both belong to the end of the roll.
    ASSERT_TRUE(QTest::qWaitFor([&] { return strip->height() == 0 && dock.count() == 1; },
                                kWaitMs));
    EXPECT_EQ(rolled.count(), 1);
    EXPECT_EQ(rolled.at(0).at(0).toBool(), true);
    ASSERT_EQ(began.count(), 1);
    EXPECT_EQ(began.at(0).at(0).toBool(), true);
    ASSERT_EQ(tips.count(), 1);
    EXPECT_EQ(tips.at(0).at(0).toBool(), false);
    EXPECT_TRUE(games()->isRolledUp());

    // A fresh spy counts just the second call. A strip already at height 0 announces its state
    // twice but starts no animation, so the counts of began, tips and dock stay at 1.
    QSignalSpy again(games().get(), &MyGamesModel::sigRolledUp);
    strip->rollUp();
    ASSERT_TRUE(QTest::qWaitFor([&] { return again.count() == 2; }, kWaitMs));
    EXPECT_EQ(began.count(), 1);
    EXPECT_EQ(tips.count(), 1);
    EXPECT_EQ(dock.count(), 1);

    strip->rollDown(false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return strip->height() == 40; }, kWaitMs));
    EXPECT_FALSE(games()->isRolledUp());
}

TEST_F(GamesStripTest, RollingDownAtFullHeightAnimatesOnlyWhileSignedOut)
{
    makeStrip();
    // The height's animation; the fade's belongs to the strip's opacity effect.
    const auto animating = [&] {
        return strip->findChild<QVariantAnimation *>(QString(), Qt::FindDirectChildrenOnly)
               != nullptr;
    };
    // Signed out comes first, because the sign-in then lasts for the rest of the test.
    for (bool signedIn : {false, true}) {
        SCOPED_TRACE(signedIn);
        if (signedIn)
            signIn();
        // Waits out the animation of making the strip or of the previous pass, so that the check
        // below sees one started by this rollDown.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !animating(); }, kWaitMs));
        ASSERT_EQ(strip->height(), 40);
        QSignalSpy rolled(games().get(), &MyGamesModel::sigRolledUp);
        strip->rollDown(false);
        EXPECT_EQ(animating(), !signedIn);
        // Read right after the call, before events run: signed in, the state is announced at once;
        // signed out, the animation has begun and nothing has been announced yet.
        EXPECT_EQ(rolled.count(), signedIn ? 1 : 0);
    }
}

TEST_F(GamesStripTest, TheOtherViewsRequestsRollTheStrip)
{
    const struct
    {
        const char *name;
        std::function<void()> request;
        bool up;
    } cases[] = {
        {"roll-up-banner", [] { emit games()->sigRollUpGamesBanner(false); }, true},
        {"game-widget-status", [] { emit games()->sigSwitchGameWidgetStatus(false); }, false},
        {"logout-confirmed",
         [] { emit ModelProvider::getModel<UserSessionModel>()->sigLogoutConfirm(); }, false},
    };
    // The flag in a request is not the direction: sigRollUpGamesBanner(false) rolls the strip up,
    // while sigSwitchGameWidgetStatus(false) rolls it down.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        makeStrip();
        if (!c.up)
            strip->setFixedHeight(0);
        QSignalSpy began(games().get(), &MyGamesModel::sigBeginRolledUpAnimate);
        c.request();
        ASSERT_TRUE(QTest::qWaitFor([&] { return began.count() == 1; }, kWaitMs));
        EXPECT_EQ(began.at(0).at(0).toBool(), c.up);
        ASSERT_TRUE(QTest::qWaitFor([&] { return strip->height() == (c.up ? 0 : 40); }, kWaitMs));
    }
}

TEST_F(GamesStripTest, TheTouristGameIsTheOnlyButtonOfARolledUpStrip)
{
    signIn();
    // Empty until the callback runs, which keeps a fetch that is still under way apart from one
    // that failed.
    std::optional<bool> fetched;
    games()->fetchTouristGame(42, [&](ModelResult result, AppInfo) { fetched = result.ok; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return fetched.has_value(); }, kWaitMs));
    ASSERT_TRUE(*fetched);
    makeStrip();
    list(named({11, 12}));

    // The signal carries no id: the strip takes 42 from the model, where the fetch above left it,
    // and drops the buttons of 11 and 12.
    emit games()->sigTouristGame();
    EXPECT_EQ(rowIds(false), std::vector<int>{42});
    ASSERT_TRUE(QTest::qWaitFor([&] { return strip->height() == 0; }, kWaitMs));
}

TEST_F(GamesStripTest, AStripMadeInHideMoreGamesModeStartsRolledUp)
{
    // Must come before makeStrip, because the height is checked right after the strip is made,
    // with no roll in between.
    games()->setHideMoreGames(true);
    makeStrip();
    EXPECT_EQ(strip->height(), 0);
    EXPECT_TRUE(games()->isRolledUp());
    // The checks above are EXPECTs, which do not leave the test on failure, so the mode is
    // switched off again either way.
    games()->setHideMoreGames(false);
}

TEST_F(GamesStripTest, TipPointsAreUnderTheGamesButtonInMainWindowCoordinatesWithoutAPage)
{
    makeStrip();
    list(named({11, 12}));
    QSignalSpy built(ModelProvider::getModel<NotificationsModel>().get(),
                     &NotificationsModel::sigBuildTips);
    // With no page given, the point is in the main window's coordinates: the button's lower left
    // corner moved down by 10.
    emit ModelProvider::getModel<NotificationsModel>()->sigGetTipsPosition(nullptr, 12);
    emit ModelProvider::getModel<NotificationsModel>()->sigGetTipsPosition(nullptr, 99);
    ASSERT_EQ(built.count(), 2);
    const QPoint under = button(12)->mapTo(main, QPoint(0, button(12)->height() + 10));
    EXPECT_EQ(built.at(0).at(0).toPoint(), under);
    EXPECT_EQ(built.at(0).at(1).toInt(), 12);
    // 99 has no button, and the answer is then the fixed point (-50, -40), not silence.
    EXPECT_EQ(built.at(1).at(0).toPoint(), QPoint(-50, -40));

    QSignalSpy flipped(games().get(), &MyGamesModel::sigFlipRollState);
    emit games()->sigSwitchGameFromPush(12);
    // Only the height changes here, without a call to rollUp. The second argument still turns from
    // false to true, so it follows the strip's height.
    strip->setFixedHeight(0);
    emit games()->sigSwitchGameFromPush(11);
    ASSERT_EQ(flipped.count(), 2);
    EXPECT_EQ(flipped.at(0), (QList<QVariant>{12, false}));
    EXPECT_EQ(flipped.at(1), (QList<QVariant>{11, true}));
}

// The game pages cover the window's content, which lies inside the window's shadow margins, or
// at its corner once the window is maximised: the tip's arrow stands under the entry either way.
TEST_F(GamesStripTest, AReservationTipStandsUnderItsEntryWhereverThePageLies)
{
    const struct
    {
        const char *name;
        QPoint pageAt;
    } cases[] = {
        {"in-the-shadow-margins", main->floatWidgetGeometry().topLeft()},
        {"maximised", QPoint(0, 0)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QWidget page(main);
        page.setGeometry(QRect(c.pageAt, QSize(1280, 720)));
        page.setStyleSheet(QStringLiteral("background: #16171A;"));
        page.setAttribute(Qt::WA_StyledBackground);
        // This strip is a child of the page and not of the main window, so its offset within the
        // window changes with the case.
        strip = std::make_unique<KivGamesWidget>(&page, ViewParams{});
        strip->move(0, 56);
        strip->setStripWidth(1280);
        page.show();
        list(named({11, 12, 13}));
        ReservationTips tips(&page);
        tips.createOrClose(13, true);
        ArrowTip *tip = tips.tip(13);
        ASSERT_NE(tip, nullptr);
        EXPECT_TRUE(tip->isVisible());
        // Global coordinates compare the two places whatever the parent widgets of the tip and the
        // button are.
        EXPECT_EQ(tip->mapToGlobal(QPoint(0, 0)),
                  button(13)->mapToGlobal(QPoint(0, button(13)->height() + 10)));
        EXPECT_TRUE(page.rect().contains(tip->geometry()));
        if (c.pageAt.isNull())
            EXPECT_TRUE(saveShot(page.grab(QRect(0, 0, 900, 160)).toImage(),
                                 QStringLiteral("reservation-tip-under-its-entry")));
        // The page is local to the loop and would delete the strip as its child; the strip must go
        // first, or the unique_ptr would be left with a deleted widget.
        strip.reset();
    }
}

// Images compare equal only in the same format, so both sides are brought to one format and size
// before their pixels are compared.
QImage iconImage(const QIcon &icon)
{
    return icon.pixmap(24, 24).toImage().convertToFormat(QImage::Format_ARGB32);
}

TEST_F(GamesStripTest, IconsShowLoadingThenThePictureOrTheErrorArt)
{
    makeStrip();
    scriptPicture(QStringLiteral("icons/ok.png"), Qt::blue);
    // The two failures differ: 13 gets an HTTP error, while 14 gets a successful reply whose bytes
    // are no picture. Both must end on the error art.
    scriptReply(QStringLiteral("icons/missing.png"), 404, "not found");
    scriptReply(QStringLiteral("icons/text.png"), 200, "no picture");
    list({brief(11, "None"), brief(12, "Ok", staticUrl(QStringLiteral("icons/ok.png"))),
          brief(13, "Missing", staticUrl(QStringLiteral("icons/missing.png"))),
          brief(14, "Text", staticUrl(QStringLiteral("icons/text.png")))});
    const QImage loading = iconImage(QIcon(QStringLiteral(":/svg/game/svg/mygame/ic_game_loading.svg")));
    const QImage error = iconImage(QIcon(QStringLiteral(":/svg/game/svg/mygame/ic_game_error.svg")));
    // If the two pictures were equal, or both null because the resources did not load, the
    // comparisons below would prove nothing.
    ASSERT_NE(loading, error);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return iconImage(button(12)->icon()).pixelColor(12, 12) == QColor(Qt::blue)
                   && iconImage(button(13)->icon()) == error
                   && iconImage(button(14)->icon()) == error;
        },
        kWaitMs));
    // Checked after the other three have settled, so a late change of the button without an icon
    // would have had time to show.
    EXPECT_EQ(iconImage(button(11)->icon()), loading);
}

TEST_F(GamesStripTest, GalleryFittingAndOverflowingWithTheMenuOpen)
{
    repository()->setLastGameId(2);
    makeStrip(1280);
    list(named({1, 2, 3}));
    EXPECT_TRUE(shot(strip.get(), QStringLiteral("strip-fitting")));

    // 9 is among the games that do not fit, so the picture also shows the more-games button
    // standing in for the current game.
    repository()->setLastGameId(9);
    list(named({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    ASSERT_FALSE(openMenu().empty());
    auto *menu = moreButton()->viewModel()->menu();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
    QImage picture = main->grab().toImage();
    QPainter painter(&picture);
    // The menu is a window of its own and is missing from the main window's grab, so its picture
    // is painted in at its place on screen.
    painter.drawImage(main->mapFromGlobal(menu->mapToGlobal(QPoint(0, 0))), menu->grab().toImage());
    painter.end();
    EXPECT_TRUE(saveShot(picture.copy(0, 0, 1280, 480), QStringLiteral("strip-overflowing-menu")));
}

} // namespace
