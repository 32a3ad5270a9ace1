/*
 * Wraps a web window behind the IWebViewWindow interface and survives it: the window deletes
 * itself on close, so calls check m_window first and otherwise do nothing or return an empty
 * value. The handle tracks the current address and whether a load is running. Scripts that arrive
 * during a load are queued for the new document and removed again when the load ends; at other
 * times they go straight to the page.
 */
#include "WebViewWindowHandle.h"

#include "BackButtonWebViewWindow.h"
#include "CefViewWidget.h"
#include "ShowCentered.h"
#include "WebviewWrapper.h"

#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineView>

#include <utility>

namespace {

// Null when the window, its view or the engine view inside it does not exist; callers have to test
// for that.
QWebEngineScriptCollection *documentScripts(BackButtonWebViewWindow *window)
{
    CefViewWidget *view = window ? window->pageHost()->view() : nullptr;
    auto *engineView = view ? view->findChild<QWebEngineView *>() : nullptr;
    return engineView ? &engineView->page()->scripts() : nullptr;
}

} // namespace

WebViewWindowHandle::WebViewWindowHandle(const QString &url)
    : m_window(new BackButtonWebViewWindow(url))
    , m_address(url)
{
    // The first address is trusted here and later ones in setUrl. Pages reached by following links
    // are not added.
    m_window->addTrustedOrigin(QUrl(url));
    // Before the forwarding below, so that the models see the loading state of the load.
    connect(m_window, &BackButtonWebViewWindow::loadStart, this, &WebViewWindowHandle::onLoadStart);
    connect(m_window, &BackButtonWebViewWindow::loadEnd, this, &WebViewWindowHandle::onLoadEnd);
    // Follows redirects and links, so currentUrl() can differ from the address last set.
    connect(m_window->pageHost(), &WebviewWrapper::sigAddressChanged, this,
            [this](qint64, const QString &address) { m_address = QUrl(address); });
    connect(m_window, &BackButtonWebViewWindow::closed, this, &IWebViewWindow::closed);
    connect(m_window, &BackButtonWebViewWindow::loadStart, this, &IWebViewWindow::loadStart);
    connect(m_window, &BackButtonWebViewWindow::loadEnd, this, &IWebViewWindow::loadEnd);
    connect(m_window, &BackButtonWebViewWindow::sigJSResult, this, &IWebViewWindow::sigJSResult);
    connect(m_window, &BackButtonWebViewWindow::sigInvokeMethod, this,
            &IWebViewWindow::sigInvokeMethod);
}

WebViewWindowHandle::~WebViewWindowHandle()
{
    // If the window has already closed and deleted itself, the pointer is null and the delete does
    // nothing.
    delete m_window.data();
}

BackButtonWebViewWindow *WebViewWindowHandle::window() const
{
    return m_window;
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
    // Set at once, so currentUrl() gives the new address before the page host reports it.
    m_address = QUrl(url);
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
    if (!m_window)
        return false;
    QWebEngineScriptCollection *scripts = documentScripts(m_window);
    // During a load, a script run directly could land in the document that is about to be
    // replaced. Without a script collection there is nothing to queue in, so the direct call is
    // used then too.
    if (!m_loading || !scripts)
        return m_window->executeJavascriptWithResult(frameId, script, url, context);
    QWebEngineScript pending;
    // The counter gives each script its own name, "pending-1", "pending-2" and so on, so that
    // onLoadEnd removes exactly these.
    pending.setName(QStringLiteral("pending-%1").arg(++m_scriptCount));
    pending.setInjectionPoint(QWebEngineScript::DocumentCreation);
    // The main world is the one the page's own scripts run in, so the script can define or call
    // what they use.
    pending.setWorldId(QWebEngineScript::MainWorld);
    pending.setRunsOnSubFrames(false);
    pending.setSourceCode(script);
    scripts->insert(pending);
    m_pendingScripts << pending.name();
    // Here true means that the script is queued, not that it has run.
    return true;
}

void WebViewWindowHandle::onLoadStart()
{
    m_loading = true;
}

void WebViewWindowHandle::onLoadEnd()
{
    m_loading = false;
    QWebEngineScriptCollection *scripts = documentScripts(m_window);
    // The list is emptied as it is taken, and the scripts are removed so that they do not run
    // again in the next document. If the view is gone, just the names are dropped.
    for (const QString &name : std::exchange(m_pendingScripts, {})) {
        if (scripts)
            scripts->remove(scripts->findScript(name));
    }
}

QUrl WebViewWindowHandle::currentUrl() const
{
    return m_window ? m_address : QUrl();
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
    // The leading :: selects the free function; the plain name would mean this method.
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
