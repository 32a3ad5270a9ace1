#include "CefViewWidgetViewModel.h"

#include "BridgeActions.h"
#include "BridgeForm.h"
#include "GlobalSignalModel.h"
#include "JsErrorReload.h"
#include "LoadEventLog.h"
#include "ModelProvider.h"
#include "RepositoryModel.h"
#include "Runner.h"
#include "SettingsModel.h"
#include "TicketRequests.h"
#include "UserSessionModel.h"

#include <QDateTime>
#include <QDebug>
#include <QJsonDocument>

#include <spdlog/spdlog.h>

namespace {

const QString kBridgeAlias = QStringLiteral("window.CefViewBridge = window.CallBridge;");

// Gives feedback pages window.FeedBackJSBridge.get_client_extra_info, 200 ms after "load" (at
// once when the document has loaded already).
const QString kFeedbackBridge = QStringLiteral(R"JS(
var whenLoaded = function (step) {
    if (document.readyState === 'complete')
        step();
    else
        window.addEventListener('load', step);
};
whenLoaded(function () {
    setTimeout(function () {
        window.FeedBackJSBridge = {
            get_client_extra_info: function (data_completed, data_error) {
                window.CefViewQuery({
                    request: JSON.stringify({api: 'clientExtraInfo'}),
                    onSuccess: function (response) { data_completed(response, response); },
                    onFailure: function (error_code, error_message) {
                        data_error(error_code, error_message);
                    }
                });
            }
        };
    }, 200);
});
)JS");

const QString kExitFullScreen = QStringLiteral("{document.webkitExitFullscreen()}");

constexpr int kCertDateInvalid = -201;
constexpr int kMinimized = 0x1;

} // namespace

const QString CefViewWidgetViewModel::kScriptContext = QString(QChar(0x0401));

CefViewWidgetViewModel::CefViewWidgetViewModel(Delegate *delegate)
    : m_delegate(delegate)
    , m_tickets(new TicketRequests(this))
    , m_clock([] { return QDateTime::currentMSecsSinceEpoch(); })
{
    m_jsErrorReload = new JsErrorReload(
        [this](int retry) {
            SPDLOG_INFO("[cef] onConsoleMessage: JS load error detected, reload without cache "
                        "(retry {})",
                        retry);
            if (m_delegate)
                m_delegate->vBrowserReloadIgnoreCache();
        },
        [] {
            SPDLOG_INFO("[cef] onConsoleMessage: JS load error after {} reloads of this "
                        "navigation, not reloaded again",
                        JsErrorReload::kMaxRetries);
        },
        this);
}

CefViewWidgetViewModel::~CefViewWidgetViewModel() = default;

void CefViewWidgetViewModel::init(const QVariantMap &options)
{
    Q_UNUSED(options)
    if (const auto session = ModelProvider::getModel<UserSessionModel>()) {
        connect(session.get(), qOverload<bool, bool>(&UserSessionModel::sigUserDidLogin), this,
                &CefViewWidgetViewModel::onUpdateToken);
        connect(session.get(), &UserSessionModel::sigUserDidLogout, this,
                &CefViewWidgetViewModel::onUpdateToken);
    }
    if (const auto settings = ModelProvider::getModel<SettingsModel>()) {
        connect(settings.get(), &SettingsModel::sigSwitchLang, this,
                &CefViewWidgetViewModel::onUpdateLang);
    }
    m_synced = true;
    onUpdateToken();
    onUpdateLang();
}

void CefViewWidgetViewModel::syncReadyDocument()
{
    if (!m_synced)
        return;
    onUpdateToken();
    onUpdateLang();
    notifyWebVisible(m_webVisible && !(m_windowState & kMinimized));
}

void CefViewWidgetViewModel::executeJavascript(const QString &code)
{
    const bool ok = m_delegate->vExecuteJavascriptWithResult(m_lastFrameId, code, QString(),
                                                              kScriptContext);
    qDebug() << "success:" << ok;
}

int CefViewWidgetViewModel::jsErrorRetryCount() const
{
    return m_jsErrorReload->retryCount();
}

void CefViewWidgetViewModel::setJsErrorReloadInterval(int ms)
{
    m_jsErrorReload->setInterval(ms);
}

qint64 CefViewWidgetViewModel::now() const
{
    return m_clock();
}

void CefViewWidgetViewModel::broadcast(const QCefEvent &event)
{
    m_delegate->vBroadcastEvent(event);
}

void CefViewWidgetViewModel::answer(QCefQuery query, bool success, const QJsonObject &reply)
{
    query.setResponseResult(success, bridge::replyText(reply), 0);
    m_delegate->vResponseQCefQuery(query);
}

// ---- load results and scripts ----

void CefViewWidgetViewModel::onLoadStart(int browserId, qint64 frameId, bool isMainFrame,
                                         int transitionType)
{
    SPDLOG_INFO("[cef] onLoadStart, browserId {}, frameId {}, isMainFrame {}, transition type {}",
                browserId, frameId, isMainFrame, transitionType);
    m_lastFrameId = frameId;
    m_jsErrorReload->onLoadStart();
    executeJavascript(kBridgeAlias);
    executeJavascript(kFeedbackBridge);
}

void CefViewWidgetViewModel::injectToFeedback()
{
    executeJavascript(kBridgeAlias);
    executeJavascript(kFeedbackBridge);
}

void CefViewWidgetViewModel::onLoadingStateChanged(int browserId, bool isLoading, bool canGoBack,
                                                   bool canGoForward)
{
    LoadEventLog::loadingStateChanged(browserId, isLoading, canGoBack, canGoForward);
}

void CefViewWidgetViewModel::onLoadEnd(int browserId, qint64 frameId, bool isMainFrame,
                                       int httpStatusCode)
{
    LoadEventLog::loadEnd(browserId, frameId, isMainFrame, httpStatusCode);
    Runner::runInMainThread([weak = weak_from_this(), httpStatusCode] {
        if (const auto self = weak.lock())
            self->m_delegate->vOnLoaded(httpStatusCode);
    });
}

void CefViewWidgetViewModel::onLoadError(int browserId, qint64 frameId, bool isMainFrame,
                                         int errorCode, const QString &errorMsg,
                                         const QString &failedUrl)
{
    LoadEventLog::loadError(browserId, frameId, isMainFrame, errorCode, errorMsg, failedUrl);
    Runner::runInMainThread([weak = weak_from_this(), errorCode] {
        const auto self = weak.lock();
        if (!self)
            return;
        if (errorCode == kCertDateInvalid)
            self->m_delegate->vOnCertDateInvalid();
        else
            self->m_delegate->vOnLoadError();
    });
}

void CefViewWidgetViewModel::onJavascriptResult(int browserId, qint64 frameId,
                                                const QString &context, const QVariant &result)
{
    Q_UNUSED(browserId)
    Q_UNUSED(frameId)
    const QString json
        = QString::fromUtf8(QJsonDocument::fromVariant(result).toJson(QJsonDocument::Indented));
    m_delegate->vOnJSResult(QStringLiteral("Javascript result notification"),
                            QStringLiteral("Context id: %1\r\nResult in JSON format:\r\n%2")
                                .arg(context, json));
}

void CefViewWidgetViewModel::onDraggableRegionChanged(const QRegion &draggable,
                                                      const QRegion &nonDraggable)
{
    m_draggable = draggable;
    m_nonDraggable = nonDraggable;
}

void CefViewWidgetViewModel::onAddressChanged(qint64 frameId, const QString &url)
{
    qDebug() << "url" << url;
    m_delegate->vOnAddressChanged(frameId, url);
}

void CefViewWidgetViewModel::onExitFullScreen()
{
    m_delegate->vExecuteJavascriptWithResult(m_lastFrameId, kExitFullScreen, QString(),
                                             QString());
}

void CefViewWidgetViewModel::onConsoleMessage(const QString &message, int level)
{
    SPDLOG_INFO("[cef] onConsoleMessage, message {}, level {}", message.toStdString(), level);
    m_jsErrorReload->onConsoleMessage(message, level);
}

// ---- events ----

void CefViewWidgetViewModel::onUpdateToken()
{
    broadcast(bridge::event(QStringLiteral("syncToken"), bridge::tokenReply()));
}

void CefViewWidgetViewModel::onUpdateLang()
{
    const auto repository = ModelProvider::getModel<RepositoryModel>();
    broadcast(bridge::event(QStringLiteral("syncLang"),
                            {{QStringLiteral("lang"),
                              repository ? repository->language() : QString()}}));
}

void CefViewWidgetViewModel::onOpenAtExternal(const QString &url)
{
    broadcast(bridge::event(QStringLiteral("openExternal"), {{QStringLiteral("url"), url}}));
}

void CefViewWidgetViewModel::callback(const QStringList &texts)
{
    QCefEvent event(QStringLiteral("syncGlobalFunction"));
    QVariantList arguments;
    for (const QString &text : texts)
        arguments << text;
    event.setArguments(arguments);
    broadcast(event);
}

// ---- the store page's exposure and visibility ----

void CefViewWidgetViewModel::exposeStore()
{
    SPDLOG_INFO("[ws] receive switch to store signal");
    const auto hub = ModelProvider::getModel<GlobalSignalModel>();
    if (hub && hub->isJsReady() && hub->isWindowShow()) {
        SPDLOG_INFO("[ws] will notify web store exposed");
        notifyStoreWebExposed();
    }
}

void CefViewWidgetViewModel::jsReady()
{
    SPDLOG_INFO("[ws] receive js ready signal");
    const auto hub = ModelProvider::getModel<GlobalSignalModel>();
    if (hub && hub->rollState == 0 && hub->isWindowShow()) {
        SPDLOG_INFO("[ws] will notify web store exposed");
        notifyStoreWebExposed();
    }
}

void CefViewWidgetViewModel::windowIsShow(bool shown)
{
    SPDLOG_INFO("[ws] receive window is show {} signal", shown);
    const auto hub = ModelProvider::getModel<GlobalSignalModel>();
    if (shown && hub && hub->rollState == 0 && hub->isJsReady()) {
        SPDLOG_INFO("[ws] will notify web store exposed");
        notifyStoreWebExposed();
    }
}

void CefViewWidgetViewModel::notifyStoreWebExposed()
{
    const qint64 time = now();
    if (time < m_lastExposeTime + kExposeWindowMs) {
        SPDLOG_INFO("too quick to trigger expose store event, ignore it");
        return;
    }
    m_lastExposeTime = time;
    SPDLOG_INFO("[ws] broad cast storeExposed event");
    broadcast(bridge::event(QStringLiteral("storeExposed")));
}

void CefViewWidgetViewModel::notifyWebVisible(bool visible)
{
    broadcast(bridge::event(QStringLiteral("notifyWebVisible"),
                            {{QStringLiteral("visible"), visible}}));
}

void CefViewWidgetViewModel::setWebVisible()
{
    if (m_webVisible)
        return;
    m_webVisible = true;
    notifyWebVisible(true);
}

void CefViewWidgetViewModel::setWebHidden()
{
    if (!m_webVisible)
        return;
    m_webVisible = false;
    notifyWebVisible(false);
}

void CefViewWidgetViewModel::onWindowState(int windowState)
{
    m_windowState = windowState;
    if (m_webVisible)
        notifyWebVisible(!(windowState & kMinimized));
}
