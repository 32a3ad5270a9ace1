// The frame that the web windows share: the bordered central container, the dark title bar and
// its caption buttons, and the maximise button that follows the window's state.
#pragma once

class KivMaxButton;
class QMainWindow;
class QPushButton;
class QString;
class QVBoxLayout;
class QWidget;

// Title, delete-on-close, mouse tracking, minimum size 880 x 531 and the central container;
// returns its content layout (top-aligned, no spacing, 1 px margins).
QVBoxLayout *setUpWebWindow(QMainWindow *window, const QString &title);
// The 36 px title bar named "titleWidget", without a layout.
QWidget *newWebTitleBar(QWidget *parent);
// The caption buttons, in the order minimise, maximise (toggling maximised and normal), close.
struct CaptionButtons
{
    QPushButton *minimize;
    KivMaxButton *maximize;
    QPushButton *close;
};
CaptionButtons newCaptionButtons(QWidget *window, QWidget *titleBar);
// After the window's own handling of a window-state change: logs the new state and lets the
// maximise button's "isMax" follow it.
void followWindowState(QWidget *window, QWidget *maximizeButton);
