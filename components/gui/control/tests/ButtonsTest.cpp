/*
 * Builds each button directly, sends it hand-made events and reads back its public state:
 * geometry, style sheet, cursor, attributes and signal counts. The fixture adds nothing itself,
 * but the suite set-up it inherits installs the resources, the translation and the application
 * style sheet that the text and size checks rest on. Events go out through
 * QApplication::sendEvent, so a handler has finished before the next line reads its effect. Table
 * tests run all their rows in one body, with SCOPED_TRACE naming the row that failed.
 */
#include "ButtonHelper.h"
#include "ControlStyle.h"
#include "ControlTestSupport.h"
#include "KivLabels.h"
#include "svgbutton/KivButtons.h"
#include "svgbutton/StyledPushButton.h"
#include "svgbutton/TitleDockButtons.h"

#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QResizeEvent>
#include <QSignalSpy>

#include <functional>
#include <memory>

namespace {

class ButtonsTest : public ControlTest
{
};

// One row of the family table. `make` is a factory, because a widget cannot be copied and each
// button must live only for its own turn of the loop. A `toolTip` of {} is a null QString, which
// compares equal to an empty tooltip.
struct FamilyCase
{
    const char *name;
    std::function<KivBasePushButton *()> make;
    const char *objectName;
    QString toolTip;
    bool checkable;
};

TEST_F(ButtonsTest, FamilyMembersCarryTheirNameNoFocusAndThePointingHand)
{
    const FamilyCase cases[] = {
        {"feedback", [] { return new FeedbackButton; }, "feedbackButton",
         QStringLiteral("问题反馈"), false},
        {"shallow", [] { return new KivTextButtonShallow; }, "textButtonShallow", {}, false},
        {"blue", [] { return new KivBlueTextButton; }, "blueTextButton", {}, false},
        {"close", [] { return new KivCloseButton; }, "closeButton", {}, false},
        {"tip-close", [] { return new KivTipCloseButton; }, "closeTipButton", {}, false},
        {"back", [] { return new KivGoBackButton; }, "backButton", {}, false},
        {"min", [] { return new KivMinButton; }, "minButton", {}, false},
        {"max", [] { return new KivMaxButton; }, "maxButton", {}, false},
        {"menu-state", [] { return new KivMenuStateButton; }, "menuStateButton", {}, false},
        {"dlc-more", [] { return new KivDlcMoreButton; }, "dlcMoreButton", {}, false},
        {"dlc-state", [] { return new KivDlcStateButton; }, "dlcStateButton", {}, false},
        {"home", [] { return new KivHomeButton; }, "homeButton", {}, false},
        {"store", [] { return new KivStoreButton; }, "titleDockButton", {}, true},
        {"my-game", [] { return new KivMyGameButton; }, "titleDockButton", {}, true},
        {"title-menu", [] { return new KivTitleBarMenuButton; }, "titleMenuButton",
         QStringLiteral("账号和设置"), false},
        {"switch-to-new", [] { return new T8SwitchToNewButton; }, "tfSwitchToNewButton", {},
         false},
    };
    // Declared before the loop so that it outlives the buttons. Each button is deleted at the end
    // of its turn and takes itself off the window's child list, so nothing is deleted twice.
    QWidget window;
    for (const FamilyCase &c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<KivBasePushButton> button(c.make());
        EXPECT_EQ(button->parentWidget(), nullptr);
        // The parent is needed for the last check: a child without a cursor of its own reports the
        // one of its parent.
        button->setParent(&window);
        EXPECT_EQ(button->objectName(), QLatin1String(c.objectName));
        EXPECT_EQ(button->focusPolicy(), Qt::NoFocus);
        EXPECT_EQ(button->toolTip(), c.toolTip);
        EXPECT_EQ(button->isCheckable(), c.checkable);
        EXPECT_TRUE(button->params().isEmpty());
        // WA_SetCursor tells a cursor set on the button itself from an inherited one. It must be
        // off before the Enter, on while hovered and off again after the Leave; the shape alone
        // could not show that the button gave its cursor back.
        EXPECT_FALSE(button->testAttribute(Qt::WA_SetCursor));
        sendEnter(button.get());
        EXPECT_TRUE(button->testAttribute(Qt::WA_SetCursor));
        EXPECT_EQ(button->cursor().shape(), Qt::PointingHandCursor);
        sendLeave(button.get());
        EXPECT_FALSE(button->testAttribute(Qt::WA_SetCursor)); // the window's cursor again
        EXPECT_EQ(button->cursor().shape(), window.cursor().shape());
    }
}

TEST_F(ButtonsTest, TitleDockTextsComeFromTheCatalogue)
{
    // The first two checks ask kivTr on both sides, so they would also hold if both fell back to
    // the same untranslated text. The literal below shows that the catalogue really answered.
    EXPECT_EQ(KivStoreButton().text(), kivTr("store"));
    EXPECT_EQ(KivMyGameButton().text(), kivTr("my-game"));
    EXPECT_EQ(kivTr("store"), QStringLiteral("商城"));
}

TEST_F(ButtonsTest, MaximizedPropertyFollowsTheRestoredFlag)
{
    KivMaxButton button;
    EXPECT_FALSE(button.property("isMax").toBool());
    // The argument is the opposite of the property: false (not restored) makes isMax true, and
    // true makes it false.
    setMaximizedProperty(&button, false);
    EXPECT_TRUE(button.property("isMax").toBool());
    setMaximizedProperty(&button, true);
    EXPECT_FALSE(button.property("isMax").toBool());
}

TEST_F(ButtonsTest, MyGamesDotIsPlacedFromTheCurrentSizeHintWhenShown)
{
    KivMyGameButton button;
    button.show();
    button.setDotVisible(true);
    // The x comes from the size hint and not from the actual width, so a hint of 90 would put the
    // dot at 74.
    EXPECT_EQ(button.dot()->pos(), QPoint(button.sizeHint().width() - 16, 0));
    EXPECT_TRUE(button.dot()->isVisible());
    EXPECT_EQ(button.dot()->size(), QSize(6, 6));

    // Hiding leaves the position alone: with a longer text, a second call with false must not move
    // the dot. Only the next call with true works the place out again, from the size hint of the
    // new text.
    button.setDotVisible(false);
    const QPoint kept = button.dot()->pos();
    button.setText(QStringLiteral("a much longer title text"));
    button.setDotVisible(false);
    EXPECT_EQ(button.dot()->pos(), kept);
    button.setDotVisible(true);
    EXPECT_EQ(button.dot()->pos(), QPoint(button.sizeHint().width() - 16, 0));
}

TEST_F(ButtonsTest, TitleMenuDotSitsAtTheRightEdge)
{
    KivTitleBarMenuButton button;
    button.resize(28, 28);
    button.show();
    button.onShowDotImg(true);
    // The button is 28 wide, so x = 20 leaves 8 pixels to the right edge.
    EXPECT_EQ(button.dot()->pos(), QPoint(20, 0));
    EXPECT_TRUE(button.dot()->isVisible());
    button.onShowDotImg(false);
    EXPECT_FALSE(button.dot()->isVisible());
}

TEST_F(ButtonsTest, DlcStateButtonWidensOnItsNextResize)
{
    KivDlcStateButton button;
    button.setText(QStringLiteral("ok"));
    button.show();
    // A resize event sent by hand does not change the geometry; any new width is set by the
    // button's own handler. The 10 x 18 here only gets the first resize over, so that the one
    // below counts as a later one.
    QResizeEvent first(QSize(10, 18), QSize());
    QApplication::sendEvent(&button, &first);
    const QString longer = QStringLiteral("downloading the extra content");
    button.setText(longer);
    // Read after setText but before the next resize, so the final check compares the width for the
    // long text with what the button had until then.
    const int before = button.width();
    QResizeEvent next(button.size(), button.size());
    QApplication::sendEvent(&button, &next);
    // The expected width is the bounding rectangle of the text plus 22. boundingRect can differ
    // from the horizontal advance by some pixels, so the button and the test must measure in the
    // same way.
    EXPECT_EQ(button.width(), QFontMetrics(button.font()).boundingRect(longer).width() + 22);
    EXPECT_GT(button.width(), before);
}

TEST_F(ButtonsTest, HomeButtonSignalsHover)
{
    KivHomeButton button;
    QSignalSpy in(&button, &KivHomeButton::sigHoverIn);
    QSignalSpy out(&button, &KivHomeButton::sigHoverOut);
    sendEnter(&button);
    sendLeave(&button);
    EXPECT_EQ(in.count(), 1);
    EXPECT_EQ(out.count(), 1);
}

TEST_F(ButtonsTest, StyledPushButtonsFillTheirTemplates)
{
    // Each row lists fragments that the finished sheet must contain, so the rest of a template may
    // change freely. Style 0 expects 15 and 30 pixels where the class 7 row, named as equal to
    // class 1, has 16 and 32: one pixel less on each edge.
    struct Case
    {
        const char *name;
        int style, fontSize, sizeClass;
        QStringList contains;
    } cases[] = {
        {"bordered-class1", 0, 14, 1,
         {"font-size:14px;padding-left:15px;padding-right:15px;height:30px;"}},
        {"red-carries-brand", 1, 12, 0,
         {"background-color:#DC1833;padding-left:20px;padding-right:20px;height:40px;"}},
        {"class7-is-class1", 2, 13, 7, {"padding-left:16px;padding-right:16px;height:32px;"}},
        {"plain-class2", 3, 12, 2, {"padding-left:14px;padding-right:14px;height:28px;"}},
        {"blue-class3", 4, 12, 3, {"padding-left:12px;padding-right:12px;height:24px;"}},
        {"borderless-class4", 5, 16, 4, {"font-size:16px;", "height:44px;"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The factory returns a button without a parent, so the caller owns it until a layout or a
        // parent takes it over.
        std::unique_ptr<KivBasePushButton> button(
            createStyledPushButton(c.style, c.fontSize, c.sizeClass));
        EXPECT_EQ(button->parentWidget(), nullptr);
        for (const QString &part : c.contains)
            EXPECT_TRUE(button->styleSheet().contains(part)) << button->styleSheet().toStdString();
        // Braces of the sheet survive the template.
        EXPECT_TRUE(button->styleSheet().startsWith(QLatin1String("QPushButton{")));
    }
    // The values on either side of the range 0 to 5. An unknown style still yields a button, only
    // with an empty sheet, so callers get no null pointer for it.
    for (int style : {6, -1}) {
        std::unique_ptr<KivBasePushButton> button(createStyledPushButton(style, 14, 1));
        EXPECT_TRUE(button->styleSheet().isEmpty()) << style;
    }
}

TEST_F(ButtonsTest, UnreadCounterTable)
{
    KivNotificationBarButton tab;
    QLabel *counter = tab.unreadCount();
    // A child counts as visible only when its parent is shown, so without this the counter could
    // never report true.
    tab.show();
    tab.setUnreadCount(0);
    EXPECT_FALSE(counter->isVisible());
    // The order matters: after the wide "99+" (26 pixels) the two-digit and one-digit counts must
    // bring the width back to 22, so a width left over from the earlier text would be noticed.
    tab.setUnreadCount(100);
    EXPECT_TRUE(counter->isVisible());
    EXPECT_EQ(counter->text(), QStringLiteral("99+"));
    EXPECT_EQ(counter->width(), 26);
    tab.setUnreadCount(12);
    EXPECT_EQ(counter->text(), QStringLiteral("12"));
    EXPECT_EQ(counter->width(), 22);
    tab.setUnreadCount(5);
    EXPECT_EQ(counter->text(), QStringLiteral("5"));
    EXPECT_EQ(counter->width(), 22);
}

TEST_F(ButtonsTest, SelectedTabIsCheckedDisabledAndRedEvenUnderThePointer)
{
    KivNotificationBarButton tab;
    tab.setText(QStringLiteral("系统"));
    tab.setSelected(true);
    EXPECT_TRUE(tab.isChecked());
    EXPECT_FALSE(tab.isEnabled());
    // isHidden is asked instead of isVisible because the tab is not shown here: isVisible would be
    // false in both states.
    EXPECT_FALSE(tab.bottomLine()->isHidden());
    const QString red = tab.textLabel()->styleSheet();
    EXPECT_TRUE(red.contains(QLatin1String("#DC1833")));
    // The Enter goes to the label and not to the tab. While selected the label must keep its red;
    // the same event after the deselection below turns it light, which shows that the selection
    // was what held the colour.
    sendEnter(tab.textLabel());
    EXPECT_EQ(tab.textLabel()->styleSheet(), red);

    tab.setSelected(false);
    EXPECT_FALSE(tab.isChecked());
    EXPECT_TRUE(tab.isEnabled());
    EXPECT_TRUE(tab.bottomLine()->isHidden());
    sendEnter(tab.textLabel());
    EXPECT_TRUE(tab.textLabel()->styleSheet().contains(QLatin1String("rgba(245, 245, 245, 100%)")));
}

TEST_F(ButtonsTest, PillsFitTheirTextOnResize)
{
    // Called only after show(), when the style sheet has given the label its final font. Measured
    // earlier, the text could have another width than the one the button used.
    auto textWidth = [](const QLabel *label) {
        return QFontMetrics(label->font()).boundingRect(label->text()).width();
    };
    MoreGameButton more;
    MoreGameEntryButton entry;
    UpgradeButton upgrade;
    KivAccountButton account;
    struct Case
    {
        const char *name;
        QWidget *button;
        const QLabel *label;
        int extra;
    } cases[] = {
        {"more-games", &more, more.textLabel(), 42},
        {"more-games-entry", &entry, entry.textLabel(), 56},
        {"upgrade", &upgrade, upgrade.textLabel(), 37},
        {"account", &account, account.nameLabel(), 40},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        c.button->show();
        // Old and new size are equal, so the event itself asks for no change: the width has to
        // come from the text. `extra` is what the button adds to it, so a text of 60 pixels makes
        // the upgrade button 97 wide.
        QResizeEvent event(c.button->size(), c.button->size());
        QApplication::sendEvent(c.button, &event);
        EXPECT_EQ(c.button->width(), textWidth(c.label) + c.extra);
    }
    EXPECT_EQ(upgrade.toolTip(), QStringLiteral("重新启动以更新Zorva游戏"));
    EXPECT_EQ(account.toolTip(), QStringLiteral("登录Zorva游戏"));
}

TEST_F(ButtonsTest, AccountButtonSwapsAvatarAndTextColourOnHover)
{
    QWidget window;
    KivAccountButton button(&window);
    // The name starts in the same colour it has under the pointer. The resting colour, #b3ffffff,
    // appears only with the first Leave; its leading b3 is the alpha, 179 of 255 or about 70 %.
    EXPECT_EQ(button.nameLabel()->styleSheet(), QStringLiteral("color: #f5f5f5"));
    // Kept as an image because QImage compares pixel by pixel, while QPixmap has no such
    // comparison.
    const QImage plain = button.avatar()->pixmap(Qt::ReturnByValue).toImage();
    sendEnter(&button);
    EXPECT_EQ(button.cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(button.nameLabel()->styleSheet(), QStringLiteral("color: #f5f5f5"));
    EXPECT_NE(button.avatar()->pixmap(Qt::ReturnByValue).toImage(), plain);
    sendLeave(&button);
    EXPECT_EQ(button.nameLabel()->styleSheet(), QStringLiteral("color: #b3ffffff"));
    EXPECT_EQ(button.avatar()->pixmap(Qt::ReturnByValue).toImage(), plain);
    EXPECT_FALSE(button.testAttribute(Qt::WA_SetCursor));
}

TEST_F(ButtonsTest, ButtonHelperClicksOnlyWhenThePressBeganOnItsButton)
{
    // With no button bound, both calls answer false and touch nothing.
    ButtonHelper unbound;
    EXPECT_FALSE(unbound.takePress());
    EXPECT_FALSE(unbound.takeRelease(true));

    KivCloseButton button;
    QSignalSpy clicked(&button, &QPushButton::clicked);
    ButtonHelper helper;
    helper.bind(&button);
    EXPECT_FALSE(helper.takeRelease(true)); // no press began on it
    EXPECT_TRUE(helper.takePress());
    EXPECT_TRUE(button.isDown());
    // The result says that a press was pending and is now used up, not that a click followed. The
    // argument decides the click: true emits clicked once, while false, as below, still answers
    // true but leaves the count at 1.
    EXPECT_TRUE(helper.takeRelease(true));
    EXPECT_FALSE(button.isDown());
    EXPECT_EQ(clicked.count(), 1);

    EXPECT_TRUE(helper.takePress());
    EXPECT_TRUE(helper.takeRelease(false)); // released elsewhere
    EXPECT_EQ(clicked.count(), 1);

    EXPECT_TRUE(helper.takePress());
    // A forgotten press counts as if it had never begun, so the release after it answers false and
    // clicks nothing.
    helper.forgetPress();
    EXPECT_FALSE(helper.takeRelease(true));
    EXPECT_EQ(clicked.count(), 1);
}

TEST_F(ButtonsTest, ButtonHelperDropsAStaleHover)
{
    KivCloseButton button;
    button.setGeometry(100, 100, 24, 24);
    button.show();
    ButtonHelper helper;
    helper.bind(&button);
    // Set by hand in place of a real pointer. The button is 24 x 24, so the point (5, 5) lies
    // inside and keeps the hover, while (60, 60) lies outside and clears it. Both are passed in
    // global coordinates.
    button.setAttribute(Qt::WA_UnderMouse, true);
    helper.dropStaleHover(button.mapToGlobal(QPoint(5, 5)));
    EXPECT_TRUE(button.testAttribute(Qt::WA_UnderMouse));
    helper.dropStaleHover(button.mapToGlobal(QPoint(60, 60)));
    EXPECT_FALSE(button.testAttribute(Qt::WA_UnderMouse));
}

} // namespace
