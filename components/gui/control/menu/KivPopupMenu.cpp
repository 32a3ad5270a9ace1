/*
 * Places menus and pop-ups on the right screen at the right size. The opening functions share one
 * path: find the screen for the target point, move the native window there, refresh the styles,
 * measure, clamp the point and then show. Menus also get a uniform surface and a property that
 * marks them, which popupAt() reads to shift the target. Row sizes are a separate step, done by
 * applyMetrics() directly or on each show through attachPrepareOnShow(). The order matters because
 * the pixel ratio and the measured size depend on the screen and the style already applied.
 */
#include "KivPopupMenu.h"

#include "KivSvgWidget.h"
#include "Monitors.h"

#include <QCursor>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QScreen>
#include <QStyle>
#include <QWidgetAction>
#include <QWindow>

#include <spdlog/spdlog.h>

#include <cmath>

namespace KivPopupMenu {

namespace {

// Qt's own upper limit for widget sizes, (1 << 24) - 1; a maximum of this value means no limit.
constexpr int kWidgetSizeMax = 16777215;
// Added to both x and y of the target of a menu that carries the kStabilized property.
constexpr int kStabilizedOffset = 32;
const char kStabilized[] = "kivPopupSurfaceStabilized";

int scaledLength(int length, double factor)
{
    // Rounds halves up and never goes below 1: 13 x 1.5 = 19.5 gives 20, and 13 x 1.25 = 16.25
    // gives 16.
    return std::max(1, int(std::floor(length * factor + 0.5)));
}

void repolishLayout(QWidget *widget)
{
    // Unpolishing first makes the style evaluate its rules anew for this widget; the layout is
    // then told that the size hint may have changed.
    widget->style()->unpolish(widget);
    widget->style()->polish(widget);
    widget->updateGeometry();
}

// Creates the native window and moves it to the screen.
void moveToScreen(QWidget *widget, QScreen *screen)
{
    // Called for its side effect: a widget that was never shown has no window handle until winId()
    // creates the native window.
    widget->winId();
    if (QWindow *window = widget->windowHandle())
        window->setScreen(screen);
}

} // namespace

QScreen *nativeScreenAt(const QPoint &point)
{
    const std::optional<platform::MonitorInfo> monitor
        = platform::Monitors::source().monitorFromPoint(point);
    if (!monitor)
        return nullptr;
    // The platform's monitors and Qt's screens are separate lists, and the name is what links
    // them.
    for (QScreen *screen : QGuiApplication::screens()) {
        if (screen->name() == monitor->name)
            return screen;
    }
    return nullptr;
}

QScreen *screenAt(const QPoint &point)
{
    if (QScreen *screen = nativeScreenAt(point))
        return screen;
    if (QScreen *screen = QGuiApplication::screenAt(point))
        return screen;
    // Still null when the application has no screen at all, so the callers and the prepare
    // functions check for it.
    return QGuiApplication::primaryScreen();
}

QPoint clampToScreen(QScreen *screen, const QPoint &point, const QSize &size)
{
    // A default QSize is -1 x -1 and so invalid; without a size there is nothing to fit and the
    // point is returned as it is.
    if (!size.isValid())
        return point;
    QRect area = screen ? screen->availableGeometry() : QRect();
    if (!area.isValid()) {
        const auto monitor = platform::Monitors::source().monitorFromPoint(point);
        if (monitor) {
            // Turns the monitor's native pixels into logical ones: 144 dpi gives a scale of 1.5,
            // so a work area 2880 wide becomes 1920. An unknown dpi counts as 96, a scale of 1.
            const double scale = (monitor->dpi > 0 ? monitor->dpi : 96) / 96.0;
            const QRect work = monitor->workArea;
            area = QRect(int(work.left() / scale), int(work.top() / scale),
                         int(work.width() / scale), int(work.height() / scale));
        }
    }
    if (!area.isValid())
        return point;
    // For an area from 0 to 1919 and a pop-up 200 wide, x = 1900 becomes 1719. The inner max keeps
    // the upper bound from dropping left of the area when the pop-up is wider than it; such a
    // pop-up starts at the left edge.
    const int x = std::max(area.left(),
                           std::min(point.x(), std::max(area.left(), area.right() - size.width())));
    const int y = std::max(area.top(),
                           std::min(point.y(), std::max(area.top(), area.bottom() - size.height())));
    return QPoint(x, y);
}

void prepare(QWidget *widget, const QString &objectName)
{
    if (!widget)
        return;
    widget->setWindowFlags(widget->windowFlags() | Qt::FramelessWindowHint
                           | Qt::NoDropShadowWindowHint);
    // The name also goes into the style sheet's selectors, which limits the rules to this widget,
    // so it has to be usable as a style sheet identifier.
    widget->setObjectName(objectName);
    widget->setStyleSheet(
        QStringLiteral("#%1{background-color:#202124;margin:0;padding:0;border:1px solid #3c4043;"
                       "border-radius:4px;}#%1::item{background:transparent;border:none;"
                       "padding:0;margin:0;}#%1::item:selected{background:transparent;}")
            .arg(objectName));
    widget->setAttribute(Qt::WA_StyledBackground);
    widget->setAutoFillBackground(true);
}

void attachPrepareOnShow(QMenu *menu, QObject *context, const MenuMetrics &metrics)
{
    if (!menu || !context)
        return;
    // The metrics are copied into the handler, and the connection ends with the menu or the
    // context, whichever goes first. The screen is looked up under the cursor at each show, not
    // once at connection time. Calling this twice for one menu runs the work twice per show.
    QObject::connect(menu, &QMenu::aboutToShow, context, [menu, metrics] {
        QScreen *screen = screenAt(QCursor::pos());
        if (!screen) {
            SPDLOG_WARN("popup menu aboutToShow: no QScreen");
            return;
        }
        // Comes before applyMetrics(), which reads the menu's pixel ratio and so needs the window
        // on its new screen.
        prepareMenuForScreen(menu, screen);
        applyMetrics(menu, screen, metrics);
    });
}

double dpiCompensationFactor(double menuRatio, double screenRatio)
{
    if (std::abs(menuRatio - screenRatio) <= 0.05 || menuRatio <= 0.01)
        return 1.0;
    // A menu at ratio 1.0 on a screen at 1.5 gets 1.5, and one at 2.0 on a screen at 1.0 gets 0.5.
    // The lower limit above also keeps a zero ratio out of the division.
    const double factor = screenRatio / menuRatio;
    SPDLOG_INFO("popup menu dpi compensate menuDpr={} targetDpr={} factor={}", menuRatio,
                screenRatio, factor);
    return factor;
}

QList<KivMenuItem *> menuItems(QMenu *menu)
{
    QList<KivMenuItem *> rows;
    for (QAction *action : menu->actions()) {
        // Separators, plain actions and other embedded widgets are skipped, so the metrics and the
        // repolishing reach KivMenuItem rows alone.
        if (auto *widgetAction = qobject_cast<QWidgetAction *>(action)) {
            if (auto *row = qobject_cast<KivMenuItem *>(widgetAction->defaultWidget()))
                rows << row;
        }
    }
    return rows;
}

void applyItemMetrics(QWidget *row, double factor, int width, const MenuMetrics &metrics)
{
    row->setMinimumWidth(0);
    row->setMaximumWidth(width);
    row->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    row->setFixedHeight(scaledLength(metrics.itemHeight, factor));
    row->setFixedWidth(width);
    // The label is found by its object name; a row without one gets only its size. With the
    // default metrics and a factor of 1.5 the font is 20 px and the line height 33 px.
    if (auto *label = row->findChild<QLabel *>(QStringLiteral("menuItemTextLabel"))) {
        label->setStyleSheet(
            QStringLiteral("#menuItemTextLabel{font-size:%1px;font-weight:400;line-height:%2px;"
                           "color:white;border:none;background-color:transparent;}")
                .arg(scaledLength(metrics.fontPixelSize, factor))
                .arg(scaledLength(metrics.lineHeight, factor)));
    }
}

void applyMetrics(QMenu *menu, QScreen *screen, const MenuMetrics &metrics)
{
    if (!menu || !screen)
        return;
    const double factor = dpiCompensationFactor(menu->devicePixelRatioF(),
                                                screen->devicePixelRatio());
    const QList<KivMenuItem *> rows = menuItems(menu);
    int width = 0;
    for (KivMenuItem *row : rows) {
        // An earlier pass fixed the row's width; lifting both limits lets adjustSize() find the
        // natural width again.
        row->setMinimumWidth(0);
        row->setMaximumWidth(kWidgetSizeMax);
        row->adjustSize();
        // With the default metrics a hint of 100 gives 124, and one of 80 gives 104, raised to
        // 120. At a factor of 1.25 these become 155 and 150.
        const int natural
            = std::max(row->sizeHint().width() + metrics.extraWidth, metrics.minItemWidth);
        width = std::max(width, scaledLength(natural, factor));
    }
    // A second loop, because the widest row is known only after all have been measured, and every
    // row gets that width.
    for (KivMenuItem *row : rows)
        applyItemMetrics(row, factor, width, metrics);
    menu->setContentsMargins(metrics.horizontalMargin, metrics.verticalMargin,
                             metrics.horizontalMargin, metrics.verticalMargin);
    // Equal limits fix the menu's width: rows of 155 with margins of 4 give 163. The margins are
    // not scaled by the factor.
    menu->setMinimumWidth(width + 2 * metrics.horizontalMargin);
    menu->setMaximumWidth(width + 2 * metrics.horizontalMargin);
    menu->adjustSize();
}

void prepareMenuForScreen(QMenu *menu, QScreen *screen)
{
    if (!menu || !screen)
        return;
    moveToScreen(menu, screen);
    applyStableSurface(menu);
    // After applyStableSurface(), so that the new style sheet is the one polished in; the rows
    // follow because they inherit from the menu.
    repolishLayout(menu);
    for (KivMenuItem *row : menuItems(menu))
        repolishLayout(row);
}

void prepareWidgetForScreen(QWidget *widget, QScreen *screen)
{
    if (!widget || !screen)
        return;
    moveToScreen(widget, screen);
    // A maximum below Qt's limit in both directions is taken as the intended size and fixed again
    // after the move. A widget limited in one direction only, such as 300 x 16777215, is left as
    // it is.
    const QSize maximum = widget->maximumSize();
    if (maximum.isValid() && maximum.width() < kWidgetSizeMax
        && maximum.height() < kWidgetSizeMax) {
        widget->resize(0, 0);
        widget->setFixedSize(maximum);
    }
    repolishLayout(widget);
}

void applyStableSurface(QMenu *menu)
{
    if (!menu || menu->objectName() == QLatin1String("systemTrayContextMenu"))
        return;
    // Qt deletes the installed effect here, such as the shadow a KivMenu gives itself, so no
    // pointer to it may be used afterwards.
    menu->setGraphicsEffect(nullptr);
    menu->setAttribute(Qt::WA_TranslucentBackground, false);
    menu->setAttribute(Qt::WA_StyledBackground, true);
    menu->setAutoFillBackground(true);
    menu->setWindowOpacity(1.0);
    // Read on each call, so the property has to be set before the menu is prepared; a menu without
    // it gets the grey.
    const QString background = menu->property("blackbackground").toBool()
                                   ? QStringLiteral("rgba(0,0,0,230)")
                                   : QStringLiteral("#323339");
    menu->setStyleSheet(
        QStringLiteral("QMenu{margin:0;padding:4px;background:%1;border:1px solid #464649;"
                       "border-radius:4px;}QMenu::separator{height:1px;background:#14FFFFFF;"
                       "margin-top:4px;margin-bottom:4px;}QMenu::item{background:transparent;"
                       "border:none;padding:0;margin:0;}QMenu::item:selected{"
                       "background:transparent;}")
            .arg(background));
    // popupAt() tests this mark to decide on the offset. The tray menu returned above and never
    // gets it here.
    menu->setProperty(kStabilized, true);
}

void popupAt(QMenu *menu, const QPoint &point, const QSize &size, const PopupOptions &options)
{
    if (!menu)
        return;
    QScreen *screen = nullptr;
    if (options.prepareForScreen) {
        screen = screenAt(point);
        prepareMenuForScreen(menu, screen);
    }
    menu->adjustSize();
    // The menu's own size after adjustSize() comes first; the caller's `size` is only the
    // fallback.
    const QSize used = menu->size().isValid() ? menu->size() : size;
    QPoint target = point;
    // Preparing the menu above has already set the mark, so the offset applies on the first
    // opening too: (100, 100) becomes (132, 132). It is added before clamping, so the shift cannot
    // push the menu out of the work area.
    if (options.applyStabilizedOffset && menu->property(kStabilized).toBool())
        target += QPoint(kStabilizedOffset, kStabilizedOffset);
    if (options.keepOnScreen)
        target = clampToScreen(screen ? screen : screenAt(target), target, used);
    menu->popup(target);
    menu->setWindowOpacity(1.0);
}

void popupAdjusted(QMenu *menu, const QPoint &point, const PopupOptions &options)
{
    if (!menu)
        return;
    // Measures the menu for callers that have no size of their own to pass.
    menu->adjustSize();
    popupAt(menu, point, menu->size(), options);
}

void showAt(QWidget *widget, const QPoint &point, const PopupOptions &options)
{
    if (!widget)
        return;
    QScreen *screen = nullptr;
    if (options.prepareForScreen) {
        screen = screenAt(point);
        prepareWidgetForScreen(widget, screen);
    }
    widget->adjustSize();
    QPoint target = point;
    if (options.keepOnScreen)
        target = clampToScreen(screen ? screen : screenAt(point), target, widget->size());
    widget->setHidden(false);
    widget->move(target);
    widget->show();
    // Corrects the native window after showing, when its handle exists. A widget of 200 x 100 at
    // ratio 1.5 should measure 300 x 150 native pixels; the window is resized only when it
    // differs.
    if (QWindow *window = widget->windowHandle()) {
        const qreal ratio = screen ? screen->devicePixelRatio() : widget->devicePixelRatioF();
        const QSize expected(int(std::lround(widget->width() * ratio)),
                             int(std::lround(widget->height() * ratio)));
        platform::MonitorSource &monitors = platform::Monitors::source();
        if (monitors.windowRect(window).size() != expected)
            monitors.resizeWindow(window, expected);
    }
    widget->raise();
    widget->activateWindow();
}

void showInParentAt(QWidget *widget, QWidget *parent, const QPoint &point,
                    const PopupOptions &options)
{
    if (!widget || !parent)
        return;
    // Screens and work areas are in global coordinates, so the point is converted for the lookup
    // and the clamping, and converted back before move(), which takes the parent's coordinates for
    // a child.
    QPoint global = parent->mapToGlobal(point);
    widget->adjustSize();
    QScreen *screen = nullptr;
    if (options.prepareForScreen) {
        screen = screenAt(global);
        prepareWidgetForScreen(widget, screen);
    }
    if (options.keepOnScreen)
        global = clampToScreen(screen ? screen : screenAt(global), global, widget->size());
    widget->move(parent->mapFromGlobal(global));
    widget->show();
    widget->raise();
}

void watchScreenChanges(QObject *context, const std::function<void(QScreen *)> &handler)
{
    if (!context)
        return;
    auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance());
    if (!app)
        return;
    // The handler gets the screen each signal is about, which for the last one is the screen being
    // removed, so it should not keep that pointer. The connections end when `context` is
    // destroyed.
    QObject::connect(app, &QGuiApplication::primaryScreenChanged, context, handler);
    QObject::connect(app, &QGuiApplication::screenAdded, context, handler);
    QObject::connect(app, &QGuiApplication::screenRemoved, context, handler);
}

} // namespace KivPopupMenu
