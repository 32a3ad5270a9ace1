/*
 * Turns signals from the library, state and regular models into calls on a delegate, which does
 * all the showing and hiding. Nothing is connected until setGameId runs; after that each handler
 * compares the signal's game id with the stored one, because the models are shared by all pages.
 * Download start, completion, uninstall and install failure first adjust the edition selector for
 * V63 ids, and only then apply that filter. Installed and tourist records end in a refresh of the
 * install path, whose folder arrives through a callback.
 */
#include "H5ButtonWidgetViewModel.h"

#include "ControlStyle.h"

#include "GameDiscussionModel.h"
#include "GameRegularModel.h"
#include "GameStateModel.h"
#include "ModelProvider.h"
#include "MyGamesModel.h"
#include "PageModels.h"
#include "NuboManager.h"
#include "RepositoryModel.h"

#include <spdlog/spdlog.h>

namespace {

// The emulator's package: its download counts for the game that asked for the emulator.
constexpr int kEmulatorPackage = 101;

// The two titles that follow their own patcher show no tips around their downloads.
bool isPatcherTitle(int gameId)
{
    return gameId == 36 || gameId == 49;
}

} // namespace

// Only stores the delegate and passes it on to the routines. The delegate is a plain pointer, so
// it must stay valid for as long as signals can reach this object.
H5ButtonWidgetViewModel::H5ButtonWidgetViewModel(Delegate *delegate)
    : m_delegate(delegate)
    , m_routines(std::make_shared<GamePageRoutines>(delegate, GamePageRoutines::Rules{}))
{}

H5ButtonWidgetViewModel::~H5ButtonWidgetViewModel() = default;

bool H5ButtonWidgetViewModel::isMultiPackageGame(int gameId)
{
    return myGames()->supportMultiPkg(gameId);
}

// Meant to be called once: the connections are made here and most are lambdas, which Qt cannot
// deduplicate, so a second call would make every handler run twice per signal.
void H5ButtonWidgetViewModel::setGameId(int gameId)
{
    m_gameId = gameId;
    m_routines->setGameId(gameId);
    setupConnections();
    const auto library = myGames();
    // Repeats the rolled-up signal for the last used game, so that listeners connected by now hear
    // of a state that was set earlier.
    if (library->getHideMoreGames() && library->isRolledUp()
        && repository()->lastGameId() == m_gameId)
        emit library->sigRolledUp(true);
}

void H5ButtonWidgetViewModel::setupConnections()
{
    const auto library = myGames();
    MyGamesModel *model = library.get();
    connect(model, &MyGamesModel::sigSwitchGame, this, [this](int gameId) {
        if (gameId == m_gameId)
            requestDiscussionSections();
    });
    connect(model, &MyGamesModel::sigGameDownloadComplete, this,
            &H5ButtonWidgetViewModel::onDownloadComplete);
    connect(model, &MyGamesModel::sigGameDownloadStart, this,
            &H5ButtonWidgetViewModel::onDownloadStart);
    connect(model, &MyGamesModel::sigInstalledGame, this,
            [this](const CommonDataType::InstalledGame &record) {
                if (record.app_id != m_gameId)
                    return;
                requestDiscussionSections();
                const TitleValue &param = record.optional_startup_param;
                // A startup option without a title has no text to show and one without a value has
                // nothing to pass, so the text is set only when both exist.
                if (!param.value.empty() && !param.title.empty())
                    m_delegate->setStartupParamText(QString::fromStdString(param.title));
            });
    connect(model, &MyGamesModel::sigStartState, this, [this](int gameId, bool inStartState) {
        if (gameId == m_gameId && !myGames()->getOptionalStartupParam(m_gameId).value.empty())
            m_delegate->setStartupParamVisible(inStartState);
    });
    connect(model, &MyGamesModel::sigGameDownloadTimeLeft, this, [this](int gameId, int timeLeft) {
        if (gameId == m_gameId)
            m_delegate->updateDownloadingTip(timeLeft);
    });
    // After the record's direct handlers have run.
    connect(model, &MyGamesModel::sigInstalledGame, this,
            [this](const CommonDataType::InstalledGame &record) {
                // The lambda holds its own copy of the record, since the signal's reference may be
                // gone when the event loop runs it. With this as context, the call is dropped if
                // the view model dies first.
                QMetaObject::invokeMethod(
                    this, [this, record] { onInstalledGame(record); }, Qt::QueuedConnection);
            });
    connect(model, &MyGamesModel::sigTouristGame, this, &H5ButtonWidgetViewModel::onTouristGame,
            Qt::QueuedConnection);
    connect(model, &MyGamesModel::sigUninstalled, this,
            [this](int gameId, int) { onUninstalled(gameId); });
    connect(ModelProvider::getModel<GameRegularModel>().get(), &GameRegularModel::sigInstallError,
            this, [this](int, int gameId) { onInstallError(gameId); });
    connect(model, &MyGamesModel::sigStartEnter, this, [this](int gameId) {
        if (gameId != m_gameId || !myGames()->getShowDxOption(m_gameId))
            return;
        // Remembered so that showInstallDefaults can show the switch again while the start state
        // lasts; sigStartLeave clears it.
        m_showDx = true;
        SPDLOG_INFO("show dx");
        m_delegate->setDxSwitchVisible(true);
    });
    connect(model, &MyGamesModel::sigStartLeave, this, [this](int gameId) {
        if (gameId != m_gameId)
            return;
        m_showDx = false;
        SPDLOG_INFO("hide dx:{}", gameId);
        m_delegate->setDxSwitchVisible(false);
    });
    connect(ModelProvider::getModel<GameStateModel>().get(), &GameStateModel::sigResetGameState,
            this, [this](int gameId) {
                if (gameId == m_gameId)
                    m_delegate->setRepositionButtonVisible(shouldShowRepositionButton(gameId));
            });
}

void H5ButtonWidgetViewModel::requestDiscussionSections()
{
    ModelProvider::getModel<GameDiscussionModel>()->getDiscussionSections(m_gameId);
}

// Once an edition counts as installed, the path widget is left as it is; otherwise its visibility
// follows whether the channel's edition is still missing.
void H5ButtonWidgetViewModel::applyEditionRule(int gameId)
{
    m_delegate->showVolumeSelect(true);
    const auto library = myGames();
    if (!library->isV63VolumeInstalled(gameId))
        m_delegate->setShowPathWidget(library->isChannelVolumeNotInstalled(gameId));
}

void H5ButtonWidgetViewModel::onDownloadStart(int gameId, bool isUpdate)
{
    const auto library = myGames();
    const auto repo = repository();
    // Runs ahead of the game filter because a V63 download may carry an id other than this page's
    // own.
    if (isV63Game(gameId)) {
        repo->setV63CurrentVolume(gameId);
        m_delegate->showVolumeSelect(true);
        m_delegate->showVolumePathSelectView(false);
    }
    if (gameId != m_gameId && gameId != kEmulatorPackage)
        return;
    if (isH5ButtonGame(gameId)) {
        repo->setHasShowDlcOption(gameId, true);
        m_delegate->showDlcPathSelectView(false);
    }
    if (gameId == kEmulatorPackage) {
        // An emulator download concerns only the page whose game asked for it. With 101
        // downloading for game 7, the page of game 7 goes on, while every other page returns, as
        // do all pages when the asking id is 0.
        const int asking = NuboManager::getInstance().getDownloadingGameId();
        if (asking == 0 || asking != m_gameId)
            return;
    }
    if (!repo->hasChannelTips() && gameId != 1 && !isPatcherTitle(gameId)
        && !library->getHideDownloadingTips(gameId))
        m_delegate->showDownloadingTip(true);
    m_delegate->setRepositionButtonVisible(false);
    if (isUpdate && library->isAutoUpdate(m_gameId))
        m_delegate->showUpdatingTip();
    if (!isPatcherTitle(gameId) && library->getShowOptAutoLaunchAfterDl(m_gameId)) {
        // A stored version code means the game is already installed, so the check box offers the
        // update wording; an empty one gives the wording for opening after a first download.
        const bool installed = !repo->versionCode(m_gameId).isEmpty();
        m_delegate->setAutoOpenText(kivTr(installed ? "auto-update-game" : "auto-open-game"));
        m_delegate->setAutoOpenVisible(true);
    }
}

void H5ButtonWidgetViewModel::onDownloadComplete(int gameId)
{
    if (isV63Game(gameId)) {
        m_delegate->showVolumeSelect(true);
        m_delegate->showVolumePathSelectView(false);
    }
    if (gameId != m_gameId)
        return;
    m_delegate->showDownloadingTip(false);
    if (!isPatcherTitle(gameId))
        m_delegate->setAutoOpenVisible(false);
    m_delegate->setupServerPanel();
}

void H5ButtonWidgetViewModel::onUninstalled(int gameId)
{
    if (isV63Game(gameId))
        applyEditionRule(gameId);
    if (gameId != m_gameId)
        return;
    if (isH5ButtonGame(gameId)) {
        const auto repo = repository();
        // The stored DLC choice is cleared before the selector returns, so that it does not come
        // back with the state of the removed install.
        repo->setHasShowDlcOption(gameId, false);
        repo->removeDlcs(gameId);
        m_delegate->showDlcPathSelectView(true);
    }
    m_delegate->showDownloadingTip(false);
    if (!isPatcherTitle(gameId))
        m_delegate->setAutoOpenVisible(false);
    if (isMultiPackageGame(gameId))
        m_delegate->setShowPathWidget(myGames()->isChannelVolumeNotInstalled(gameId));
    m_delegate->removeServerPanel();
}

void H5ButtonWidgetViewModel::onInstallError(int gameId)
{
    if (isV63Game(gameId))
        applyEditionRule(gameId);
    if (gameId == m_gameId)
        m_delegate->showDownloadingTip(false);
}

void H5ButtonWidgetViewModel::onInstalledGame(const CommonDataType::InstalledGame &record)
{
    if (record.app_id != m_gameId)
        return;
    emit myGames()->sigUpdate(m_gameId);
    showInstallDefaults();
}

// Refreshes the path even when the tourist record belongs to another game, for which
// onInstalledGame returns early.
void H5ButtonWidgetViewModel::onTouristGame()
{
    const CommonDataType::InstalledGame tourist = myGames()->getTouristGame();
    onInstalledGame(tourist);
    // A main app id of 0 means the record names no group, so there is nothing to fetch.
    if (tourist.group_main_app_id != 0)
        emit myGames()->sigFetchAppGroup(tourist.group_main_app_id);
    showInstallDefaults();
}

void H5ButtonWidgetViewModel::showInstallDefaults()
{
    const auto library = myGames();
    // The package already recorded for the game wins; the recommended one is used only when none
    // is recorded.
    QString package = repository()->pkgIndex(m_gameId);
    if (package.isEmpty())
        package = QString::fromStdString(library->getRecommendedPkgIndex(m_gameId));
    // The callback may come after the page is gone, so it holds a weak pointer and then does
    // nothing. This needs the view model to be owned by a shared_ptr; otherwise the pointer is
    // empty from the start and the path text is never set.
    std::weak_ptr<H5ButtonWidgetViewModel> weak = weak_from_this();
    library->getDefaultInstallPath(library->resolveV63VolumeGameId(m_gameId), package.toStdString(),
                                   [weak](QString folder) {
                                       if (const auto self = weak.lock())
                                           self->m_delegate->setInstallPathText(folder);
                                   });
    if (m_showDx) {
        SPDLOG_INFO("show dx:{}", m_gameId);
        m_delegate->setDxSwitchVisible(true);
    }
}
