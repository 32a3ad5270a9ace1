// The resource manager's small frameless question box: a message, "取消" (rejects) and "确认"
// (accepts). A left-button drag anywhere outside the buttons moves it.
#pragma once

#include <QDialog>
#include <QPoint>
#include <QString>

class QPushButton;

class ResourceDeleteConfirmDialog : public QDialog
{
    Q_OBJECT

public:
    ResourceDeleteConfirmDialog(const QString &text, QWidget *parent);

    QString text() const { return m_text; }
    QPushButton *cancelButton() const { return m_cancel; }
    QPushButton *confirmButton() const { return m_confirm; }

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QString m_text;
    bool m_dragging = false;
    QPoint m_lastGlobal;
    QPushButton *m_cancel;
    QPushButton *m_confirm;
};
