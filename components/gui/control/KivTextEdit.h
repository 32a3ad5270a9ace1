// A read-only, non-scrolling text area of at most a given number of rows: a longer text ends in
// an ellipsis on the last row and the height is fixed to exactly the rows shown. And the tool
// tip built on it.
#pragma once

#include <QBasicTimer>
#include <QPointer>
#include <QTextEdit>

class KivTextEdit : public QTextEdit
{
    Q_OBJECT
public:
    explicit KivTextEdit(QWidget *parent = nullptr);
    ~KivTextEdit() override;

    // Called once, with 1 or more: from then on every paint adjusts the text (at most 30 times).
    void setMaxRows(int rows);
    void setUnderline(bool on);

signals:
    void paint(int lineCount);

public slots:
    void elidedMultiRowText(int lineCount);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_maxRows = 0;
};

// The client's tool tip: shows 200 ms after the pointer enters the anchor, hides when it leaves
// or clicks. It is deleted after its anchor.
class KivToolTip : public QWidget
{
public:
    KivToolTip(QObject *anchor, const QString &text, bool autoHeight);
    ~KivToolTip() override;

    void setFollowCursor(bool follow);

    KivTextEdit *body() const { return m_body; }
    bool isShowPending() const { return m_showTimer.isActive(); }
    bool isHidePending() const { return m_hideTimer.isActive(); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void timerEvent(QTimerEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    KivTextEdit *m_body;
    QPointer<QObject> m_anchor;
    QPoint m_pos;
    QBasicTimer m_showTimer;
    QBasicTimer m_hideTimer;
    bool m_followCursor = true;
};
