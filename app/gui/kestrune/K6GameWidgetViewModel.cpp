/*
 * Turns signals of the game models into calls on the page's delegate. Setup stores the game id,
 * connects the handlers and derives the refresh interval; the handlers for downloads and sections
 * then compare ids, while roll and logo changes pass straight on. The page's show and hide hooks
 * start and stop the timer, so setup has to run before the first startRefresh for a refresh to
 * happen.
 */
#include "K6GameWidgetViewModel.h"

#include "GameDiscussionModel.h"
#include "ModelProvider.h"
#include "MyGamesModel.h"
#include "RepositoryModel.h"
#include "UserSessionModel.h"

K6GameWidgetViewModel::K6GameWidgetViewModel(Delegate *delegate)
    : m_delegate(delegate)
    , m_routines(
          std::make_shared<GamePageRoutines>(this, GamePageRoutines::Rules{true, false, true}))
{
    m_refreshTimer.setObjectName(QStringLiteral("k6RefreshTimer"));
}

// To be called once per object: the connections are not unique, so a second call would make each
// handler run twice.
void K6GameWidgetViewModel::setup(int gameId)
{
    m_gameId = gameId;
    const auto games = ModelProvider::getModel<MyGamesModel>();
    const auto repository = ModelProvider::getModel<RepositoryModel>();
    // A signed-in player gets the mark at once, which keeps the download-start handler below from
    // showing the sign-in tip.
    if (ModelProvider::getModel<UserSessionModel>()->isLogin())
        repository->setChannelTips();
    // Sign-in and the library's ownership request go through the shared routines.
    m_routines->setGameId(gameId);
    connect(games.get(), &MyGamesModel::sigSwitchGame, this,
            &K6GameWidgetViewModel::requestSections);
    connect(games.get(), &MyGamesModel::sigInstalledGame, this,
            [this](const CommonDataType::InstalledGame &game) { requestSections(game.app_id); });
    connect(games.get(), &MyGamesModel::sigGameDownloadStart, this, [this](int id, bool) {
        if (id == m_gameId && !ModelProvider::getModel<RepositoryModel>()->hasChannelTips())
            m_delegate->setDownloadTipVisible(true);
    });
    connect(games.get(), &MyGamesModel::sigGameDownloadComplete, this, [this](int id) {
        if (id != m_gameId)
            return;
        // The mark outlives this download, so a later start does not show the tip again.
        ModelProvider::getModel<RepositoryModel>()->setChannelTips();
        m_delegate->setDownloadTipVisible(false);
    });
    connect(games.get(), &MyGamesModel::sigGameDownloadTimeLeft, this, [this](int id, int left) {
        if (id == m_gameId)
            m_delegate->setDownloadTipTime(left);
    });
    // Three signals share one handler; the page ignores a repeat whose margin is already in place.
    connect(games.get(), &MyGamesModel::sigRollUpGamesBanner, this,
            &K6GameWidgetViewModel::onRolling);
    connect(games.get(), &MyGamesModel::sigSwitchGameWidgetStatus, this,
            &K6GameWidgetViewModel::onRolling);
    connect(games.get(), &MyGamesModel::sigSwitchTitleDockStatus, this,
            &K6GameWidgetViewModel::onRolling);
    connect(games.get(), &MyGamesModel::sigRolledUp, this, &K6GameWidgetViewModel::onLogoAnim);
    connect(&m_refreshTimer, &QTimer::timeout, this, &K6GameWidgetViewModel::onRefreshTimeout);
    const int seconds = games->getGameLibraryActivityNewsSync(gameId);
    // 300 seconds become 300000 ms. Zero or a negative value becomes 0, which startRefresh takes
    // as no refresh.
    m_refreshTimer.setInterval(seconds > 0 ? seconds * 1000 : 0);
    // Emitted only after sigRolledUp is connected above, so a page created under a banner already
    // rolled up receives it too and hides its logo.
    if (games->getHideMoreGames() && games->isRolledUp() && repository->lastGameId() == gameId)
        emit games->sigRolledUp(true);
}

void K6GameWidgetViewModel::startRefresh()
{
    // A zero interval would fire on every pass of the event loop: no refresh then.
    if (m_refreshTimer.interval() > 0)
        m_refreshTimer.start();
}

void K6GameWidgetViewModel::stopRefresh()
{
    m_refreshTimer.stop();
}

void K6GameWidgetViewModel::requestSections(int gameId)
{
    if (gameId == m_gameId)
        ModelProvider::getModel<GameDiscussionModel>()->getDiscussionSections(gameId);
}

void K6GameWidgetViewModel::onRolling(bool isUp)
{
    m_delegate->rollContent(isUp);
}

void K6GameWidgetViewModel::onLogoAnim(bool isUp)
{
    m_delegate->animateLogo(isUp);
}

void K6GameWidgetViewModel::onRefreshTimeout()
{
    emit ModelProvider::getModel<MyGamesModel>()->sigFetchGameDetail(m_gameId);
}
