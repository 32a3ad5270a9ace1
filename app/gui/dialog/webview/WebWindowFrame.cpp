/*
 * Builds the shell of a web window in separate steps: the central container, a title bar, and
 * caption buttons that are children of that bar. Putting the bar and buttons into a layout is left
 * to the caller, who gets the content layout from setUpWebWindow. The widgets belong to their Qt
 * parents, and no state is kept between calls.
 */
#include "WebWindowFrame.h"

#include "svgbutton/KivBasePushButton.h"
#include "svgbutton/KivButtons.h"

#include <QDebug>
#include <QMainWindow>
#include <QVBoxLayout>

namespace {

// The comparisons are exact, so a combination without a text of its own falls through to the
// number: maximised and active is 2 | 8 and gives "window state: 10".
QString windowStateText(Qt::WindowStates state)
{
    const Qt::WindowStates fullAndMax = Qt::WindowFullScreen | Qt::WindowMaximized;
    if (state == Qt::WindowNoState)
        return QStringLiteral("window nomalized.");
    if (state == Qt::WindowMinimized)
        return QStringLiteral("window minimized.");
    if (state == Qt::WindowMaximized)
        return QStringLiteral("window maximized.");
    if (state == Qt::WindowFullScreen)
        return QStringLiteral("window full screen.");
    if (state == fullAndMax)
        return QStringLiteral("window full and maximized screen.");
    if (state == Qt::WindowActive)
        return QStringLiteral("window active.");
    return QStringLiteral("window state: %1").arg(int(state));
}

} // namespace

QVBoxLayout *setUpWebWindow(QMainWindow *window, const QString &title)
{
    window->setWindowTitle(title);
    // Closing deletes the window, so a pointer that may outlast it has to be a QPointer.
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setMouseTracking(true);
    window->setMinimumSize(880, 531);
    auto *central = new QWidget(window);
    central->setObjectName(QStringLiteral("containerWidget"));
    // The id selector confines the border to this widget; a bare rule would reach the child
    // widgets too.
    central->setStyleSheet(
        QStringLiteral("QWidget#containerWidget{ border: 1px solid rgba(100, 100, 104, 0.3); }"));
    window->setCentralWidget(central);
    auto *content = new QVBoxLayout(central);
    content->setAlignment(Qt::AlignTop);
    content->setSpacing(0);
    content->setContentsMargins(1, 1, 1, 1);
    return content;
}

QWidget *newWebTitleBar(QWidget *parent)
{
    auto *titleBar = new QWidget(parent);
    titleBar->setObjectName(QStringLiteral("titleWidget"));
    titleBar->setFixedHeight(36);
    titleBar->setStyleSheet(QStringLiteral(
        "QWidget#titleWidget {   background-color: #0f1012;   border-top: 1px solid rgba(100, "
        "100, 104, 0.3);}"));
    return titleBar;
}

CaptionButtons newCaptionButtons(QWidget *window, QWidget *titleBar)
{
    CaptionButtons buttons{new KivMinButton(titleBar), new KivMaxButton(titleBar),
                           new KivCloseButton(titleBar)};
    QObject::connect(buttons.minimize, &QPushButton::clicked, window, &QWidget::showMinimized);
    // The window is also the context object: the connection ends with it, so the captured pointer
    // is not used after its deletion.
    QObject::connect(buttons.maximize, &QPushButton::clicked, window, [window] {
        if (window->isMaximized())
            window->showNormal();
        else
            window->showMaximized();
    });
    buttons.close->setObjectName(QStringLiteral("closeButtonWarning"));
    QObject::connect(buttons.close, &QPushButton::clicked, window, &QWidget::close);
    return buttons;
}

void followWindowState(QWidget *window, QWidget *maximizeButton)
{
    qDebug().noquote() << windowStateText(window->windowState());
    setMaximizedProperty(maximizeButton, !window->isMaximized());
}
