// The client's menus: the standard menu with a soft shadow, and the panels that open below an
// anchor widget while it is hovered (`KivMenuWidget`) or once it is pressed (`KivMenuClickWidget`).
#pragma once

#include <QBasicTimer>
#include <QDialog>
#include <QMenu>
#include <QPointer>

class QVBoxLayout;

class KivMenu : public QMenu
{
    Q_OBJECT
public:
    explicit KivMenu(QWidget *parent = nullptr);

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
};

// What both panels share: the 8 px bridge, the body, the anchor and the two 0 ms timers.
class KivMenuPanel : public QDialog
{
    Q_OBJECT
public:
    void addItem(QWidget *row);
    void addSeparator();
    // Ignores none and the current anchor; detaches the previous one. The panel dies with its
    // anchor.
    void setAnchorWidget(QWidget *anchor);

    QWidget *anchorWidget() const { return m_anchor; }
    QWidget *bodyWidget() const { return m_body; }
    QWidget *bridgeWidget() const { return m_bridge; }
    QPoint lastPosition() const { return m_lastPos; }
    bool isShowPending() const { return m_showTimer.isActive(); }
    bool isHidePending() const { return m_hideTimer.isActive(); }

protected:
    explicit KivMenuPanel(QWidget *parent);

    // Places the panel below the anchor and schedules the show; cancels a pending hide.
    void open();
    void scheduleHide();
    void timerEvent(QTimerEvent *event) override;

private:
    QVBoxLayout *m_layout;
    QVBoxLayout *m_bodyLayout;
    QWidget *m_body;
    QPointer<QWidget> m_anchor;
    QWidget *m_bridge;
    QPoint m_lastPos;
    QBasicTimer m_showTimer;
    QBasicTimer m_hideTimer;
    QMetaObject::Connection m_anchorDestroyed;
};

class KivMenuWidget : public KivMenuPanel
{
    Q_OBJECT
public:
    explicit KivMenuWidget(QWidget *parent = nullptr);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

// Opens on a press of the anchor or the panel and never hides itself: its owner hides it.
class KivMenuClickWidget : public KivMenuPanel
{
    Q_OBJECT
public:
    explicit KivMenuClickWidget(QWidget *parent = nullptr);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
