// The quick-access row, its bubbles and their tip: the row's widths and "more" button, the
// choice of the bubble as a table over the clock seam, the state kept in the settings store,
// the tip placed once the panel has its page's ancestors, and the buttons, menus, dialog and tip.
#include "KivQuickAccessWidget.h"

#include "KivQuickAccessDialog.h"
#include "KivQuickAccessItemWidget.h"
#include "KivQuickAccessMoreItemWidget.h"
#include "KivQuickAccessTip.h"
#include "KivSocialQRWidget.h"
#include "KivSvgWidget.h"
#include "LinkRecorder.h"
#include "MyGamesModel.h"
#include "PanelsTest.h"
#include "QuickAccessBubbles.h"
#include "SaveShot.h"
#include "SettingsStore.h"
#include "StateClock.h"

#include <QDateTime>
#include <QFontMetrics>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <memory>

namespace {

// 2026-03-02 12:00:00 UTC, a Monday.
constexpr qint64 kNoon = 1772452800;

QuickAccessTip bubble(int id, int level, int itemId, const char *message = "a message")
{
    QuickAccessTip tip;
    tip.id = id;
    tip.display_level = level;
    tip.app_quick_access_id = itemId;
    tip.begin_time = int(kNoon - 86400 * 30);
    tip.end_time = int(kNoon + 86400 * 30);
    tip.message = message;
    return tip;
}

QuickAccessItem item(int id, QuickAccessTip tip = {}, std::string qrcode = {},
                     std::vector<NamedLink> links = {})
{
    QuickAccessItem entry;
    entry.id = id;
    entry.name = "Item " + std::to_string(id);
    entry.url = "https://example.com/item/" + std::to_string(id);
    entry.bubble = std::move(tip);
    entry.qrcode = std::move(qrcode);
    entry.links = std::move(links);
    return entry;
}

std::vector<QuickAccessItem> items(int count)
{
    std::vector<QuickAccessItem> list;
    for (int i = 1; i <= count; ++i)
        list.push_back(item(i));
    return list;
}

void setNow(qint64 seconds)
{
    fsm::StateClock::setSource([seconds] { return seconds * 1000; });
}

class QuickAccessTest : public PanelsTest
{
protected:
    void SetUp() override
    {
        PanelsTest::SetUp();
        setNow(kNoon);
    }
    void TearDown() override
    {
        fsm::StateClock::setSource({});
        PanelsTest::TearDown();
    }

    static QList<QWidget *> row(const KivQuickAccessWidget &panel)
    {
        QList<QWidget *> widgets;
        for (QWidget *child : panel.findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
            widgets << child;
        return widgets;
    }

    // A page whose panel's fourth ancestor is the main window, as the game scene nests it.
    struct Page
    {
        QWidget *scene;
        QWidget *stack;
        QWidget *page;
    };
    Page nestedPage()
    {
        auto *scene = new QWidget(main);
        scene->setGeometry(0, 0, kWidth, kHeight);
        auto *stack = new QWidget(scene);
        stack->setGeometry(0, 0, kWidth, kHeight);
        auto *page = new QWidget(stack);
        page->setGeometry(0, 0, kWidth, kHeight);
        scene->show();
        stack->show();
        page->show();
        return {scene, stack, page};
    }
};

TEST_F(QuickAccessTest, TheRowHoldsFourButtonsAndAMoreButtonForTheRest)
{
    struct Case
    {
        int count;
        int buttons;
        int width;
        int inMore;
    };
    for (const Case &c : {Case{4, 4, 94, 0}, Case{3, 3, 86, 0}, Case{6, 4, 86, 2}}) {
        SCOPED_TRACE(c.count);
        KivQuickAccessWidget panel(main, paramsOf(4300 + c.count));
        EXPECT_TRUE(panel.isHidden()) << "no items yet";
        panel.updateQuickAccess(4300 + c.count, items(c.count));
        EXPECT_FALSE(panel.isHidden());
        const auto buttons = panel.findChildren<KivQuickAccessItemWidget *>();
        ASSERT_EQ(buttons.size(), c.buttons);
        for (const auto *button : buttons)
            EXPECT_EQ(button->width(), c.width);
        const auto more = panel.findChildren<KivQuickAccessMoreItemWidget *>();
        EXPECT_EQ(more.size(), c.inMore ? 1 : 0);
        if (c.inMore) {
            more.first()->showMoreDialog();
            ASSERT_NE(more.first()->dialog(), nullptr);
            const auto inDialog
                = more.first()->dialog()->findChildren<KivQuickAccessItemWidget *>();
            ASSERT_EQ(inDialog.size(), c.inMore);
            EXPECT_EQ(inDialog.first()->nameLabel()->text(), "Item 5");
            more.first()->dialog()->hide();
        }
    }
}

TEST_F(QuickAccessTest, TheBubbleIsChosenByLevelWindowCountAndTheStoredOne)
{
    const auto daily = [](QuickAccessTip tip, int count, qint64 lastShown) {
        tip.display_cycle = 1;
        tip.display_count = count;
        tip.last_show_time = int(lastShown);
        return tip;
    };
    auto expired = bubble(7, 5, 1);
    expired.end_time = int(kNoon - 60);
    struct Case
    {
        const char *name;
        qint64 now;
        std::vector<QuickAccessItem> shown;
        QuickAccessTip stored;
        int chosen; // the bubble id; 0 for none
    };
    const Case cases[] = {
        {"nothing stored: the highest level inside its window with showings left", kNoon,
         {item(1, bubble(5, 2, 1)), item(2, bubble(9, 5, 2)),
          item(3, [] { auto t = bubble(4, 5, 3); t.begin_time = int(kNoon + 60); return t; }()),
          item(4, daily(bubble(3, 5, 4), 0, kNoon - 60))},
         {}, 9},
        {"nothing stored: the lowest id on a tie", kNoon,
         {item(1, bubble(9, 5, 1)), item(2, bubble(6, 5, 2))}, {}, 6},
        {"stored 5/7 with 5/3 and 5/9: 9", kNoon,
         {item(1, bubble(3, 5, 1)), item(2, bubble(9, 5, 2)), item(3, bubble(7, 5, 3))},
         bubble(7, 5, 3), 9},
        {"stored 5/9 with 5/3 and 5/9: 3", kNoon,
         {item(1, bubble(3, 5, 1)), item(2, bubble(9, 5, 2))}, bubble(9, 5, 2), 3},
        {"stored daily 5 with no showing left, candidate 2: the candidate", kNoon,
         {item(1, bubble(4, 2, 1)), item(2, daily(bubble(7, 5, 2), 0, kNoon - 60))},
         daily(bubble(7, 5, 2), 0, kNoon - 60), 4},
        {"stored daily 5 with two showings left: the stored one", kNoon,
         {item(1, bubble(4, 2, 1)), item(2, daily(bubble(7, 5, 2), 2, kNoon - 60))},
         daily(bubble(7, 5, 2), 2, kNoon - 60), 7},
        {"daily, shown at 23:00 UTC: a candidate after 00:00", kNoon + 12 * 3600 + 600,
         {item(1, daily(bubble(8, 3, 1), 0, kNoon + 11 * 3600))}, {}, 8},
        {"daily, shown at 23:00 UTC: skipped later the same day", kNoon + 11 * 3600 + 1800,
         {item(1, daily(bubble(8, 3, 1), 0, kNoon + 11 * 3600))}, {}, 0},
        {"a stored bubble past its window is not kept", kNoon,
         {item(1, bubble(4, 2, 1)), item(2, bubble(8, 1, 2))}, expired, 4},
        {"a stored bubble whose item left the list is not kept", kNoon,
         {item(1, bubble(4, 2, 1))}, bubble(7, 5, 99), 4},
        {"an empty message is no bubble", kNoon, {item(1, bubble(4, 9, 1, ""))}, {}, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        setNow(c.now);
        EXPECT_EQ(quickaccess::selectTip(c.shown, c.stored, {}).id, c.chosen);
    }
}

TEST_F(QuickAccessTest, AWeeklyBubbleOfWeekTenIsInTheSameCycleAYearLater)
{
    // Local dates in a zone a few hours off UTC: the week still compares by its number alone.
    qputenv("TZ", "America/Sao_Paulo");
    tzset();
    QuickAccessTip weekly = bubble(1, 1, 1);
    weekly.display_cycle = 2;
    weekly.display_count = 0;
    // 2025-03-04 and 2026-03-03 both lie in ISO week 10.
    weekly.last_show_time = int(QDateTime(QDate(2025, 3, 4), QTime(12, 0), Qt::UTC).toSecsSinceEpoch());
    setNow(QDateTime(QDate(2026, 3, 3), QTime(12, 0), Qt::UTC).toSecsSinceEpoch());
    EXPECT_TRUE(quickaccess::isSameCycle(weekly));
    EXPECT_FALSE(quickaccess::canShowByCount(weekly));
    qunsetenv("TZ");
    tzset();
}

TEST_F(QuickAccessTest, TheShownItemsAndTheBubbleAreStoredAsBase64Json)
{
    constexpr int game = 4310;
    auto shownItems = items(6);
    shownItems[1].bubble = bubble(21, 4, 2, "Stored bubble");
    shownItems[1].bubble.display_cycle = 1;
    shownItems[1].bubble.display_count = 3;
    auto page = nestedPage();
    auto *panel = new KivQuickAccessWidget(page.page, paramsOf(game));
    panel->show();
    panel->updateQuickAccess(game, shownItems);
    ASSERT_NE(panel->tip(), nullptr);

    settings::SettingsStore store;
    const auto decoded = [&](const QString &key) {
        return QJsonDocument::fromJson(
            QByteArray::fromBase64(store.value(key).toByteArray()));
    };
    const QJsonArray stored
        = decoded(QStringLiteral("game/%1/QuickAccess").arg(game)).object().value("quick_access").toArray();
    ASSERT_EQ(stored.size(), 4) << "the shown items only";
    EXPECT_EQ(stored.at(1).toObject().value("bubble").toObject().value("display_count").toInt(), 2);
    EXPECT_EQ(stored.at(1).toObject().value("bubble").toObject().value("last_show_time").toInt(),
              int(kNoon));
    const QJsonObject tip = decoded(QStringLiteral("game/%1/QuickAccessTip").arg(game)).object();
    EXPECT_EQ(tip.value("id").toInt(), 21);
    EXPECT_EQ(tip.value("message").toString(), "Stored bubble");

    // A later run carries the count over while the server's version is the same.
    auto *later = new KivQuickAccessWidget(page.page, paramsOf(game));
    later->updateQuickAccess(game, shownItems);
    EXPECT_EQ(later->currentTip().id, 21);
    delete page.scene;
}

TEST_F(QuickAccessTest, APanelBuiltInAParentlessPageShowsItsTipOnlyOncePlaced)
{
    constexpr int game = 4320;
    auto shownItems = items(6);
    shownItems[2].bubble = bubble(31, 4, 3, "Look here");
    auto *page = new QWidget;
    auto *panel = new KivQuickAccessWidget(page, paramsOf(game));
    panel->updateQuickAccess(game, shownItems);
    EXPECT_EQ(panel->tip(), nullptr);
    EXPECT_FALSE(games()->isQuickAccessTipShown(game));
    settings::SettingsStore store;
    EXPECT_FALSE(store.contains(QStringLiteral("game/%1/QuickAccessTip").arg(game)))
        << "nothing was counted";

    auto nested = nestedPage();
    page->setParent(nested.stack);
    page->setGeometry(0, 0, kWidth, kHeight);
    page->show();
    panel->setGeometry(100, 600, 4 * 86 + 4 * 8 + 24, 24);
    panel->show();
    emit games()->sigSwitchGame(game);
    ASSERT_NE(panel->tip(), nullptr);
    KivQuickAccessTip *tip = panel->tip();
    EXPECT_EQ(tip->parentWidget(), main);
    EXPECT_TRUE(tip->isVisible());
    const QPoint offset = panel->mapTo(main, QPoint(0, 0));
    EXPECT_EQ(tip->pos(), QPoint(2 * (86 + 8) + offset.x(), offset.y() - tip->sizeHint().height() - 4));
    EXPECT_TRUE(games()->isQuickAccessTipShown(game));
    EXPECT_TRUE(shot(main, QStringLiteral("quick-access-row-with-tip")));

    // A hidden parent hides the tip until the next placing.
    page->hide();
    emit games()->sigSyncPos(QRect());
    EXPECT_TRUE(tip->isHidden());
    page->show();
    emit games()->sigSyncPos(QRect());
    EXPECT_TRUE(tip->isVisible());

    // Once per game and run: a new panel shows none, nor after the player closed it.
    auto *second = new KivQuickAccessWidget(page, paramsOf(game));
    second->updateQuickAccess(game, shownItems);
    EXPECT_EQ(second->tip(), nullptr);
    emit tip->sigClose();
    EXPECT_EQ(panel->tip(), nullptr);
    auto *third = new KivQuickAccessWidget(page, paramsOf(game));
    third->updateQuickAccess(game, shownItems);
    EXPECT_EQ(third->tip(), nullptr);
    delete nested.scene;
}

TEST_F(QuickAccessTest, ButtonsMenusDialogAndTipHaveTheirShapes)
{
    const std::string qr = staticUrl("42/qa-qr-42.png").toStdString();
    const std::vector<NamedLink> three{{"One", "https://example.com/1"},
                                       {"Two", "https://example.com/2"},
                                       {"Three", "https://example.com/3"}};
    KivQuickAccessItemWidget pictureOnly(item(1, {}, qr), main, {});
    ASSERT_NE(pictureOnly.menu(), nullptr);
    EXPECT_EQ(pictureOnly.menu()->findChildren<KivSocialQRWidget *>().size(), 1);
    EXPECT_EQ(pictureOnly.menu()->findChildren<VertMenuItem *>().size(), 0);
    KivQuickAccessItemWidget withLinks(item(2, {}, qr, three), main, {});
    EXPECT_EQ(withLinks.menu()->findChildren<VertMenuItem *>().size(), 3);
    EXPECT_EQ(withLinks.menu()->findChildren<QWidget *>(QStringLiteral("separatorLine")).size(), 2);

    KivQuickAccessItemWidget plain(item(3, {}, {}, three), main, {});
    EXPECT_EQ(plain.menu(), nullptr);
    {
        LinkRecorder links;
        QTest::mouseClick(&plain, Qt::LeftButton);
        EXPECT_EQ(links.urls(), QList<QUrl>{QUrl("https://example.com/item/3")});
    }
    {
        auto unsafe = item(4);
        unsafe.url = "file:///etc/hostname";
        KivQuickAccessItemWidget local(unsafe, main, {});
        LinkRecorder links;
        QTest::mouseClick(&local, Qt::LeftButton);
        EXPECT_TRUE(links.urls().isEmpty()) << "a file address opens nothing";
    }

    KivQuickAccessTip tip(QStringLiteral("New season guide"), main);
    EXPECT_EQ(tip.width(),
              QFontMetrics(tip.messageLabel()->font()).horizontalAdvance("New season guide") + 44);
    EXPECT_EQ(tip.height(), 36);

    struct Case
    {
        int count;
        int height;
        bool scrolls;
    };
    for (const Case &c : {Case{5, 248, false}, Case{8, 280, false}, Case{9, 280, true}}) {
        SCOPED_TRACE(c.count);
        KivQuickAccessMoreItemWidget more(items(c.count), main, {});
        place(&more, {24, 24}, {900, 700});
        more.click();
        KivQuickAccessDialog *dialog = more.dialog();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->height(), c.height);
        EXPECT_TRUE(dialog->isVisible());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
        EXPECT_EQ(dialog->scrollArea()->verticalScrollBar()->maximum() > 0, c.scrolls);
        if (c.count == 9) {
            EXPECT_TRUE(saveShot(dialog, QStringLiteral("quick-access-more-dialog")));
        }
        emit games()->sigClickOutside();
        EXPECT_TRUE(dialog->isHidden());
        more.click();
        EXPECT_EQ(more.dialog(), dialog) << "reused";
        delete dialog;
    }
}

} // namespace

namespace {

TEST_F(QuickAccessTest, TheCataloguesSixItemsGiveARowOfFourAndTheirBubble)
{
    ASSERT_TRUE(fetchGame(42));
    auto page = nestedPage();
    auto *panel = new KivQuickAccessWidget(page.page, paramsOf(42));
    panel->setGeometry(100, 600, 4 * 86 + 4 * 8 + 24, 24);
    panel->show();
    const auto buttons = panel->findChildren<KivQuickAccessItemWidget *>();
    ASSERT_EQ(buttons.size(), 4);
    EXPECT_EQ(buttons[0]->objectName(), "quickAccessHighlightItemWidget");
    EXPECT_EQ(buttons[0]->nameLabel()->objectName(), "quickAccessHighlightText");
    EXPECT_EQ(buttons[1]->objectName(), "quickAccessItemWidget");
    ASSERT_NE(buttons[1]->menu(), nullptr);
    EXPECT_EQ(buttons[1]->menu()->findChildren<VertMenuItem *>().size(), 3);
    EXPECT_EQ(buttons[1]->menu()->findChildren<QWidget *>(QStringLiteral("separatorLine")).size(), 2);
    EXPECT_EQ(panel->findChildren<KivQuickAccessMoreItemWidget *>().size(), 1);
    // Level 9 has ended and level 8 has no message: the daily level 5 bubble of "Codes".
    EXPECT_EQ(panel->currentTip().id, 72);
    emit games()->sigSwitchGame(42);
    ASSERT_NE(panel->tip(), nullptr);
    EXPECT_TRUE(panel->tip()->isVisible());
    EXPECT_EQ(panel->tip()->pos().x(), 1 * (86 + 8) + panel->mapTo(main, QPoint(0, 0)).x());
    delete page.scene;
}

} // namespace
