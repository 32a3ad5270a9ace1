// Uninstall, download preparation and updates: the removal of a game (file lists, the removal on
// the thread pool, the emulator's deferred end), the download-info and update-info requests
// before a download, and the relays and forwarders to the install models.
#include "GameStateModel.h"

#include "AppRegularModel.h"
#include "ConfigData.h"
#include "DownloadStatus.h"
#include "GameRegularModel.h"
#include "LauncherConfig.h"
#include "ModelProvider.h"
#include "MyGamesModel.h"
#include "NuboManager.h"
#include "RepositoryModel.h"
#include "Runner.h"
#include "T559Model.h"
#include "WeakSelf.h"
#include "utils/K204Editions.h"

#include <spdlog/spdlog.h>

namespace {

// The content id that stands for the whole game rather than one DLC.
constexpr int kWholeGame = 2147483647;
constexpr int kEmulatorId = 101;

// Looks the model up on each call, and the result may be null. The shared pointer keeps the
// library alive for as long as the caller, or a lambda that captured it, holds it.
std::shared_ptr<MyGamesModel> library()
{
    return ModelProvider::getModel<MyGamesModel>();
}

std::shared_ptr<GameRegularModel> gameDownloads()
{
    return ModelProvider::getModel<GameRegularModel>();
}

// Both callers test getAppType first, so these codes are singled out for emulator apps only. Code
// 28 for such an app leads to sigNuboNetworkError; the same code for another game takes the
// general failure path.
bool isEmulatorNetworkError(int code)
{
    return code == 6 || code == 28;
}

} // namespace

// ---- relays ----

void GameStateModel::connectDownloadRelays()
{
    // Connects signal to signal, so arguments pass through unchanged and pages need to listen to
    // this model only. Qt does not merge duplicate connections: a second call would deliver each
    // report twice. qOverload is needed because sigDownloadProgress exists with five and with six
    // arguments.
    if (const auto games = gameDownloads()) {
        // connect takes a raw pointer and does not own the sender; the connections end when either
        // object is destroyed.
        const GameRegularModel *g = games.get();
        connect(g, qOverload<int, QString, QString, QString, QString, QString>(
                       &GameRegularModel::sigDownloadProgress),
                this, qOverload<int, QString, QString, QString, QString, QString>(
                          &GameStateModel::sigDownloadProgress));
        connect(g, qOverload<int, QString, QString, QString, QString>(&GameRegularModel::sigDownloadProgress),
                this, qOverload<int, QString, QString, QString, QString>(&GameStateModel::sigDownloadProgress));
        connect(g, &GameRegularModel::sigDownloadProgressVersion2, this,
                &GameStateModel::sigDownloadProgressVersion2);
        connect(g, &GameRegularModel::sigSyncFenbaoState, this, &GameStateModel::sigSyncFenbaoState);
        connect(g, &GameRegularModel::sigDownloadVerifyProgress, this,
                &GameStateModel::sigDownloadVerifyProgress);
        connect(g, &GameRegularModel::sigInstallProgress, this, &GameStateModel::sigInstallProgress);
        connect(g, &GameRegularModel::sigUpdateStatus, this, &GameStateModel::sigUpdateStatus);
        connect(g, &GameRegularModel::sigError, this, &GameStateModel::sigError);
        connect(g, &GameRegularModel::sigInstallError, this, &GameStateModel::sigInstallError);
        connect(g, &GameRegularModel::sigDownloadAlert, this, &GameStateModel::sigDownloadAlert);
    }
    // Tool apps share the games' signals, so a receiver tells them apart by the id alone. Fewer
    // signals are relayed here than for games; install progress, verification and alerts, for
    // instance, are not among them.
    if (const auto apps = ModelProvider::getModel<AppRegularModel>()) {
        const AppRegularModel *a = apps.get();
        connect(a, qOverload<int, QString, QString, QString, QString, QString>(
                       &AppRegularModel::sigDownloadProgress),
                this, qOverload<int, QString, QString, QString, QString, QString>(
                          &GameStateModel::sigDownloadProgress));
        connect(a, qOverload<int, QString, QString, QString, QString>(&AppRegularModel::sigDownloadProgress),
                this, qOverload<int, QString, QString, QString, QString>(&GameStateModel::sigDownloadProgress));
        connect(a, &AppRegularModel::sigDownloadProgressVersion2, this,
                &GameStateModel::sigDownloadProgressVersion2);
        connect(a, &AppRegularModel::sigUpdateStatus, this, &GameStateModel::sigUpdateStatus);
        connect(a, &AppRegularModel::sigError, this, &GameStateModel::sigError);
        connect(a, &AppRegularModel::sigInstallError, this, &GameStateModel::sigInstallError);
    }
}

// ---- forwarders ----

void GameStateModel::cancelDownload(int gameId)
{
    if (const auto games = gameDownloads())
        games->cancelDownload(gameId);
}

void GameStateModel::pauseGame(int gameId, bool pause)
{
    if (const auto games = gameDownloads())
        games->pauseGame(gameId, pause);
}

void GameStateModel::pauseToolApp(int appId, bool pause)
{
    if (const auto apps = ModelProvider::getModel<AppRegularModel>())
        apps->pauseGame(appId, pause);
}

void GameStateModel::alertGame(int gameId, int action)
{
    if (const auto games = gameDownloads())
        games->alertGame(gameId, action);
}

// Covers games and tool apps; each model is tested separately, so a missing one does not keep the
// other from being cancelled.
void GameStateModel::cancelAllDownloads()
{
    if (const auto games = gameDownloads())
        games->cancelAllDownloads();
    if (const auto apps = ModelProvider::getModel<AppRegularModel>())
        apps->cancelAllDownloads();
}

// ---- uninstall ----

bool GameStateModel::isUninstalling(int gameId) const
{
    // The set is changed from the thread pool as well as from the model's thread, hence the lock
    // even for a read.
    std::lock_guard<std::mutex> lock(m_uninstallingMutex);
    return m_uninstalling.count(gameId) != 0;
}

// Build size and DLC sizes go together under one lock, so no reader that takes it sees one without
// the other. A later size query then has to ask again.
void GameStateModel::dropKeptSizes(int gameId)
{
    std::lock_guard<std::mutex> lock(m_sizesMutex);
    m_buildSizes.erase(gameId);
    m_dlcSizes.erase(gameId);
}

// Ends what uninstallGame began: clears the repository's uninstall flag, then takes the id out of
// the set. The repository is called before the lock is taken, so no foreign code runs under it.
// Erasing an id that is not in the set does nothing.
void GameStateModel::leaveUninstalling(int gameId)
{
    if (const auto repo = repository())
        repo->removeUninstallFlag(gameId);
    std::lock_guard<std::mutex> lock(m_uninstallingMutex);
    m_uninstalling.erase(gameId);
}

// Returns the game's button to the finished-download state, since the game counts as still
// installed. It runs on a pool thread when beginUninstall fails, so receivers on the GUI thread
// get the signals through Qt's queue, provided they use the default connection type.
void GameStateModel::cancelUninstall(int gameId)
{
    if (const auto games = library())
        emit games->sigCancelUninstall(gameId, kWholeGame);
    emit sigUpdateStatus(gameId, CGDownloadCode::DownloadComplete);
}

// Prepares the removal and returns before it is done. The status goes out first, then the
// downloader is stopped so that it does not work on files about to be deleted, and the id enters
// the set before any task is queued. After that, either the file lists are requested first or the
// removal is queued at once.
void GameStateModel::uninstallGame(int gameId)
{
    const auto games = library();
    const auto downloads = gameDownloads();
    SPDLOG_INFO("[game-uninstall] uninstallGame gameId={}, isNubo={}", gameId,
                games && games->getAppType(gameId));
    emit sigUpdateStatus(gameId, CGDownloadCode::Uninstalling);
    if (games)
        emit games->sigFetchGameResource(gameId);
    if (downloads) {
        downloads->stopDownloader(gameId);
        downloads->killGameDownloader(gameId);
    }
    dropKeptSizes(gameId);
    {
        // The inner block releases the lock before the request below. Its callback may call
        // leaveUninstalling, which takes the same non-recursive mutex.
        std::lock_guard<std::mutex> lock(m_uninstallingMutex);
        m_uninstalling.insert(gameId);
    }

    // Holds the model weakly, so a task that is still queued when the model goes away does
    // nothing. Once running, the locked pointer keeps the model alive until beginUninstall
    // returns.
    const auto removeOnPool = [weak = weakSelf(this), gameId] {
        Runner::runInThreadPool([weak, gameId] {
            if (const auto self = weak.lock())
                self->beginUninstall(gameId);
        });
    };
    // Here the removal waits for the lists. If they cannot be had, nothing has been deleted yet,
    // and the uninstall ends as a cancellation.
    if (downloads && downloads->needsGameInfoForUninstall(gameId)) {
        requestGameInfoForUninstall(gameId, [weak = weakSelf(this), gameId, removeOnPool](bool ok) {
            const auto self = weak.lock();
            if (!self)
                return;
            if (ok) {
                removeOnPool();
                return;
            }
            SPDLOG_ERROR("[rp] game {} uninstall failed at step requesting download info", gameId);
            // Same order as in beginUninstall: a receiver of the cancel signal that asks
            // isUninstalling already gets false.
            self->leaveUninstalling(gameId);
            self->cancelUninstall(gameId);
        });
        return;
    }
    // The kept sizes were dropped above, so they are asked for anew; the removal does not wait for
    // the answer.
    fetchGameSize(gameId);
    removeOnPool();
}

// Takes one of two ways. An emulator app with the emulator installed is handed to the emulator,
// and the method returns with the id still in the set; doNuboPostUninstall takes it out later.
// Everything else is removed here, including an emulator app whose emulator is gone, and ends in
// exactly one of the two final signals.
void GameStateModel::beginUninstall(int gameId)
{
    const auto games = library();
    const auto downloads = gameDownloads();
    const auto repo = repository();
    if (!games || !downloads || !repo)
        return;
    const bool emulatorApp = games->getAppType(gameId);
    const bool emulatorInstalled = NuboManager::getInstance().isNuboInstalled();
    SPDLOG_INFO("[game-uninstall] beginUninstall gameId={}, isNubo={}, nuboInstalled={}", gameId,
                emulatorApp, emulatorInstalled);
    if (emulatorApp && emulatorInstalled) {
        SPDLOG_INFO("[nubo-uninstall] deferred cleanup, calling Nubo SDK. gameId={}", gameId);
        // Called before the hand-over, because doNuboPostUninstall does not create this file.
        downloads->createUninstallFileForServer(gameId);
        NuboManager::getInstance().uninstallAppAsync(gameId, games->getNuboGamePkgName(gameId));
        return;
    }

    games->removeInstalledGame(gameId);
    games->removeGameLastBuild(gameId);
    const bool removed = downloads->uninstallGame(gameId);
    if (removed) {
        if (isK204EditionId(gameId))
            LauncherConfig::instanceForGame(gameId)->clearSettings();
        // The executable's path comes from the start path stored for the game, so it is read
        // before removeGame.
        if (gameId == T559Model::kGameId)
            repo->removeGpuPreference(getGameExePath(gameId));
        // For the multi-package title this removes only the current package's group.
        repo->removeGame(gameId);
        // Asked after removeGame, so the answer covers the packages that remain. The display name
        // stays while another package is still installed.
        if (gameId == T559Model::kGameId && !games->hasInstalledPackage(gameId))
            repo->removeDisplayName(gameId);
        downloads->createUninstallFileForServer(gameId);
        SPDLOG_INFO("[game-uninstall] immediate cleanup done. gameId={}", gameId);
    } else {
        SPDLOG_ERROR("[game-uninstall] uninstall failed. gameId={}", gameId);
    }
    // The game has left the set before anyone hears of the end.
    leaveUninstalling(gameId);
    if (removed)
        emit games->sigUninstalled(gameId, kWholeGame);
    else
        cancelUninstall(gameId);
}

// The second half of an emulator app's uninstall. It repeats the record keeping of beginUninstall
// but deletes no files, since the emulator has done that, and therefore has no failure branch. As
// there, the id leaves the set before sigUninstalled is sent.
void GameStateModel::doNuboPostUninstall(int gameId)
{
    Runner::runInThreadPool([weak = weakSelf(this), gameId] {
        const auto self = weak.lock();
        const auto games = library();
        const auto repo = repository();
        if (!self || !games || !repo)
            return;
        SPDLOG_INFO("[nubo-uninstall] postUninstall begin. gameId={}", gameId);
        games->removeInstalledGame(gameId);
        games->removeGameLastBuild(gameId);
        repo->removeGame(gameId);
        self->leaveUninstalling(gameId);
        SPDLOG_INFO("[nubo-uninstall] postUninstall done. gameId={}", gameId);
        emit games->sigUninstalled(gameId, kWholeGame);
    });
}

// ---- download preparation ----

void GameStateModel::requestPackageInfo(int gameId, const char *logText,
                                        std::function<void(int code)> onFailure)
{
    const auto games = library();
    if (!games || !repository())
        return;
    emit games->sigPrepareDownloadPackageInfo(gameId);
    // The lambda owns a reference to the library, so the signals can still be sent when the answer
    // arrives late.
    fetchGameResource(gameId, [games, gameId, logText, onFailure](const ModelResult &result) {
        // Both conditions must hold: a request that is ok but answers 404 goes to onFailure with
        // 404.
        if (!result.ok || result.code != 200) {
            onFailure(result.code);
            return;
        }
        SPDLOG_INFO("{}{}", logText, gameId);
        emit games->sigDownloadCheckStatus(gameId, 1);
        emit games->sigRequestDownload(gameId, 0, 1);
    });
}

void GameStateModel::prepareDownloadPackageInfo(int gameId)
{
    const auto games = library();
    // For an emulator app, code 6 gives sigNuboNetworkError and code 500 the general
    // acknowledgement; any other game gets the acknowledgement for both.
    requestPackageInfo(gameId, "prepareDownloadPackageInfo", [games, gameId](int code) {
        if (games->getAppType(gameId) && isEmulatorNetworkError(code))
            emit games->sigNuboNetworkError(gameId, code);
        else
            emit games->sigFetchAndDownloadGameAck(gameId, true);
    });
}

void GameStateModel::prepareDownloadNuboPackageInfo()
{
    const auto games = library();
    // The code is ignored because the emulator itself has no separate network-error signal here.
    // The callback uses the library without a test and relies on requestPackageInfo returning
    // early when there is none.
    requestPackageInfo(kEmulatorId, "prepareDownloadNuboPackageInfo", [games](int) {
        emit games->sigFetchAndDownloadGameAck(kEmulatorId, true);
    });
}

// ---- updates ----

bool GameStateModel::updateGame(int gameId, bool requestInfo)
{
    const auto downloads = gameDownloads();
    const auto repo = repository();
    if (!downloads || !repo)
        return false;
    downloads->stopDownloader(gameId);
    const bool needsAdmin = downloads->killRunningGameProcesses(gameId);
    if (requestInfo) {
        // Game 1 yields two requests, for 1 and 81, each with its own version codes and DLC lists.
        // Game 36 yields one request for 36.
        const std::vector<int> ids = gameId == 1 ? std::vector<int>{1, 81} : std::vector<int>{gameId};
        for (const int id : ids)
            requestGameUpdateInfo(id, repo->versionCode(id), repo->updateVersionCode(id), repo->dlcs(id),
                                  repo->targetDlcs(id));
        return false;
    }
    if (GameRegularModel::isPatcherGame(gameId)) {
        // The last two arguments tell the receivers which request this is: patchers send 1, 0, an
        // answered update request sends 1, 1 and download preparation 0, 1.
        if (const auto games = library())
            emit games->sigRequestDownload(gameId, 1, 0);
        return false;
    }
    return needsAdmin;
}

void GameStateModel::requestGameUpdateInfo(int gameId, const QString &versionCode,
                                           const QString &updateVersionCode, const std::string &dlcs,
                                           const std::string &targetDlcs)
{
    const auto games = library();
    const auto repo = repository();
    if (!games || !repo)
        return;
    MyGames::GameUpdateInfo::Req request;
    request.gameId = std::to_string(gameId);
    request.versionCode = versionCode.toStdString();
    request.updateVersionCode = updateVersionCode.toStdString();
    request.grayScaleTags = repo->grayScaleTags(gameId);
    request.dlcs = dlcs;
    request.targetDlcs = targetDlcs;
    // The library is held strongly and the model weakly: a good answer still starts the download
    // after the model has gone, while the retry signal, which belongs to the model, is then
    // dropped.
    games->getGameUpdateInfo(request, [weak = weakSelf(this), games, gameId](
                                          ModelResult result, MyGames::GameUpdateInfo::Res) {
        if (result.ok && result.code == 200) {
            emit games->sigRequestDownload(gameId, 1, 1);
        } else if (games->getAppType(gameId) && isEmulatorNetworkError(result.code)) {
            emit games->sigNuboNetworkError(gameId, result.code);
        } else if (const auto self = weak.lock()) {
            emit self->sigRetryUpdate(gameId);
        }
    });
}

void GameStateModel::requestNetworkProbConfig(int gameId,
                                              std::function<void(ModelResult, NetworkProbConfigData)> callback)
{
    // Without a library the callback is dropped uncalled, so a caller must not wait for it
    // unconditionally.
    if (const auto games = library())
        games->requestGameNetworkProbConfig(gameId, std::move(callback));
}
