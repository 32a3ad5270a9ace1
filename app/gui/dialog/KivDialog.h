// The second modal frame: a panel with a drop shadow inside 50, 42, 50, 58 px of room, a title
// bar with a close button (its release emits closeButtonClicked before the rejection), an optional
// back button and top widget, and a pop-in when shown. It always drags by its title bar (by the
// top widget when the title bar has no height), ignores keys, sets no modality until exec makes
// it application-modal, and is rejected on a passive logout.
#pragma once

#include "DialogFrame.h"

#include <QDialog>
#include <QMargins>

class QHBoxLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;

class KivDialog : public QDialog
{
    Q_OBJECT

public:
    KivDialog(QWidget *parent, int titleFontSize, int titleBarHeight, const QMargins &titleMargins,
              Qt::Alignment titleAlignment);
    ~KivDialog() override;

    // Raises a visible dialog; otherwise centres it, places the top widget, pops it in and shows
    // it.
    virtual void showDialog();
    // Raises a visible dialog; otherwise centres it and shows it without animation.
    void showCentered();
    // As showCentered, also placing the top widget.
    void showWithoutAnimation();

    // The title with the dialog's alignment, once; the close button is hidden.
    void setTitle(const QString &text);
    // A back button (emits backward) and the title, once.
    void setBackTitle(const QString &text);
    void setTitleText(const QString &text);
    // A top widget of `height` with its own close button, visible as `closeVisible` says.
    void createTopWidget(int height, int left, int top, int right, int bottom, bool closeVisible);
    void setTopWidget(int height, QWidget *widget);

    // Centres the dialog on the main window's content area, 8 px low; nothing without one.
    void centerOnMainWindow();
    // Slides the dialog 40 px down into place over 200 ms and fades it in over 100 ms.
    void popIn();

    QPushButton *closeButton() const { return m_frame.closeButton(); }
    QPushButton *backButton() const { return m_frame.backButton(); }
    QLabel *titleLabel() const { return m_frame.titleLabel(); }
    QWidget *titleBar() const { return m_frame.titleBar(); }
    QWidget *topWidget() const { return m_frame.topWidget(); }
    QWidget *panel() const { return m_frame.panel(); }
    QVBoxLayout *contentLayout() const { return m_frame.contentLayout(); }

signals:
    void backward();
    void closeButtonClicked();

public slots:
    int exec() override;
    void onPassiveLogout();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

    QHBoxLayout *titleLayout() const { return m_frame.titleLayout(); }
    // The shadowed layer under the panel, "dialogEffectBackground".
    QWidget *effectBackground() const { return m_overlay; }
    // Lays the top widget, when there is one, over the top of the dialog.
    void placeTopWidget() const { m_frame.placeTopWidget(); }
    // A close button "closeButton" on `parent` as the title bar's: no focus, no default, rejects.
    QPushButton *newCloseButton(QWidget *parent) const { return m_frame.newCloseButton(parent); }

private:
    DialogFrame m_frame;
    QWidget *m_overlay;
};
