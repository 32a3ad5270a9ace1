/*
 * Checks the layout and styling of menu rows and the opening and closing of anchored panels, using
 * events sent straight to the widgets. A panel watches its anchor: entering it, or pressing it for
 * the click variant, schedules a show, and leaving the hover variant schedules a hide that
 * entering the panel cancels. Since both are deferred, the tests read the pending flags right
 * after an event and use runUntil() for the final state. The panel's life is also tied to its
 * current anchor.
 */
#include "ControlTestSupport.h"
#include "KivSvgWidget.h"
#include "menu/KivMenu.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QSignalSpy>

namespace {

class MenuTest : public ControlTest
{
};

TEST_F(MenuTest, MenuItemRowsFollowSubtitleAndSpacingFlag)
{
    // Flag 1 puts 12 pixels of spacing into the row, which moves the dot by the same 12, from 30
    // to 42. A subtitle adds 4 pixels above the row and 4 below the subtitle, and leaves the dot
    // where it was.
    struct Case
    {
        const char *name;
        QString subtitle;
        int flag;
        QMargins rowMargins;
        int spacing;
        int dotOffset;
    } cases[] = {
        {"plain-flag0", {}, 0, QMargins(12, 0, 12, 0), 0, 30},
        {"plain-flag1", {}, 1, QMargins(12, 0, 12, 0), 12, 42},
        {"subtitle-flag0", QStringLiteral("sub"), 0, QMargins(12, 4, 12, 0), 0, 30},
        {"subtitle-flag1", QStringLiteral("sub"), 1, QMargins(12, 4, 12, 0), 12, 42},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        KivMenuItem item(QStringLiteral("Settings"), c.subtitle, c.flag, 62, 32);
        EXPECT_EQ(item.objectName(), QStringLiteral("menuItem"));
        EXPECT_EQ(item.height(), 62);
        EXPECT_EQ(item.rowLayout()->contentsMargins(), c.rowMargins);
        EXPECT_EQ(item.rowLayout()->spacing(), c.spacing);
        // The flag serves directly as the stretch factor of the row's second entry, so 0 means no
        // stretch.
        EXPECT_EQ(item.rowLayout()->stretch(1), c.flag);
        EXPECT_EQ(item.subtitleLabel() != nullptr, !c.subtitle.isEmpty());
        if (item.subtitleLayout()) {
            EXPECT_EQ(item.subtitleLayout()->contentsMargins(), QMargins(12, 0, 12, 4));
        }
        item.setNotifyDotVisible(true);
        // Measured from the label's size hint because text width depends on the font: a text 50
        // pixels wide puts the dot at x = 92 with flag 1.
        EXPECT_EQ(item.notifyDot()->pos(),
                  QPoint(item.textLabel()->sizeHint().width() + c.dotOffset, 6));
    }
}

TEST_F(MenuTest, EmptyStyleArgumentsChangeNothing)
{
    KivMenuItem item(QStringLiteral("Quit"), QStringLiteral("sub"), 1, 62, 32);
    item.setTextStyle(QStringLiteral("color: red;"));
    item.setSubtitleStyle(QStringLiteral("color: blue;"));
    // The empty values come after real ones, so a setter that applied them would wipe the styles
    // compared below.
    item.setTextColor(QString());
    item.setTextStyle(QString());
    item.setSubtitleStyle(QString());
    EXPECT_EQ(item.textLabel()->styleSheet(), QStringLiteral("color: red;"));
    EXPECT_EQ(item.subtitleLabel()->styleSheet(), QStringLiteral("color: blue;"));
    item.setTextColor(QStringLiteral("#EB2F39"));
    EXPECT_TRUE(item.textLabel()->styleSheet().contains(QLatin1String("color: #EB2F39;")));

    const int before = item.rowLayout()->count();
    item.setLeftIcon(QStringLiteral(":/svg/svg/ic/ic_more.svg"), 0);
    item.setRightIcon(QStringLiteral(":/svg/svg/ic/ic_arrow_right_16.svg"), QSize(16, 16), 0);
    // Setting an icon must not lengthen the row, or the entries that are addressed by index would
    // no longer be where they are expected.
    EXPECT_EQ(item.rowLayout()->count(), before);
    // The item is never shown, so isVisible() would be false for its children in any case;
    // isHidden() reads the icon's own state.
    EXPECT_FALSE(item.leftIcon()->isHidden());
    EXPECT_EQ(item.rightIcon()->size(), QSize(16, 16));
    item.setDanger();
    // A style sheet picks its id rules by object name, so the new name is what lets the label take
    // a different look.
    EXPECT_EQ(item.textLabel()->objectName(), QStringLiteral("dangerMenuItemTextLabel"));
}

TEST_F(MenuTest, VertMenuItemGrowsForASecondLine)
{
    VertMenuItem shortItem(QStringLiteral("Fix"), 0);
    EXPECT_EQ(shortItem.size(), QSize(172, 36));
    VertMenuItem longItem(QStringLiteral("Verify and repair every file of this game"), 0);
    // The width stays at 172 and the second line adds 20 pixels of height.
    EXPECT_EQ(longItem.size(), QSize(172, 56));
    QSignalSpy clicked(&longItem, &VertMenuItem::clicked);
    // No press comes before it: the release alone is enough for clicked().
    sendRelease(&longItem);
    EXPECT_EQ(clicked.count(), 1);
}

TEST_F(MenuTest, ReleaseOverAnSvgWidgetEndsTheHover)
{
    KivSvgWidget widget;
    QSignalSpy in(&widget, &KivSvgWidget::hoverIn);
    QSignalSpy out(&widget, &KivSvgWidget::hoverOut);
    sendEnter(&widget);
    sendRelease(&widget);
    EXPECT_EQ(in.count(), 1);
    EXPECT_EQ(out.count(), 1);
    // The signal comes again only if the release really ended the hover; a widget that still held
    // itself hovered would leave the count at 1.
    sendEnter(&widget);
    EXPECT_EQ(in.count(), 2);
}

// Counts the hide events of a widget.
class HideCounter : public QObject
{
public:
    explicit HideCounter(QWidget *widget) { widget->installEventFilter(this); }
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Hide)
            ++count;
        // Returning false lets the event go on to the widget, so counting does not change its
        // behaviour.
        return false;
    }
    int count = 0;
};

// A shown window with an anchor of 60 x 24 and a panel fixed at 120, twice as wide, so that
// centring gives a definite negative offset. The panel is held by QPointer because it can die with
// its anchor before the fixture does.
struct PanelFixture
{
    PanelFixture()
    {
        window.resize(400, 300);
        anchor = new QLabel(QStringLiteral("anchor"), &window);
        anchor->setGeometry(100, 50, 60, 24);
        window.show();
        // Created without a parent, so the window does not delete it.
        panel = new KivMenuWidget;
        panel->addItem(new QLabel(QStringLiteral("row")));
        panel->addSeparator();
        panel->addItem(new QLabel(QStringLiteral("row 2")));
        panel->setFixedWidth(120);
        panel->setAnchorWidget(anchor);
    }
    // Runs before the members are destroyed, so the panel goes while window and anchor still
    // exist. If it is already gone, the pointer is null and the delete does nothing.
    ~PanelFixture() { delete panel; }
    QWidget window;
    QLabel *anchor;
    QPointer<KivMenuWidget> panel;
};

TEST_F(MenuTest, HoverPanelStaysOpenAcrossTheBridgeAndHidesWhenLeft)
{
    PanelFixture f;
    sendEnter(f.anchor);
    ASSERT_TRUE(runUntil([&] { return f.panel->isVisible(); }));
    // A wider panel is centred on its anchor, its bridge right below it.
    const QPoint corner = f.anchor->mapToGlobal(QPoint(0, 0));
    // Half the difference in width is -30, so the panel starts 30 pixels left of the anchor and 24
    // below its top.
    EXPECT_EQ(f.panel->pos(), QPoint(corner.x() + (60 - 120) / 2, corner.y() + 24));
    EXPECT_EQ(f.panel->lastPosition(), f.panel->pos());

    sendLeave(f.anchor);
    sendEnter(f.panel); // into the bridge: the hide is cancelled
    EXPECT_FALSE(f.panel->isHidePending());
    // Gives a hide that was wrongly left pending the chance to run before visibility is checked.
    QCoreApplication::processEvents();
    EXPECT_TRUE(f.panel->isVisible());

    const QPoint placed = f.panel->pos();
    // Moved away first; otherwise an untouched position would pass for a corrected one.
    f.panel->move(placed + QPoint(40, 40));
    // A hide followed at once by a show would leave isVisible() true, so only counting the events
    // reveals a flicker. Installed here, it does not see anything earlier.
    HideCounter hides(f.panel);
    sendEnter(f.anchor); // hovering again only moves it back, without a flicker
    // The panel is visible already, so the end of the pending show is the only sign that the enter
    // was handled.
    EXPECT_TRUE(runUntil([&] { return !f.panel->isShowPending(); }));
    EXPECT_TRUE(f.panel->isVisible());
    EXPECT_EQ(f.panel->pos(), placed);
    EXPECT_EQ(hides.count, 0);

    sendLeave(f.panel);
    // Leaving only schedules the hide; the panel must still be there until events are processed.
    EXPECT_TRUE(f.panel->isVisible());
    EXPECT_TRUE(runUntil([&] { return f.panel->isHidden(); }));
}

TEST_F(MenuTest, PanelAnchorsAreReplacedAndThePanelDiesWithItsAnchor)
{
    PanelFixture f;
    f.panel->setAnchorWidget(f.anchor); // same anchor: nothing
    f.panel->setAnchorWidget(nullptr);
    // A null anchor is ignored and does not detach the current one.
    EXPECT_EQ(f.panel->anchorWidget(), f.anchor);

    auto *other = new QLabel(QStringLiteral("other"), &f.window);
    f.panel->setAnchorWidget(other);
    sendEnter(f.anchor); // the old anchor is detached
    EXPECT_FALSE(f.panel->isShowPending());
    delete f.anchor; // and no longer owns the panel's life
    // Deferred deletions need this explicit call, as processEvents() does not deliver those posted
    // at this level. Without it the panel would look alive in both halves of the test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(f.panel.isNull());

    delete other;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(f.panel.isNull());
}

TEST_F(MenuTest, ClickPanelOpensOnPressAndNeverHidesItself)
{
    QWidget window;
    auto *anchor = new QLabel(QStringLiteral("anchor"), &window);
    window.show();
    // Declared after the window, so it is destroyed first, while its anchor still lives.
    KivMenuClickWidget panel;
    panel.addItem(new QLabel(QStringLiteral("row")));
    panel.setAnchorWidget(anchor);
    // Hovering must not even schedule a show here; that takes the press below.
    sendEnter(anchor);
    EXPECT_FALSE(panel.isShowPending());
    sendPress(anchor);
    ASSERT_TRUE(runUntil([&] { return panel.isVisible(); }));
    sendLeave(anchor);
    sendLeave(&panel);
    EXPECT_FALSE(panel.isHidePending());
    QCoreApplication::processEvents();
    EXPECT_TRUE(panel.isVisible());
}

TEST_F(MenuTest, StandardMenuIsFramelessAndTranslucent)
{
    KivMenu menu;
    EXPECT_TRUE(menu.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(menu.windowFlags() & Qt::NoDropShadowWindowHint);
    EXPECT_TRUE(menu.testAttribute(Qt::WA_TranslucentBackground));
    EXPECT_NE(menu.graphicsEffect(), nullptr);
}

} // namespace
