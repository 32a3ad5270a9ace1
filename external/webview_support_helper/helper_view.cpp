/*
 * Shows web pages inside a caller's window and lets pages of trusted origins call a native
 * handler. The settings from SetExtensionJson come first, as the profile takes its folder and its
 * injected script from them when it is first needed; Initialize then starts the callback thread,
 * without which CreateChild does nothing. A page's call travels from the injected script over the
 * web channel to BridgeEndpoint, is checked in Invoke against the trusted and the requested
 * origin, and reaches the handler on the callback thread. Page load reports take the same thread.
 */
#include "helper_view.h"

#include "WebEngineTrust.h"
#include "callback_thread.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <QWebChannel>
#include <QWebEngineCertificateError>
#include <QWebEngineCookieStore>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineView>
#include <QWidget>

#include <algorithm>
#include <vector>

namespace {

// "scheme://host:port", the port always written; empty for a URL without a host.
QString OriginOf(const QUrl &url)
{
    if (url.host().isEmpty())
        return {};
    const int port = url.port(url.scheme() == QLatin1String("https") ? 443 : 80);
    return QStringLiteral("%1://%2:%3").arg(url.scheme(), url.host()).arg(port);
}

class HelperPage : public QWebEnginePage
{
public:
    HelperPage(QWebEngineProfile *profile, QString caFile, QObject *parent)
        : QWebEnginePage(profile, parent)
        , m_caFile(std::move(caFile))
    {}

protected:
    // Returning true lets the load go on despite the error, false stops it. The CA file is the one
    // set when the page was created.
    bool certificateError(const QWebEngineCertificateError &error) override
    {
        return WebEngineTrust::isTrustedByCaFile(error.certificateChain(), error.url().host(),
                                                 m_caFile);
    }

private:
    QString m_caFile;
};

// Gives trusted pages window.mwsInvoke over the web channel; calls made before the channel is
// up are kept and sent once it is.
QString BootstrapScript(const QStringList &trustedOrigins)
{
    QFile library(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
    library.open(QIODevice::ReadOnly);
    const QString origins = QString::fromUtf8(
        QJsonDocument(QJsonArray::fromStringList(trustedOrigins)).toJson(QJsonDocument::Compact));
    // The library goes first because the script uses its QWebChannel. The arg() call binds to the
    // literal alone, so percent signs in the library text are left untouched.
    return QString::fromUtf8(library.readAll())
           + QStringLiteral(R"JS(
(function () {
    var port = location.port || (location.protocol === "https:" ? "443" : "80");
    var origin = location.protocol + "//" + location.hostname + ":" + port;
    if (location.protocol !== "https:" || %1.indexOf(origin) < 0 || typeof qt === "undefined")
        return;
    var pending = [];
    var endpoint = null;
    window.mwsInvoke = function (text) {
        if (endpoint)
            endpoint.invoke(String(text));
        else
            pending.push(String(text));
    };
    new QWebChannel(qt.webChannelTransport, function (channel) {
        endpoint = channel.objects.mws;
        pending.forEach(function (text) { endpoint.invoke(text); });
        pending = [];
    });
})();
)JS")
                 .arg(origins);
}

} // namespace

BridgeEndpoint::BridgeEndpoint(HelperSupport *owner, QWebEngineView *view)
    : QObject(view)
    , m_owner(owner)
    , m_view(view)
{}

// Takes the address from the page itself, not from the message, so a script cannot name another
// origin.
void BridgeEndpoint::invoke(const QString &text)
{
    if (m_view)
        m_owner->Invoke(m_view->page()->url(), text);
}

namespace {
// The live helper objects (UI thread). Never destroyed: the last helper object may go after this
// library's own statics, at the exit of the process.
std::vector<HelperSupport *> &Helpers()
{
    static auto *helpers = new std::vector<HelperSupport *>;
    return *helpers;
}
bool g_releaseAtExit = false;
} // namespace

HelperSupport::HelperSupport()
{
    Helpers().push_back(this);
}

HelperSupport::~HelperSupport()
{
    Helpers().erase(std::find(Helpers().begin(), Helpers().end(), this));
    // The browsers go before the callback thread, because PostPageLoad uses the thread without a
    // check. The reset then still runs the callbacks already queued.
    ReleaseBrowsers();
    m_callbacks.reset();
}

void HelperSupport::ReleaseBrowsers()
{
    // Without the application the engine is gone already; the process is ending.
    if (!QCoreApplication::instance())
        return;
    // Pages must be gone before their profile. A view that was deleted with its host window is
    // null here, and deleting null does nothing.
    for (const QPointer<QWebEngineView> &view : qAsConst(m_views))
        delete view.data();
    m_views.clear();
    delete m_profile;
    m_profile = nullptr;
}

void HelperSupport::ReleaseAllBrowsers()
{
    for (HelperSupport *helper : Helpers())
        helper->ReleaseBrowsers();
}

// Text that does not parse acts as an empty object: the channel name stays, while the origins and
// the CA file are cleared. A profile that exists already keeps the origins it was built with in
// its script.
void HelperSupport::SetExtensionJson(const QByteArray &json)
{
    const QJsonObject object = QJsonDocument::fromJson(json).object();
    const QString name = object.value(QStringLiteral("cache_path_channel_name")).toString();
    if (!name.isEmpty())
        m_channelName = name;
    m_trustedOrigins.clear();
    for (const QJsonValue &origin : object.value(QStringLiteral("trusted_origins")).toArray()) {
        const QString normal = OriginOf(QUrl(origin.toString()));
        if (!normal.isEmpty())
            m_trustedOrigins << normal;
    }
    m_caFile = object.value(QStringLiteral("ca_file")).toString();
}

bool HelperSupport::Initialize(float scale)
{
    if (!QCoreApplication::instance())
        return false;
    m_scale = scale > 0 ? scale : 1.0f;
    WebEngineTrust::prepareHeadlessEngine();
    if (!QDir().mkpath(ProfileFolder()))
        return false;
    // A repeated call keeps the running thread and what is queued on it.
    if (!m_callbacks)
        m_callbacks = std::make_unique<CallbackThread>();
    return true;
}

void HelperSupport::SetBridgeHandler(WebviewJsBridgeHandler handler, QStringList names)
{
    m_handler = handler;
    m_handlerNames = std::move(names);
}

QString HelperSupport::ProfileFolder() const
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
           + QStringLiteral("/Orlimar/Tolv/webview/") + m_channelName;
}

QWebEngineProfile *HelperSupport::Profile()
{
    if (!m_profile) {
        const QString folder = ProfileFolder();
        m_profile = new QWebEngineProfile(m_channelName);
        m_profile->setPersistentStoragePath(folder);
        m_profile->setCachePath(folder + QStringLiteral("/cache"));
        QWebEngineScript bootstrap;
        bootstrap.setName(QStringLiteral("mws-bootstrap"));
        bootstrap.setSourceCode(BootstrapScript(m_trustedOrigins));
        // Runs ahead of the page's own scripts and in their world, so that they find
        // window.mwsInvoke from the start.
        bootstrap.setInjectionPoint(QWebEngineScript::DocumentCreation);
        bootstrap.setWorldId(QWebEngineScript::MainWorld);
        bootstrap.setRunsOnSubFrames(false);
        m_profile->scripts()->insert(bootstrap);
    }
    return m_profile;
}

// The parent must be a widget window of this process, or nothing is created. The host owns the
// view, the view its page, and the page the channel. Later calls act on the newest view; older
// ones stay until ReleaseBrowsers or their host deletes them.
void HelperSupport::CreateChild(std::uint64_t parent, const QRect &physical, const QUrl &url)
{
    QWidget *host = QWidget::find(static_cast<WId>(parent));
    if (!host || !m_callbacks)
        return;
    auto *view = new QWebEngineView(host);
    auto *page = new HelperPage(Profile(), m_caFile, view);
    auto *channel = new QWebChannel(page);
    // The injected script looks the endpoint up under this same name.
    channel->registerObject(QStringLiteral("mws"), new BridgeEndpoint(this, view));
    page->setWebChannel(channel);
    view->setPage(page);
    QObject::connect(page, &QWebEnginePage::loadStarted, [this] { PostPageLoad(true); });
    QObject::connect(page, &QWebEnginePage::loadFinished, [this](bool) { PostPageLoad(false); });
    m_view = view;
    m_views << view;
    // Registered after the engine's own clean-up, so it runs before it.
    if (!g_releaseAtExit) {
        g_releaseAtExit = true;
        qAddPostRoutine(&HelperSupport::ReleaseAllBrowsers);
    }
    Resize(physical);
    view->show();
    LoadUrl(url);
}

void HelperSupport::LoadUrl(const QUrl &url)
{
    if (!m_view)
        return;
    // Invoke accepts calls from this origin only, so a page reached by a redirect to another
    // origin is refused even if that origin is trusted.
    m_requestedOrigin = OriginOf(url);
    m_view->load(url);
}

void HelperSupport::Resize(const QRect &physical)
{
    if (!m_view)
        return;
    const qreal ratio = m_view->devicePixelRatioF();
    // Rounds the edges, not the size. The right and bottom values count as just past the area,
    // while QRect takes the last pixel inside: at ratio 1.5, left 0 and right 300 give 0 and 199,
    // a width of 200.
    m_view->setGeometry(
        QRect(QPoint(qRound(physical.left() / ratio), qRound(physical.top() / ratio)),
              QPoint(qRound(physical.right() / ratio) - 1, qRound(physical.bottom() / ratio) - 1)));
}

void HelperSupport::ExecuteJavaScript(const QString &script)
{
    if (m_view)
        m_view->page()->runJavaScript(script);
}

// Creates the profile if there is none yet, so cookies stored by an earlier run are deleted too.
void HelperSupport::ClearBrowserData()
{
    // The HTTP cache stays: its clearing goes on after the call returns, and the page the caller
    // opens next (a sign-in page right after this call) would stall meanwhile. It holds no
    // session; the cookies and the web storage do.
    QWebEngineProfile *profile = Profile();
    profile->clearAllVisitedLinks();
    profile->cookieStore()->deleteAllCookies();
    // Web storage has no profile-wide clearing; the page on show forgets its origin's.
    if (m_view)
        m_view->page()->runJavaScript(
            QStringLiteral("try { localStorage.clear(); sessionStorage.clear(); } catch (e) {}"));
}

bool HelperSupport::IsTrusted(const QUrl &url) const
{
    return url.scheme() == QLatin1String("https") && m_trustedOrigins.contains(OriginOf(url));
}

void HelperSupport::Invoke(const QUrl &page, const QString &text)
{
    if (!IsTrusted(page) || OriginOf(page) != m_requestedOrigin) {
        qWarning("webview helper: bridge call refused from %s", qPrintable(OriginOf(page)));
        return;
    }
    // Splits at the first colon only: "open:a:b" gives the name "open" and the parameter "a:b".
    // Without a colon the whole text is the name.
    const int colon = text.indexOf(QLatin1Char(':'));
    const QString name = colon < 0 ? text : text.left(colon);
    const QByteArray param = colon < 0 ? QByteArray() : text.mid(colon + 1).toUtf8();
    const WebviewJsBridgeHandler handler = m_handler;
    if (!handler || !m_handlerNames.contains(name) || !m_callbacks)
        return;
    // The texts are captured by value, so the handler's pointers are valid only until it returns.
    m_callbacks->Post([handler, name = name.toUtf8(), param, origin = OriginOf(page).toUtf8()] {
        handler(name.constData(), param.constData(), origin.constData());
    });
}

void HelperSupport::PostPageLoad(bool loading)
{
    if (const WebviewPageLoadCallback callback = m_pageLoad)
        m_callbacks->Post([callback, loading] { callback(loading); });
}
