#include "KivGameDetailedWidgetWrapperViewModel.h"

#include "SceneTimings.h"

#include "ModelProvider.h"
#include "MyGamesModel.h"

#include <QTimer>

#include <spdlog/spdlog.h>

KivGameDetailedWidgetWrapperViewModel::KivGameDetailedWidgetWrapperViewModel(Delegate *delegate)
    : m_delegate(delegate)
{}

void KivGameDetailedWidgetWrapperViewModel::setGameId(int gameId)
{
    m_gameId = gameId;
    const auto games = ModelProvider::getModel<MyGamesModel>();
    connect(games.get(), &MyGamesModel::sigSwitchGame, this,
            &KivGameDetailedWidgetWrapperViewModel::onSwitchGame);
    connect(games.get(), &MyGamesModel::sigInstalledGame, this,
            &KivGameDetailedWidgetWrapperViewModel::onInstalledGame, Qt::QueuedConnection);
    connect(
        games.get(), &MyGamesModel::sigTouristGame, this,
        [this] { onInstalledGame(ModelProvider::getModel<MyGamesModel>()->getTouristGame()); },
        Qt::QueuedConnection);
    connect(games.get(), &MyGamesModel::sigFetchGameDetailDelay, this,
            &KivGameDetailedWidgetWrapperViewModel::onFetchDetail);
    connect(games.get(), &MyGamesModel::sigFetchGameDetailErrAck, this,
            &KivGameDetailedWidgetWrapperViewModel::onFetchGameDetailErrAck, Qt::QueuedConnection);
}

void KivGameDetailedWidgetWrapperViewModel::onSwitchGame(int gameId)
{
    if (gameId != m_gameId)
        return;
    if (m_fetchState == FetchArrived) {
        m_delegate->showStackIndex(2);
        return;
    }
    onFetchDetail(gameId);
    SPDLOG_INFO("Fetch game detailed info signal triggered by sigSwitchGame.");
}

void KivGameDetailedWidgetWrapperViewModel::onFetchDetail(int gameId)
{
    if (gameId != m_gameId)
        return;
    m_delegate->createLocalPage(gameId);
    if (m_fetchState == FetchPending)
        return;
    if (m_fetchState != FetchArrived) {
        m_fetchState = FetchPending;
        m_delegate->showStackIndex(0);
    }
    if (m_delegate->hasLocalPage()) {
        QTimer::singleShot(scene::SceneTimings::current().localPageFetchDelayMs, this,
                           [this] { requestDetail(); });
    } else {
        requestDetail();
    }
}

void KivGameDetailedWidgetWrapperViewModel::requestDetail()
{
    const auto games = ModelProvider::getModel<MyGamesModel>();
    emit games->sigFetchGameDetail(m_gameId);
    // The two editions of one title share a page: the second edition's record comes along.
    if (m_gameId == 1)
        emit games->sigFetchGameDetail(81);
}

void KivGameDetailedWidgetWrapperViewModel::onInstalledGame(CommonDataType::InstalledGame game)
{
    if (game.app_id != m_gameId)
        return;
    m_fetchState = FetchArrived;
    m_delegate->createPage(game.app_id);
    m_delegate->showStackIndex(2);
    emit ModelProvider::getModel<MyGamesModel>()->sigUpdate(m_gameId);
}

void KivGameDetailedWidgetWrapperViewModel::onFetchGameDetailErrAck(int gameId)
{
    if (gameId != m_gameId)
        return;
    m_fetchState = FetchFailed;
    m_delegate->showStackIndex(1);
}
