/*
 * Joins a QWebEngineView, its page and the script bridge into one widget that reports through
 * signals and overridable hooks. Engine signals feed the load state in Private, which sends
 * loadStart once a main-frame navigation is both accepted and started, and follows it with loadEnd
 * or loadError. Calls from the page arrive through the bridge host and pass an origin check before
 * they become signals; events take the same check on the way out. Queries are kept by id until
 * they are answered or a new document starts. Mouse events are sent on to the engine's inner
 * widget, whose key and focus events are in turn shown to this widget's handlers.
 */
#include "QCefView.h"

#include "QCefBridgeHost.h"
#include "QCefContext.h"
#include "QCefPage.h"
#include "QCefSetting.h"

#include <QApplication>
#include <QFile>
#include <QFocusEvent>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QVBoxLayout>
#include <QWebChannel>
#include <QWebEngineFullScreenRequest>
#include <QWebEngineHistory>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include <spdlog/spdlog.h>

#include <atomic>

// Outside any namespace, as Q_INIT_RESOURCE requires.
static void initPlatformCefResources()
{
    // Resources linked in from a static library are not found until this has run; calling it again
    // for each view does no harm.
    Q_INIT_RESOURCE(platformcef);
}

namespace {

constexpr int kLoadFailed = -2;
const QString kHostObjectName = QStringLiteral("__zorvaBridgeHost");
const QString kNoSuchMethod = QStringLiteral("no such method");

// The first view gets 1, and a number is not used again after its view has gone.
int nextBrowserId()
{
    static std::atomic<int> counter{0};
    return ++counter;
}

QString readResource(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        SPDLOG_ERROR("[cef] cannot read {}", path.toStdString());
        return {};
    }
    return QString::fromUtf8(file.readAll());
}

// Qt's channel library and the bridge, in one scope of their own so that the page's globals
// stay as they were.
QString bridgeScriptSource(const QString &bridgeName)
{
    initPlatformCefResources();
    // JSON does the quoting, so a quote or backslash in the configured name cannot break the
    // script. The default name gives ["CallBridge","__zorvaBridgeHost"], which serves as the
    // argument list of apply().
    const QString quotedNames = QString::fromUtf8(
        QJsonDocument(QJsonArray{bridgeName, kHostObjectName}).toJson(QJsonDocument::Compact));
    return QStringLiteral("(function () {\n")
           + readResource(QStringLiteral(":/qtwebchannel/qwebchannel.js")) + QStringLiteral("\n")
           + readResource(QStringLiteral(":/platformcef/bridge.js"))
           + QStringLiteral(".apply(null, ") + quotedNames + QStringLiteral(");\n})();\n");
}

QString bridgeName()
{
    const QCefContext *context = QCefContext::instance();
    const QString name = context ? context->cefConfig()->bridgeObjectName() : QString();
    // Without a context, or with no name configured, the page still gets a bridge object.
    return name.isEmpty() ? QStringLiteral("CallBridge") : name;
}

// A function body run with its exceptions caught: {ok, value} or {ok: false, error}.
QString wrappedScript(const QString &code)
{
    // The code sits in a function of its own, so it must use "return" to give a value. The line
    // break after it keeps a closing "//" comment from swallowing the brackets that follow.
    return QStringLiteral("(function () { try { return { ok: true, value: (function () {\n") + code
           + QStringLiteral(
               "\n})() }; } catch (e) { return { ok: false, error: String(e) }; } })()");
}

} // namespace

class QCefView::Private
{
public:
    explicit Private(QCefView *view)
        : q(view)
    {}

    QCefView *q;
    const int browserId = nextBrowserId();
    QWebEngineView *webView = nullptr;
    QCefPage *page = nullptr;
    QCefBridgeHost *host = nullptr;
    // The engine owns this widget and may delete or replace it; the QPointer then reads null
    // instead of dangling.
    QPointer<QWidget> renderWidget;
    QList<QUrl> trustedOrigins;
    // True only while the navigation hook runs for the main frame; isMainFrameNavigation() reads
    // it from inside the hook.
    bool inMainFrameNavigation = false;

    // The current load: the hook accepted one of its main-frame navigations, the engine started
    // it, and loadStart was sent.
    bool navigationAccepted = false;
    int navigationType = 0;
    bool loadStarted = false;
    bool loadStartSent = false;
    bool loading = false;

    // The current document's queries waiting for their answer: the page's own number by id.
    QHash<qint64, int> pendingQueries;
    // Starts at 1, so a default-constructed QCefQuery, whose id is 0, never matches a waiting
    // query. The count is not reset for a new document, so an old id cannot meet a new query.
    qint64 nextQueryId = 1;

    static QUrl originOf(const QUrl &url)
    {
        QUrl origin;
        origin.setScheme(url.scheme());
        origin.setHost(url.host());
        // The default port is written out, so an https address with no port and the same one with
        // ":443" give equal origins. Other schemes get -1, which means no port. Path, query and
        // user name are left out.
        const int port = url.port(url.scheme() == QLatin1String("https")  ? 443
                                  : url.scheme() == QLatin1String("http") ? 80
                                                                          : -1);
        origin.setPort(port);
        return origin;
    }

    void emitLoadingState()
    {
        emit q->loadingStateChanged(browserId, loading, page->history()->canGoBack(),
                                    page->history()->canGoForward());
    }

    void sendLoadStartWhenReady()
    {
        // Called from both the accepted and the started signal, so their order does not matter:
        // the first call finds one flag missing, the second one sends. A redirect accepted later
        // in the same load stops at loadStartSent.
        if (loadStartSent || !navigationAccepted || !loadStarted)
            return;
        loadStartSent = true;
        pendingQueries.clear(); // a new document: the old one's answers have nowhere to go
        page->clearRefusedCertificateError();
        emit q->loadStart(browserId, kMainFrameId, true, navigationType);
    }

    // Leaves navigationType and `loading` alone; callers set `loading` themselves.
    void resetLoad()
    {
        navigationAccepted = false;
        loadStarted = false;
        loadStartSent = false;
    }

    void onLoadStarted()
    {
        loadStarted = true;
        loading = true;
        emitLoadingState();
        sendLoadStartWhenReady();
    }

    void onLoadFinished(bool ok)
    {
        loading = false;
        // Both values are copied and the flags reset before any signal goes out, so a slot that
        // starts another load from loadEnd or loadError does not have its state wiped afterwards.
        const bool sent = loadStartSent;
        const int certificateError = page->refusedCertificateError();
        resetLoad();
        emitLoadingState();
        // A load whose loadStart was not sent, such as one the hook refused, ends without loadEnd
        // or loadError; only the loading state is reported.
        if (!sent)
            return;
        if (ok) {
            // 200 is a fixed value here and is not read from the server's response.
            emit q->loadEnd(browserId, kMainFrameId, true, 200);
            return;
        }
        // A refused certificate explains the failure better than the general code: with -201
        // remembered, the listener gets -201 and "certificate refused" instead of -2 and "load
        // failed".
        const int code = certificateError != 0 ? certificateError : kLoadFailed;
        emit q->loadError(browserId, kMainFrameId, true, code,
                          certificateError != 0 ? QStringLiteral("certificate refused")
                                                : QStringLiteral("load failed"),
                          page->requestedUrl().toString());
    }

    void onRenderProcessEnded()
    {
        loading = false;
        resetLoad();
        SPDLOG_WARN("[cef] render process ended");
        // Sent whether or not a load was running, so a listener can get it long after loadEnd. It
        // carries the address of the page that was showing.
        emit q->loadError(browserId, kMainFrameId, true, kLoadFailed,
                          QStringLiteral("render process ended"), page->url().toString());
    }

    // Looks at the page's address at the moment of the call, so trust follows each navigation and
    // is not remembered from an earlier document.
    bool currentDocumentTrusted() const { return q->isTrustedOrigin(page->url()); }

    void onMethodCalled(const QString &method, const QVariantList &arguments)
    {
        // A method call has no answer, so dropping it leaves nothing waiting in the page.
        if (!currentDocumentTrusted()) {
            SPDLOG_WARN("[cef] method {} dropped: the page's origin is not trusted",
                        method.toStdString());
            return;
        }
        emit q->invokeMethod(browserId, kMainFrameId, method, arguments);
    }

    void onQueryAsked(int pageId, const QString &request)
    {
        if (!currentDocumentTrusted()) {
            SPDLOG_WARN("[cef] query refused: the page's origin is not trusted");
            // Answered at once, because the page waits for a reply to this number. No id is used
            // up and the client hears nothing.
            emit host->queryAnswered(pageId, false, kNoSuchMethod, 0);
            return;
        }
        const qint64 id = nextQueryId++;
        // Stored before the signal, so a slot may answer directly from cefQueryRequest.
        pendingQueries.insert(id, pageId);
        emit q->cefQueryRequest(browserId, kMainFrameId, QCefQuery(request, id));
    }

    // Delivered at once to the widget that renders the page, which takes it as the user's click.
    void forwardMouse(QMouseEvent *event)
    {
        // The inner widget may have changed since the last event, so it is looked up again first.
        watchRenderWidget();
        if (!renderWidget) {
            event->ignore();
            return;
        }
        // Positions arrive in this widget's coordinates and must be mapped: with the inner widget
        // at (10, 20), a click at (15, 25) is sent as (5, 5).
        QMouseEvent forwarded(event->type(), renderWidget->mapFrom(q, event->pos()),
                              event->button(), event->buttons(), event->modifiers());
        QApplication::sendEvent(renderWidget, &forwarded);
    }

    void watchRenderWidget()
    {
        // The focus proxy of the web view is the widget that takes the page's input. When it
        // changes, the filter moves with it, so that one widget is watched at a time and events
        // are not handled twice.
        QWidget *proxy = webView->focusProxy();
        if (proxy == renderWidget)
            return;
        if (renderWidget)
            renderWidget->removeEventFilter(q);
        renderWidget = proxy;
        if (renderWidget)
            renderWidget->installEventFilter(q);
    }
};

QCefView::QCefView(const QString &url, const QCefSetting *setting, QWidget *parent)
    : QWidget(parent)
    , d(std::make_unique<Private>(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    d->webView = new QWebEngineView(this);
    layout->addWidget(d->webView);
    // Focus given to this widget goes on to the web view.
    setFocusProxy(d->webView);

    d->page = new QCefPage(
        [this](const QUrl &target, bool isMainFrame) {
            // The former value is put back after the hook, so a navigation that starts inside
            // another one does not change what the outer hook sees.
            const bool outer = std::exchange(d->inMainFrameNavigation, isMainFrame);
            const bool accepted = onNavigationRequest(target.toString());
            d->inMainFrameNavigation = outer;
            return accepted;
        },
        [this](const QUrl &target, int disposition) {
            QCefSetting settings;
            // The answer is only logged: the temporary page refuses the navigation either way, so
            // a client that wants the target opened must do so in the hook.
            const bool handled = onNewWindowRequest(kMainFrameId, target.toString(), QString(),
                                                    disposition, settings);
            SPDLOG_INFO("[cef] new window request, disposition {}, handled {}", disposition,
                        handled);
        },
        d->webView);
    const QCefSetting defaults;
    // A null `setting` means the defaults, a white background with images on. The object is read
    // here and not kept, so the caller may delete it after construction.
    const QCefSetting &settings = setting ? *setting : defaults;
    d->page->setBackgroundColor(settings.backgroundColor());
    d->page->settings()->setAttribute(QWebEngineSettings::AutoLoadImages, settings.imageLoading());
    d->page->settings()->setAttribute(QWebEngineSettings::FullScreenSupportEnabled, true);
    d->webView->setPage(d->page);

    // A child of this widget, not of the page, so it is still there when the destructor
    // disconnects it.
    d->host = new QCefBridgeHost(this);
    auto *channel = new QWebChannel(d->page);
    channel->registerObject(kHostObjectName, d->host);
    d->page->setWebChannel(channel, QWebEngineScript::MainWorld);
    QWebEngineScript bridge;
    bridge.setName(QStringLiteral("platformcef-bridge"));
    bridge.setSourceCode(bridgeScriptSource(bridgeName()));
    // The bridge is in place before the page's own scripts run. It must be inserted before the
    // first load below, or that document would start without it.
    bridge.setInjectionPoint(QWebEngineScript::DocumentCreation);
    bridge.setWorldId(QWebEngineScript::MainWorld);
    bridge.setRunsOnSubFrames(false);
    d->page->scripts().insert(bridge);

    connect(d->host, &QCefBridgeHost::methodCalled, this,
            [this](const QString &method, const QVariantList &arguments) {
                d->onMethodCalled(method, arguments);
            });
    connect(d->host, &QCefBridgeHost::queryAsked, this,
            [this](int pageId, const QString &request) { d->onQueryAsked(pageId, request); });
    connect(d->page, &QCefPage::mainFrameNavigationAccepted, this, [this](int type) {
        d->navigationAccepted = true;
        d->navigationType = type;
        d->sendLoadStartWhenReady();
    });
    connect(d->page, &QCefPage::mainFrameNavigationRefused, this, [this] {
        // Once loadStart has gone out, a refusal concerns another navigation, and the running load
        // keeps its state until it finishes.
        if (!d->loadStartSent)
            d->navigationAccepted = false;
    });
    connect(d->page, &QWebEnginePage::loadStarted, this, [this] { d->onLoadStarted(); });
    connect(d->page, &QWebEnginePage::loadFinished, this,
            [this](bool ok) { d->onLoadFinished(ok); });
    connect(d->page, &QWebEnginePage::urlChanged, this, [this](const QUrl &address) {
        emit addressChanged(kMainFrameId, address.toString());
        // The address can change without a load, for instance by a jump to an anchor, and back and
        // forward may change with it.
        d->emitLoadingState();
    });
    connect(d->page, &QWebEnginePage::renderProcessTerminated, this,
            [this] { d->onRenderProcessEnded(); });
    connect(d->page, &QWebEnginePage::fullScreenRequested, this,
            [this](QWebEngineFullScreenRequest request) {
                request.accept();
                emit fullscreenModeChanged(request.toggleOn());
            });
    connect(d->page, &QCefPage::consoleLine, this, &QCefView::consoleMessage);

    d->webView->installEventFilter(this);
    d->watchRenderWidget();
    // Comes last: the bridge, the connections and the filters must be in place before the first
    // navigation.
    navigateToUrl(url);
}

QCefView::~QCefView()
{
    // The engine's objects go first, while the state their signals and filters use still exists.
    d->page->disconnect(this);
    d->host->disconnect(this);
    d->webView->removeEventFilter(this);
    if (d->renderWidget)
        d->renderWidget->removeEventFilter(this);
    // Takes the page and its channel along. Left to the QWidget destructor, it would go after `d`,
    // which the signals, filters and hooks use.
    delete d->webView;
}

int QCefView::browserId() const
{
    return d->browserId;
}

void QCefView::navigateToUrl(const QString &url)
{
    // Goes through the navigation hook like a click in the page, so the hook can refuse it.
    d->page->load(QUrl(url));
}

bool QCefView::browserCanGoBack() const
{
    return d->page->history()->canGoBack();
}

bool QCefView::browserCanGoForward() const
{
    return d->page->history()->canGoForward();
}

void QCefView::browserGoBack()
{
    d->page->triggerAction(QWebEnginePage::Back);
}

void QCefView::browserGoForward()
{
    d->page->triggerAction(QWebEnginePage::Forward);
}

bool QCefView::browserIsLoading() const
{
    return d->loading;
}

void QCefView::browserReload()
{
    d->page->triggerAction(QWebEnginePage::Reload);
}

void QCefView::browserReloadIgnoreCache()
{
    d->page->triggerAction(QWebEnginePage::ReloadAndBypassCache);
}

void QCefView::browserStopLoad()
{
    d->page->triggerAction(QWebEnginePage::Stop);
}

bool QCefView::broadcastEvent(const QCefEvent &event)
{
    // True means that the event was sent over the channel, not that a listener in the page
    // received it.
    if (!d->currentDocumentTrusted()) {
        SPDLOG_WARN("[cef] event {} not delivered: the page's origin is not trusted",
                    event.eventName().toStdString());
        return false;
    }
    emit d->host->eventRaised(event.eventName(), event.arguments());
    return true;
}

bool QCefView::responseQCefQuery(const QCefQuery &query)
{
    const auto pending = d->pendingQueries.constFind(query.id());
    if (pending == d->pendingQueries.constEnd())
        return false;
    // Copied before erase(), which makes the iterator invalid. The entry goes before the answer is
    // sent, so a second reply to the same query returns false.
    const int pageId = *pending;
    d->pendingQueries.erase(pending);
    emit d->host->queryAnswered(pageId, query.result(), query.response(), query.error());
    return true;
}

bool QCefView::executeJavascriptWithResult(qint64 frameId, const QString &code, const QString &,
                                           const QString &context)
{
    // A discarded page has no document to run the code in. True below means that the code was
    // handed over; the result comes later through reportJavascriptResult.
    if (d->page->lifecycleState() == QWebEnginePage::LifecycleState::Discarded)
        return false;
    QPointer<QCefView> self(this);
    d->page->runJavaScript(
        wrappedScript(code), QWebEngineScript::MainWorld,
        [self, frameId, context](const QVariant &outcome) {
            // The callback runs later, when the view may already be gone.
            if (!self)
                return;
            const QVariantMap result = outcome.toMap();
            // A script that throws is logged and gives no reportJavascriptResult, so a caller must
            // not wait for one without limit. `frameId` is only handed back; the code runs in the
            // main frame.
            if (!result.value(QStringLiteral("ok")).toBool()) {
                SPDLOG_WARN("[cef] script failed, context {}: {}", context.toStdString(),
                            result.value(QStringLiteral("error")).toString().toStdString());
                return;
            }
            emit self->reportJavascriptResult(self->d->browserId, frameId, context,
                                              result.value(QStringLiteral("value")));
        });
    return true;
}

void QCefView::addTrustedOrigin(const QUrl &url)
{
    // Stored as a bare origin, so two pages of one site make one entry.
    const QUrl origin = Private::originOf(url);
    if (!d->trustedOrigins.contains(origin))
        d->trustedOrigins << origin;
}

bool QCefView::isTrustedOrigin(const QUrl &url) const
{
    const QUrl origin = Private::originOf(url);
    // An address without a host, such as about:blank or a data: URL, is refused before the lists
    // are read, so an entry without a host cannot match it.
    if (origin.host().isEmpty())
        return false;
    if (d->trustedOrigins.contains(origin))
        return true;
    const QCefContext *context = QCefContext::instance();
    if (!context)
        return false;
    // Read from the configuration at each call, so an origin added there later counts for views
    // that already exist. These entries are stored as given and so are reduced to origins here.
    for (const QUrl &trusted : context->cefConfig()->trustedOrigins()) {
        if (Private::originOf(trusted) == origin)
            return true;
    }
    return false;
}

QUrl QCefView::currentOrigin() const
{
    return Private::originOf(d->page->url());
}

bool QCefView::isMainFrameNavigation() const
{
    return d->inMainFrameNavigation;
}

void QCefView::onRerender() {}

bool QCefView::onNavigationRequest(const QString &)
{
    return true;
}

bool QCefView::onNewWindowRequest(qint64, const QString &, const QString &, int, QCefSetting &)
{
    return false;
}

void QCefView::mousePressEvent(QMouseEvent *event)
{
    d->forwardMouse(event);
}

void QCefView::mouseReleaseEvent(QMouseEvent *event)
{
    d->forwardMouse(event);
}

bool QCefView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == d->webView) {
        // The engine adds its inner widget as a child of the web view, which is the moment to look
        // for a new focus proxy.
        if (event->type() == QEvent::ChildAdded || event->type() == QEvent::ChildPolished)
            d->watchRenderWidget();
    } else if (watched == d->renderWidget) {
        if (event->type() == QEvent::KeyPress) {
            // The handler gets a copy, so accepting or ignoring it there leaves the page's own
            // event untouched. The original then goes on to the page as usual.
            QKeyEvent copy(*static_cast<QKeyEvent *>(event));
            keyPressEvent(&copy);
        } else if (event->type() == QEvent::FocusOut) {
            QFocusEvent copy(*static_cast<QFocusEvent *>(event));
            focusOutEvent(&copy);
        }
    }
    return QWidget::eventFilter(watched, event);
}
