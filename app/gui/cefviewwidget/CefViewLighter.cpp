#include "CefViewLighter.h"

#include "DocumentScripts.h"
#include "PopupRouting.h"

#include <QTimer>

#include <spdlog/spdlog.h>

CefViewLighter::CefViewLighter(const QString &url, const QCefSetting *setting, QWidget *parent)
    : QCefView(url, setting, parent)
    , m_scripts(new DocumentScripts(this))
    , m_viewModel(std::make_shared<CefViewLighterViewModel>(this))
{
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("background:transparent;"));
    CefViewLighterViewModel *model = m_viewModel.get();
    connect(this, &QCefView::invokeMethod, model, &CefViewLighterViewModel::onInvokeMethod);
    connect(this, &QCefView::cefQueryRequest, model, &CefViewLighterViewModel::onQCefQueryRequest);
    connect(this, &QCefView::addressChanged, model, &CefViewLighterViewModel::onAddressChanged);
    connect(this, &QCefView::draggableRegionChanged, model,
            &CefViewLighterViewModel::onDraggableRegionChanged);
    connect(this, &QCefView::reportJavascriptResult, model,
            &CefViewLighterViewModel::onJavascriptResult);
    connect(this, &QCefView::loadStart, model, &CefViewLighterViewModel::onLoadStart);
    connect(this, &QCefView::loadEnd, model, &CefViewLighterViewModel::onLoadEnd);
    connect(this, &QCefView::loadError, model, &CefViewLighterViewModel::onLoadError);
    connect(this, &QCefView::addressChanged, this, &CefViewLighter::sigAddressChanged);
}

CefViewLighter::~CefViewLighter()
{
    disconnect(m_viewModel.get(), nullptr, this, nullptr);
    m_viewModel.reset();
}

void CefViewLighter::onReturnToGame()
{
    emit sigReturnToGame();
}

bool CefViewLighter::vResponseQCefQuery(const QCefQuery &query)
{
    return responseQCefQuery(query);
}

bool CefViewLighter::vBroadcastEvent(const QCefEvent &event)
{
    return broadcastEvent(event);
}

bool CefViewLighter::vExecuteJavascriptWithResult(qint64 frameId, const QString &code,
                                                  const QString &url, const QString &context)
{
    return m_scripts->run(frameId, code, url, context);
}

void CefViewLighter::vOnLoaded(int httpStatusCode)
{
    if (httpStatusCode == 200) {
        emit sigLoadSuccess();
    } else if (httpStatusCode == 403) {
        emit sigLoadError();
    } else if (httpStatusCode == -3) {
        SPDLOG_INFO("CefViewLighter: browserReload for httpCode = -3");
        browserReload();
    }
    SPDLOG_INFO("CefViewLighter: http code - {}", httpStatusCode);
}

void CefViewLighter::vOnLoadError()
{
    emit sigLoadError();
}

void CefViewLighter::vWebAction(int action)
{
    emit sigWebAction(action);
}

QString CefViewLighter::vGetProperty(const QString &name)
{
    return property(name.toUtf8().constData()).toString();
}

void CefViewLighter::vResize(int width, int height)
{
    emit sigResize(QSize(width, height));
}

bool CefViewLighter::onNavigationRequest(const QString &url)
{
    if (popup::isShopCompletion(url))
        QTimer::singleShot(0, this, &CefViewLighter::onReturnToGame);
    return true;
}

bool CefViewLighter::onNewWindowRequest(qint64 frameId, const QString &targetUrl,
                                        const QString &targetFrameName, int disposition,
                                        QCefSetting &settings)
{
    Q_UNUSED(frameId)
    Q_UNUSED(targetFrameName)
    Q_UNUSED(settings)
    return popup::route(popup::newWindowAction(targetUrl, disposition, true), targetUrl,
                        [this](const QString &url) { navigateToUrl(url); });
}
