/*
 * Sits between the models and the strip's delegate. Signals from the games, quick-access and
 * session models end as delegate calls, while a player's click enters through openGame() and goes
 * out to the models. Nothing flows in until attach() has created the timer and made the
 * connections. Hiding and showing a game also start the relayout timer, so the layout follows a
 * little after the change itself.
 */
#include "KivGamesWidgetViewModel.h"

#include "SceneTimings.h"
#include "StateClock.h"

#include "BehaviorModel.h"
#include "ModelProvider.h"
#include "MyGamesModel.h"
#include "NotificationsModel.h"
#include "QuickModel.h"
#include "RepositoryModel.h"
#include "UserSessionModel.h"

#include <QTimer>

#include <spdlog/spdlog.h>

namespace {

// The second volume of the title whose page and button are game 1's.
constexpr int kSecondVolume = 81;
// Page views of one game closer together than this are reported once.
constexpr qint64 kPageViewSpacingSeconds = 2;

// Copies the id, name and icon only. The group id is lost here, so a brief has to be filtered by
// group before it is converted.
GameItemInfo itemOf(const CommonDataType::InstalledGameBrief &brief)
{
    GameItemInfo item;
    item.gameId = brief.app_id;
    item.name = QString::fromStdString(brief.display_name);
    item.iconUrl = QString::fromStdString(brief.icon);
    return item;
}

} // namespace

// The delegate is kept as a plain pointer and is not owned, so it has to stay alive for as long as
// signals can arrive here.
KivGamesWidgetViewModel::KivGamesWidgetViewModel(Delegate *delegate) : m_delegate(delegate) {}

// To be called once per object: a second call would make another timer and connect every handler
// twice.
void KivGamesWidgetViewModel::attach()
{
    m_relayoutTimer = new QTimer(this);
    m_relayoutTimer->setObjectName(QStringLiteral("stripRelayout"));
    // Single shot, so that one burst of changes ends in one relayout instead of a repeating one.
    m_relayoutTimer->setSingleShot(true);
    m_relayoutTimer->setInterval(scene::SceneTimings::current().relayoutMs);
    connect(m_relayoutTimer, &QTimer::timeout, this, [this] {
        if (m_delegate)
            m_delegate->relayoutGames();
    });
    connectSignals();
}

// Each model is looked up on its own, and a missing one costs only its own signals. `this` is the
// context of every connection, so the connections end with this object.
void KivGamesWidgetViewModel::connectSignals()
{
    if (const auto games = ModelProvider::getModel<MyGamesModel>()) {
        connect(games.get(), &MyGamesModel::sigInstalledGameBriefList, this,
                &KivGamesWidgetViewModel::onInstalledGamesBriefList);
        connect(games.get(), &MyGamesModel::sigTouristGame, this,
                &KivGamesWidgetViewModel::onTouristGame);
        connect(games.get(), &MyGamesModel::sigSwitchGame, this,
                &KivGamesWidgetViewModel::onSwitchGame);
        connect(games.get(), &MyGamesModel::sigSwitchGameWidgetStatus, this,
                &KivGamesWidgetViewModel::onSwitchTitleStatus);
        // The signal's flag is ignored: either value rolls the strip up.
        connect(games.get(), &MyGamesModel::sigRollUpGamesBanner, this, [this](bool) {
            if (m_delegate)
                m_delegate->rollUp();
        });
        connect(games.get(), &MyGamesModel::sigTailGamesMenuSelected, this,
                &KivGamesWidgetViewModel::onTailGamesMenuSelected);
    }
    if (const auto quick = ModelProvider::getModel<QuickModel>()) {
        connect(quick.get(), &QuickModel::sigPrependHiddenGame, this,
                &KivGamesWidgetViewModel::onHideGame);
        connect(quick.get(), &QuickModel::sigRestoreGame, this,
                &KivGamesWidgetViewModel::onShowGame);
        connect(quick.get(), &QuickModel::sigRestoreGameFromElseWhere, this,
                &KivGamesWidgetViewModel::onShowGame);
    }
    if (const auto session = ModelProvider::getModel<UserSessionModel>()) {
        // The strip rolls down on a confirmed logout unless the repository reports
        // subChannelHideFunction(). Without a repository it rolls down as well.
        connect(session.get(), &UserSessionModel::sigLogoutConfirm, this, [this] {
            const auto repository = ModelProvider::getModel<RepositoryModel>();
            if (m_delegate && !(repository && repository->subChannelHideFunction()))
                m_delegate->rollDown(false);
        });
    }
}

// Does nothing without a repository or when the game is already the last one. Otherwise the switch
// comes first, then the page view, which is limited in rate, and then the removal of the game's
// messages, which is not.
void KivGamesWidgetViewModel::openGame(int gameId)
{
    const auto repository = ModelProvider::getModel<RepositoryModel>();
    if (!repository || gameId == repository->lastGameId())
        return;
    if (const auto games = ModelProvider::getModel<MyGamesModel>())
        games->switchGame(gameId);
    const qint64 now = fsm::StateClock::nowSeconds();
    // operator[] adds a zero for a game not seen before, so its first view is far past the spacing
    // and is reported. With a last report at second 100, a click at 101 is skipped and leaves 100
    // in place, and a click at 102 is reported.
    qint64 &lastView = m_pageViewTimes[gameId];
    if (now - lastView >= kPageViewSpacingSeconds) {
        lastView = now;
        if (const auto behavior = ModelProvider::getModel<BehaviorModel>()) {
            behavior->pageView("mygame", gameId, 1);
            behavior->myGameView(gameId);
        }
    }
    if (const auto notifications = ModelProvider::getModel<NotificationsModel>()) {
        notifications->removePushMessages(gameId);
        notifications->removeRuleMessages(gameId);
    }
}

// Each call begins the full interval again, so calls that keep coming faster than the interval put
// the relayout off until they pause. Before attach() there is no timer and the call is ignored.
void KivGamesWidgetViewModel::scheduleRelayout()
{
    if (!m_relayoutTimer)
        return;
    m_relayoutTimer->stop();
    m_relayoutTimer->start();
}

void KivGamesWidgetViewModel::onTouristGame()
{
    if (!m_delegate)
        return;
    m_delegate->rollUp();
    const auto games = ModelProvider::getModel<MyGamesModel>();
    if (!games)
        return;
    const AppInfo tourist = games->getTouristGame();
    // The tourist game becomes a list of one and takes the same path as the library's list,
    // filters included: a game that is not the main one of its group would leave the strip empty.
    CommonDataType::InstalledGameBrief brief;
    brief.app_id = tourist.app_id;
    brief.display_name = tourist.display_name;
    brief.icon = tourist.icon;
    brief.group_main_app_id = tourist.group_main_app_id;
    onInstalledGamesBriefList({brief});
}

// Keeps the order of the briefs and lets one entry stand for each group. Briefs 10 (group 0), 20
// (group 20) and 21 (group 20) give entries 10 and 20 and one sigFetchAppGroup(20). An empty list
// is passed on too, which replaces the entries with none.
void KivGamesWidgetViewModel::onInstalledGamesBriefList(
    std::vector<CommonDataType::InstalledGameBrief> games)
{
    if (!m_delegate)
        return;
    const auto library = ModelProvider::getModel<MyGamesModel>();
    std::vector<GameItemInfo> entries;
    for (const auto &brief : games) {
        if (brief.app_id == kSecondVolume)
            continue;
        if (brief.group_main_app_id != 0) {
            if (brief.app_id != brief.group_main_app_id)
                continue;
            if (library)
                emit library->sigFetchAppGroup(brief.group_main_app_id);
        }
        entries.push_back(itemOf(brief));
    }
    m_delegate->updateTopGames(std::move(entries));
    spdlog::debug("onInstalledGamesBriefList");
}

// The second volume is left out when the entries are built, so a switch to 81 has to select game
// 1's button.
void KivGamesWidgetViewModel::onSwitchGame(int gameId)
{
    if (m_delegate)
        m_delegate->setCurrentGame(gameId == kSecondVolume ? 1 : gameId);
}

void KivGamesWidgetViewModel::onSwitchTitleStatus(bool hide)
{
    if (!m_delegate)
        return;
    spdlog::info("KivGamesWidgetViewModel onSwitchTitleStatus");
    m_delegate->rollDown(hide);
}

// The delegate's answer is not used: a relayout is scheduled even when the game has no button.
void KivGamesWidgetViewModel::onHideGame(int gameId)
{
    if (!m_delegate)
        return;
    m_delegate->hideGame(gameId);
    scheduleRelayout();
}

void KivGamesWidgetViewModel::onShowGame(int gameId)
{
    if (!m_delegate)
        return;
    m_delegate->showGame(gameId);
    scheduleRelayout();
}

void KivGamesWidgetViewModel::onTailGamesMenuSelected(int gameId)
{
    if (m_delegate)
        m_delegate->selectTailGame(gameId);
}
