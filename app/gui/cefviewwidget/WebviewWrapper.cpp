#include "WebviewWrapper.h"

#include "AppEnvironment.h"
#include "BridgeForm.h"
#include "CefViewWidget.h"
#include "LoadingGameWidget.h"
#include "NetworkErrorPage.h"
#include "QCefSetting.h"
#include "QuickUtil.h"
#include "Runner.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDebug>
#include <QHBoxLayout>
#include <QStackedLayout>
#include <QTimer>
#include <QUrl>

#include <spdlog/spdlog.h>

namespace {

WebviewWrapper::Timing withClock(WebviewWrapper::Timing timing)
{
    if (!timing.clock)
        timing.clock = [] { return QDateTime::currentMSecsSinceEpoch(); };
    return timing;
}

} // namespace

WebviewWrapper::WebviewWrapper(const QString &url, QWidget *parent)
    : WebviewWrapper(url, Timing{}, parent)
{
}

WebviewWrapper::WebviewWrapper(const QString &url, const Timing &timing, QWidget *parent)
    : QWidget(parent)
    , m_url(url)
    , m_timing(withClock(timing))
{
    auto *layout = new QHBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *container = new QWidget(this);
    container->setObjectName(QStringLiteral("webviewWrapperContainer"));
    container->setStyleSheet(QStringLiteral("#webviewWrapperContainer{background:#121214}"));
    layout->addWidget(container);
    m_stack = new QStackedLayout(container);

    setupWebviewPage();

    m_errorPage = new NetworkErrorPage(container);
    m_stack->addWidget(m_errorPage);
    connect(m_errorPage, &NetworkErrorPage::sigReconnect, this, &WebviewWrapper::onReconnect);

    m_placeholder = new LoadingGameWidget(nullptr, {});
    m_stack->addWidget(m_placeholder);
    m_placeholder->setAnimationStopped(false);
    m_stack->setCurrentIndex(kPlaceholderIndex);
    connect(m_stack, &QStackedLayout::widgetRemoved, this,
            &WebviewWrapper::onStackedLayoutWidgetRemoved);
}

WebviewWrapper::~WebviewWrapper()
{
    disconnect(m_stack, nullptr, this, nullptr);
    invalidRetryTimer();
    stopJsReadyWatchdog();
}

void WebviewWrapper::setupWebviewPage()
{
    QCefSetting setting;
    setting.setBackgroundColor(QColor(255, 255, 220));

    if (!m_retryTimer) {
        m_retryTimer = new QTimer;
        connect(m_retryTimer, &QTimer::timeout, this, &WebviewWrapper::onRetryLoadingStorePage);
    }
    m_retryTimer->start(m_timing.retryIntervalMs);
    SPDLOG_INFO("[cef] webview start retry loading store page timer");

    m_view = new CefViewWidget(m_url, &setting, this);
    m_view->setContextMenuPolicy(Qt::NoContextMenu);
    m_view->initViewModel();
    m_stack->addWidget(m_view);

    connect(m_view, &CefViewWidget::sigLoadError, this, &WebviewWrapper::onLoadFailure);
    connect(m_view, &CefViewWidget::sigCertDateInvalid, this, [] {
        QuickUtil().toast(2, QCoreApplication::translate("KIV", "cef_system_time_error"));
    });
    connect(m_view, &CefViewWidget::sigLoadSuccess, this, &WebviewWrapper::onLoadSuccess);
    connect(m_view, &QCefView::loadingStateChanged, this, &WebviewWrapper::loadingStateChanged);
    connect(m_view, &CefViewWidget::sigAddressChanged, this, &WebviewWrapper::sigAddressChanged);
    connect(m_view, &QCefView::fullscreenModeChanged, this, &WebviewWrapper::fullscreenModeChanged);
    connect(m_view, &QCefView::loadStart, this, &WebviewWrapper::onLoadStart);
    connect(m_view, &QCefView::loadEnd, this, &WebviewWrapper::onLoadEnd);
    // A failed load ends the load as well: a URL asked for meanwhile is not kept waiting.
    connect(m_view, &QCefView::loadError, this, &WebviewWrapper::onLoadFinished);
    connect(m_view, &CefViewWidget::sigJSResult, this, &WebviewWrapper::sigJSResult);
    connect(m_view, &QCefView::invokeMethod, this, &WebviewWrapper::sigInvokeMethod);
}

int WebviewWrapper::currentIndex() const
{
    return m_stack->currentIndex();
}

bool WebviewWrapper::isStorePage() const
{
    return m_url == QString::fromStdString(AppEnvironment::instance().webBaseUrl());
}

void WebviewWrapper::showPage(int index)
{
    m_placeholder->setAnimationStopped(index != kPlaceholderIndex);
    m_stack->setCurrentIndex(index);
}

// ---- loading ----

void WebviewWrapper::onLoadStart(int browserId, qint64 frameId, bool isMainFrame,
                                 int transitionType)
{
    m_pageReady = false;
    stopJsReadyWatchdog();
    emit loadStart(browserId, frameId, isMainFrame, transitionType);
    SPDLOG_INFO("onLoadStart.");
}

void WebviewWrapper::onLoadEnd(int browserId, qint64 frameId, bool isMainFrame,
                               int httpStatusCode)
{
    emit loadEnd(browserId, frameId, isMainFrame, httpStatusCode);
    SPDLOG_INFO("onLoadEnd.");
    onLoadFinished();
}

void WebviewWrapper::onLoadFinished()
{
    m_pageReady = true;
    autoNavigate();
}

void WebviewWrapper::autoNavigate()
{
    const bool pending = m_pendingNavigation && !m_pendingUrl.isEmpty();
    const QString url = m_pendingUrl;
    m_pendingNavigation = false;
    m_pendingUrl.clear();
    if (!pending || !m_view)
        return;
    SPDLOG_INFO("autoNavigate: about to navigate to {}", url.toStdString());
    m_view->navigateToUrl(url);
}

void WebviewWrapper::navigateToUrl(const QString &url)
{
    const qint64 now = m_timing.clock();
    if (m_lastNavigateTime != 0 && now - m_lastNavigateTime <= kNavigateWindowMs)
        return;
    m_lastNavigateTime = now;
    if (!m_view)
        return;
    if (m_pageReady) {
        m_pendingNavigation = false;
        m_pendingUrl.clear();
        m_view->navigateToUrl(url);
        SPDLOG_INFO("navigateToUrl: current state is ready.");
    } else {
        m_pendingNavigation = true;
        m_pendingUrl = url;
        SPDLOG_WARN("navigateToUrl: current state is not ready.");
    }
}

void WebviewWrapper::openDetail(int appId, bool fromSearch)
{
    QString url = QStringLiteral("%1/detail?appid=%2")
                      .arg(QString::fromStdString(AppEnvironment::instance().webBaseUrl()))
                      .arg(appId);
    if (fromSearch)
        url += QStringLiteral("&from=search");
    qDebug() << url;
    navigateToUrl(url);
}

void WebviewWrapper::openContentDetail(int appId, int contentId)
{
    const QString url = QStringLiteral("%1/detail?appid=%2&contentid=%3")
                            .arg(QString::fromStdString(AppEnvironment::instance().webBaseUrl()))
                            .arg(appId)
                            .arg(contentId);
    qDebug() << url;
    navigateToUrl(url);
}

void WebviewWrapper::onLoadSuccess()
{
    invalidRetryTimer();
    const QString host = QUrl(QString::fromStdString(AppEnvironment::instance().apiBaseUrl())).host();
    SPDLOG_INFO("[cef] sigLoadSuccess, lookupHost will be invoke");
    QHostInfo::lookupHost(host, this, &WebviewWrapper::onLookUpHost);
    startJsReadyWatchdog();
}

void WebviewWrapper::onLookUpHost(const QHostInfo &info)
{
    SPDLOG_INFO("[cef] after sigLoadSuccess, lookupHost callback invoked");
    const int status = (m_showErrorPage && info.error() != QHostInfo::NoError) ? 1 : 0;
    SPDLOG_INFO("[cef] will switch to status {}", status);
    Runner::runInMainThread([self = QPointer<WebviewWrapper>(this), status] {
        if (!self)
            return;
        SPDLOG_INFO("[cef] to main thread exec switch to status {}", status);
        self->showPage(status == 1 ? kErrorPageIndex : kViewIndex);
    });
}

void WebviewWrapper::onLoadFailure()
{
    invalidRetryTimer();
    if (m_showErrorPage)
        showPage(kErrorPageIndex);
}

void WebviewWrapper::onReconnect()
{
    showPage(kPlaceholderIndex);
    if (m_view)
        m_view->browserReload();
    emit sigReconnectClicked();
}

// ---- the retry timer and the js-ready watchdog ----

void WebviewWrapper::onRetryLoadingStorePage()
{
    if (m_retryActive && isStorePage() && m_view && m_stack->currentIndex() != kErrorPageIndex)
        m_view->browserReload();
}

void WebviewWrapper::invalidRetryTimer()
{
    SPDLOG_INFO("[cef] webview invalidRetryTimer");
    m_retryActive = false;
    if (m_retryTimer) {
        m_retryTimer->stop();
        m_retryTimer->deleteLater();
    }
}

void WebviewWrapper::startJsReadyWatchdog()
{
    if (m_storeJsReady || !isStorePage() || !m_view)
        return;
    if (!m_jsReadyWatchdog) {
        m_jsReadyWatchdog = new QTimer(this);
        m_jsReadyWatchdog->setSingleShot(true);
        connect(m_jsReadyWatchdog, &QTimer::timeout, this,
                &WebviewWrapper::onJsReadyWatchdogTimeout);
    }
    m_jsReadyWatchdog->start(m_timing.jsReadyWatchdogMs);
    SPDLOG_INFO("[cef] start jsReady watchdog timer ({}ms), retry {}/{}", m_timing.jsReadyWatchdogMs,
                m_watchdogRetryCount, kWatchdogMaxRetries);
}

void WebviewWrapper::stopJsReadyWatchdog()
{
    if (m_jsReadyWatchdog && m_jsReadyWatchdog->isActive()) {
        m_jsReadyWatchdog->stop();
        SPDLOG_INFO("[cef] stop jsReady watchdog timer");
    }
}

void WebviewWrapper::onJsReadyWatchdogTimeout()
{
    if (m_storeJsReady || !m_view)
        return;
    if (m_watchdogRetryCount < kWatchdogMaxRetries) {
        ++m_watchdogRetryCount;
        SPDLOG_WARN("[cef] jsReady not received in {}ms, store page may be blank, reload ignore "
                    "cache (retry {}/{})",
                    m_timing.jsReadyWatchdogMs, m_watchdogRetryCount, kWatchdogMaxRetries);
        m_view->vBrowserReloadIgnoreCache();
        return;
    }
    SPDLOG_ERROR("[cef] jsReady still not received after {} reloads, switch to error page",
                 kWatchdogMaxRetries);
    if (m_showErrorPage)
        showPage(kErrorPageIndex);
}

void WebviewWrapper::onJsReady()
{
    m_storeJsReady = true;
    m_watchdogRetryCount = 0;
    stopJsReadyWatchdog();
    if (m_view)
        m_view->jsReady();
}

void WebviewWrapper::onStackedLayoutWidgetRemoved(int index)
{
    SPDLOG_INFO("widget removed at index {}", index);
    if (index == kViewIndex) {
        SPDLOG_INFO("sigCloseWindow");
        emit sigCloseWindow();
    }
}

// ---- the view's operations ----

bool WebviewWrapper::canGoBack()
{
    if (!m_view) {
        emit sigCloseWindow();
        return false;
    }
    return m_view->browserCanGoBack();
}

void WebviewWrapper::goBack()
{
    if (m_view)
        m_view->browserGoBack();
}

void WebviewWrapper::reload()
{
    if (m_view)
        m_view->browserReload();
}

bool WebviewWrapper::executeJavascriptWithResult(qint64 frameId, const QString &code,
                                                 const QString &url, const QString &context)
{
    return m_view && m_view->vExecuteJavascriptWithResult(frameId, code, url, context);
}

void WebviewWrapper::setViewFlag(bool inBrowser)
{
    if (m_view)
        m_view->setOpenPopupsInBrowser(inBrowser);
}

void WebviewWrapper::setWrapperFlag(bool showErrorPage)
{
    m_showErrorPage = showErrorPage;
}

void WebviewWrapper::exposeStore()
{
    if (m_view)
        m_view->exposeStore();
}

void WebviewWrapper::windowIsShow(bool shown)
{
    if (m_view)
        m_view->windowIsShow(shown);
}

void WebviewWrapper::setWebVisible()
{
    if (m_view)
        m_view->setWebVisible();
}

void WebviewWrapper::setWebHidden()
{
    if (m_view)
        m_view->setWebHidden();
}

// ---- events to the page ----

void WebviewWrapper::openNewStorePage()
{
    if (m_view)
        m_view->vBroadcastEvent(bridge::event(QStringLiteral("openNewStorePage")));
}

void WebviewWrapper::notifyStoreSearch(const QString &keyword)
{
    if (m_view) {
        m_view->vBroadcastEvent(bridge::event(QStringLiteral("notifyStoreSearch"),
                                              {{QStringLiteral("keyword"), keyword}}));
    }
}

void WebviewWrapper::openCommunityDetails(const QString &appid, const QString &momentid,
                                          const QString &sectionid)
{
    if (m_view) {
        m_view->vBroadcastEvent(bridge::event(QStringLiteral("openCommunityDetails"),
                                              {{QStringLiteral("appid"), appid},
                                               {QStringLiteral("momentid"), momentid},
                                               {QStringLiteral("sectionid"), sectionid}}));
    }
}

void WebviewWrapper::browserGoBack()
{
    if (!m_view)
        return;
    m_view->vBroadcastEvent(bridge::event(QStringLiteral("browserGoBack")));
    QTimer::singleShot(m_timing.goBackExposeDelayMs, this, [this] {
        if (m_view)
            m_view->exposeStore();
    });
}

void WebviewWrapper::batchUninstallByCategory(const QString &category)
{
    if (m_view)
        m_view->viewModel()->callback(
            {QStringLiteral("manager.batchUninstallByCategory"), category});
}

void WebviewWrapper::callPageFunction(const QString &text)
{
    if (m_view)
        m_view->viewModel()->callback({text});
}
