// A top-level frameless window beside the main window: the non-client layer gives it resizing
// borders (5 physical pixels), a client-supplied title bar acts as its caption, and it switches
// between normal, maximised and full-screen display. Three ButtonHelpers serve the caption
// buttons once a derived window binds them; unbound they answer nothing.
#pragma once

#include "ButtonHelper.h"
#include "WindowBus.h"

#include <QList>
#include <QMainWindow>
#include <QMargins>
#include <QPointer>

#include <functional>
#include <optional>

class KivIndependentWindow : public QMainWindow
{
    Q_OBJECT

public:
    // What the hit test knows of the window, in the window's own logical coordinates where not
    // said otherwise.
    struct HitFrame
    {
        QRect window;                             // the window rectangle in physical pixels
        qreal ratio = 1.0;                        // the device pixel ratio of the window's screen
        int border = 5;                           // physical pixels
        int width = 0;                            // the window's logical width
        std::optional<QRect> titleBar;            // the title bar's rectangle, when there is one
        std::function<QWidget *(QPoint)> childAt; // the title bar's child at a title-bar point
        QList<QWidget *> captions;                // children that still count as caption
    };
    // The answer to a hit test at the physical screen point `point`: a border code, HTCAPTION,
    // or none, which leaves the point to the client (it gets the mouse).
    static std::optional<LRESULT> hitTest(const HitFrame &frame, QPoint point);

    explicit KivIndependentWindow(QWidget *parent = nullptr);
    ~KivIndependentWindow() override;

    void setTitleBar(QWidget *widget);
    QWidget *titleBar() const { return m_titleBar; }
    // While false, a double-click on the caption neither maximises nor restores.
    void setCaptionMaximizeFlag(bool allowed);

public slots:
    void onTitleBarDestroyed(QObject *object);
    void showNormal();
    // From the maximised state the margins are cleared first; always passes through normal.
    void showFullScreen();

protected:
    bool nativeEvent(const QByteArray &eventType, void *message, long *result) override;
    void showEvent(QShowEvent *event) override;

    QList<QPointer<QWidget>> &captionList() { return m_captionList; }
    ButtonHelper &minimizeHelper() { return m_helpers[0]; }
    ButtonHelper &maximizeHelper() { return m_helpers[1]; }
    ButtonHelper &closeHelper() { return m_helpers[2]; }

private:
    HitFrame hitFrame() const;
    // The helper of HTMINBUTTON, HTMAXBUTTON or HTCLOSE, else null.
    ButtonHelper *helperOf(WPARAM code);
    void dropStaleHovers(LPARAM lParam);

    QWidget *m_titleBar = nullptr;
    QList<QPointer<QWidget>> m_captionList;
    int m_borderWidth = 5;
    QMargins m_margins; // of the normal state
    bool m_justMaximized = false;
    ButtonHelper m_helpers[3];
    bool m_captionDoubleClick = true;
};
