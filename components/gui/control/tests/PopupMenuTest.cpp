/*
 * Checks how popups are placed, scaled and styled before they are shown. Positions are clamped to
 * the work area of a Qt screen or, without one, of the monitor the platform layer reports, which
 * the tests replace with a fake that lives as long as its scope. Menus get their row metrics and
 * surface first, and the surface decides whether an offset is added on opening. The expected
 * numbers rely on a primary screen of 800 x 600.
 */
#include "ControlTestSupport.h"
#include "FakeMonitors.h"
#include "KivSvgWidget.h"
#include "LogCapture.h"
#include "menu/KivMenu.h"
#include "menu/KivPopupMenu.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QWidgetAction>
#include <QWindow>

namespace {

class PopupMenuTest : public ControlTest
{
};

// As the metrics test shows, rows are 32 high and at least 120 wide, the margins are 4 at the
// sides and 2 above and below, and the text is 13 pixels.
const KivPopupMenu::MenuMetrics kTrayMetrics{32, 120, 24, 4, 2, 13, 22};

TEST_F(PopupMenuTest, ClampKeepsPopupsInsideTheWorkArea)
{
    QScreen *screen = QGuiApplication::primaryScreen();
    // The table is worked out for this area; on another screen its rows would fail for no useful
    // reason.
    ASSERT_EQ(screen->availableGeometry(), QRect(0, 0, 800, 600));
    // The limit comes from QRect::right(), which is x + width - 1: 799 - 200 = 599, so one column
    // stays free. A popup larger than the area gets a negative limit and falls back to the area's
    // left or top edge. An invalid size returns the point unchanged, even outside the screen.
    struct Case
    {
        const char *name;
        QPoint point;
        QSize size;
        QPoint expected;
    } cases[] = {
        {"inside", {100, 100}, {200, 100}, {100, 100}},
        {"right-overflow-last-column-one-short", {700, 100}, {200, 100}, {599, 100}},
        {"wider-than-the-area", {300, 100}, {900, 100}, {0, 100}},
        {"taller-than-the-area", {100, 300}, {100, 700}, {100, 0}},
        {"invalid-size", {900, 900}, {-1, -1}, {900, 900}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(KivPopupMenu::clampToScreen(screen, c.point, c.size), c.expected);
    }
}

TEST_F(PopupMenuTest, ClampFallsBackOnTheMonitorWorkArea)
{
    platform::FakeMonitorsScope fake;
    fake->monitors.push_back({QStringLiteral("DISPLAY9"), QRect(0, 0, 1600, 1200),
                              QRect(0, 0, 1600, 1160), 192});
    // The monitor reports physical pixels. At 192 dpi the scale is 2, so 1600 becomes 800 logical
    // pixels and the limit is 799 - 100 = 699.
    EXPECT_EQ(KivPopupMenu::clampToScreen(nullptr, QPoint(790, 10), QSize(100, 100)),
              QPoint(699, 10));
    fake->failQueries = true;
    // With no work area to be had, the point comes back as it was given.
    EXPECT_EQ(KivPopupMenu::clampToScreen(nullptr, QPoint(790, 10), QSize(100, 100)),
              QPoint(790, 10));
}

TEST_F(PopupMenuTest, CompensationFactorTable)
{
    // The factor is screen / menu, so 1 to 1.5 gives 1.5 and 2 to 1 gives 0.5. A difference as
    // small as 1 to 1.04 is left alone, and so is a menu scale near zero, where 2 / 0.005 would
    // enlarge the menu 400 times. Only a factor that is applied is logged.
    struct Case
    {
        double menu, screen, factor;
        bool logged;
    } cases[] = {{1, 1.04, 1, false}, {1, 1.5, 1.5, true}, {2, 1, 0.5, true}, {0.005, 2, 1, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.menu << " -> " << c.screen);
        LogCapture log;
        EXPECT_DOUBLE_EQ(KivPopupMenu::dpiCompensationFactor(c.menu, c.screen), c.factor);
        EXPECT_EQ(log.contains("popup menu dpi compensate"), c.logged) << log.text();
    }
}

void addRow(QMenu &menu, QWidget *row)
{
    // The action is a child of the menu because QMenu::addAction() does not take ownership. The
    // action owns its default widget, so the row is deleted along with the menu.
    auto *action = new QWidgetAction(&menu);
    action->setDefaultWidget(row);
    menu.addAction(action);
}

TEST_F(PopupMenuTest, TrayMetricsSizeRowsAndMenu)
{
    QMenu empty;
    KivPopupMenu::applyMetrics(&empty, QGuiApplication::primaryScreen(), kTrayMetrics);
    // Without rows only the two side margins of 4 remain.
    EXPECT_EQ(empty.minimumWidth(), 8);
    EXPECT_EQ(empty.maximumWidth(), 8);

    QMenu menu;
    auto *first = new KivMenuItem(QStringLiteral("Open"), 1, 32);
    auto *second = new KivMenuItem(QStringLiteral("Quit"), 1, 32);
    addRow(menu, first);
    addRow(menu, new QLabel(QStringLiteral("not a row")));
    addRow(menu, second);
    // The plain label is skipped and the rows keep their order in the menu.
    EXPECT_EQ(KivPopupMenu::menuItems(&menu), (QList<KivMenuItem *>{first, second}));
    KivPopupMenu::applyMetrics(&menu, QGuiApplication::primaryScreen(), kTrayMetrics);
    // The exact width depends on the font, so it is read from one row and the others are compared
    // with it.
    const int width = first->width();
    EXPECT_GE(width, 120);
    EXPECT_EQ(second->width(), width);
    EXPECT_EQ(first->height(), 32);
    // The rows' common width plus the side margins, 4 + 4.
    EXPECT_EQ(menu.maximumWidth(), width + 8);
    EXPECT_EQ(menu.contentsMargins(), QMargins(4, 2, 4, 2));
    EXPECT_TRUE(first->textLabel()->styleSheet().contains(QLatin1String("font-size:13px")));
}

TEST_F(PopupMenuTest, StableSurfaceSparesTheTrayMenu)
{
    KivMenu tray;
    // The object name alone marks the tray menu, which keeps its translucent surface and its
    // effect.
    tray.setObjectName(QStringLiteral("systemTrayContextMenu"));
    KivPopupMenu::applyStableSurface(&tray);
    EXPECT_FALSE(tray.property("kivPopupSurfaceStabilized").toBool());
    EXPECT_NE(tray.graphicsEffect(), nullptr);

    KivMenu black;
    // This dynamic property selects the black background; without it a menu gets the grey one
    // checked at the end.
    black.setProperty("blackbackground", true);
    KivPopupMenu::applyStableSurface(&black);
    EXPECT_TRUE(black.property("kivPopupSurfaceStabilized").toBool());
    EXPECT_EQ(black.graphicsEffect(), nullptr);
    EXPECT_FALSE(black.testAttribute(Qt::WA_TranslucentBackground));
    EXPECT_TRUE(black.styleSheet().contains(QLatin1String("background:rgba(0,0,0,230);")));

    KivMenu plain;
    KivPopupMenu::applyStableSurface(&plain);
    EXPECT_TRUE(plain.styleSheet().contains(QLatin1String("background:#323339;")));
}

TEST_F(PopupMenuTest, PopupAtOpensThirtyTwoPixelsRightAndDown)
{
    KivMenu menu;
    addRow(menu, new KivMenuItem(QStringLiteral("Settings"), 1, 36));
    KivPopupMenu::popupAt(&menu, QPoint(100, 100), QSize(), KivPopupMenu::PopupOptions());
    EXPECT_TRUE(menu.isVisible());
    // The stabilized surface brings an offset of 32 on both axes, so 100 becomes 132.
    EXPECT_EQ(menu.pos(), QPoint(132, 132));
    menu.hide();

    KivMenu tray; // not stabilized: no offset
    tray.setObjectName(QStringLiteral("systemTrayContextMenu"));
    addRow(tray, new KivMenuItem(QStringLiteral("Quit"), 1, 32));
    KivPopupMenu::popupAt(&tray, QPoint(100, 100), QSize(), KivPopupMenu::PopupOptions());
    EXPECT_EQ(tray.pos(), QPoint(100, 100));
    tray.hide();
}

TEST_F(PopupMenuTest, ScreenLookUpFallsBackInOrder)
{
    platform::FakeMonitorsScope fake;
    QScreen *only = QGuiApplication::primaryScreen();
    // The monitor is matched to a QScreen by name, so the fake has to carry the real screen's
    // name.
    fake->monitors.push_back({only->name(), QRect(0, 0, 800, 600), QRect(0, 0, 800, 600), 96});
    EXPECT_EQ(KivPopupMenu::nativeScreenAt(QPoint(10, 10)), only);

    fake->monitors[0].name = QStringLiteral("no such screen");
    EXPECT_EQ(KivPopupMenu::nativeScreenAt(QPoint(10, 10)), nullptr);
    // With no match by name, Qt's own lookup at that point decides.
    EXPECT_EQ(KivPopupMenu::screenAt(QPoint(10, 10)), QGuiApplication::screenAt(QPoint(10, 10)));
    EXPECT_EQ(KivPopupMenu::screenAt(QPoint(5000, 5000)), only); // the primary screen
}

TEST_F(PopupMenuTest, ShowAtCorrectsAMismatchedNativeSize)
{
    platform::FakeMonitorsScope fake;
    QWidget popup(nullptr, Qt::Popup | Qt::FramelessWindowHint);
    popup.setFixedSize(120, 80);
    // Forces the native window into being. Before that windowHandle() is null, and the fake
    // rectangle below would not belong to this popup.
    popup.winId();
    // Half the requested 120 x 80, as if the system had applied another scale, which is what sets
    // off the correction.
    fake->windowRects.insert(popup.windowHandle(), QRect(0, 0, 60, 40));
    KivPopupMenu::showAt(&popup, QPoint(750, 20), KivPopupMenu::PopupOptions());
    EXPECT_TRUE(popup.isVisible());
    // Clamped at the right edge: 799 - 120 = 679, while y already fits.
    EXPECT_EQ(popup.pos(), QPoint(679, 20));
    ASSERT_EQ(fake->resizes.size(), 1);
    EXPECT_EQ(fake->resizes.at(0), QSize(120, 80));

    fake->windowRects.clear();
    // Hidden first so that the second call is a real show and not a call on an open popup.
    popup.hide();
    KivPopupMenu::showAt(&popup, QPoint(10, 20), KivPopupMenu::PopupOptions());
    EXPECT_EQ(fake->resizes.size(), 1); // matching size: left alone
}

TEST_F(PopupMenuTest, ShowInParentAtPlacesAChildInsideTheScreen)
{
    // The parent starts at the screen's origin, so its own coordinates and global ones agree.
    QWidget parent;
    parent.setGeometry(0, 0, 800, 600);
    parent.show();
    auto *child = new QLabel(QStringLiteral("result list"), &parent);
    child->setFixedSize(300, 100);
    KivPopupMenu::showInParentAt(child, &parent, QPoint(700, 50), KivPopupMenu::PopupOptions());
    EXPECT_TRUE(child->isVisible());
    // 799 - 300 = 499; unclamped, the child would start at 700 and run past the edge.
    EXPECT_EQ(child->mapToGlobal(QPoint(0, 0)).x(), 499);
}

} // namespace
