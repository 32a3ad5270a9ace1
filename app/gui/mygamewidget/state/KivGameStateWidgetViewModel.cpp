// The view model's set-up, its connections to the models and the small handlers of the set-up.
#include "KivGameStateWidgetViewModel.h"

#include "FSM.h"
#include "GameIdParams.h"
#include "StateClock.h"

#include "BrindlePartyModel.h"
#include "GameStateModel.h"
#include "QrCodeSignIn.h"
#include "MiscModel.h"
#include "ModelProvider.h"
#include "MyGamesModel.h"
#include "NuboManager.h"

#include <spdlog/spdlog.h>

#include <algorithm>

KivGameStateWidgetViewModel::KivGameStateWidgetViewModel(Delegate *delegate)
    : m_delegate(delegate)
    , m_lastBuildInfoCheck(static_cast<double>(fsm::StateClock::nowSeconds()))
{}

KivGameStateWidgetViewModel::~KivGameStateWidgetViewModel() = default;

std::weak_ptr<KivGameStateWidgetViewModel> KivGameStateWidgetViewModel::weakSelf()
{
    return weak_from_this();
}

void KivGameStateWidgetViewModel::setup(ViewParams params)
{
    setGameIdFromParams(std::move(params), m_gameId);
    setupConnection();
    if (!m_fsm)
        m_fsm = std::make_shared<fsm::FSM>(m_gameId);
    m_fsm->Reset();
    if (const auto gameState = ModelProvider::getModel<GameStateModel>())
        gameState->requestNetworkProbConfig(m_gameId);
}

void KivGameStateWidgetViewModel::setupConnection()
{
    const auto games = ModelProvider::getModel<MyGamesModel>();
    const auto gameState = ModelProvider::getModel<GameStateModel>();
    const auto misc = ModelProvider::getModel<MiscModel>();
    if (!games || !gameState || !misc) {
        SPDLOG_ERROR("KivGameStateWidgetViewModel: models missing, game {} stays unconnected",
                     m_gameId);
        return;
    }
    const auto self = weakSelf();
    const auto redrawGroupOnly = [self](int gameId) {
        const auto vm = self.lock();
        if (!vm || gameId != vm->m_gameId)
            return;
        const auto model = ModelProvider::getModel<MyGamesModel>();
        if (model && model->isGroup132Only(vm->m_gameId))
            vm->m_delegate->updateGameState();
    };

    connect(
        games.get(), &MyGamesModel::sigBuildInfoUpdated, this, [self](std::vector<int> gameIds) {
            const auto vm = self.lock();
            const auto model = ModelProvider::getModel<MyGamesModel>();
            if (!vm || !model || !model->isGroup132Only(vm->m_gameId))
                return;
            const bool concernsGroup = std::any_of(gameIds.begin(), gameIds.end(), [&](int gameId) {
                return gameId == vm->m_gameId
                       || model->getAppGroupMainAppId(gameId) == vm->m_gameId;
            });
            if (concernsGroup)
                vm->m_delegate->updateGameState();
        });
    connect(games.get(), &MyGamesModel::sigGameBranchSwitched, this,
            [redrawGroupOnly](int, int gameId, bool) { redrawGroupOnly(gameId); });
    connect(games.get(), &MyGamesModel::sigSelectGameBranch, this,
            [redrawGroupOnly](int, int gameId) { redrawGroupOnly(gameId); });
    connect(misc.get(), &MiscModel::sigBeforeExit, this, &KivGameStateWidgetViewModel::onCancel);
    connect(misc.get(), &MiscModel::sigBeforeRestart, this, &KivGameStateWidgetViewModel::onCancel);
    connect(games.get(), &MyGamesModel::sigStartTouristGame, this,
            &KivGameStateWidgetViewModel::onStartGame);
    connect(games.get(), &MyGamesModel::sigStartGame, this,
            &KivGameStateWidgetViewModel::startGame);
    connect(gameState.get(), &GameStateModel::sigRetryUpdate, this, [self](int gameId) {
        const auto vm = self.lock();
        if (vm && gameId == vm->m_gameId)
            vm->start(6);
    });
    connect(games.get(), &MyGamesModel::sigUpdate, this, &KivGameStateWidgetViewModel::onUpdate);
    connect(games.get(), &MyGamesModel::simClickGameStartBtn, this,
            &KivGameStateWidgetViewModel::onClickGameStart);
    connect(games.get(), &MyGamesModel::sigUpdateFSMState, this,
            &KivGameStateWidgetViewModel::onUpdateFSMState);
    connect(misc.get(), &MiscModel::sigUpgradeAck, this, [] {
        SPDLOG_INFO("slient Updgrade, close player");
        NuboManager::getInstance().closePlayer();
    });
    connectDownloadActions();
    connectUpdateActions();
    connectDownloadErrors();
    connectRepairActions();
    connectReports();
    connectChecks();
    connectStartupChecks();
    connectAccountChecks();
    connectEmulatorActions();
}

void KivGameStateWidgetViewModel::onUpdateFSMState(int gameId)
{
    if (gameId != m_gameId)
        return;
    m_delegate->updateGameState();
    const bool isStart = m_fsm->isStart();
    if (isStart && m_qrCodeSignIn)
        m_qrCodeSignIn->closeByAccepting();
    if (const auto games = ModelProvider::getModel<MyGamesModel>())
        emit games->sigStartState(gameId, isStart);
}

void KivGameStateWidgetViewModel::onUpdate(int gameId)
{
    if (gameId == m_gameId)
        m_delegate->refreshGameColors();
}

void KivGameStateWidgetViewModel::onCancel()
{
    if (const auto games = ModelProvider::getModel<MyGamesModel>())
        emit games->sigCancelDownload(m_gameId);
}
