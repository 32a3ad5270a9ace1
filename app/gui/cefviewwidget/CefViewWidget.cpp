#include "CefViewWidget.h"

#include "DocumentScripts.h"
#include "GlobalSignalModel.h"
#include "ModelProvider.h"
#include "PopupRouting.h"
#include "QCefSetting.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <spdlog/spdlog.h>

CefViewWidget::CefViewWidget(const QString &url, const QCefSetting *setting, QWidget *parent)
    : QCefView(url, setting, parent)
    , m_scripts(new DocumentScripts(this))
    , m_viewModel(std::make_shared<CefViewWidgetViewModel>(this))
{
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("border-radius: 4px; background: transparent;"));
    CefViewWidgetViewModel *model = m_viewModel.get();
    connect(this, &QCefView::invokeMethod, model, &CefViewWidgetViewModel::onInvokeMethod);
    connect(this, &QCefView::cefQueryRequest, model, &CefViewWidgetViewModel::onQCefQueryRequest);
    connect(this, &QCefView::addressChanged, model, &CefViewWidgetViewModel::onAddressChanged);
    connect(this, &QCefView::draggableRegionChanged, model,
            &CefViewWidgetViewModel::onDraggableRegionChanged);
    connect(this, &QCefView::reportJavascriptResult, model,
            &CefViewWidgetViewModel::onJavascriptResult);
    connect(this, &QCefView::loadStart, model, &CefViewWidgetViewModel::onLoadStart);
    connect(this, &QCefView::loadEnd, model, &CefViewWidgetViewModel::onLoadEnd);
    connect(this, &QCefView::loadError, model, &CefViewWidgetViewModel::onLoadError);
    connect(this, &QCefView::addressChanged, this, &CefViewWidget::sigAddressChanged);
    connect(this, &QCefView::consoleMessage, model, &CefViewWidgetViewModel::onConsoleMessage);
    if (const auto hub = ModelProvider::getModel<GlobalSignalModel>())
        connect(hub.get(), &GlobalSignalModel::sigWindowState, this, &CefViewWidget::onWindowState);
    connect(this, &CefViewWidget::sigLoadSuccess, this, &CefViewWidget::connectScreenChange);
}

CefViewWidget::~CefViewWidget()
{
    // The view model goes first: nothing it posted may reach a half-destroyed view.
    disconnect(m_viewModel.get(), nullptr, this, nullptr);
    m_viewModel.reset();
}

void CefViewWidget::exposeStore()
{
    m_viewModel->exposeStore();
}

void CefViewWidget::jsReady()
{
    m_viewModel->jsReady();
}

void CefViewWidget::windowIsShow(bool shown)
{
    m_viewModel->windowIsShow(shown);
}

void CefViewWidget::notifyStoreWebExposed()
{
    m_viewModel->notifyStoreWebExposed();
}

void CefViewWidget::setWebVisible()
{
    m_viewModel->setWebVisible();
}

void CefViewWidget::setWebHidden()
{
    m_viewModel->setWebHidden();
}

void CefViewWidget::initViewModel()
{
    m_viewModel->init({});
}

void CefViewWidget::onWindowState(int windowState)
{
    m_viewModel->onWindowState(windowState);
}

void CefViewWidget::onReturnToGame()
{
    emit sigReturnToGame();
}

bool CefViewWidget::vResponseQCefQuery(const QCefQuery &query)
{
    return responseQCefQuery(query);
}

bool CefViewWidget::vBroadcastEvent(const QCefEvent &event)
{
    return broadcastEvent(event);
}

bool CefViewWidget::vExecuteJavascriptWithResult(qint64 frameId, const QString &code,
                                                 const QString &url, const QString &context)
{
    return m_scripts->run(frameId, code, url, context);
}

void CefViewWidget::vOnLoaded(int httpStatusCode)
{
    showNormal();
    if (httpStatusCode == 200) {
        emit sigLoadSuccess();
    } else if (httpStatusCode == 403) {
        emit sigLoadError();
    } else if (httpStatusCode == -3) {
        SPDLOG_INFO("[cef] CefViewWidget: browserReload for httpCode = -3");
        browserReload();
    }
    SPDLOG_INFO("[cef] CefViewWidget: http code - {}", httpStatusCode);
}

void CefViewWidget::vOnLoadError()
{
    SPDLOG_WARN("[cef] CefViewWidget: load error");
    emit sigLoadError();
}

void CefViewWidget::vOnCertDateInvalid()
{
    SPDLOG_ERROR("[cef] CefViewWidget: cert date invalid");
    emit sigCertDateInvalid();
}

void CefViewWidget::vOnAddressChanged(qint64 frameId, const QString &url)
{
    emit sigAddressChanged(frameId, url);
}

void CefViewWidget::vSimulateClick()
{
    vSimulateClickAt(0, height() / 2);
}

void CefViewWidget::vSimulateClickAt(int x, int y)
{
    const QPointF position(x, y);
    QMouseEvent press(QEvent::MouseButtonPress, position, mapToGlobal(position.toPoint()),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(this, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, position, mapToGlobal(position.toPoint()),
                        Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(this, &release);
}

void CefViewWidget::vOnJSResult(const QString &title, const QString &content)
{
    emit sigJSResult(title, content);
}

void CefViewWidget::vBrowserReloadIgnoreCache()
{
    browserReloadIgnoreCache();
}

void CefViewWidget::keyPressEvent(QKeyEvent *event)
{
    QCefView::keyPressEvent(event);
    if (event->key() == Qt::Key_Escape)
        m_viewModel->onExitFullScreen();
}

bool CefViewWidget::onNavigationRequest(const QString &url)
{
    if (popup::isShopCompletion(url))
        QTimer::singleShot(0, this, &CefViewWidget::onReturnToGame);
    return true;
}

bool CefViewWidget::onNewWindowRequest(qint64 frameId, const QString &targetUrl,
                                       const QString &targetFrameName, int disposition,
                                       QCefSetting &settings)
{
    Q_UNUSED(frameId)
    Q_UNUSED(targetFrameName)
    Q_UNUSED(settings)
    return popup::route(popup::newWindowAction(targetUrl, disposition, m_openPopupsInBrowser),
                        targetUrl, [this](const QString &url) { navigateToUrl(url); });
}

void CefViewWidget::connectScreenChange()
{
    if (m_screenHookupDone)
        return;
    m_screenHookupDone = true;
    QWidget *top = window();
    QWindow *handle = top ? top->windowHandle() : nullptr;
    if (!handle) {
        SPDLOG_WARN("[cef] CefViewWidget: windowHandle null on load success, skip screenChanged "
                    "connection");
        return;
    }
    connect(handle, &QWindow::screenChanged, this, [this] { onRerender(); });
    SPDLOG_INFO("[cef] CefViewWidget: connected screenChanged to onRerender");
}

QWidget *newCefViewWidget(const QString &url, QWidget *parent)
{
    QCefSetting setting;
    setting.setBackgroundColor(Qt::transparent);
    setting.setImageLoading(true);
    auto *view = new CefViewWidget(url, &setting, parent);
    view->setContextMenuPolicy(Qt::NoContextMenu);
    return view;
}

QWidget *newBackgroundImageWidget(const QString &imageUrl)
{
    auto *widget = new QWidget;
    widget->setObjectName(QStringLiteral("BackgroundImageWidget"));
    widget->setStyleSheet(QStringLiteral("#BackgroundImageWidget{border-image: url(%1); "
                                         "background-size: auto auto; "
                                         "background-position: center bottom; "
                                         "background-repeat: no-repeat; border-radius: 0px;}")
                              .arg(imageUrl));
    return widget;
}
