/*
 * Embeds a web engine view in a kit control and links its page to a native event handler. Creating
 * the view registers an endpoint object on a web channel; Navigate2 then injects a script through
 * which page code reaches that endpoint. The view is made by DoInit, or by the first Navigate2
 * that finds a paint window, and until then the other methods leave it alone. Set the handler
 * before navigating, and before DoInit when the control navigates by itself, because the script
 * fixes the offered names and trusted origins at that moment.
 */
#include "web_browser_ui.h"

#include "external_endpoint.h"

#include "WebEngineTrust.h"
#include "dialog_builder.h"
#include "paint_manager.h"
#include "trusted_pages.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QShortcut>
#include <QWebChannel>
#include <QWebEngineCertificateError>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineView>

namespace {

class BrowserPage : public QWebEnginePage
{
public:
    using QWebEnginePage::QWebEnginePage;

protected:
    // The bridge's alerts are messages these forms do not answer.
    void javaScriptAlert(const QUrl &, const QString &) override {}
    // True lets the load go on despite the error, false refuses the certificate. The CA file
    // setting is read again for each error.
    bool certificateError(const QWebEngineCertificateError &error) override
    {
        return WebEngineTrust::isTrustedByCaFile(error.certificateChain(), error.url().host(),
                                                 TrustedPages::CaFile());
    }
};

// window.external of trusted pages: each offered name, in any letter case, calls the native
// side with the name as written and the first argument as text.
QString ExternalShim(const QStringList &names)
{
    QFile library(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
    library.open(QIODevice::ReadOnly);
    // Both sides of the match are lowered: an offered "GetInfo" is found when the page calls
    // "getinfo", and the endpoint then receives "getinfo", the page's spelling.
    QStringList lower;
    for (const QString &name : names)
        lower << name.toLower();
    // A compact JSON array is also a valid script literal, with quotes inside a name escaped.
    const auto json = [](const QStringList &list) {
        return QString::fromUtf8(
            QJsonDocument(QJsonArray::fromStringList(list)).toJson(QJsonDocument::Compact));
    };
    // The channel library comes first because the shim uses its QWebChannel. The shim rebuilds the
    // origin in the form OriginOf writes, so an empty location.port becomes 443 before the
    // comparison. Calls made before the channel is connected wait in `pending` and are replayed in
    // order; the page gets no return value from any call. The final arg applies to the shim
    // literal alone, so percent signs in the library text stay untouched.
    return QString::fromUtf8(library.readAll())
           + QStringLiteral(R"JS(
(function () {
    var port = location.port || (location.protocol === "https:" ? "443" : "80");
    var origin = location.protocol + "//" + location.hostname + ":" + port;
    if (location.protocol !== "https:" || %1.indexOf(origin) < 0 || typeof qt === "undefined")
        return;
    var names = %2;
    var pending = [];
    var endpoint = null;
    function call(name, argument) {
        if (endpoint)
            endpoint.invoke(name, argument);
        else
            pending.push([name, argument]);
    }
    var shim = new Proxy({}, {
        get: function (target, name) {
            if (typeof name !== "string" || names.indexOf(name.toLowerCase()) < 0)
                return undefined;
            return function (argument) {
                call(name, argument === undefined || argument === null ? "" : String(argument));
            };
        }
    });
    Object.defineProperty(window, "external", { value: shim, configurable: true });
    new QWebChannel(qt.webChannelTransport, function (channel) {
        endpoint = channel.objects.external;
        pending.forEach(function (entry) { endpoint.invoke(entry[0], entry[1]); });
        pending = [];
    });
})();
)JS")
                 .arg(json(TrustedPages::Origins()), json(lower));
}

// The kit makes this control for its WebBrowser tag once the web views are loaded.
const bool kWebBrowserInstalled = [] {
    Tolv_DuiLib::CDialogBuilder::SetWebBrowserFactory(
        []() -> Tolv_DuiLib::CControlUI * { return new CWebBrowserUI; });
    // The value only gives the static initialiser something to store; the registration is its side
    // effect.
    return true;
}();

} // namespace

CWebBrowserUI::CWebBrowserUI() = default;

CWebBrowserUI::~CWebBrowserUI()
{
    // The paint window is the view's parent and may have deleted it already; the QPointer is then
    // null and the delete does nothing. Otherwise the view must go here, since its load callback
    // captures this control.
    delete m_view.data();
}

bool CWebBrowserUI::IsKindOf(const QString &name) const
{
    return name == QLatin1String("WebBrowser") || CControlUI::IsKindOf(name);
}

void CWebBrowserUI::SetAttribute(const QString &name, const QString &value)
{
    // Only the exact text "true" turns automatic navigation on; "1" or "TRUE" turns it off.
    if (name == QLatin1String("homepage"))
        m_homePage = value;
    else if (name == QLatin1String("autonavi"))
        m_autoNavigate = value == QLatin1String("true");
    else
        CControlUI::SetAttribute(name, value);
}

void CWebBrowserUI::DoInit()
{
    CreateView();
    if (m_autoNavigate && !m_homePage.isEmpty())
        Navigate2(m_homePage);
}

void CWebBrowserUI::CreateView()
{
    // Repeated calls keep the existing view. Without a paint window nothing is made, and a later
    // Navigate2 tries again.
    if (m_view || !m_pManager || !m_pManager->GetPaintWindow())
        return;
    WebEngineTrust::prepareHeadlessEngine();
    auto *view = new QWebEngineView(m_pManager->GetPaintWindow());
    auto *page = new BrowserPage(view);
    auto *channel = new QWebChannel(page);
    // The name must match channel.objects.external in the shim. The endpoint gets the address of
    // m_handler rather than its present value, so a handler set later is reachable through it.
    channel->registerObject(QStringLiteral("external"), new ExternalEndpoint(view, &m_handler));
    page->setWebChannel(channel);
    view->setPage(page);
    // The success flag is ignored, so a failed load is reported as well.
    QObject::connect(page, &QWebEnginePage::loadFinished, view, [this, view](bool) {
        if (m_handler)
            m_handler->NavigateComplete2(view->url().toString());
    });
    // The browser's open dialog is never shown.
    new QShortcut(
        QKeySequence(Qt::CTRL | Qt::Key_O), view, [] {}, Qt::WidgetWithChildrenShortcut);
    // Must precede ShowView, which returns at once while m_view is null.
    m_view = view;
    ShowView();
}

QWebEngineView *CWebBrowserUI::GetView() const
{
    return m_view;
}

void CWebBrowserUI::Navigate2(const QString &url)
{
    CreateView();
    if (!m_view)
        return;
    if (m_handler) {
        QWebEngineScript shim;
        shim.setName(QStringLiteral("external-shim"));
        shim.setSourceCode(ExternalShim(m_handler->ExternalNames()));
        // The shim has to run before the page's own scripts, and in their world, or they would not
        // see its window.external.
        shim.setInjectionPoint(QWebEngineScript::DocumentCreation);
        shim.setWorldId(QWebEngineScript::MainWorld);
        shim.setRunsOnSubFrames(false);
        QWebEngineScriptCollection &scripts = m_view->page()->scripts();
        // Scripts stay in the collection across loads, so the previous shim is removed first;
        // otherwise each navigation would add another copy, some with outdated names.
        for (const QWebEngineScript &old : scripts.findScripts(shim.name()))
            scripts.remove(old);
        scripts.insert(shim);
    }
    m_view->load(QUrl(url));
}

void CWebBrowserUI::RunScript(const QString &script)
{
    if (m_view)
        m_view->page()->runJavaScript(script);
}

void CWebBrowserUI::SetPos(const QRect &rc)
{
    CControlUI::SetPos(rc);
    // GetPos is read after the base call, so the view follows the rectangle the control stored.
    if (m_view)
        m_view->setGeometry(GetPos());
}

void CWebBrowserUI::SetVisible(bool visible)
{
    CControlUI::SetVisible(visible);
    ShowView();
}

void CWebBrowserUI::SetInternVisible(bool visible)
{
    CControlUI::SetInternVisible(visible);
    ShowView();
}

void CWebBrowserUI::ShowView()
{
    if (!m_view)
        return;
    m_view->setGeometry(GetPos());
    // The view is a widget of its own and does not follow the control's state by itself, so both
    // visibility setters end here after updating the base class.
    m_view->setVisible(IsVisible());
}
