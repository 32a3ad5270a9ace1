// The bubble over a quick-access button: the server's message, a close button and a small
// arrow pointing down at the button.
#pragma once

#include <QWidget>

class QLabel;

class KivQuickAccessTip : public QWidget
{
    Q_OBJECT

public:
    KivQuickAccessTip(const QString &message, QWidget *parent);

    QLabel *messageLabel() const { return m_messageLabel; }

signals:
    void sigTipsClicked();
    void sigClose();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QString m_message;
    QLabel *m_messageLabel;
};
