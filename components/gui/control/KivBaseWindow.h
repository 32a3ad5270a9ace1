// The frameless, translucent top-level window of the client and of the self-updater. It answers
// the non-client questions itself (through the platform's non-client layer): which points resize
// the window, which child widgets act as the caption that drags it, how large it may become when
// maximised and what a double-click on the caption does.
#pragma once

#include "WindowBus.h"

#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <QSize>

class KivBaseWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit KivBaseWindow(QWidget *parent = nullptr, Qt::WindowFlags flags = {});
    ~KivBaseWindow() override;

    // The widget whose caption widgets drag the window; forgotten when it is destroyed.
    void setTitleBar(QWidget *widget);
    // Points over one of these widgets (not over their children) drag the window.
    void addCaptionWidget(QWidget *widget);
    // The top edge widget's height moves the resize frame's top down, the left one's width its
    // left side right; the right one's width is cut from the frame while its "check" property
    // is true. They are hidden while the window is maximised (the right one only while its
    // "check" is true).
    void setTopEdgeWidget(QWidget *widget);
    void setEdgeWidget(QWidget *widget);
    void setLeftEdgeWidget(QWidget *widget);
    void setRightEdgeWidget(QWidget *widget);
    void setBottomEdgeWidget(QWidget *widget);
    // While true, a caption double-click neither maximises nor restores.
    void setShownFlag(bool blockDoubleClick);
    bool shownFlag() const { return m_blockDoubleClick; }
    // The resize band's width in physical pixels; 0 or less is stored as 1.
    void setBorderWidth(int width);
    int borderWidth() const { return m_borderWidth; }

    // Maximised, without the edge widgets (the right one only while its "check" is true).
    void maximize();
    // Normal, with every edge widget shown.
    void restore();

    // A move drag is running (from its first WM_MOVING to WM_EXITSIZEMOVE).
    bool isMoving() const { return m_moving; }

    // The frame a hit test sees, in physical pixels.
    struct Frame
    {
        QRect window;      // the native window rectangle
        int leftInset = 0; // the left edge widget's width
        int topInset = 0;  // the top edge widget's height
        int rightCut = 0;  // the right edge widget's width while its "check" is true
        int border = 5;
    };
    // The border code of a screen point: HTLEFT ... HTBOTTOMRIGHT, else HTNOWHERE. The right and
    // bottom bands are one pixel narrower than the left and top ones; the rightmost 13 columns
    // and the bottom 21 rows never resize.
    static LRESULT borderHitTest(const Frame &frame, QPoint point);
    // The minimum tracking size of a window of minimum size `minimum` at `dpi`.
    static QSize minTrackSize(QSize minimum, int dpi);

signals:
    // The proposed outer size, in physical pixels, while the player drags a border.
    void sigSizeChanging(QSize size);

public slots:
    void onTitleBarDestroyed(QObject *object);
    // The desktop's geometry changed.
    void onResized();
    void onScreenChanged();
    void showFullScreen();

protected:
    bool nativeEvent(const QByteArray &eventType, void *message, long *result) override;
    // Called at every non-client left press, before the press is handed on.
    virtual void onNonClientPress();

    // Set when a hit test reaches the caption stage; cleared when a resize starts and, during a
    // move, at each non-client size calculation. Subclasses read it when painting.
    bool maskAllowed() const { return m_maskAllowed; }

private:
    bool hitTest(const MSG &msg, long *result);
    bool captionUnderMouse(const MSG &msg, long *result);
    bool minMaxInfo(const MSG &msg);
    bool isCaptionWidget(const QWidget *widget) const;
    // Zoomed: hides the edge widgets, the right one only while its "check" is true; otherwise
    // shows every one that is set.
    void fitEdgeWidgetsTo(bool zoomed);

    QWidget *m_titleBar = nullptr;
    QList<QPointer<QWidget>> m_captionWidgets;
    int m_borderWidth = 5;
    bool m_blockDoubleClick = false;
    bool m_maskAllowed = false;
    bool m_moving = false;
    bool m_screenChanged = false;
    QSize m_dragStartSize;
    QPointer<QWidget> m_topEdge;
    QPointer<QWidget> m_edge;
    QPointer<QWidget> m_leftEdge;
    QPointer<QWidget> m_rightEdge;
    QPointer<QWidget> m_bottomEdge;
};
