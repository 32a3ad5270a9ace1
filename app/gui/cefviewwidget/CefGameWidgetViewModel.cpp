#include "CefGameWidgetViewModel.h"

#include "LoadEventLog.h"

#include "BridgeForm.h"
#include "JsLoadError.h"
#include "ModelProvider.h"
#include "MyGamesModel.h"
#include "RepositoryModel.h"
#include "Runner.h"
#include "UserSessionModel.h"

#include <QDebug>
#include <QJsonDocument>
#include <QJsonObject>

#include <spdlog/spdlog.h>

CefGameWidgetViewModel::CefGameWidgetViewModel(Delegate *delegate, Intervals intervals)
    : m_delegate(delegate)
    , m_intervals(intervals)
    , m_jsErrorReload(
          [this](int retry) {
              SPDLOG_INFO("[cef][game] onConsoleMessage: JS load error detected, reload without "
                          "cache (retry {}/{})",
                          retry, kMaxJsErrorReloads);
              m_delegate->vBrowserReloadIgnoreCache();
          },
          [] {
              SPDLOG_WARN("[cef][game] onConsoleMessage: max retries ({}) reached, skipping "
                          "reload",
                          kMaxJsErrorReloads);
          })
{
    m_jsErrorReload.setInterval(m_intervals.jsErrorReload);
    SPDLOG_INFO("[cef][game] CefGameWidgetViewModel initialized: JS error reload enabled, max "
                "retries {}",
                kMaxJsErrorReloads);
}

CefGameWidgetViewModel::~CefGameWidgetViewModel() = default;

bool CefGameWidgetViewModel::broadcast(const QString &name, const QJsonObject &argument)
{
    return m_delegate->vBroadcastEvent(bridge::event(name, argument));
}

bool CefGameWidgetViewModel::broadcast(const QString &name)
{
    return m_delegate->vBroadcastEvent(bridge::event(name));
}

void CefGameWidgetViewModel::onLoadStart(int browserId, qlonglong frameId, bool isMainFrame,
                                         int transitionType)
{
    SPDLOG_INFO("[cef][game] onLoadStart, browserId {}, frameId {}, isMainFrame {}, transition "
                "type {}",
                browserId, frameId, isMainFrame, transitionType);
    qDebug() << "onLoadStart" << browserId << frameId << isMainFrame << transitionType;
    m_lastFrameId = frameId;
    // The reload's own load start keeps the count: at most kMaxJsErrorReloads per navigation.
    const int before = m_jsErrorReload.retryCount();
    m_jsErrorReload.onLoadStart();
    const int after = m_jsErrorReload.retryCount();
    if (after != 0)
        SPDLOG_INFO("[cef][game] onLoadStart: keeping JS error reload retry count {} (the view's "
                    "own reload)",
                    after);
    else if (before >= 1)
        SPDLOG_INFO("[cef][game] onLoadStart: resetting JS error reload retry count from {} to 0 "
                    "(new page load started)",
                    before);
    else
        SPDLOG_INFO("[cef][game] onLoadStart: JS error reload retry count is 0 (fresh page)");
}

void CefGameWidgetViewModel::onLoadingStateChanged(int browserId, bool isLoading, bool canGoBack,
                                                   bool canGoForward)
{
    LoadEventLog::loadingStateChanged(browserId, isLoading, canGoBack, canGoForward);
}

void CefGameWidgetViewModel::onLoadEnd(int browserId, qlonglong frameId, bool isMainFrame,
                                       int httpStatusCode)
{
    LoadEventLog::loadEnd(browserId, frameId, isMainFrame, httpStatusCode);
    Runner::runInMainThread([weak = weak_from_this(), httpStatusCode] {
        if (const auto self = weak.lock())
            self->m_delegate->vOnLoaded(httpStatusCode);
    });
}

void CefGameWidgetViewModel::onLoadError(int browserId, qlonglong frameId, bool isMainFrame,
                                         int errorCode, const QString &errorMsg,
                                         const QString &failedUrl)
{
    LoadEventLog::loadError(browserId, frameId, isMainFrame, errorCode, errorMsg, failedUrl);
    qDebug() << "onLoadError" << browserId << frameId << isMainFrame << errorCode;
    Runner::runInMainThread([weak = weak_from_this()] {
        if (const auto self = weak.lock())
            self->m_delegate->vOnLoadError();
    });
}

void CefGameWidgetViewModel::onAddressChanged(qlonglong, const QString &url)
{
    qDebug() << "url " << url;
}

void CefGameWidgetViewModel::onNetworkStatus(bool isOnline)
{
    broadcast("notifyNetworkStatus", {{"isOnline", isOnline}});
}

void CefGameWidgetViewModel::onFocusLose()
{
    broadcast("notifyFocusLose");
}

void CefGameWidgetViewModel::checkWebIsLoading()
{
    if (!m_delegate)
        return;
    QTimer::singleShot(m_intervals.readinessCheck, this, [this] {
        SPDLOG_INFO("LoadResources WebGame: checkWebIsLoading");
        m_jsAnswered = false;
        if (!m_delegate->vExecuteJavascriptWithResult(0, kCheckWebIsLoading, QString(),
                                                      kCheckWebIsLoading))
            m_delegate->vBrowserReload();
        QTimer::singleShot(m_intervals.readinessAnswer, this, [this] {
            if (m_jsAnswered)
                return;
            SPDLOG_INFO("LoadResources WebGame: Js not Return");
            m_delegate->vOnH5LoadResult(false);
        });
    });
}

void CefGameWidgetViewModel::reloadWebGame()
{
    if (!m_delegate)
        return;
    if (!m_delegate->vExecuteJavascriptWithResult(0, kZorvaWebGameReload, QString(),
                                                  kZorvaWebGameReload))
        m_delegate->vOnH5LoadResult(false);
}

void CefGameWidgetViewModel::onJavascriptResult(int, qlonglong, const QString &context,
                                                const QVariant &result)
{
    const QByteArray json = QJsonDocument::fromVariant(result).toJson(QJsonDocument::Indented);
    SPDLOG_INFO("LoadResources WebGame: onJavascriptResult context {}, result {}",
                context.toStdString(), json.toStdString());
    if (context == QLatin1String(kZorvaWebGameReload)) {
        if (!result.isValid() || !result.toBool())
            m_delegate->vBrowserReload();
    } else if (context == QLatin1String(kCheckWebIsLoading)) {
        onReadinessAnswer(result);
    }
    qDebug().noquote() << QString("Context id: %1\r\nResult in JSON format:\r\n%2")
                              .arg(context, QString::fromUtf8(json));
}

void CefGameWidgetViewModel::onReadinessAnswer(const QVariant &result)
{
    m_jsAnswered = true;
    m_delegate->vOnH5LoadResult(result.isValid() && result.toBool());
}

void CefGameWidgetViewModel::onConsoleMessage(const QString &message, int level)
{
    const QString pattern = jsLoadErrorPattern(message, level);
    if (pattern.isEmpty()) {
        if (level >= kConsoleWarning)
            SPDLOG_INFO("[cef][game] onConsoleMessage: non-JS-error console message, level={}, "
                        "message={}",
                        level, message.toStdString());
        return;
    }
    SPDLOG_INFO("[cef][game] onConsoleMessage: JS load error matched, pattern={}, level={}, "
                "retry={}/{}",
                pattern.toStdString(), level, m_jsErrorReload.retryCount(), kMaxJsErrorReloads);
    m_jsErrorReload.onConsoleMessage(message, level);
}

void CefGameWidgetViewModel::onNotifyWeb(int gameId, const QString &eventName)
{
    const auto games = ModelProvider::getModel<MyGamesModel>();
    broadcast(eventName, {{"gameId", games->resolveStartGameId(gameId)}});
}

void CefGameWidgetViewModel::onDownloadComplete(int gameId)
{
    onNotifyWeb(gameId, "notifyDownloadComplete");
}

void CefGameWidgetViewModel::onUninstalled(int gameId, int)
{
    onNotifyWeb(gameId, "notifyUninstalled");
}

void CefGameWidgetViewModel::onWebShowMultiOpenGame(int gameId)
{
    onNotifyWeb(gameId, "webShowMultiOpenDialog");
}

void CefGameWidgetViewModel::onPassTicketToWeb(int gameId, const QByteArray &ticket)
{
    broadcast("gameTicket", QJsonObject{{"gameId", gameId}, {"ticket", QString::fromUtf8(ticket)}});
}

void CefGameWidgetViewModel::onUpdateToken()
{
    const auto session = ModelProvider::getModel<UserSessionModel>();
    broadcast("syncToken", {{"token", QString::fromStdString(session->getToken())}});
}

void CefGameWidgetViewModel::onUpdateLang()
{
    broadcast("syncLang", {{"lang", ModelProvider::getModel<RepositoryModel>()->language()}});
}

void CefGameWidgetViewModel::onLoginFinish(const QByteArray &auth)
{
    broadcast("notifyLoginFinish", {{"auth", QString::fromUtf8(auth)}});
}

void CefGameWidgetViewModel::onLogoutConfirm()
{
    broadcast("notifyLogoutFinish");
}
