// The client's widget windows on the message bus, and the desktop events that reach the native
// event filters as the Windows messages they replace.
//
// Every top-level widget window (not pop-ups or tool tips) gets a top-level bus window when it is
// first shown or first asked for its handle; title, visible flag (a minimised window counts as
// visible), frame rectangle and owner (the parent widget's window) follow the widget, and the bus
// window goes with it. Messages to these windows run through the application's native event
// filters as "windows_generic_MSG" with a MSG; a consumed sent message answers the filter's
// result, otherwise the default applies (WM_CLOSE closes the widget). Desktop events:
//   the window manager closes a window   -> WM_CLOSE to it (refused when a filter consumes it)
//   session end or SIGTERM                -> WM_QUERYENDSESSION to the main window (not consumed:
//                                            SIGTERM quits the application)
//   the screen set-up changes             -> WM_DISPLAYCHANGE (depth; width | height << 16)
//   a left button press in a window       -> WM_LBUTTONDOWN to it
#pragma once

#include "WindowBus.h"

#include <QObject>
#include <QPoint>

#include <functional>

class QWidget;

namespace platform {

class WidgetWindows
{
public:
    // Starts the tracking and the desktop events on the application (a QApplication); once.
    static void install();

    // The widget's window's handle on the bus, created on first request: the "native window id"
    // that other programs are given. 0 for a pop-up or tool tip, or when the bus fails.
    static HWND nativeWindowId(QWidget *widget);

    // Which window desktop events address as the main window; by default the first tracked
    // window that still exists.
    static void setMainWindowLocator(std::function<QWidget *()> locator);

    // Runs `msg` through the native event filters as the toolkit would; true when one consumed
    // it, with its result in `result`.
    static bool filterNativeMessage(MSG &msg, LRESULT *result);

    // Runs the WM_LBUTTONDOWN of a left press at `pos` (client coordinates) in `window` through
    // the native event filters; true when one consumed it. Windows with a NonClientLayer get it
    // from the layer, for client-area presses only.
    static bool leftButtonDown(QWidget *window, QPoint pos);
};

} // namespace platform
