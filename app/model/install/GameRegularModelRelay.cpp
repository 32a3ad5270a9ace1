// The game model's relay of its engines' reports and the hand-off of a completed download.
#include "GameRegularModel.h"

#include "AbstractDownloader.h"
#include "BehaviorModel.h"
#include "DownloadStatus.h"
#include "ModelProvider.h"
#include "MyGamesModel.h"
#include "RepositoryModel.h"

#include <spdlog/spdlog.h>


namespace {

struct ChannelRow
{
    int gameId;
    GameRegularModel::CompletionStep step;
    const char *channel;
};

// The games whose completion installs DirectX (and the runtime) under a fixed channel.
constexpr ChannelRow kChannelTable[] = {
    {52, GameRegularModel::CompletionStep::InstallDxAndVc, "mkt-u26-official"},
    {79, GameRegularModel::CompletionStep::InstallDxAndVc, "mkt-u26-tournament"},
    {82, GameRegularModel::CompletionStep::InstallDxAndVc, "mkt-u26-kol"},
    {84, GameRegularModel::CompletionStep::InstallDxAndVc, "mkt-kd65-official"},
    {61, GameRegularModel::CompletionStep::InstallDx, "mkt-qb806-official"},
    {77, GameRegularModel::CompletionStep::InstallDx, "mkt-qb806-test"},
    {65, GameRegularModel::CompletionStep::InstallDx, "mkt-v904-official"},
    {68, GameRegularModel::CompletionStep::InstallDx, "mkt-s37-official"},
};

} // namespace

int GameRegularModel::recordDownloadStart(int gameId)
{
    if (engineOf(gameId))
        spdlog::debug("Downloader started");
    const auto repo = repository();
    const auto games = library();
    if (!repo || !games)
        return 0;
    const int type = m_downloadType.value(gameId);
    const int scene = games->matchesInstalledBuild(gameId) ? 2 : 1;
    m_downloadScene[gameId] = scene;
    repo->setHalfDownloadFlag(gameId, type);
    if (const auto behavior = events())
        behavior->installGameStart(gameId, type, scene, !repo->updateOnceFlag(gameId));
    return scene;
}

void GameRegularModel::downloadStart(int gameId)
{
    emit sigUpdateStatus(gameId, CGDownloadCode::Start);
    const int scene = recordDownloadStart(gameId);
    const auto games = library();
    const auto behavior = events();
    if (scene == 0 || !games || !behavior)
        return;
    if (gameId == 101)
        behavior->nuboDownloadStart();
    else if (games->isEmulatorApp(gameId))
        behavior->nuboGameDownloadStart(gameId);
    if (gameId == 61) {
        if (scene == 2)
            behavior->qb806Update();
        else
            behavior->qb806Install();
    }
}

void GameRegularModel::downloadHeadProgress(int gameId, int percent, QString currentSize,
                                            QString totalSize, QString speed,
                                            QString downloadStatus)
{
    emit sigDownloadProgress(gameId, progressText(percent), currentSize, totalSize, speed,
                             downloadStatus);
}

void GameRegularModel::installProgress(int gameId, int percent)
{
    RegularDownloadModel::installProgress(gameId, percent);
    const auto games = library();
    if (percent != 100 || gameId == 101 || !games || games->isEmulatorApp(gameId))
        return;
    createDesktopShortcut(gameId, true);
    const int mainAppId = games->getAppGroupMainAppId(gameId);
    if (mainAppId == 0 || mainAppId == gameId)
        createInstallFileForServer(gameId);
}

void GameRegularModel::downloadRequiredComplete(int gameId)
{
    emit sigUpdateStatus(gameId, CGDownloadCode::RequiredResourcesComplete);
}

void GameRegularModel::downloadComplete(int gameId)
{
    spdlog::debug("download complete");
    const auto repo = repository();
    const auto games = library();
    if (!repo || !games)
        return;
    const auto data = m_downloadData.constFind(gameId);
    if (data != m_downloadData.constEnd() && data->app_content_id != 0)
        repo->setAppContentId(gameId, data->app_content_id);
    repo->setForceAria2cDownloadType(gameId, false);
    removeGameDownloader(gameId);
    repo->setJointDesc(gameId, QString::fromStdString(games->getJointDesc(gameId)));
    repo->setOriginVersion(gameId, QString::fromStdString(games->getOriginVersion(gameId)));
    runCompletion(gameId, completionRoute(gameId));
}

GameRegularModel::CompletionRoute GameRegularModel::completionRoute(int gameId)
{
    const auto repo = repository();
    const auto games = library();
    if (games->isInstallScriptRequired(gameId))
        return {CompletionStep::ScriptInstall, {}};
    if ((gameId == 36 || gameId == 49) && !repo->updateOnceFlag(gameId))
        return {CompletionStep::FirstPatcherInstall, {}};
    if (gameId == 37)
        return {CompletionStep::PatcherUpdate, {}};
    for (const ChannelRow &row : kChannelTable) {
        if (row.gameId == gameId)
            return {row.step, QString::fromLatin1(row.channel)};
    }
    if (games->getRunDxSetup(gameId) && !meetDirectX(gameId))
        return {CompletionStep::ProcessDirectX, {}};
    if (repo->updateFlag(gameId))
        return {CompletionStep::AfterUpdate, {}};
    return {CompletionStep::InstallSuccess, {}};
}

void GameRegularModel::runCompletion(int gameId, const CompletionRoute &route)
{
    switch (route.step) {
    case CompletionStep::ScriptInstall:
        processScriptInstall(gameId);
        break;
    case CompletionStep::FirstPatcherInstall:
        onInstallSuccess(gameId);
        commonUpdate(gameId, 1, false);
        break;
    case CompletionStep::PatcherUpdate:
        if (const auto behavior = events()) {
            behavior->krStartDownloadFirstGameFinish();
            behavior->krStartDownloadGame();
            const auto repo = repository();
            if (repo && repo->firstPurchaseMarker(gameId)) {
                behavior->orvelK6StartDownloadFirstGameFinish();
                behavior->orvelK6StartDownloadGame();
            }
        }
        commonUpdate(gameId, 0, false);
        break;
    case CompletionStep::InstallDx:
        installDx(gameId, route.channel);
        break;
    case CompletionStep::InstallDxAndVc:
        installDxAndVc(gameId, route.channel);
        break;
    case CompletionStep::ProcessDirectX:
        processDirectX(gameId);
        break;
    case CompletionStep::AfterUpdate:
        afterUpdate(gameId);
        break;
    case CompletionStep::InstallSuccess:
        onInstallSuccess(gameId);
        break;
    }
}

void GameRegularModel::onExit(int errorCode, QStringList collect, int gameId, int gameContentId)
{
    spdlog::info("OnExit error code {}, game id {}", errorCode, gameId);
    emitExitProgress(gameId);
    AbstractDownloader *engine = engineOf(gameId);
    if (engine && engine->downloadType() == 2) {
        spdlog::info("[fr] in b27 downloader, OnExit");
        m_needSpaceSize[gameId] = engine->needSpaceSize();
        spdlog::info("[fr] need space size {}", m_needSpaceSize[gameId]);
    }
    finishExit(errorCode, collect, gameId, gameContentId);
    if (m_downloadType.value(gameId) == 2)
        uploadLogs(gameId, gameContentId, 1);
}

void GameRegularModel::onFinished(int code)
{
    const std::optional<int> gameId = finishSilentInstall(code);
    if (!gameId)
        return;
    if (const auto repo = repository())
        repo->setLastDownloadType(*gameId, m_downloadType.value(*gameId));
}
