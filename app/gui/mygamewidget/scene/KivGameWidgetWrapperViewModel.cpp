#include "KivGameWidgetWrapperViewModel.h"

#include "SceneTimings.h"

#include "IpcModel.h"
#include "ModelProvider.h"
#include "MyGamesModel.h"
#include "NotificationsModel.h"
#include "RepositoryModel.h"
#include "UserSessionModel.h"

#include <QTimer>

#include <spdlog/spdlog.h>

KivGameWidgetWrapperViewModel::KivGameWidgetWrapperViewModel(Delegate *delegate)
    : m_delegate(delegate)
{}

void KivGameWidgetWrapperViewModel::onAttached()
{
    const auto games = ModelProvider::getModel<MyGamesModel>();
    const auto session = ModelProvider::getModel<UserSessionModel>();
    const std::weak_ptr<KivGameWidgetWrapperViewModel> weak = weak_from_this();

    connect(ModelProvider::getModel<IpcModel>().get(), &IpcModel::sigGameClosed, this,
            &KivGameWidgetWrapperViewModel::onGameClose);
    connect(games.get(), &MyGamesModel::sigInstalledGameBriefList, this,
            [weak](const std::vector<CommonDataType::InstalledGameBrief> &list) {
                if (const auto self = weak.lock())
                    self->onInstalledGamesBriefList(list);
            });
    connect(games.get(), &MyGamesModel::sigSwitchGame, this, [weak](int gameId) {
        if (const auto self = weak.lock())
            self->onSwitchGame(gameId);
    });
    connect(games.get(), &MyGamesModel::sigSwitchSceneFromElsewhere, this,
            &KivGameWidgetWrapperViewModel::onSwitchFromElseWhere);
    connect(games.get(), &MyGamesModel::sigGotoStartGameFromElsewhere, this,
            &KivGameWidgetWrapperViewModel::onGotoStartGameFromElsewhere);
    connect(games.get(), &MyGamesModel::sigTouristGame, this, [weak] {
        if (const auto self = weak.lock())
            self->onTouristGame();
    });
    connect(session.get(), &UserSessionModel::sigUserDidLogout, this, [weak] {
        if (const auto self = weak.lock())
            self->onUserDidLogout();
    });
    connect(games.get(), &MyGamesModel::sigClearTouristGame, this, [weak] {
        if (const auto self = weak.lock(); self && self->m_delegate)
            self->m_delegate->clearGames();
    });
    connect(ModelProvider::getModel<NotificationsModel>().get(),
            &NotificationsModel::sigCheckGameExistence, this,
            &KivGameWidgetWrapperViewModel::onCheckGameExistence);
}

void KivGameWidgetWrapperViewModel::onInstalledGamesBriefList(
        const std::vector<CommonDataType::InstalledGameBrief> &games)
{
    if (!m_delegate)
        return;
    std::vector<int> ids;
    for (const auto &brief : games) {
        // A group's branch is shown on its main app's page.
        if (brief.group_main_app_id != 0 && brief.group_main_app_id != brief.app_id)
            continue;
        m_delegate->addGame(brief.app_id, kAppendIndex);
        ids.push_back(brief.app_id);
    }
    m_delegate->updateGames(std::move(ids));
}

void KivGameWidgetWrapperViewModel::onSwitchGame(int gameId)
{
    if (!m_delegate)
        return;
    // Both volumes of the two-edition title are shown on the page of the first.
    if (isV63Game(gameId))
        m_delegate->switchGame(1, gameId);
    else
        m_delegate->switchGame(gameId, gameId);
    SPDLOG_INFO("on switch game：switch game to {}", gameId);
    if (ModelProvider::getModel<RepositoryModel>()->currentScene() == ui::SceneTypeGame)
        emit ModelProvider::getModel<MyGamesModel>()->sigCheckPlatformUpdateOnSwitchGame(gameId);
}

void KivGameWidgetWrapperViewModel::onTouristGame()
{
    if (!m_delegate)
        return;
    const int gameId = ModelProvider::getModel<MyGamesModel>()->getTouristGame().app_id;
    m_delegate->addGame(gameId, kAppendIndex);
    m_delegate->updateGames({gameId});
}

void KivGameWidgetWrapperViewModel::onUserDidLogout()
{
    // A single-game channel package keeps its pages.
    if (m_delegate && ModelProvider::getModel<RepositoryModel>()->isChannelReleased())
        m_delegate->clearGames();
}

void KivGameWidgetWrapperViewModel::onGameClose(int gameId)
{
    if (m_delegate)
        m_delegate->onGameClosed(gameId);
}

void KivGameWidgetWrapperViewModel::onSwitchFromElseWhere(ui::SceneType type, int gameId)
{
    if (type == ui::SceneTypeStore || !m_delegate)
        return;
    const auto games = ModelProvider::getModel<MyGamesModel>();
    if (m_delegate->hasGame(gameId)) {
        games->switchGame(gameId);
        SPDLOG_INFO("switch from elsewhere：switch game to {}", gameId);
    } else {
        games->setLastGameId(gameId);
    }
    emit games->sigFetchGamesBrief();
    emit games->sigFetchAppGroup(gameId);
    QTimer::singleShot(scene::SceneTimings::current().elsewhereSceneMs, this, [games] {
        emit games->sigSwitchScene(ui::SceneTypeGame);
    });
}

void KivGameWidgetWrapperViewModel::onGotoStartGameFromElsewhere(ui::SceneType type, int gameId)
{
    if (type == ui::SceneTypeStore || !m_delegate)
        return;
    const auto games = ModelProvider::getModel<MyGamesModel>();
    if (m_delegate->hasGame(gameId)) {
        games->switchGame(gameId);
        emit games->sigSwitchScene(ui::SceneTypeGame);
        SPDLOG_INFO("Goto Start Game From Else where {}", gameId);
        return;
    }
    games->setLastGameId(gameId);
    emit games->sigSwitchScene(ui::SceneTypeGame);
    emit games->sigFetchGamesBrief();
    emit games->sigFetchAppGroup(gameId);
}

void KivGameWidgetWrapperViewModel::onCheckGameExistence(std::set<int> gameIDs)
{
    const auto games = ModelProvider::getModel<MyGamesModel>();
    emit games->sigFetchGamesBrief();
    const std::weak_ptr<KivGameWidgetWrapperViewModel> weak = weak_from_this();
    // Answered by the next acknowledgement only: the second connection removes the first.
    const auto answer = connect(
            games.get(), &MyGamesModel::sigFetchGamesAck, this, [weak, gameIDs](bool success) {
                const auto self = weak.lock();
                if (!self || !success || !self->m_delegate)
                    return;
                const auto notifications = ModelProvider::getModel<NotificationsModel>();
                emit notifications->sigSwitchReservationStatus(true);
                for (const int id : gameIDs) {
                    if (!self->m_delegate->hasGame(id))
                        continue;
                    emit notifications->sigCreatOrCloseReservationTips(id, true);
                    notifications->setReserved(id, true);
                }
            });
    auto once = std::make_shared<QMetaObject::Connection>();
    *once = connect(games.get(), &MyGamesModel::sigFetchGamesAck, this, [answer, once](bool) {
        QObject::disconnect(answer);
        QObject::disconnect(*once);
    });
}
