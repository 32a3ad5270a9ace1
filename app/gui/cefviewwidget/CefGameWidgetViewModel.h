// The logic of a game's own web page (CefGameWidget): the game page's bridge tables, the events
// the client sends the page, the load results, the JS readiness check and the JS-error reload.
// It reaches its view only through Delegate, so every branch runs against a fake view in tests.
#pragma once

#include "JsErrorReload.h"
#include "QCefEvent.h"
#include "QCefQuery.h"
#include "TicketRequests.h"

#include <QJsonObject>
#include <QObject>
#include <QVariant>

#include <memory>
#include <string>

// The designed intervals of the game page in milliseconds; tests shorten them.
struct GamePageIntervals
{
    int readinessCheck = 10000; // after an HTTP 200 load end
    int readinessAnswer = 500;  // wait for the page's answer
    int jsErrorReload = 500;    // a burst of console errors gives one reload
    int clickAfterSwitch = 100;
    int communityDetails = 150;
};

class CefGameWidgetViewModel : public QObject,
                               public std::enable_shared_from_this<CefGameWidgetViewModel>
{
    Q_OBJECT

public:
    class Delegate
    {
    public:
        virtual ~Delegate() = default;
        virtual void vBrowserReload() = 0;
        virtual void vOnH5LoadResult(bool ok) = 0;
        virtual bool vResponseQCefQuery(const QCefQuery &query) = 0;
        virtual bool vBroadcastEvent(const QCefEvent &event) = 0;
        virtual bool vExecuteJavascriptWithResult(qint64 frameId, const QString &code,
                                                  const QString &url, const QString &context)
            = 0;
        virtual void vOnLoaded(int httpStatusCode) = 0;
        virtual void vOnLoadError() = 0;
        virtual void vSimulateClick() = 0;
        virtual void vBrowserReloadIgnoreCache() = 0;
    };

    using Intervals = GamePageIntervals;

    static constexpr int kMaxJsErrorReloads = JsErrorReload::kMaxRetries;
    static constexpr char kCheckWebIsLoading[] = "return checkWebIsLoading()";
    static constexpr char kZorvaWebGameReload[] = "return zorvaWebGameReload()";

    explicit CefGameWidgetViewModel(Delegate *delegate, Intervals intervals = {});
    ~CefGameWidgetViewModel() override;

    void checkWebIsLoading();
    void reloadWebGame();
    // Sends the event `name` with one object argument.
    bool broadcast(const QString &name, const QJsonObject &argument);
    // Sends the event `name` without arguments.
    bool broadcast(const QString &name);

    const Intervals &intervals() const { return m_intervals; }
    int jsErrorRetryCount() const { return m_jsErrorReload.retryCount(); }
    qint64 lastFrameId() const { return m_lastFrameId; }

public slots:
    void onLoadStart(int browserId, qlonglong frameId, bool isMainFrame, int transitionType);
    void onLoadingStateChanged(int browserId, bool isLoading, bool canGoBack, bool canGoForward);
    void onLoadEnd(int browserId, qlonglong frameId, bool isMainFrame, int httpStatusCode);
    void onLoadError(int browserId, qlonglong frameId, bool isMainFrame, int errorCode,
                     const QString &errorMsg, const QString &failedUrl);
    void onAddressChanged(qlonglong frameId, const QString &url);
    void onNetworkStatus(bool isOnline);
    void onFocusLose();
    void onWebQuery(int browserId, qlonglong frameId, const QString &method,
                    const QVariantList &arguments);
    void onWebQueryWithReturn(int browserId, qlonglong frameId, QCefQuery query);
    void onJavascriptResult(int browserId, qlonglong frameId, const QString &context,
                            const QVariant &result);
    void onConsoleMessage(const QString &message, int level);
    void onNotifyWeb(int gameId, const QString &eventName);
    void onDownloadComplete(int gameId);
    void onUninstalled(int gameId, int gameContentId);
    void onWebShowMultiOpenGame(int gameId);
    void onPassTicketToWeb(int gameId, const QByteArray &ticket);
    void onUpdateToken();
    void onUpdateLang();
    void onLoginFinish(const QByteArray &auth);
    void onLogoutConfirm();

private:
    void onReadinessAnswer(const QVariant &result);
    void dispatchMethod(const QString &method, const QJsonObject &params);
    QJsonObject answerQuery(const QString &api, const QJsonObject &request, bool &found);
    void openInnerBrowser(int gameId, int displayType, const QString &url);
    void startMultiOpenHost(int gameId, int count);

    Delegate *m_delegate;
    Intervals m_intervals;
    qint64 m_lastFrameId = 0;
    bool m_jsAnswered = false;
    JsErrorReload m_jsErrorReload;
    TicketRequests m_tickets;
};
