/*
 * Turns game library and network signals into Delegate calls, dropping download and install
 * signals about other games. It also sits between the page and the shared routines: they get this
 * object as their delegate, and their tip requests are forwarded to the page. attach must run
 * once, with the page's widgets ready, since the handlers call the page directly. The repository's
 * channel-tips mark helps decide whether a download start shows the tip; attach and
 * onDownloadComplete set it.
 */
#include "KivGameWidgetWithH5LayerViewModel.h"

#include "FriendListModel.h"
#include "GameDiscussionModel.h"
#include "ModelProvider.h"
#include "MyGamesModel.h"
#include "QuickModel.h"
#include "RepositoryModel.h"
#include "UserSessionModel.h"

#include <QString>

#include <algorithm>

#include <spdlog/spdlog.h>

namespace {

// Action codes that onHideAck accepts; other values are ignored.
constexpr int kHideAction = 1;
constexpr int kRestoreAction = 0;

} // namespace

KivGameWidgetWithH5LayerViewModel::KivGameWidgetWithH5LayerViewModel(Delegate *delegate)
    : m_delegate(delegate)
    , m_routines(std::make_shared<GamePageRoutines>(
          this, GamePageRoutines::Rules{/*ownedStartsTouristGame=*/true,
                                        /*loginFetchesChannelDetail=*/false,
                                        /*adoptionLogNamesGame=*/false}))
{
}

KivGameWidgetWithH5LayerViewModel::~KivGameWidgetWithH5LayerViewModel() = default;

void KivGameWidgetWithH5LayerViewModel::attach(int gameId)
{
    m_gameId = gameId;
    m_routines->setGameId(gameId);
    const auto session = ModelProvider::getModel<UserSessionModel>();
    // Done before connecting, so that for a signed-in player the mark is in place when
    // onDownloadStart asks hasChannelTips().
    if (session->isLogin())
        ModelProvider::getModel<RepositoryModel>()->setChannelTips();

    const auto games = ModelProvider::getModel<MyGamesModel>();
    connect(games.get(), &MyGamesModel::sigSwitchGame, this,
            &KivGameWidgetWithH5LayerViewModel::prefetchCommunity);
    connect(games.get(), &MyGamesModel::sigReleaseChannel, this,
            &KivGameWidgetWithH5LayerViewModel::onChannelRelease);
    connect(games.get(), &MyGamesModel::sigGameDownloadComplete, this,
            &KivGameWidgetWithH5LayerViewModel::onDownloadComplete);
    // The signal's update flag is dropped: Qt lets a slot take fewer arguments than the signal,
    // and updates are treated like first downloads here.
    connect(games.get(), &MyGamesModel::sigGameDownloadStart, this,
            &KivGameWidgetWithH5LayerViewModel::onDownloadStart);
    connect(games.get(), &MyGamesModel::sigInstalledGame, this,
            [this](const CommonDataType::InstalledGame &game) { prefetchCommunity(game.app_id); });
    connect(ModelProvider::getModel<FriendListModel>().get(),
            &FriendListModel::sigNetworkStateChange, this,
            &KivGameWidgetWithH5LayerViewModel::onNetworkStatus);
    connect(games.get(), &MyGamesModel::sigRollUpGamesBanner, this,
            &KivGameWidgetWithH5LayerViewModel::onRolling);
    connect(games.get(), &MyGamesModel::sigSwitchGameWidgetStatus, this,
            &KivGameWidgetWithH5LayerViewModel::onRolling);
    connect(games.get(), &MyGamesModel::sigSwitchTitleDockStatus, this,
            &KivGameWidgetWithH5LayerViewModel::onRolling);
    connect(games.get(), &MyGamesModel::sigGameDownloadTimeLeft, this,
            &KivGameWidgetWithH5LayerViewModel::onDownloadTimeLeft);
}

void KivGameWidgetWithH5LayerViewModel::startTouristGame()
{
    m_routines->startTouristGame();
}

void KivGameWidgetWithH5LayerViewModel::checkOwnership()
{
    m_routines->checkOwnerShip();
}

void KivGameWidgetWithH5LayerViewModel::showDownloadingTip(bool visible)
{
    m_delegate->setTipVisible(visible);
}

void KivGameWidgetWithH5LayerViewModel::prefetchCommunity(int gameId)
{
    // Reached from both a switch of game and an install, so the id is checked here for both.
    if (gameId == m_gameId)
        ModelProvider::getModel<GameDiscussionModel>()->getDiscussionSections(gameId);
}

void KivGameWidgetWithH5LayerViewModel::onDownloadStart(int gameId)
{
    if (gameId != m_gameId)
        return;
    if (ModelProvider::getModel<RepositoryModel>()->hasChannelTips()
        || ModelProvider::getModel<MyGamesModel>()->getHideDownloadingTips(gameId))
        return;
    m_delegate->setTipVisible(true);
}

void KivGameWidgetWithH5LayerViewModel::onDownloadComplete(int gameId)
{
    if (gameId != m_gameId)
        return;
    // Marks the tips as done, so a later download start that finds the mark leaves the tip hidden.
    ModelProvider::getModel<RepositoryModel>()->setChannelTips();
    m_delegate->setTipVisible(false);
}

void KivGameWidgetWithH5LayerViewModel::onDownloadTimeLeft(int gameId, int timeLeft)
{
    if (gameId == m_gameId)
        m_delegate->setDownloadTimeLeft(timeLeft);
}

void KivGameWidgetWithH5LayerViewModel::onRolling(bool isUp)
{
    m_delegate->notifyRolling(isUp);
}

void KivGameWidgetWithH5LayerViewModel::onNetworkStatus(bool status)
{
    // Only a status of true reloads; when the network drops, the page stays as loaded.
    if (status)
        m_delegate->reloadPage();
}

void KivGameWidgetWithH5LayerViewModel::onHideAck(bool ok, int gameId, int action)
{
    if (!ok)
        return;
    // There is no comparison with m_gameId: the acknowledgement acts on whichever game it names.
    // (true, 7, 1) hides game 7 and (true, 7, 0) restores it.
    const auto quick = ModelProvider::getModel<QuickModel>();
    if (action == kHideAction)
        quick->hideGame(gameId);
    else if (action == kRestoreAction)
        quick->restoreGame(gameId);
}

void KivGameWidgetWithH5LayerViewModel::onChannelRelease()
{
    const std::string text = ModelProvider::getModel<RepositoryModel>()->channelGameId();
    // toInt alone would also accept a sign or surrounding blanks, so "+49" must fail here. all_of
    // is true for an empty text, hence the separate empty test.
    const bool decimal = !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
        return c >= '0' && c <= '9';
    });
    bool inRange = false;
    const int channelGame = QString::fromStdString(text).toInt(&inRange);
    // On the page of game 49, "49" and "049" pass; "49a" fails the digit test, and a number too
    // large for int leaves inRange false.
    if (!decimal || !inRange || channelGame != m_gameId)
        return; // only a wholly decimal id of this page's game
    const auto games = ModelProvider::getModel<MyGamesModel>();
    emit games->sigFetchGamesBrief();
    emit games->sigFetchAppGroup(m_gameId);
}
