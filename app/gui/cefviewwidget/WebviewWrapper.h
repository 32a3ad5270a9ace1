// The host of one CefViewWidget: it shows a loading placeholder until the page has loaded and the
// web API's host resolves, the network error page after a failure (with a retry button), and the
// view otherwise. The store page (a wrapper on the web site's base address) is also reloaded every
// 60 s until its first load result, and reloaded without cache when it never reports "jsReady".
#pragma once

#include "CefViewWidget.h"

#include <QHostInfo>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QWidget>

#include <functional>

class LoadingGameWidget;
class NetworkErrorPage;
class QStackedLayout;
class QTimer;

class WebviewWrapper : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kViewIndex = 0;
    static constexpr int kErrorPageIndex = 1;
    static constexpr int kPlaceholderIndex = 2;
    static constexpr int kRetryIntervalMs = 60000;
    static constexpr int kJsReadyWatchdogMs = 12000;
    static constexpr int kWatchdogMaxRetries = 2;
    static constexpr int kGoBackExposeDelayMs = 300;
    static constexpr qint64 kNavigateWindowMs = 100;

    // Milliseconds since the epoch; the navigation debounce reads it.
    using Clock = std::function<qint64()>;
    // Intervals and the clock that tests shorten or replace; set before construction.
    struct Timing
    {
        int retryIntervalMs = kRetryIntervalMs;
        int jsReadyWatchdogMs = kJsReadyWatchdogMs;
        int goBackExposeDelayMs = kGoBackExposeDelayMs;
        Clock clock;
    };

    WebviewWrapper(const QString &url, QWidget *parent = nullptr);
    WebviewWrapper(const QString &url, const Timing &timing, QWidget *parent = nullptr);
    ~WebviewWrapper() override;

    void navigateToUrl(const QString &url);
    void openDetail(int appId, bool fromSearch);
    void openContentDetail(int appId, int contentId);

    bool canGoBack();
    void goBack();
    void reload();
    bool executeJavascriptWithResult(qint64 frameId, const QString &code, const QString &url,
                                     const QString &context);
    // True: new-window targets go to the system browser; false: they load in the view.
    void setViewFlag(bool inBrowser);
    // True: failures show the network error page.
    void setWrapperFlag(bool showErrorPage);

    void exposeStore();
    void windowIsShow(bool shown);
    void setWebVisible();
    void setWebHidden();
    // The store page reported "jsReady": the watchdog stops for good.
    void onJsReady();

    // Events to the page.
    void openNewStorePage();
    void notifyStoreSearch(const QString &keyword);
    void openCommunityDetails(const QString &appid, const QString &momentid,
                              const QString &sectionid);
    void browserGoBack();
    void batchUninstallByCategory(const QString &category);
    void callPageFunction(const QString &text);

    CefViewWidget *view() const { return m_view; }
    int currentIndex() const;

signals:
    void loadingStateChanged();
    void sigAddressChanged(qint64 frameId, const QString &url);
    void fullscreenModeChanged(bool fullscreen);
    void sigReconnectClicked();
    void loadStart(int browserId, qint64 frameId, bool isMainFrame, int transitionType);
    void loadEnd(int browserId, qint64 frameId, bool isMainFrame, int httpStatusCode);
    void sigJSResult(const QString &title, const QString &content);
    void sigInvokeMethod(int browserId, qint64 frameId, const QString &method,
                         const QVariantList &arguments);
    void sigCloseWindow();

public slots:
    void onLookUpHost(const QHostInfo &info);
    void onStackedLayoutWidgetRemoved(int index);
    void onRetryLoadingStorePage();
    void onJsReadyWatchdogTimeout();
    void onLoadStart(int browserId, qint64 frameId, bool isMainFrame, int transitionType);
    void onLoadEnd(int browserId, qint64 frameId, bool isMainFrame, int httpStatusCode);

private:
    void setupWebviewPage();
    void invalidRetryTimer();
    void startJsReadyWatchdog();
    void stopJsReadyWatchdog();
    void onLoadFinished();
    void autoNavigate();
    void onLoadSuccess();
    void onLoadFailure();
    void onReconnect();
    void showPage(int index);
    bool isStorePage() const;

    const QString m_url;
    const Timing m_timing;
    QStackedLayout *m_stack = nullptr;
    QPointer<CefViewWidget> m_view;
    NetworkErrorPage *m_errorPage = nullptr;
    LoadingGameWidget *m_placeholder = nullptr;
    qint64 m_lastNavigateTime = 0;
    QPointer<QTimer> m_retryTimer;
    bool m_retryActive = true;
    bool m_showErrorPage = true;
    bool m_pageReady = false;
    bool m_pendingNavigation = false;
    QString m_pendingUrl;
    QTimer *m_jsReadyWatchdog = nullptr;
    int m_watchdogRetryCount = 0;
    bool m_storeJsReady = false;
};
