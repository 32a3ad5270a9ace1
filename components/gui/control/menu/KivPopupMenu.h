// Opening menus and pop-up panels on desktops with several screens of different pixel ratios:
// pick the screen under the target point, move the native window there before showing,
// compensate the menu rows for the ratio difference, keep the pop-up in the screen's work area
// and correct the native window size of plain pop-ups. Null arguments make every operation do
// nothing; a failed monitor query leaves a point unclamped.
#pragma once

#include <QList>
#include <QPoint>
#include <QSize>

#include <functional>

class KivMenuItem;
class QMenu;
class QObject;
class QScreen;
class QString;
class QWidget;

namespace KivPopupMenu {

struct MenuMetrics
{
    int itemHeight = 32;
    int minItemWidth = 120;
    int extraWidth = 24;
    int horizontalMargin = 4;
    int verticalMargin = 2;
    int fontPixelSize = 13;
    int lineHeight = 22;
};

struct PopupOptions
{
    bool prepareForScreen = true;
    bool keepOnScreen = true;
    bool applyStabilizedOffset = true;
};

// The application screen named like the monitor nearest to the point; none when the query fails
// or no screen matches.
QScreen *nativeScreenAt(const QPoint &point);
// nativeScreenAt, else the application's screen at the point, else the primary screen.
QScreen *screenAt(const QPoint &point);
QPoint clampToScreen(QScreen *screen, const QPoint &point, const QSize &size);

void prepare(QWidget *widget, const QString &objectName);
void attachPrepareOnShow(QMenu *menu, QObject *context, const MenuMetrics &metrics);
// 1 when the ratios differ by 0.05 or less or the menu's is 0.01 or less, else screen / menu.
double dpiCompensationFactor(double menuRatio, double screenRatio);
void applyMetrics(QMenu *menu, QScreen *screen, const MenuMetrics &metrics);
void applyItemMetrics(QWidget *row, double factor, int width, const MenuMetrics &metrics);
QList<KivMenuItem *> menuItems(QMenu *menu);
void prepareMenuForScreen(QMenu *menu, QScreen *screen);
void prepareWidgetForScreen(QWidget *widget, QScreen *screen);
// Every menu but the tray's gets an opaque, shadowless surface; "blackbackground" picks black.
void applyStableSurface(QMenu *menu);

void popupAt(QMenu *menu, const QPoint &point, const QSize &size, const PopupOptions &options);
void popupAdjusted(QMenu *menu, const QPoint &point, const PopupOptions &options);
void showAt(QWidget *widget, const QPoint &point, const PopupOptions &options);
void showInParentAt(QWidget *widget, QWidget *parent, const QPoint &point,
                    const PopupOptions &options);
void watchScreenChanges(QObject *context, const std::function<void(QScreen *)> &handler);

} // namespace KivPopupMenu
