#include "CefViewLighterViewModel.h"

#include "LoadEventLog.h"

#include "BridgeActions.h"
#include "BridgeForm.h"
#include "CefViewWidgetViewModel.h"
#include "ModelProvider.h"
#include "MyGamesModel.h"
#include "Runner.h"

#include <QDebug>

#include <spdlog/spdlog.h>

const QString CefViewLighterViewModel::kLoginBridgeScript = QStringLiteral(R"JS(
var whenLoaded = function (step) {
    if (document.readyState === 'complete')
        step();
    else
        window.addEventListener('load', step);
};
whenLoaded(function () {
    setTimeout(function () {
        var childcontrol = function (params) {
            window.CallBridge.invokeMethod('childControl', params);
        };
        window.VarskJSBridge = {};
        window.VarskJSBridge.postMsgToNative = childcontrol;
    }, 200);
});
)JS");

namespace {

// The light view's method names that read argument 0 as JSON text, in table order.
const QString kSyncGameOrder = QStringLiteral("syncGameOrder");
const QString kPostBindResult = QStringLiteral("postBindResult");
const QString kPostDiscussionSection = QStringLiteral("postDiscussionSection");
const QString kPostClipboard = QStringLiteral("postClipboard");
const QString kCloseDialog = QStringLiteral("closeDialog");
const QString kCallDialog = QStringLiteral("callDialog");
const QString kChildControl = QStringLiteral("childControl");
const QString kSetBannerView = QStringLiteral("setBannerView");

} // namespace

CefViewLighterViewModel::CefViewLighterViewModel(Delegate *delegate)
    : m_delegate(delegate)
{
}

void CefViewLighterViewModel::onInvokeMethod(int browserId, qint64 frameId,
                                             const QString &method, const QVariantList &arguments)
{
    Q_UNUSED(browserId)
    Q_UNUSED(frameId)
    if (method == kChildControl)
        return childControl(arguments);
    const bridge::Params params = bridge::methodParams(arguments);
    if (method == kSyncGameOrder)
        bridge::syncGameOrder(params);
    else if (method == kPostBindResult)
        bridge::postBindResult(params);
    else if (method == kPostDiscussionSection)
        bridge::postDiscussionSection(params);
    else if (method == kPostClipboard)
        bridge::postClipboard(params);
    else if (method == kCloseDialog)
        bridge::closeDialog();
    else if (method == kCallDialog)
        bridge::callDialog(params);
    else if (method == kSetBannerView)
        setBannerView(params ? &*params : nullptr);
    else
        qDebug().noquote() << QStringLiteral("%1: received.").arg(method);
}

void CefViewLighterViewModel::setBannerView(const QJsonObject *params)
{
    if (!params || !params->contains(QLatin1String("width"))
        || !params->contains(QLatin1String("height"))) {
        SPDLOG_WARN("setBannerView received without full size.");
        return;
    }
    m_delegate->vResize(bridge::intField(*params, QStringLiteral("width")),
                        bridge::intField(*params, QStringLiteral("height")));
}

void CefViewLighterViewModel::childControl(const QVariantList &arguments)
{
    if (arguments.isEmpty())
        return;
    const QVariantMap message = arguments.first().toMap();
    const QString methodId = message.value(QStringLiteral("methodId")).toString();
    if (methodId == QLatin1String("closeWebView")) {
        SPDLOG_INFO("childControl: close webview.");
        m_delegate->vWebAction(0);
        return;
    }
    if (methodId != QLatin1String("tiskelwebview_notify_native"))
        return;
    const QVariantMap request = message.value(QStringLiteral("reqData")).toMap();
    const QString requestId = request.value(QStringLiteral("methodId")).toString();
    const QVariantMap body = request.value(QStringLiteral("body")).toMap();
    if (requestId == QLatin1String("parent_pin")) {
        const int success = body.value(QStringLiteral("success")).toInt();
        SPDLOG_INFO("childControl: parent pin with {}", success);
        if (success != 1)
            return;
        const QString actionKey = m_delegate->vGetProperty(QStringLiteral("action_key"));
        const QString actionData = m_delegate->vGetProperty(QStringLiteral("action_data"));
        if (const auto games = ModelProvider::getModel<MyGamesModel>())
            emit games->sigChieldCtrlAction(actionKey, actionData);
    } else if (requestId == QLatin1String("parent_verify")) {
        SPDLOG_INFO("childControl: parent verify with {}",
                    body.value(QStringLiteral("minor_status")).toInt());
    } else {
        SPDLOG_INFO("childControl: {}", requestId.toStdString());
    }
}

void CefViewLighterViewModel::respond(QCefQuery query, bool success, const QString &text)
{
    query.setResponseResult(success, text, 0);
    m_delegate->vResponseQCefQuery(query);
}

void CefViewLighterViewModel::onQCefQueryRequest(int browserId, qint64 frameId,
                                                 const QCefQuery &query)
{
    Q_UNUSED(browserId)
    Q_UNUSED(frameId)
    const bridge::QueryRequest request = bridge::parseQuery(query.request());
    if (!request.failure.isEmpty())
        return respond(query, false, request.failure);
    if (request.api == QLatin1String("getToken"))
        return respond(query, true, bridge::replyText(bridge::tokenReply()));
    if (request.api == QLatin1String("getPCInfo"))
        return respond(query, true, bridge::replyText(bridge::pcInfoReply(false)));
    respond(query, true, QString());
}

void CefViewLighterViewModel::onJavascriptResult(int, qint64, const QString &, const QVariant &)
{
}

void CefViewLighterViewModel::onLoadStart(int browserId, qint64 frameId, bool isMainFrame,
                                          int transitionType)
{
    SPDLOG_INFO("[cef] onLoadStart, browserId {}, frameId {}, isMainFrame {}, transition type {}",
                browserId, frameId, isMainFrame, transitionType);
    m_lastFrameId = frameId;
    injectToLogin();
}

void CefViewLighterViewModel::injectToLogin()
{
    const bool ok = m_delegate->vExecuteJavascriptWithResult(
        m_lastFrameId, kLoginBridgeScript, QString(), CefViewWidgetViewModel::kScriptContext);
    qDebug() << "success:" << ok;
}

void CefViewLighterViewModel::onLoadingStateChanged(int browserId, bool isLoading,
                                                    bool canGoBack, bool canGoForward)
{
    LoadEventLog::loadingStateChanged(browserId, isLoading, canGoBack, canGoForward);
}

void CefViewLighterViewModel::onLoadEnd(int browserId, qint64 frameId, bool isMainFrame,
                                        int httpStatusCode)
{
    LoadEventLog::loadEnd(browserId, frameId, isMainFrame, httpStatusCode);
    Runner::runInMainThread([weak = weak_from_this(), httpStatusCode] {
        if (const auto self = weak.lock())
            self->m_delegate->vOnLoaded(httpStatusCode);
    });
}

void CefViewLighterViewModel::onLoadError(int browserId, qint64 frameId, bool isMainFrame,
                                          int errorCode, const QString &errorMsg,
                                          const QString &failedUrl)
{
    LoadEventLog::loadError(browserId, frameId, isMainFrame, errorCode, errorMsg, failedUrl);
    Runner::runInMainThread([weak = weak_from_this()] {
        if (const auto self = weak.lock())
            self->m_delegate->vOnLoadError();
    });
}

void CefViewLighterViewModel::onDraggableRegionChanged(const QRegion &draggableRegion,
                                                       const QRegion &nonDraggableRegion)
{
    m_draggable = draggableRegion;
    m_nonDraggable = nonDraggableRegion;
}

void CefViewLighterViewModel::onAddressChanged(qint64 frameId, const QString &url)
{
    Q_UNUSED(frameId)
    qDebug() << "url" << url;
}
