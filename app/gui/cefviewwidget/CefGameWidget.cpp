#include "CefGameWidget.h"

#include "BehaviorModel.h"
#include "FriendListModel.h"
#include "GameRegularModel.h"
#include "GlobalSignalModel.h"
#include "LinkOpener.h"
#include "MiscModel.h"
#include "ModelProvider.h"
#include "MyGamesModel.h"
#include "UserSessionModel.h"
#include "VarskModel.h"
#include "WebCommand.h"

#include <QApplication>
#include <QMouseEvent>
#include <QMutexLocker>
#include <QPalette>
#include <QTimer>

#include <spdlog/spdlog.h>

namespace {

constexpr int kFootballGameId = 61;

} // namespace

CefGameWidget::CefGameWidget(const QString &url, const QCefSetting *setting, QWidget *parent,
                             CefGameWidgetViewModel::Intervals intervals)
    : QCefView(url, setting, parent)
    , m_viewModel(std::make_shared<CefGameWidgetViewModel>(this, intervals))
{
    addTrustedOrigin(QUrl(url));
    QPalette palette = this->palette();
    palette.setBrush(QPalette::All, backgroundRole(), QColor(15, 16, 18));
    setPalette(palette);
    connectSignals();
}

CefGameWidget::~CefGameWidget() = default;

void CefGameWidget::connectSignals()
{
    CefGameWidgetViewModel *model = m_viewModel.get();
    connect(this, &QCefView::invokeMethod, model, &CefGameWidgetViewModel::onWebQuery);
    connect(this, &QCefView::cefQueryRequest, model,
            &CefGameWidgetViewModel::onWebQueryWithReturn);
    connect(this, &QCefView::reportJavascriptResult, model,
            &CefGameWidgetViewModel::onJavascriptResult);
    connect(this, &QCefView::loadStart, model, &CefGameWidgetViewModel::onLoadStart);
    connect(this, &QCefView::loadEnd, model, &CefGameWidgetViewModel::onLoadEnd);
    connect(this, &QCefView::loadError, model, &CefGameWidgetViewModel::onLoadError);
    connect(this, &QCefView::addressChanged, model, &CefGameWidgetViewModel::onAddressChanged);

    if (const auto misc = ModelProvider::getModel<MiscModel>())
        connect(misc.get(), &MiscModel::sigNetworkError, model,
                [model] { model->onNetworkStatus(false); });
    if (const auto friends = ModelProvider::getModel<FriendListModel>())
        connect(friends.get(), &FriendListModel::sigNetworkStateChange, model,
                &CefGameWidgetViewModel::onNetworkStatus);
    if (const auto globalSignals = ModelProvider::getModel<GlobalSignalModel>())
        connect(globalSignals.get(), &GlobalSignalModel::sigWindowState, this,
                &CefGameWidget::onWindowState);
    if (const auto games = ModelProvider::getModel<MyGamesModel>()) {
        connect(games.get(), &MyGamesModel::sigGameBranchSwitched, this,
                &CefGameWidget::onGameBranchSwitched);
        connect(games.get(), &MyGamesModel::sigWebShowMultiOpenGame, model,
                &CefGameWidgetViewModel::onWebShowMultiOpenGame);
        connect(games.get(), &MyGamesModel::sigUninstalled, model,
                &CefGameWidgetViewModel::onUninstalled);
    }
    if (const auto varsk = ModelProvider::getModel<VarskModel>())
        connect(varsk.get(), &VarskModel::sigLoginFinish, model,
                [model](const QByteArray &auth) { model->onLoginFinish(auth); });
    if (const auto session = ModelProvider::getModel<UserSessionModel>()) {
        connect(session.get(), &UserSessionModel::sigLogoutConfirm, model,
                &CefGameWidgetViewModel::onLogoutConfirm);
        connect(session.get(), &UserSessionModel::sigUserDidLogout, this, &CefGameWidget::onLogout);
    }
    if (const auto regular = ModelProvider::getModel<GameRegularModel>())
        connect(regular.get(), &GameRegularModel::sigDownloadComplete, model,
                &CefGameWidgetViewModel::onDownloadComplete);
    connect(this, &QCefView::consoleMessage, model, &CefGameWidgetViewModel::onConsoleMessage);
}

void CefGameWidget::switchGame(int gameId)
{
    const auto games = ModelProvider::getModel<MyGamesModel>();
    if (!games || !games->isWebGame(gameId))
        return;
    m_currentGameId = gameId;
    m_viewModel->broadcast("switchGame", {{"appid", games->resolveStartGameId(gameId)}});
    QTimer::singleShot(m_viewModel->intervals().clickAfterSwitch, Qt::VeryCoarseTimer, this,
                       [this] { vSimulateClick(); });
}

void CefGameWidget::switchToCommunity(int gameId)
{
    const auto session = ModelProvider::getModel<UserSessionModel>();
    if (!session || !session->isLogin()) {
        SPDLOG_WARN("cef: abort to switch to community cause of logout status.");
        return;
    }
    m_viewModel->broadcast("switchToCommunity", {{"gameID", gameId}});
}

void CefGameWidget::notifyRolling(bool isUp)
{
    m_viewModel->broadcast("rolling", {{"isUp", isUp}});
}

void CefGameWidget::reloadPage()
{
    m_viewModel->reloadWebGame();
}

void CefGameWidget::setWebVisible()
{
    if (m_webVisible)
        return;
    m_webVisible = true;
    sendWebVisible(true);
}

void CefGameWidget::setWebHidden()
{
    if (!m_webVisible)
        return;
    m_webVisible = false;
    sendWebVisible(false);
}

void CefGameWidget::sendWebVisible(bool visible)
{
    m_viewModel->broadcast("notifyWebVisible", {{"visible", visible}});
}

void CefGameWidget::onWindowState(int status)
{
    if (m_webVisible)
        sendWebVisible(!(status & Qt::WindowMinimized));
}

void CefGameWidget::onGameBranchSwitched(int appGroupId, int gameId, bool)
{
    SPDLOG_INFO("[mb] CefGameWidget: game branch switched, appGroupId: {}, gameId: {}",
                appGroupId, gameId);
    m_viewModel->broadcast("notifyGameBranchSwitched",
                           {{"appGroupId", appGroupId}, {"gameId", gameId}});
}

void CefGameWidget::onLogout()
{
    sendWebVisible(false);
}

void CefGameWidget::focusOutEvent(QFocusEvent *event)
{
    QCefView::focusOutEvent(event);
    m_viewModel->onFocusLose();
}

bool CefGameWidget::onNavigationRequest(const QString &url)
{
    const bool trusted = isMainFrameNavigation() && isTrustedOrigin(currentOrigin());
    return !handleWebCommand(url, trusted);
}

bool CefGameWidget::onNewWindowRequest(qint64, const QString &targetUrl, const QString &,
                                       int disposition, QCefSetting &)
{
    if (disposition < NewForegroundTab || disposition > NewWindow)
        return false;
    // Only web addresses leave the page; the opener refuses and logs anything else.
    Util::openExternalLink(QUrl(targetUrl, QUrl::TolerantMode));
    if (m_currentGameId == kFootballGameId) {
        if (const auto behavior = ModelProvider::getModel<BehaviorModel>()) {
            behavior->footballOpenNewsUrl();
            behavior->qb806OpenUrl();
        }
    }
    return true;
}

void CefGameWidget::vBrowserReload()
{
    browserReload();
}

void CefGameWidget::vOnH5LoadResult(bool ok)
{
    if (ok)
        emit sigH5LoadSuccess();
    else
        emit sigH5LoadError();
}

bool CefGameWidget::vResponseQCefQuery(const QCefQuery &query)
{
    return responseQCefQuery(query);
}

bool CefGameWidget::vBroadcastEvent(const QCefEvent &event)
{
    return broadcastEvent(event);
}

bool CefGameWidget::vExecuteJavascriptWithResult(qint64 frameId, const QString &code,
                                                 const QString &url, const QString &context)
{
    return executeJavascriptWithResult(frameId, code, url, context);
}

void CefGameWidget::vOnLoaded(int httpStatusCode)
{
    QMutexLocker lock(&m_loadResultMutex);
    if (httpStatusCode == 200) {
        SPDLOG_INFO("LoadResources WebGame: load success httpCode -- {}", httpStatusCode);
        emit sigLoadSuccess();
        m_viewModel->checkWebIsLoading();
    } else {
        SPDLOG_ERROR("LoadResources WebGame: load error httpCode -- {}", httpStatusCode);
        emit sigLoadError();
    }
}

void CefGameWidget::vOnLoadError()
{
    QMutexLocker lock(&m_loadResultMutex);
    SPDLOG_WARN("[cef][game] CefGameWidget: load error");
    emit sigLoadError();
}

void CefGameWidget::vSimulateClick()
{
    if (!m_webVisible)
        return;
    const QPoint position(0, height() / 2);
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, position, mapToGlobal(position), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(this, &event);
    }
}

void CefGameWidget::vBrowserReloadIgnoreCache()
{
    SPDLOG_INFO("[cef][game] vBrowserReloadIgnoreCache: triggering reload without cache");
    browserReloadIgnoreCache();
}
