// The view model of the client's general web view: it carries the JavaScript bridge between a
// page and the client (the store page's method and query tables, events, injected scripts), turns
// load results into the view's signals, reloads a page whose scripts failed to load, and tells the
// store page when it is exposed or visible. It acts on its view only through the Delegate.
#pragma once

#include "QCefEvent.h"
#include "QCefQuery.h"

#include <QJsonObject>
#include <QObject>
#include <QRegion>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include <functional>
#include <map>
#include <memory>
#include <optional>

class JsErrorReload;
class TicketRequests;

class CefViewWidgetViewModel : public QObject,
                               public std::enable_shared_from_this<CefViewWidgetViewModel>
{
    Q_OBJECT

public:
    class Delegate
    {
    public:
        virtual ~Delegate() = default;
        virtual bool vResponseQCefQuery(const QCefQuery &query) = 0;
        virtual bool vBroadcastEvent(const QCefEvent &event) = 0;
        virtual bool vExecuteJavascriptWithResult(qint64 frameId, const QString &code,
                                                  const QString &url, const QString &context)
            = 0;
        virtual void vOnLoaded(int httpStatusCode) = 0;
        virtual void vOnLoadError() = 0;
        virtual void vOnCertDateInvalid() = 0;
        virtual void vOnAddressChanged(qint64 frameId, const QString &url) = 0;
        virtual void vSimulateClick() = 0;
        virtual void vSimulateClickAt(int x, int y) = 0;
        virtual void vOnJSResult(const QString &title, const QString &content) = 0;
        virtual void vBrowserReloadIgnoreCache() = 0;
    };

    // Milliseconds since the epoch; the store-exposed window reads it.
    using Clock = std::function<qint64()>;

    static constexpr qint64 kExposeWindowMs = 50;
    static constexpr int kCommunityDetailsDelayMs = 150;
    // The context text of the scripts the view model runs: one character, U+0401.
    static const QString kScriptContext;

    explicit CefViewWidgetViewModel(Delegate *delegate);
    ~CefViewWidgetViewModel() override;

    // Subscribes to sign-in, sign-out and language changes, then sends "syncToken" and
    // "syncLang"; each document that then reports "jsReady" gets them again, with
    // "notifyWebVisible" (sent before its first document has loaded, they reach no page).
    // `options` is not read.
    void init(const QVariantMap &options);
    // Runs `code` in the frame of the last load start.
    void executeJavascript(const QString &code);

    // ---- the store page's exposure and visibility ----
    void exposeStore();
    void jsReady();
    void windowIsShow(bool shown);
    // Sends "storeExposed", unless the last one went less than 50 ms ago.
    void notifyStoreWebExposed();
    void setWebVisible();
    void setWebHidden();
    bool isWebVisible() const { return m_webVisible; }

    qint64 lastFrameId() const { return m_lastFrameId; }
    int jsErrorRetryCount() const;

    // Tests replace the clock and shorten the intervals.
    void setClock(Clock clock) { m_clock = std::move(clock); }
    void setJsErrorReloadInterval(int ms);
    void setCommunityDetailsDelay(int ms) { m_communityDetailsDelayMs = ms; }

public slots:
    void onInvokeMethod(int browserId, qint64 frameId, const QString &method,
                        const QVariantList &arguments);
    void onQCefQueryRequest(int browserId, qint64 frameId, const QCefQuery &query);
    void onJavascriptResult(int browserId, qint64 frameId, const QString &context,
                            const QVariant &result);
    void onLoadStart(int browserId, qint64 frameId, bool isMainFrame, int transitionType);
    void onLoadingStateChanged(int browserId, bool isLoading, bool canGoBack, bool canGoForward);
    void onLoadEnd(int browserId, qint64 frameId, bool isMainFrame, int httpStatusCode);
    void onLoadError(int browserId, qint64 frameId, bool isMainFrame, int errorCode,
                     const QString &errorMsg, const QString &failedUrl);
    void onDraggableRegionChanged(const QRegion &draggable, const QRegion &nonDraggable);
    void onAddressChanged(qint64 frameId, const QString &url);
    void onExitFullScreen();
    void onUpdateToken();
    void onUpdateLang();
    void onOpenAtExternal(const QString &url);
    void callback(const QStringList &texts);
    void injectToFeedback();
    void onConsoleMessage(const QString &message, int level);
    // Sends "notifyWebVisible" with the minimised bit while the page was told it is visible.
    void onWindowState(int windowState);

private:
    using Params = std::optional<QJsonObject>;
    using Method = void (CefViewWidgetViewModel::*)(const Params &params,
                                                     const QVariantList &arguments);

    void broadcast(const QCefEvent &event);
    void answer(QCefQuery query, bool success, const QJsonObject &reply);
    void notifyWebVisible(bool visible);
    // A document that reports "jsReady" learns the current token, language and visibility.
    void syncReadyDocument();
    qint64 now() const;

    // The store page's methods and queries (their tables are in StorePageMethods.cpp).
    static const std::map<QString, Method> &methods();
    void dispatch(const Params &params, const QVariantList &arguments);
    void fireWebAutoPlayVideo(const Params &params, const QVariantList &arguments);
    void fireWebAutoPlayVideoEx(const Params &params, const QVariantList &arguments);
    void jumpToMyGame(const Params &params, const QVariantList &arguments);
    void startGameFromMessage(const Params &params, const QVariantList &arguments);
    void updateToken(const Params &params, const QVariantList &arguments);
    void showToastPleaseDownloadGame(const Params &params, const QVariantList &arguments);
    void syncGameOrder(const Params &params, const QVariantList &arguments);
    void postToken(const Params &params, const QVariantList &arguments);
    void downloadToolApp(const Params &params, const QVariantList &arguments);
    void postBindResult(const Params &params, const QVariantList &arguments);
    void jumpByDialog(const Params &params, const QVariantList &arguments);
    void openPictureByWindow(const Params &params, const QVariantList &arguments);
    void openVideoByWindow(const Params &params, const QVariantList &arguments);
    void exitMediaWindowFullScreen(const Params &params, const QVariantList &arguments);
    void postDiscussionSection(const Params &params, const QVariantList &arguments);
    void jumpToCommunityDetails(const Params &params, const QVariantList &arguments);
    void refreshStoreTabStatus(const Params &params, const QVariantList &arguments);
    void postClipboard(const Params &params, const QVariantList &arguments);
    void closeMessageCenter(const Params &params, const QVariantList &arguments);
    void closeDialog(const Params &params, const QVariantList &arguments);
    void jumpToMessageCenter(const Params &params, const QVariantList &arguments);
    void callDialog(const Params &params, const QVariantList &arguments);
    void postNetworkOnline(const Params &params, const QVariantList &arguments);
    void emitParentPin(const Params &params, const QVariantList &arguments);
    void emitParentVerify(const Params &params, const QVariantList &arguments);
    void showUpdateTips(const Params &params, const QVariantList &arguments);
    void mainPageScroll(const Params &params, const QVariantList &arguments);
    void jsReadyMethod(const Params &params, const QVariantList &arguments);

    // The queries; each answers `query` exactly once, now or (getTicket) later.
    void answerQuery(const QString &api, const QJsonObject &fields, const QCefQuery &query);

    Delegate *const m_delegate;
    QRegion m_draggable;
    QRegion m_nonDraggable;
    qint64 m_lastFrameId = 0;
    JsErrorReload *m_jsErrorReload;
    TicketRequests *m_tickets;
    bool m_webVisible = false;
    bool m_synced = false; // init ran: the page follows the session and the language
    int m_windowState = 0; // the main window's last window-state flags
    qint64 m_lastExposeTime = 0;
    Clock m_clock;
    int m_communityDetailsDelayMs = kCommunityDetailsDelayMs;
};
