/*
 * Receives a page's external calls, tests the address the view shows at that moment, and passes
 * the call to the event handler by the id found for its name.
 */
#include "external_endpoint.h"

#include "qlog.h"
#include "trusted_pages.h"
#include "web_browser_ui.h"
#include "webview_source.h"

#include <QWebEngineView>

ExternalEndpoint::ExternalEndpoint(QWebEngineView *view, CWebBrowserEventHandler **handler)
    : QObject(view)
    , m_view(view)
    , m_handler(handler)
{}

void ExternalEndpoint::invoke(const QString &name, const QString &argument)
{
    const QUrl page = m_view ? m_view->url() : QUrl();
    if (!TrustedPages::IsTrusted(page)) {
        qbase::LogPrintHooked(8, webview_log::kWebviewForm, __LINE__,
                              "external call refused from %s",
                              TrustedPages::OriginOf(page).toUtf8().constData());
        return;
    }
    // Read through the double pointer on each call, so the handler in place now is the one used.
    CWebBrowserEventHandler *handler = *m_handler;
    // Id 0 stands for no handler or an unknown name, and the call is then dropped.
    const int id = handler ? handler->GetIDsOfNames(name) : 0;
    if (id)
        handler->Invoke(id, argument, page);
}
