// Pictures of the controls for review (see saveShot).
#include "ArrowTip.h"
#include "ControlTestSupport.h"
#include "KivProgressBar.h"
#include "KivSvgWidget.h"
#include "KivTextEdit.h"
#include "SaveShot.h"
#include "menu/KivMenu.h"
#include "menu/KivPopupMenu.h"
#include "svgbutton/KivButtons.h"
#include "svgbutton/StyledPushButton.h"
#include "svgbutton/TitleDockButtons.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidgetAction>

#include <gmock/gmock.h>

namespace {

// Puts controls on a shown page, from which each test saves a picture.
class GalleryTest : public ControlTest
{
protected:
    // A dark page like the client's, holding `content`.
    static std::unique_ptr<QWidget> page(QLayout *content)
    {
        // The page takes over the layout and, with it, every widget added to the layout. Tests can
        // therefore create both with plain new and keep only the returned pointer, which must live
        // until the picture is taken.
        auto widget = std::make_unique<QWidget>();
        widget->setObjectName(QStringLiteral("galleryPage"));
        // The selector names the page alone, so the background does not spread to the controls
        // inside it.
        widget->setStyleSheet(QStringLiteral("#galleryPage{background:#1c1d22}"));
        widget->setAttribute(Qt::WA_StyledBackground);
        widget->setLayout(content);
        content->setContentsMargins(16, 16, 16, 16);
        widget->show();
        return widget;
    }
};

TEST_F(GalleryTest, StockButtons)
{
    // One picture of 6 x 5 = 30 buttons: the style picks the row and the size class the column,
    // and each button carries both numbers, such as 2/3 in row 2, column 3.
    auto *grid = new QGridLayout;
    for (int style = 0; style <= 5; ++style) {
        for (int sizeClass = 0; sizeClass <= 4; ++sizeClass) {
            KivBasePushButton *button = createStyledPushButton(style, 14, sizeClass);
            button->setText(QStringLiteral("确定 %1/%2").arg(style).arg(sizeClass));
            grid->addWidget(button, style, sizeClass);
        }
    }
    const auto widget = page(grid);
    EXPECT_TRUE(saveShot(widget.get(), QStringLiteral("StyledPushButton_styles0-5_classes0-4")));
}

TEST_F(GalleryTest, TitleDockPillsAndNotificationTabs)
{
    auto *row = new QHBoxLayout;
    auto *store = new KivStoreButton;
    store->setChecked(true);
    auto *games = new KivMyGameButton;
    row->addWidget(store);
    row->addWidget(games);
    row->addWidget(new MoreGameButton);
    row->addWidget(new MoreGameEntryButton);
    row->addWidget(new UpgradeButton);
    row->addWidget(new KivAccountButton);
    auto *menu = new KivTitleBarMenuButton;
    row->addWidget(menu);
    auto *selected = new KivNotificationBarButton;
    selected->setText(QStringLiteral("系统"));
    selected->setSelected(true);
    selected->setUnreadCount(12);
    auto *other = new KivNotificationBarButton;
    other->setText(QStringLiteral("好友"));
    other->setUnreadCount(100);
    row->addWidget(selected);
    row->addWidget(other);
    const auto widget = page(row);
    // Both dots are placed at the moment they are switched on, from the button's size at that
    // time. That is why this waits until page() has laid out and shown the row.
    games->setDotVisible(true);
    menu->onShowDotImg(true);
    EXPECT_TRUE(saveShot(widget.get(), QStringLiteral("TitleDock_pills_and_tabs")));
}

TEST_F(GalleryTest, MenuWithRowsAndHoverPanel)
{
    // The menu owns each action and the action owns its row widget, so everything added through
    // `add` goes away with the menu at the end of the test.
    KivMenu menu;
    auto add = [&menu](QWidget *row) {
        auto *action = new QWidgetAction(&menu);
        action->setDefaultWidget(row);
        menu.addAction(action);
    };
    auto *icon = new KivMenuItem(QStringLiteral("设置"), 1, 36);
    icon->setLeftIcon(QStringLiteral(":/svg/title/svg/title/navbar_ic_menu.svg"), 0);
    add(icon);
    auto *dot = new KivMenuItem(QStringLiteral("消息"), 1, 36);
    dot->setNotifyDotVisible(true);
    add(dot);
    add(new KivMenuItem(QStringLiteral("Vulkan"), QStringLiteral("recommended"), 1, 62, 32));
    menu.addSeparator();
    auto *danger = new KivMenuItem(QStringLiteral("卸载"), 1, 36);
    danger->setDanger();
    add(danger);
    // popup() returns at once, whereas exec() would block here until the menu closed and no
    // picture could be taken.
    menu.popup(QPoint(20, 20));
    EXPECT_TRUE(saveShot(&menu, QStringLiteral("KivMenu_icon_dot_subtitle_danger")));
    // Hidden first so that the same menu can be opened a second time, by the other route.
    menu.hide();
    // As the client opens its menus: on the stable surface, sized for the screen.
    KivPopupMenu::popupAt(&menu, QPoint(20, 20), QSize(), KivPopupMenu::PopupOptions());
    EXPECT_TRUE(saveShot(&menu, QStringLiteral("KivMenu_popupAt_stableSurface")));
    menu.hide();

    KivMenuWidget panel;
    panel.addItem(new VertMenuItem(QStringLiteral("验证游戏文件"), 0));
    panel.addSeparator();
    panel.addItem(new VertMenuItem(QStringLiteral("Open the game folder"), 0));
    panel.show();
    EXPECT_TRUE(saveShot(&panel, QStringLiteral("KivMenuWidget_rows")));
}

TEST_F(GalleryTest, ArrowTips)
{
    // The tips are created without a parent and get one when page() installs the column. The loop
    // runs in kind order, so the picture shows kinds 0 to 3 from top to bottom.
    auto *column = new QVBoxLayout;
    for (ArrowTip *tip : {newArrowTipKind0(QStringLiteral("Kind 0 with close"), nullptr),
                          newArrowTipKind1(QStringLiteral("Kind 1 below"), nullptr),
                          newArrowTipKind2(QStringLiteral("Kind 2 above left"), nullptr),
                          newArrowTipKind3(QStringLiteral("Kind 3 above right"), nullptr)})
        column->addWidget(tip);
    const auto widget = page(column);
    EXPECT_TRUE(saveShot(widget.get(), QStringLiteral("ArrowTip_kinds0-3")));

    RightArrowTip tip(QStringLiteral("下载中，<a href=\"login\">登录</a>后即可开始游戏"));
    tip.show();
    EXPECT_TRUE(saveShot(&tip, QStringLiteral("RightArrowTip_link")));
}

TEST_F(GalleryTest, BarsAndRadioGroup)
{
    auto *column = new QVBoxLayout;
    auto *bar = new KivProgressBar;
    bar->setFixedSize(200, 12);
    bar->setStyleKey(QStringLiteral("#1B91FF"));
    auto *two = new KivTwoProgressBar(QStringLiteral("#1B91FF"), QStringLiteral("#0F3A66"));
    two->setFixedSize(200, 6);
    auto *radios = new KivRadioGroupWidget(
        {QStringLiteral("最小化到托盘"), QStringLiteral("退出程序"), QStringLiteral("每次询问")});
    column->addWidget(bar);
    column->addWidget(two);
    column->addWidget(radios);
    const auto widget = page(column);
    // The two-part bar gets different values, 80 and 40, so that both of its colours can be told
    // apart in the picture.
    bar->setValue(60);
    two->setProgressValue(80);
    two->setValue(40);
    radios->setChecked(1, true);
    EXPECT_TRUE(saveShot(widget.get(), QStringLiteral("ProgressBars_and_RadioGroup")));
}

TEST_F(GalleryTest, ElidedTextAndToolTip)
{
    auto *column = new QVBoxLayout;
    auto *edit = new KivTextEdit;
    edit->setFixedWidth(220);
    edit->setPlainText(QStringLiteral(
        "The weekend event brings double rewards for every match you finish, new skins in the "
        "store and a limited-time mode that only runs until Sunday night."));
    // The text is far longer than two rows of 220 pixels can hold, so the picture has to show the
    // elided form.
    edit->setMaxRows(2);
    column->addWidget(edit);
    const auto widget = page(column);
    // The picture waits until the edit has counted two paints. ASSERT ends the test if that does
    // not happen in time, since a picture of an unfinished widget would show nothing useful.
    ASSERT_TRUE(runUntil([&] { return edit->property("PaintCount").toInt() >= 2; }));
    EXPECT_TRUE(saveShot(widget.get(), QStringLiteral("KivTextEdit_elided_two_rows")));

    KivToolTip tip(nullptr, QStringLiteral("周末活动：双倍奖励"), true);
    tip.show();
    EXPECT_TRUE(saveShot(&tip, QStringLiteral("KivToolTip")));
}

} // namespace

// A gallery picture fails when a label's text hardly differs from what is under it: black or dim
// text on the dialogs' dark card is unreadable to a player.
TEST_F(GalleryTest, ALabelThatDoesNotStandOutFailsItsPicture)
{
    // `readable` is the expected verdict of saveShot. The last two rows share one dim colour and
    // differ only in `enabled`: a disabled label may be dim without failing its picture.
    struct Case
    {
        const char *name;
        QString sheet;
        bool enabled;
        bool readable;
    };
    // On the #242529 card, 20 % white blends to about (80, 81, 84) against (36, 37, 41), which is
    // too close to pass. 70 % white gives about (189, 190, 191) and passes.
    const Case cases[] = {
        {"white on the card", QStringLiteral("color: white"), true, true},
        {"70 % white on the card", QStringLiteral("color: rgba(255, 255, 255, 70%)"), true, true},
        {"black on the card", QStringLiteral("color: black"), true, false},
        {"20 % white on the card", QStringLiteral("color: rgba(255, 255, 255, 20%)"), true, false},
        {"a disabled dim label", QStringLiteral("color: rgba(255, 255, 255, 20%)"), false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto *content = new QVBoxLayout;
        auto *label = new QLabel(QStringLiteral("Download Failed"));
        // Text, size and weight are the same for each row, so only the colour and the enabled
        // state can change the verdict.
        label->setStyleSheet(c.sheet + QStringLiteral("; font-size: 16px; font-weight: bold;"));
        label->setEnabled(c.enabled);
        content->addWidget(label);
        const auto card = page(content);
        // Replaces the whole sheet that page() set, swapping its background for the colour of the
        // dialogs' card. It has to come before the picture, as the contrast is judged against this
        // colour.
        card->setStyleSheet(QStringLiteral("#galleryPage{background:#242529}"));
        // The row's index, from 0 to 4, gives each picture its own name. The subtraction works
        // only because `c` is a reference into `cases`; with a copy the pointers would be
        // unrelated.
        const ::testing::AssertionResult shot
            = saveShot(card.get(), QStringLiteral("Contrast-%1").arg(&c - cases));
        EXPECT_EQ(bool(shot), c.readable) << shot.message();
        // A failure must also quote the label's text, so that the reader of the log can find the
        // label in a picture with many.
        if (!c.readable)
            EXPECT_THAT(shot.message(), ::testing::HasSubstr("\"Download Failed\""));
    }
}
