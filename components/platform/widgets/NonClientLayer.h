// The non-client messages that Windows sends a frameless window, made from Qt's events: hit
// tests, caption and border presses, the move and resize loop (WM_ENTERSIZEMOVE, WM_MOVING,
// WM_SIZING, WM_EXITSIZEMOVE), caption double-clicks, WM_NCCALCSIZE and WM_GETMINMAXINFO. Each
// goes straight to the window's nativeEvent as "windows_generic_MSG" with a MSG whose hwnd is the
// window's bus handle, in physical pixels; none travels the bus. What nativeEvent leaves
// unanswered gets Windows' default: HTCAPTION moves the window, a border code resizes it on those
// edges, a caption double-click toggles maximise. Where the platform refuses a system move or
// resize, the layer moves or resizes the window itself until the button is released.
//
// An answered WM_NCHITTEST sets the cursor (the resize shapes on borders). A press whose hit
// test is unanswered or HTCLIENT is client area: it reaches the application's native event
// filters as WM_LBUTTONDOWN and then the widgets; a non-client press gives WM_NCLBUTTONDOWN only.
#pragma once

#include "WindowBus.h"

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QSize>

class QMouseEvent;
class QWidget;
class QWindow;

namespace platform {

class NonClientLayer : public QObject
{
    Q_OBJECT

public:
    // Turns the layer on for a top-level widget (creating its native window); the layer lives
    // as long as the widget. Answers the existing layer when there is one.
    static NonClientLayer *install(QWidget *window);
    static NonClientLayer *of(const QWidget *window);

    // Hands a message to the window's nativeEvent; true when answered, with the answer in
    // `result`.
    static bool send(QWidget *window, UINT message, WPARAM wParam, LPARAM lParam,
                     LRESULT *result = nullptr);
    // Posts a message to the window itself: delivered queued to its nativeEvent, dropped when
    // the window is gone first.
    static void post(QWidget *window, UINT message, WPARAM wParam, LPARAM lParam);

    // A move or resize drag is running (between WM_ENTERSIZEMOVE and WM_EXITSIZEMOVE).
    bool isDragging() const { return m_drag != Drag::None; }

signals:
    // The desktop's geometry changed (a screen was added, removed or changed its geometry).
    void desktopResized();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    enum class Drag { None, System, Manual };

    explicit NonClientLayer(QWidget *window);

    void watchWindow();
    void watchScreens();
    bool windowEvent(QEvent *event);
    bool mouseMove(QMouseEvent *event);
    bool mousePress(QMouseEvent *event);
    bool mouseRelease(QMouseEvent *event);
    bool mouseDoubleClick(QMouseEvent *event);
    LRESULT hitTest(QPoint screenPoint, bool *answered);
    void showHitCursor(LRESULT code, QPoint windowPos);
    void beginDrag(LRESULT code, QPoint screenPoint);
    void dragTo(QPoint screenPoint);
    void endDrag();
    void geometryChanged();
    void maximized();
    bool minMaxInfo(MINMAXINFO *info);
    QRect windowRect() const;
    void setWindowRect(const QRect &physical);

    QWidget *m_widget;
    QPointer<QWindow> m_window;
    Drag m_drag = Drag::None;
    LRESULT m_pressCode = HTCLIENT; // the hit code of the left press in progress
    LRESULT m_dragCode = HTNOWHERE;
    QPoint m_dragStart; // physical screen point of the press
    QRect m_startRect;  // physical window rectangle at the press
    QSize m_minTrack;
    QSize m_maxTrack;
    bool m_cursorSet = false;
};

} // namespace platform
