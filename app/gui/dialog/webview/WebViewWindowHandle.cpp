#include "WebViewWindowHandle.h"

#include "BackButtonWebViewWindow.h"
#include "CefViewWidget.h"
#include "ShowCentered.h"
#include "WebviewWrapper.h"

WebViewWindowHandle::WebViewWindowHandle(const QString &url)
    : m_window(new BackButtonWebViewWindow(url))
{
    m_window->addTrustedOrigin(QUrl(url));
    connect(m_window, &BackButtonWebViewWindow::closed, this, &IWebViewWindow::closed);
    connect(m_window, &BackButtonWebViewWindow::loadStart, this, &IWebViewWindow::loadStart);
    connect(m_window, &BackButtonWebViewWindow::loadEnd, this, &IWebViewWindow::loadEnd);
    connect(m_window, &BackButtonWebViewWindow::sigJSResult, this, &IWebViewWindow::sigJSResult);
    connect(m_window, &BackButtonWebViewWindow::sigInvokeMethod, this,
            &IWebViewWindow::sigInvokeMethod);
}

WebViewWindowHandle::~WebViewWindowHandle()
{
    delete m_window.data();
}

void WebViewWindowHandle::setTitle(const QString &title)
{
    if (m_window)
        m_window->setTitle(title);
}

void WebViewWindowHandle::setUrl(const QString &url)
{
    if (!m_window)
        return;
    m_window->addTrustedOrigin(QUrl(url));
    m_window->setUrl(url);
}

void WebViewWindowHandle::setViewFlag(bool flag)
{
    if (m_window)
        m_window->setViewFlag(flag);
}

bool WebViewWindowHandle::executeJavascriptWithResult(qint64 frameId, const QString &script,
                                                      const QString &url, const QString &context)
{
    return m_window && m_window->executeJavascriptWithResult(frameId, script, url, context);
}

QUrl WebViewWindowHandle::currentUrl() const
{
    const WebviewWrapper *host = m_window ? m_window->pageHost() : nullptr;
    const CefViewWidget *view = host ? host->view() : nullptr;
    return view ? view->currentOrigin() : QUrl();
}

void WebViewWindowHandle::resize(int width, int height)
{
    if (m_window)
        m_window->resize(width, height);
}

QSize WebViewWindowHandle::size() const
{
    return m_window ? m_window->size() : QSize();
}

void WebViewWindowHandle::showCenteredOnCursorScreen()
{
    if (m_window)
        ::showCenteredOnCursorScreen(m_window);
}

void WebViewWindowHandle::close()
{
    if (m_window)
        m_window->close();
}

QString WebViewWindowHandle::windowTitle() const
{
    return m_window ? m_window->windowTitle() : QString();
}
