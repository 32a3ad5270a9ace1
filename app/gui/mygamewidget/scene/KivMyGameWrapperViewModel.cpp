#include "KivMyGameWrapperViewModel.h"

#include "MyGamesTypes.h"
#include "SceneTimings.h"

#include "ModelProvider.h"
#include "MyGamesModel.h"
#include "RepositoryModel.h"
#include "UserSessionModel.h"

#include <QTimer>

#include <spdlog/spdlog.h>

KivMyGameWrapperViewModel::KivMyGameWrapperViewModel(Delegate *delegate)
    : m_delegate(delegate)
{}

bool KivMyGameWrapperViewModel::isSignedIn()
{
    const auto session = ModelProvider::getModel<UserSessionModel>();
    return session && (session->isLogin() || session->isDowngradedLogin());
}

bool KivMyGameWrapperViewModel::isChannelPackage()
{
    const auto repository = ModelProvider::getModel<RepositoryModel>();
    return repository && !repository->isChannelReleased();
}

void KivMyGameWrapperViewModel::setupConnection()
{
    const auto games = ModelProvider::getModel<MyGamesModel>();
    const auto session = ModelProvider::getModel<UserSessionModel>();
    const auto repository = ModelProvider::getModel<RepositoryModel>();
    const std::weak_ptr<KivMyGameWrapperViewModel> weak = weak_from_this();
    // Runs `handler` on the view model while it lives.
    const auto locked = [weak](void (KivMyGameWrapperViewModel::*handler)()) {
        return [weak, handler] {
            if (const auto self = weak.lock())
                ((*self).*handler)();
        };
    };

    connect(games.get(), &MyGamesModel::sigInstalledGameBriefList, this,
            &KivMyGameWrapperViewModel::onInstalledGamesBriefList);
    connect(games.get(), &MyGamesModel::sigTouristGame, this,
            locked(&KivMyGameWrapperViewModel::onTouristGame));
    connect(session.get(), &UserSessionModel::sigUserDidLogout, this,
            locked(&KivMyGameWrapperViewModel::onUserDidLogout));
    // Sign-in is announced with its (init, autologin) pair alone; the area reads neither.
    const auto didLogin = qOverload<bool, bool>(&UserSessionModel::sigUserDidLogin);
    connect(session.get(), didLogin, this, &KivMyGameWrapperViewModel::onUserDidLogin);
    connect(games.get(), &MyGamesModel::sigFetchGamesBrief, this,
            locked(&KivMyGameWrapperViewModel::onFetchGamesBrief));
    connect(games.get(), &MyGamesModel::sigFetchGamesAck, this,
            &KivMyGameWrapperViewModel::onFetchGamesAck);
    connect(games.get(), &MyGamesModel::sigFetchGameDetailErrAck, this,
            &KivMyGameWrapperViewModel::onFetchGameDetailErrAck);
    connect(session.get(), didLogin, repository.get(), &RepositoryModel::setChannelTips);
    connect(games.get(), &MyGamesModel::sigClearTouristGame, this, [weak] {
        if (const auto self = weak.lock())
            self->m_delegate->setStage(ui::StackedTypeNoLogin);
    });
}

void KivMyGameWrapperViewModel::onInstalledGamesBriefList(
        std::vector<CommonDataType::InstalledGameBrief> games)
{
    if (!isSignedIn()) {
        m_delegate->setStage(ui::StackedTypeNoLogin);
        return;
    }
    if (games.empty()) {
        m_delegate->setStage(ui::StackedTypeEmpty);
        return;
    }
    const auto library = ModelProvider::getModel<MyGamesModel>();
    const int lastGameId = ModelProvider::getModel<RepositoryModel>()->lastGameId();
    library->switchGame(lastGameId);
    SPDLOG_INFO("switchGame:{}", lastGameId);
    library->setGamePageStage(ui::StackedTypeGame);
    QTimer::singleShot(scene::SceneTimings::current().gamePagesFrontMs, this,
                       [this] { m_delegate->setStage(ui::StackedTypeGame); });
}

void KivMyGameWrapperViewModel::onTouristGame()
{
    m_delegate->setStage(ui::StackedTypeGame);
    if (isChannelPackage())
        ModelProvider::getModel<RepositoryModel>()->setChannelRelease();
}

void KivMyGameWrapperViewModel::onUserDidLogout()
{
    if (!isChannelPackage())
        m_delegate->setStage(ui::StackedTypeNoLogin);
}

void KivMyGameWrapperViewModel::onUserDidLogin()
{
    if (ModelProvider::getModel<MyGamesModel>()->getGamePageStage() == ui::StackedTypeNoLogin)
        m_delegate->setStage(ui::StackedTypeLoading);
}

void KivMyGameWrapperViewModel::onFetchGamesBrief()
{
    const int lastGameId = ModelProvider::getModel<RepositoryModel>()->lastGameId();
    if (ModelProvider::getModel<MyGamesModel>()->existGame(lastGameId)) {
        SPDLOG_INFO("exist this game {}", lastGameId);
        return;
    }
    m_delegate->setStage(ui::StackedTypeLoading);
}

void KivMyGameWrapperViewModel::onFetchGamesAck(bool success)
{
    if (success)
        return;
    m_delegate->setStage(isSignedIn() ? ui::StackedTypeNetworkError : ui::StackedTypeNoLogin);
}

void KivMyGameWrapperViewModel::onFetchGameDetailErrAck(int gameId)
{
    if (gameId == ModelProvider::getModel<RepositoryModel>()->lastGameId() && !isSignedIn()
        && isChannelPackage())
        m_delegate->setStage(ui::StackedTypeNoLogin);
}
