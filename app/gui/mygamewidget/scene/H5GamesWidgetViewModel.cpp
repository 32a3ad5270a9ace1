/*
 * Receives signals from the game library, friend list and game state models and passes them to the
 * page through the Delegate interface, after resolving groups and dropping what does not apply. It
 * keeps one inner web window, which it creates on demand, reuses while open and forgets when it
 * closes. A mutex covers the creation, closing and final deletion of that window. The object must
 * be owned by a shared_ptr, because delayed work holds it through a weak pointer.
 */
#include "H5GamesWidgetViewModel.h"

#include "BackButtonWebViewWindow.h"
#include "ControlStyle.h"
#include "FriendListModel.h"
#include "GameRegularModel.h"
#include "GameStateModel.h"
#include "ModelProvider.h"
#include "MyGamesModel.h"
#include "ShowCentered.h"

#include <QMutexLocker>
#include <QTimer>

#include <spdlog/spdlog.h>

H5GamesWidgetViewModel::H5GamesWidgetViewModel(Delegate *delegate) : m_delegate(delegate) {}

H5GamesWidgetViewModel::~H5GamesWidgetViewModel()
{
    QMutexLocker lock(&m_innerMutex);
    // The window is deleted at once and not through the event loop. If it has already been
    // destroyed, the QPointer is null and the delete does nothing.
    delete m_innerWindow;
}

// Kept apart from the constructor because the slots call straight into the page, whose widgets do
// not exist yet when the page creates this object. A second call would connect each signal twice.
void H5GamesWidgetViewModel::setupConnections()
{
    const auto games = ModelProvider::getModel<MyGamesModel>();
    // Three library signals end in the same slot, so the page gets one kind of rolling notice
    // whatever caused it.
    connect(games.get(), &MyGamesModel::sigRollUpGamesBanner, this,
            &H5GamesWidgetViewModel::onRolling);
    connect(games.get(), &MyGamesModel::sigSwitchGameWidgetStatus, this,
            &H5GamesWidgetViewModel::onRolling);
    connect(games.get(), &MyGamesModel::sigSwitchTitleDockStatus, this,
            &H5GamesWidgetViewModel::onRolling);
    connect(ModelProvider::getModel<FriendListModel>().get(),
            &FriendListModel::sigNetworkStateChange, this,
            &H5GamesWidgetViewModel::onNetworkStatus);
    connect(games.get(), &MyGamesModel::sigSwitchGame, this,
            &H5GamesWidgetViewModel::onSwitchGame);
    connect(games.get(), &MyGamesModel::sigSwitchV63GameToStart, this,
            &H5GamesWidgetViewModel::onSwitchV63GameToStart);
    connect(games.get(), &MyGamesModel::sigFetchGameDetailDelay, this,
            &H5GamesWidgetViewModel::onFetchDetail);
    connect(ModelProvider::getModel<GameStateModel>().get(), &GameStateModel::sigSwitchToCommunity,
            this, &H5GamesWidgetViewModel::onSwitchToCommunity);
    connect(games.get(), &MyGamesModel::sigStartGameFromWeb, this,
            &H5GamesWidgetViewModel::onStartGameFromWeb);
    connect(games.get(), &MyGamesModel::sigInstalledGame, this,
            &H5GamesWidgetViewModel::onInstalledGame);
    connect(games.get(), &MyGamesModel::sigRemoveGameFromServer, this,
            &H5GamesWidgetViewModel::onRemoveGameFromServer);
}

void H5GamesWidgetViewModel::onNetworkStatus(bool online)
{
    // Going offline leaves the loaded page as it is; only a return of the network reloads it.
    if (online)
        m_delegate->reloadPage();
}

void H5GamesWidgetViewModel::onSwitchGame(int gameId)
{
    // Splits an id into main app and branch. If 12 belongs to the group of main app 10, then 12
    // becomes switchGame(10, 12) and 10 becomes switchGame(10, 0). A game 7 without a group
    // becomes switchGame(7, 0).
    const int main = ModelProvider::getModel<MyGamesModel>()->getAppGroupMainAppId(gameId);
    if (main == 0)
        m_delegate->switchGame(gameId, 0);
    else if (main == gameId)
        m_delegate->switchGame(main, 0);
    else
        m_delegate->switchGame(main, gameId);
}

void H5GamesWidgetViewModel::onRolling(bool up)
{
    m_delegate->notifyRolling(up);
}

void H5GamesWidgetViewModel::onSwitchToCommunity(int gameId)
{
    m_delegate->switchToCommunity(gameId);
}

void H5GamesWidgetViewModel::onFetchDetail(int gameId)
{
    const auto games = ModelProvider::getModel<MyGamesModel>();
    if (!games->isWebGame(gameId))
        return;
    emit games->sigFetchGameDetail(gameId);
    if (gameId == 1)
        emit games->sigFetchGameDetail(81);
    const int main = games->getAppGroupMainAppId(gameId);
    if (main == 0)
        return;
    for (const int member : games->getAppGroupMembers(main)) {
        // The requested game was already asked for above, so the loop skips it.
        if (member != gameId)
            emit games->sigFetchGameDetail(member);
    }
}

void H5GamesWidgetViewModel::onStartGameFromWeb(int type, int gameId, QString url, QString params)
{
    SPDLOG_INFO("[hs] onStartGameFromWeb: type={}, gameId={}, url={}, params={}", type, gameId,
                url.toStdString(), params.toStdString());
    if (type == 0 && gameId != 0) {
        openInner(gameId, url);
        return;
    }
    SPDLOG_ERROR("[hs] onStartGameFromWeb: type={}, gameId={}, url={}, params={} is invalid", type,
                 gameId, url.toStdString(), params.toStdString());
}

void H5GamesWidgetViewModel::openInner(int gameId, QString url)
{
    const auto games = ModelProvider::getModel<MyGamesModel>();
    // An open window only loads the new address here. The sizing and centring below run for a new
    // and a reused window alike.
    if (m_innerWindow) {
        m_innerWindow->setUrl(url);
    } else {
        // The lock ends with this branch, before the window is sized and shown. The closed handler
        // takes the same mutex, which is not recursive.
        QMutexLocker lock(&m_innerMutex);
        m_innerWindow = new BackButtonWebViewWindow(url);
        m_innerWindow->setTitleText(kivTr("ztype_game"));
        m_innerWindow->setTitle(QString::fromStdString(games->getInstallDirForGame(gameId)));
        m_innerWindow->setViewFlag(false);
        connect(m_innerWindow, &BackButtonWebViewWindow::closed, this, [this] {
            SPDLOG_INFO("[hs] will close web game window");
            QMutexLocker lock(&m_innerMutex);
            // The window is still emitting its own signal at this point, so it must not be deleted
            // directly. Clearing the pointer at once makes the next start open a new window
            // instead of reusing one that is about to be deleted.
            if (m_innerWindow)
                m_innerWindow->deleteLater();
            m_innerWindow = nullptr;
        });
    }
    // The configuration packs the width into the low 32 bits and the height into the high ones.
    const std::uint64_t config = games->getWebviewConfig(gameId);
    // A value of 0x000002F4000001E0 gives a width of 0x1E0 = 480 and a height of 0x2F4 = 756. The
    // signed conversion turns a half with its top bit set into a negative number, which the next
    // check rejects.
    const int width = int(std::int32_t(config & 0xffffffffu));
    const int height = int(std::int32_t(config >> 32));
    // Both halves must be positive, otherwise both defaults apply: 800 by 0 opens at 480 by 756,
    // not at 800 by 756.
    const bool configured = width > 0 && height > 0;
    // The web windows' common minimum would widen a game's window: its size is exact.
    m_innerWindow->setExactSize(configured ? width : kInnerWidth,
                                configured ? height : kInnerHeight);
    showCenteredOnCursorScreen(m_innerWindow);
}

void H5GamesWidgetViewModel::onRemoveGameFromServer(int gameId, bool success)
{
    SPDLOG_INFO("[of] onRemoveGameFromServer, game id: {}, succ? {}", gameId, success);
    if (!success)
        return;
    emit ModelProvider::getModel<MyGamesModel>()->sigFetchGamesBrief();
    // Removal deletes a launch area, so it waits until this signal has been handled. The timer has
    // no context object; the weak pointer stops the call if the view model is gone by then.
    QTimer::singleShot(0, [weak = weak_from_this(), gameId] {
        if (const auto self = weak.lock())
            self->m_delegate->removeStackedButton(gameId);
    });
    ModelProvider::getModel<GameRegularModel>()->removeShortcuts(gameId);
}

void H5GamesWidgetViewModel::onSwitchV63GameToStart(int gameId, bool start)
{
    m_delegate->switchV63GameToStart(gameId, start);
}

void H5GamesWidgetViewModel::onInstalledGame(CommonDataType::InstalledGame game)
{
    // The record carries the app type, which decides whether the page shows its launch areas.
    m_delegate->updateStackedButtonVisibility(game);
}
