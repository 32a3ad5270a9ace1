/*
 * Opens the web windows and dialogs and tracks them through QPointers, which turn null when Qt
 * deletes the widget. A null pointer therefore means "create one", and a set one means "reuse" for
 * the two windows or "replace" for the dialog. Stored sizes come from models that may be absent,
 * in which case a default size stays.
 */
#include "WebWindows.h"

#include "BackButtonWebViewWindow.h"
#include "ModelProvider.h"
#include "MultiMediaDialogFromWeb.h"
#include "MyGamesModel.h"
#include "RepositoryModel.h"
#include "ShowCentered.h"
#include "WebDialogs.h"

// The pointer may already be null, and deleting null does nothing.
WebWindows::~WebWindows()
{
    delete m_dialog.data();
}

BackButtonWebViewWindow *WebWindows::feedbackWindow() const
{
    return m_feedback;
}

MultiMediaDialogFromWeb *WebWindows::viewer() const
{
    return m_viewer;
}

KivFloatWidget *WebWindows::dialog() const
{
    return m_dialog;
}

void WebWindows::showFeedbackWindow(int gameId, const QString &url)
{
    // A closed window deletes itself, and the pointer forgets it.
    if (m_feedback)
        m_feedback->setUrl(url);
    else
        m_feedback = new BackButtonWebViewWindow(url);
    const auto games = ModelProvider::getModel<MyGamesModel>();
    // The size is packed into one number, width in the low 32 bits and height in the high ones:
    // 0x000002BC000003E8 is 1000 x 700. Without the model it is 0, which selects the default size.
    const std::uint64_t config = games ? games->getWebviewConfig(gameId) : 0;
    const int width = int(config & 0xffffffffu);
    const int height = int(config >> 32);
    m_feedback->resize(width > 0 && height > 0 ? QSize(width, height) : kFeedbackSize);
    showCenteredOnCursorScreen(m_feedback);
}

MultiMediaDialogFromWeb *WebWindows::newViewer(const QString &url)
{
    m_viewer = new MultiMediaDialogFromWeb(url);
    if (const auto repository = ModelProvider::getModel<RepositoryModel>())
        m_viewer->resize(repository->windowViewerWindowSize());
    return m_viewer;
}

void WebWindows::openPictureViewer(const QString &url)
{
    if (m_viewer)
        m_viewer->setUrl(url);
    else
        newViewer(url);
    showCenteredOnCursorScreen(m_viewer);
}

void WebWindows::openVideoViewer(const QString &url)
{
    // A visible viewer keeps its present size and state; one that has to be shown goes to full
    // screen.
    if (m_viewer && m_viewer->isVisible()) {
        m_viewer->setUrl(url);
        m_viewer->activateWindow();
        return;
    }
    if (!m_viewer)
        newViewer(url);
    else
        m_viewer->setUrl(url);
    m_viewer->show();
    m_viewer->enterFullScreen();
}

void WebWindows::toggleViewerFullScreen()
{
    if (!m_viewer || !m_viewer->isVisible())
        return;
    if (m_viewer->isMaximized())
        m_viewer->exitFullScreen();
    else
        m_viewer->enterFullScreen();
}

void WebWindows::showDialogFromWeb(const QVariant &params, QWidget *parent)
{
    if (m_dialog)
        m_dialog->deleteLater();
    m_dialog = newDialogFromWeb(params, parent);
    m_dialog->open();
}
