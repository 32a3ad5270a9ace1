/*
 * Turns broadcasts from the game library, install and game-state models into calls on the page's
 * Delegate. setGameId is the entry point: it stores the id, hands it to the shared routines and
 * then makes the connections. The models signal for whatever game is concerned, so handlers
 * compare the id with m_gameId before touching tips or boxes; the edition selector is handled
 * ahead of that check, and the roll signals carry no id. No download state is kept here: what a
 * handler needs beyond its signal is read from the models at that moment.
 */
#include "KivGameWidgetViewModel.h"

#include "ControlStyle.h"
#include "GameDiscussionModel.h"
#include "GameRegularModel.h"
#include "GameStateModel.h"
#include "ModelProvider.h"
#include "MyGamesModel.h"
#include "RepositoryModel.h"

namespace {

// The two titles whose pages show neither the downloading tip nor the auto-open box.
bool hidesDownloadOptions(int gameId)
{
    return gameId == 36 || gameId == 49;
}

GamePageRoutines::Rules nativePageRules()
{
    GamePageRoutines::Rules rules;
    rules.adoptionLogNamesGame = false;
    return rules;
}

} // namespace

// The page serves as delegate twice: the routines get it directly, and the handlers below reach it
// through m_delegate. The models are connected only in setGameId.
KivGameWidgetViewModel::KivGameWidgetViewModel(Delegate *delegate)
    : m_delegate(delegate)
    , m_routines(std::make_shared<GamePageRoutines>(delegate, nativePageRules()))
{}

// Call it once per view model: a second call would add a second set of connections and handle each
// signal twice.
void KivGameWidgetViewModel::setGameId(int gameId)
{
    m_gameId = gameId;
    // The routines hear the sign-in, the ownership request and the locate flow's results.
    m_routines->setGameId(gameId);
    connectModels();
    const auto games = ModelProvider::getModel<MyGamesModel>();
    if (games->getHideMoreGames() && games->isRolledUp()
        && ModelProvider::getModel<RepositoryModel>()->lastGameId() == m_gameId)
        emit games->sigRolledUp(true);
}

void KivGameWidgetViewModel::connectModels()
{
    // Each connection names this as its context, so Qt drops it with the view model and no lambda
    // runs on a dead object.
    MyGamesModel *games = ModelProvider::getModel<MyGamesModel>().get();
    connect(games, &MyGamesModel::sigSwitchGame, this, [this](int gameId) {
        if (gameId == m_gameId)
            requestDiscussionSections();
    });
    connect(games, &MyGamesModel::sigGameDownloadComplete, this,
            &KivGameWidgetViewModel::onDownloadComplete);
    connect(games, &MyGamesModel::sigGameDownloadStart, this,
            &KivGameWidgetViewModel::onDownloadStart);
    connect(games, &MyGamesModel::sigInstalledGame, this,
            [this](const CommonDataType::InstalledGame &game) {
                if (game.app_id != m_gameId)
                    return;
                requestDiscussionSections();
                // The text is set only when both value and title are filled; sigStartState below
                // decides when the box is shown.
                const TitleValue &param = game.optional_startup_param;
                if (!param.value.empty() && !param.title.empty())
                    m_delegate->setStartupParamText(QString::fromStdString(param.title));
            });
    connect(games, &MyGamesModel::sigStartState, this, [this](int gameId, bool inStartState) {
        if (gameId != m_gameId)
            return;
        const auto param = ModelProvider::getModel<MyGamesModel>()->getOptionalStartupParam(gameId);
        if (!param.value.empty())
            m_delegate->setStartupParamVisible(inStartState);
    });
    connect(games, &MyGamesModel::sigRollUpGamesBanner, this, &KivGameWidgetViewModel::onRolling);
    connect(games, &MyGamesModel::sigSwitchGameWidgetStatus, this,
            &KivGameWidgetViewModel::onRolling);
    connect(games, &MyGamesModel::sigSwitchTitleDockStatus, this,
            &KivGameWidgetViewModel::onRolling);
    connect(games, &MyGamesModel::sigGameDownloadTimeLeft, this, [this](int gameId, int timeLeft) {
        if (gameId == m_gameId)
            m_delegate->updateDownloadingTip(timeLeft);
    });
    connect(games, &MyGamesModel::sigUninstalled, this,
            [this](int gameId, int) { onUninstalled(gameId); });
    // This signal carries the game id second, so the lambda picks it out; the first number is not
    // used.
    connect(ModelProvider::getModel<GameRegularModel>().get(), &GameRegularModel::sigInstallError,
            this, [this](int, int gameId) { onInstallError(gameId); });
    connect(ModelProvider::getModel<GameStateModel>().get(), &GameStateModel::sigResetGameState,
            this, [this](int gameId) {
                if (gameId == m_gameId)
                    m_delegate->setRepositionButtonVisible(shouldShowRepositionButton(gameId));
            });
}

void KivGameWidgetViewModel::requestDiscussionSections()
{
    ModelProvider::getModel<GameDiscussionModel>()->getDiscussionSections(m_gameId);
}

void KivGameWidgetViewModel::onRefreshTimeout()
{
    emit ModelProvider::getModel<MyGamesModel>()->sigFetchGameDetail(m_gameId);
}

void KivGameWidgetViewModel::onRolling(bool isUp)
{
    m_delegate->rolling(isUp);
}

void KivGameWidgetViewModel::onDownloadStart(int gameId, bool isUpdate)
{
    const auto repository = ModelProvider::getModel<RepositoryModel>();
    // Stands before the id check, so a download of the other edition also switches this page's
    // selector. The repository gets the volume first, so a page that reads it while showing the
    // selector finds the new one.
    if (isV63Game(gameId)) {
        repository->setV63CurrentVolume(gameId);
        m_delegate->showVolumeSelect(true);
        m_delegate->showVolumePathSelectView(false);
    }
    if (gameId != m_gameId)
        return;
    const auto games = ModelProvider::getModel<MyGamesModel>();
    // Game 1 gets no tip here but may still get the auto-open box below; games 36 and 49 get
    // neither.
    if (!repository->hasChannelTips() && gameId != 1 && !hidesDownloadOptions(gameId)
        && !games->getHideDownloadingTips(gameId))
        m_delegate->showDownloadingTip(true);
    if (isUpdate && games->isAutoUpdate(gameId))
        m_delegate->showUpdatingTip();
    m_delegate->setRepositionButtonVisible(false);
    if (!hidesDownloadOptions(gameId) && games->getShowOptAutoLaunchAfterDl(gameId)) {
        // The text goes in before the box is shown, so it does not appear with an old label. A
        // known version code picks the update wording.
        m_delegate->setAutoOpenText(kivTr(repository->hasVersionCode(gameId) ? "auto-update-game"
                                                                             : "auto-open-game"));
        m_delegate->setAutoOpenVisible(true);
    }
}

void KivGameWidgetViewModel::onDownloadComplete(int gameId)
{
    // A finished download shows the selector outright; an uninstall or install error asks
    // applyEditionRule instead.
    if (isV63Game(gameId)) {
        m_delegate->showVolumeSelect(true);
        m_delegate->showVolumePathSelectView(false);
    }
    if (gameId == m_gameId)
        hideDownloadTips(true);
}

void KivGameWidgetViewModel::onUninstalled(int gameId)
{
    if (isV63Game(gameId))
        applyEditionRule(gameId);
    if (gameId == m_gameId)
        hideDownloadTips(true);
}

void KivGameWidgetViewModel::onInstallError(int gameId)
{
    if (isV63Game(gameId))
        applyEditionRule(gameId);
    // After an error only the tip goes; the auto-open box stays as it is.
    if (gameId == m_gameId)
        hideDownloadTips(false);
}

void KivGameWidgetViewModel::applyEditionRule(int gameId)
{
    const auto games = ModelProvider::getModel<MyGamesModel>();
    const bool installed = games->isV63VolumeInstalled(gameId);
    m_delegate->showVolumeSelect(installed);
    // With the edition installed the path widget is left untouched; it is set only when the
    // selector was just hidden.
    if (!installed)
        m_delegate->setShowPathWidget(games->isChannelVolumeNotInstalled(gameId));
}

void KivGameWidgetViewModel::hideDownloadTips(bool withAutoOpen)
{
    m_delegate->showDownloadingTip(false);
    if (withAutoOpen && !hidesDownloadOptions(m_gameId))
        m_delegate->setAutoOpenVisible(false);
}
