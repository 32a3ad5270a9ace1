// The updater's dialog frame: a frameless, translucent dialog with a drop-shadowed background, a
// top area (its height and margins given; its close button rejects the dialog) and the content
// layout below it. The dialog moves with the mouse from anywhere; Escape and Enter do nothing.
#pragma once

#include <QDialog>
#include <QMargins>
#include <QPoint>

class QHBoxLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace update {

class KivDialog : public QDialog
{
    Q_OBJECT

public:
    KivDialog(QWidget *parent, int titleFontSize, int topAreaHeight, QMargins topAreaMargins,
              bool flag);

    // The first call makes the title at the front of the top area; later calls change nothing.
    void setTitle(const QString &text);

    QVBoxLayout *contentLayout() const { return m_contentLayout; }
    QPushButton *closeButton() const { return m_closeButton; }
    QLabel *titleLabel() const { return m_titleLabel; }
    QWidget *topAreaWidget() const { return m_topAreaWidget; }

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QVBoxLayout *m_contentLayout;
    QWidget *m_backgroundWidget;
    QHBoxLayout *m_topAreaLayout;
    QPushButton *m_closeButton;
    QLabel *m_titleLabel = nullptr;
    QWidget *m_topAreaWidget;
    int m_titleFontSize;
    QPoint m_lastGlobalPosition;
    bool m_dragging = false;
    bool m_dragAnywhere = true;
};

} // namespace update
