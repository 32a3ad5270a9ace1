// The more-games button and its menu: the menu's height, its replacement on each opening, the
// current game's highlight, the elided names, a pick, and the button's pressed look.
#include "SceneTest.h"

#include "KivAdvancedScrollableMenu.h"
#include "KivGameItemWidget.h"
#include "KivGamesWidget.h"
#include "KivMenuGameItem.h"
#include "KivTailGamesBtn.h"

#include "MainWindow.h"
#include "ModelProvider.h"
#include "MyGamesModel.h"
#include "RepositoryModel.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <memory>
#include <vector>

namespace {

// Opens the more-games menu with made-up entries and measures what the player would see: heights,
// scroll bar, pixels and label text. The fixture keeps one button for a whole test, so repeated
// openings go through the same view model and replace each other's menu. Most tests go from
// entries() to open() to menuEntries(). The last two work without the fixture's button: one picks
// a game through a real strip and checks the shared repository, the other checks the button alone.
std::vector<GameItemInfo> entries(int count, const QString &name = QStringLiteral("Game %1"))
{
    std::vector<GameItemInfo> games;
    for (int id = 1; id <= count; ++id)
        games.push_back({id, {}, {}, name.arg(id), {}});
    return games;
}

class MoreGamesTest : public SceneTest
{
protected:
    void TearDown() override
    {
        // The button is also a child of the main window, so it is deleted here while its parent
        // still exists.
        button.reset();
        SceneTest::TearDown();
    }

    KivAdvancedScrollableMenu *open(const std::vector<GameItemInfo> &games, int current = -1)
    {
        // Created on the first opening and reused after that. A menu pointer from an earlier call
        // must not be used after the next one.
        if (!button) {
            button = std::make_unique<KivTailGamesBtn>(main, ViewParams{});
            button->move(1000, 70);
            button->show();
        }
        // The position is in global coordinates. A current of -1 matches none of the entries,
        // whose ids start at 1.
        button->showGamesMenu(main->mapToGlobal(QPoint(800, 110)), current, games);
        KivAdvancedScrollableMenu *menu = button->viewModel()->menu();
        // EXPECT and not ASSERT, because the function returns a value. The null test comes first
        // so that the wait is never given a null widget.
        EXPECT_TRUE(menu && QTest::qWaitForWindowExposed(menu));
        return menu;
    }

    // The entries come in child order, which the tests read as the order of the list: index 1 is
    // the second game and back() the last.
    static std::vector<KivMenuGameItem *> menuEntries(KivAdvancedScrollableMenu *menu)
    {
        const auto found = menu->findChildren<KivMenuGameItem *>();
        return {found.begin(), found.end()};
    }

    std::unique_ptr<KivTailGamesBtn> button;
};

TEST_F(MoreGamesTest, TheMenuIsFortyPixelsAnEntryUpToEightAndScrollsBeyond)
{
    const struct
    {
        int games;
        int height;
        // The height is 40 for each entry plus 8: 1 * 40 + 8 = 48 and 8 * 40 + 8 = 328. The ninth
        // entry adds no height and makes the list scroll.
        bool scrolls;
    } cases[] = {{1, 48, false}, {8, 328, false}, {9, 328, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.games);
        KivAdvancedScrollableMenu *menu = open(entries(c.games));
        EXPECT_EQ(menu->height(), c.height);
        // The menu hangs on the main window, although the button opened it.
        EXPECT_EQ(menu->parentWidget(), main);
        const QScrollBar *bar = menu->findChild<QScrollArea *>()->verticalScrollBar();
        // A maximum above 0 means that the content is taller than the visible area.
        EXPECT_EQ(bar->maximum() > 0, c.scrolls);
    }
}

TEST_F(MoreGamesTest, ASecondOpeningDeletesTheFirstMenu)
{
    // A QPointer, since the second opening is expected to delete this menu and not just hide it.
    QPointer<KivAdvancedScrollableMenu> first = open(entries(2));
    KivAdvancedScrollableMenu *second = open(entries(3));
    EXPECT_TRUE(first.isNull());
    EXPECT_EQ(menuEntries(second).size(), 3u);
}

TEST_F(MoreGamesTest, TheCurrentGamesEntryIsHighlightedFromTheStartWithoutBeingChecked)
{
    KivAdvancedScrollableMenu *menu = open(entries(3), 2);
    const QImage picture = menu->grab().toImage();
    std::vector<int> lightness;
    for (KivMenuGameItem *entry : menuEntries(menu)) {
        EXPECT_FALSE(entry->isChecked());
        // A point near the upper right corner of the entry shows its background, away from the
        // icon and the name.
        const QPoint inside = entry->mapTo(menu, QPoint(entry->width() - 4, 3));
        // The grabbed picture is measured in device pixels, so the widget's point is scaled first;
        // on a display with a ratio of 2, x = 100 is read at 200.
        lightness.push_back(picture.pixelColor(inside * picture.devicePixelRatio()).lightness());
    }
    ASSERT_EQ(lightness.size(), 3u);
    // The entries have ids 1 to 3 and the current game is 2, so the middle one must be lighter and
    // its neighbours alike.
    EXPECT_GT(lightness[1], lightness[0]);
    EXPECT_EQ(lightness[0], lightness[2]);
}

TEST_F(MoreGamesTest, ALongNameIsElidedToThreeTimesFiftyTwoLessThreeDots)
{
    const QString name = QStringLiteral("The Very Long Name of a Game That Never Ends");
    KivAdvancedScrollableMenu *menu = open({{5, {}, {}, name, {}}});
    auto *label = menu->findChild<QLabel *>(QStringLiteral("gameNameLabel"));
    ASSERT_NE(label, nullptr);
    const QFontMetrics metrics = label->fontMetrics();
    // With a dot 4 pixels wide the limit is 3 * (52 - 4) = 144, not 3 * 52 = 156.
    const int limit = 3 * (52 - metrics.horizontalAdvance(QLatin1Char('.')));
    EXPECT_TRUE(label->text().endsWith(QChar(0x2026))) << label->text().toStdString();
    EXPECT_EQ(label->text(), metrics.elidedText(name, Qt::ElideRight, limit));
    // Shows that the dots are really subtracted. The name must be long enough to be cut at
    // different letters by the two limits.
    EXPECT_NE(label->text(), metrics.elidedText(name, Qt::ElideRight, 156));
}

TEST_F(MoreGamesTest, APickHidesTheMenuAndMakesTheGameCurrentWithTheButtonChecked)
{
    const auto repository = ModelProvider::getModel<RepositoryModel>();
    // A game with a visible button starts as the current one, so the pick has to change the
    // repository and the more-games button.
    repository->setLastGameId(1);
    KivGamesWidget strip(main, {});
    strip.move(0, 60);
    // Narrow enough for some of the eight games to overflow; without that there would be no menu
    // to pick from.
    strip.setStripWidth(700);
    strip.show();
    std::vector<CommonDataType::InstalledGameBrief> list;
    for (int id = 1; id <= 8; ++id) {
        CommonDataType::InstalledGameBrief game;
        game.app_id = id;
        game.display_name = QStringLiteral("Game %1 of the sample library").arg(id).toStdString();
        list.push_back(game);
    }
    emit ModelProvider::getModel<MyGamesModel>()->sigInstalledGameBriefList(list);
    strip.relayoutGames();
    auto *more = strip.findChild<KivTailGamesBtn *>();
    ASSERT_TRUE(more->isVisible());
    more->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return more->viewModel()->menu() != nullptr; }, kWaitMs));
    KivAdvancedScrollableMenu *menu = more->viewModel()->menu();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
    KivMenuGameItem *picked = menuEntries(menu).back();
    // Read before the click, as the expected value for the checks after it.
    const int gameId = picked->record().gameId;

    // The click goes to the widget that holds the label, as a player's would, and not to the
    // entry's own click().
    QTest::mouseClick(picked->findChild<QLabel *>(QStringLiteral("gameNameLabel"))->parentWidget(),
                      Qt::LeftButton);
    EXPECT_FALSE(menu->isVisible());
    EXPECT_EQ(repository->lastGameId(), gameId);
    EXPECT_TRUE(more->isChecked());
    EXPECT_EQ(more->selectedGameId(), gameId);
    // The entry is still readable here because a pick hides the menu and does not delete it at
    // once.
    EXPECT_TRUE(picked->isChecked());
}

TEST_F(MoreGamesTest, TheButtonsLookFollowsTheSelectedGameNotThePlayersClick)
{
    KivTailGamesBtn more(main, {});
    more.show();
    const auto pressed = [&] {
        // The look is set through the style sheet, so the name of the pressed icon in it tells
        // which look is on.
        return more.styleSheet().contains(QLatin1String("ic_game_more_press.svg"));
    };
    more.setSelectedGameId(5);
    more.setSelected(true);
    EXPECT_TRUE(pressed());
    // The click turns the checked state off, yet the look stays, as it depends on the selected
    // game.
    more.click();
    EXPECT_FALSE(more.isChecked());
    EXPECT_TRUE(pressed()) << "the selected game keeps the pressed look";

    more.setSelected(false);
    // Deselecting also forgets the id: 5 becomes -1.
    EXPECT_EQ(more.selectedGameId(), -1);
    EXPECT_FALSE(pressed());
    // The reverse case: the click checks the button, but with no selected game the look stays
    // normal.
    more.click();
    EXPECT_TRUE(more.isChecked());
    EXPECT_FALSE(pressed()) << "a click without a selected game keeps the normal look";
}

} // namespace
