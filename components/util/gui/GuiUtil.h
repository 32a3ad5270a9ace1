// Small helpers of the client's windows: vector icons at a pixel ratio, a screen's DPI, the
// screen size text of the usage events, the folder picker and the main window.
#pragma once

#include <QPixmap>
#include <QSize>
#include <QString>

class QMainWindow;
class QScreen;
class QWidget;

namespace Util {

// A pixmap of `size` logical pixels at device pixel ratio `ratio` (0 or less counts as 1),
// transparent, with the SVG file drawn into it; an empty path or an unreadable file gives the
// transparent pixmap.
QPixmap svgPixmap(const QString &path, QSize size, qreal ratio);

// The screen's logical DPI, rounded, in both outputs; false (outputs untouched) when an
// argument is null. Callers fall back on 96.
bool getDpiForMonitor(QScreen *monitor, int *dpiX, int *dpiY);

// "<width>X<height>" of the screen under the mouse cursor at the first call ("1024X768" when
// none is), kept for the process. The first call must run on the GUI thread.
QString screenResolution();

// A modal folder picker over `parent`, starting in the home folder; the chosen folder, or empty
// when the player cancels. Both outcomes are logged.
QString selectDirectory(QWidget *parent);

// The first top-level widget of the application that is a QMainWindow, or null.
QMainWindow *topLevelMainWindow();

} // namespace Util
