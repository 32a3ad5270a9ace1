// The game model's relay of its engines' reports and the hand-off of a completed download.
#include "GameRegularModel.h"

#include "AbstractDownloader.h"
#include "BehaviorModel.h"
#include "DownloadStatus.h"
#include "ModelProvider.h"
#include "MyGamesModel.h"
#include "RepositoryModel.h"

#include <spdlog/spdlog.h>

#include <QProcess>

void GameRegularModel::downloadStart(int gameId)
{
    emit sigUpdateStatus(gameId, CGDownloadCode::Start);
    if (engineOf(gameId))
        spdlog::debug("Downloader started");
    const auto repo = repository();
    const auto games = library();
    if (!repo || !games)
        return;
    const int type = m_downloadType.value(gameId);
    const bool isUpdate = games->matchesInstalledBuild(gameId);
    const int scene = isUpdate ? 2 : 1;
    m_downloadScene[gameId] = scene;
    repo->setHalfDownloadFlag(gameId, type);
    const auto behavior = events();
    if (!behavior)
        return;
    behavior->installGameStart(gameId, type, scene, !repo->updateOnceFlag(gameId));
    if (gameId == 101)
        behavior->nuboDownloadStart();
    else if (games->isEmulatorApp(gameId))
        behavior->nuboGameDownloadStart(gameId);
    if (gameId == 61) {
        if (isUpdate)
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
}

void GameRegularModel::onExit(int errorCode, QStringList collect, int gameId, int gameContentId)
{
    spdlog::info("OnExit error code {}, game id {}", errorCode, gameId);
    emitExitProgress(gameId);
    AbstractDownloader *engine = engineOf(gameId);
    if (engine
        && (engine->inherits("B27Downloader") || engine->inherits("B27FirstPackageDownloader"))) {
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
    auto *process = qobject_cast<QProcess *>(sender());
    if (!process)
        return;
    const int gameId = process->property("GID").toInt();
    if (code != 0)
        return;
    installProgress(gameId, 100);
    emit sigUpdateStatus(gameId, CGDownloadCode::DownloadComplete);
    if (const auto games = library())
        emit games->sigGameDownloadComplete(gameId);
    if (const auto repo = repository()) {
        repo->removeHalfDownloadFlags(gameId);
        repo->setLastDownloadType(gameId, m_downloadType.value(gameId));
    }
    process->deleteLater();
}
