/*
 * Feeds a news panel and carries out its clicks. After setUp has stored the game id and connected
 * to MyGamesModel, each of the two update signals that concerns this game makes it fetch the tabs
 * afresh and hand them to the delegate. Clicks come back through open and openUrl, or directly
 * through the static verification call.
 */
#include "KivNewsWidgetViewModel.h"

#include "BehaviorModel.h"
#include "GameIdParams.h"
#include "HighSchoolVerifyModel.h"
#include "LinkOpener.h"
#include "ModelProvider.h"
#include "MyGamesModel.h"
#include "UserSessionModel.h"

#include <QUrl>

#include <spdlog/spdlog.h>

namespace {

constexpr int kEveryGame = 2147483647;
constexpr int kFootballGame = 61;

} // namespace

KivNewsWidgetViewModel::KivNewsWidgetViewModel(Delegate *delegate)
    : m_delegate(delegate)
{
}

// The id is set before the connections, as the slots compare against it. Call it once: a second
// call would connect again and run each slot twice per signal.
void KivNewsWidgetViewModel::setUp(ViewParams params)
{
    setGameIdFromParams(params, m_gameId);
    const auto games = ModelProvider::getModel<MyGamesModel>();
    connect(games.get(), &MyGamesModel::sigUpdate, this, &KivNewsWidgetViewModel::onUpdate);
    connect(games.get(), &MyGamesModel::sigUpdateAppActivityNews, this,
            &KivNewsWidgetViewModel::onUpdateAppActivityNews);
}

// kEveryGame is the largest int and marks an update meant for all games. The slots therefore query
// the model with m_gameId, not with the id the signal carried.
bool KivNewsWidgetViewModel::isMine(int gameId) const
{
    return gameId == m_gameId || gameId == kEveryGame;
}

void KivNewsWidgetViewModel::onUpdate(int gameId)
{
    if (isMine(gameId) && m_delegate)
        m_delegate->updateNews(ModelProvider::getModel<MyGamesModel>()->getActivitiesAndNews(m_gameId));
}

void KivNewsWidgetViewModel::onUpdateAppActivityNews(int gameId)
{
    if (isMine(gameId) && m_delegate)
        m_delegate->updateNews(
            ModelProvider::getModel<MyGamesModel>()->getAppActivityNewsTabs(m_gameId));
}

void KivNewsWidgetViewModel::open(int gameId, NewsTop item)
{
    SPDLOG_INFO("[gx] click item game id {}", gameId);
    if (gameId != m_gameId) {
        SPDLOG_INFO("[gx] click item game id {} not match viewmodel game id {}, action done",
                    gameId, m_gameId);
        return;
    }
    if (item.action_type == 1) {
        SPDLOG_INFO("[gx] will trigger begin student verify, game id {}", gameId);
        startStudentVerification();
        return;
    }
    openUrl(item.url);
}

// Headlines and "more" links both end here, so the football report covers both. It depends on the
// panel's game, not on the address.
void KivNewsWidgetViewModel::openUrl(const std::string &url)
{
    Util::openExternalLink(QUrl(QString::fromStdString(url), QUrl::TolerantMode));
    if (m_gameId == kFootballGame)
        ModelProvider::getModel<BehaviorModel>()->footballOpenNewsUrl();
}

// Static, since it needs no game. Signed out, it only asks for the sign-in and keeps nothing here
// to resume the verification afterwards.
void KivNewsWidgetViewModel::startStudentVerification()
{
    const auto session = ModelProvider::getModel<UserSessionModel>();
    if (session->isLogin())
        ModelProvider::getModel<HighSchoolVerifyModel>()->studentVerify(0);
    else
        emit session->sigRequestUserLogin();
}
