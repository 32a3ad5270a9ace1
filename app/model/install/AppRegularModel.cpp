#include "AppRegularModel.h"

#include "AbstractDownloader.h"
#include "BehaviorModel.h"
#include "DownloadStatus.h"
#include "DownloaderFactory.h"
#include "File.h"
#include "GameRegularModel.h"
#include "InstallPaths.h"
#include "ModelProvider.h"
#include "MyGamesModel.h"
#include "ProgramRunner.h"
#include "RepositoryModel.h"
#include "ShellLayer.h"

#include <QDir>

#include <spdlog/spdlog.h>

namespace {

// The file entry of the download data that the engine fetched first: the installer.
const DownloadFileEntry *downloadedInstaller(const DownloadData &data)
{
    for (const DownloadFileEntry &file : data.files) {
        if (file.op != 3 && !file.url.empty() && !file.md5.empty())
            return &file;
    }
    return nullptr;
}

} // namespace

void AppRegularModel::startDownloader(int appId)
{
    if (postToModelThread([this, appId] { startDownloader(appId); }))
        return;
    if (AbstractDownloader *engine = engineOf(appId)) {
        if (engine->isStarted() && !engine->isStopped() && !engine->isError()) {
            spdlog::warn("[td] tool app {} already has a running engine, start ignored", appId);
            return;
        }
        removeGameDownloader(appId);
    }
    spdlog::info("[td] start to Download tool app, tool app id: {}", appId);
    getDownloadData(appId);
    checkCreateNewDirectories(appId);
    m_downloadType[appId] = 1;
    startAriaDownloader(appId);
}

void AppRegularModel::pauseGame(int appId, bool pause)
{
    spdlog::info("[td] to pause: {}, game id: {}?", pause, appId);
    RegularDownloadModel::pauseGame(appId, pause);
}

void AppRegularModel::getDownloadData(int appId)
{
    const auto games = library();
    if (!games)
        return;
    m_downloadData[appId] = games->getDownloadData(appId);
    spdlog::info("[td] AriaDownloader: about to download tool app ({}) with version {}", appId,
                 m_downloadData[appId].version_code);
    m_noVerifyMd5SizeLimit[appId] = games->getGameVersionInfo(appId).no_verify_md5_file_size_gt;
}

void AppRegularModel::checkCreateNewDirectories(int appId)
{
    spdlog::info("[td] checkCreateNewDirectories, tool app id: {}", appId);
    if (m_downloadData[appId].directories.empty())
        spdlog::info("[td] directories is empty, no need to check, tool app id: {}", appId);
    applyDirectoryEntries(appId);
}

void AppRegularModel::startAriaDownloader(int appId)
{
    spdlog::info("[td] startAriaDownloader, tool app id: {}", appId);
    if (m_downloadData[appId].is_encrypted)
        spdlog::info("[td] addr is encrypted: {}", appId);
    const QMap<QString, AriaFileTask> tasks = buildAriaTasks(appId);
    if (tasks.isEmpty()) {
        spdlog::warn("[td] no file need to download, quiting.");
        downloadStart(appId);
        downloadComplete(appId);
        return;
    }
    const DownloaderFactory *factory = DownloaderFactory::installed();
    if (!factory) {
        spdlog::error("[td] no download engines installed, tool app {} not started", appId);
        emit sigUpdateStatus(appId, CGDownloadCode::StartError);
        return;
    }
    spdlog::info("[td] {} files will be download", tasks.size());
    DownloaderFactory::AriaJob job;
    job.gameId = appId;
    job.gameContentId = m_downloadData[appId].app_content_id;
    job.path = Util::File::writeLocation(Util::File::kSystemDownload);
    job.downloadLinks = tasks;
    job.totalSize = m_downloadData[appId].size;
    job.alwaysChecksum = true;
    launchAriaDownloader(*factory, job, kPortBase);
}

void AppRegularModel::downloadStart(int appId)
{
    emit sigUpdateStatus(appId, CGDownloadCode::Start);
    if (engineOf(appId))
        spdlog::debug("Downloader started");
    const int type = m_downloadType.value(appId);
    m_downloadScene[appId] = 1;
    if (const auto behavior = events())
        behavior->installGameStart(appId, type, 1, true);
}

void AppRegularModel::downloadPause(int appId, bool ok)
{
    if (ok)
        spdlog::info("[td] pause, tool app id: {}", appId);
    else
        spdlog::info("[td] pause error, tool app id: {}", appId);
    RegularDownloadModel::downloadPause(appId, ok);
}

void AppRegularModel::downloadResume(int appId, bool ok)
{
    if (ok)
        spdlog::info("[td] resume, tool app id: {}", appId);
    else
        spdlog::info("[td] resume error, tool app id {}", appId);
    RegularDownloadModel::downloadResume(appId, ok);
}

void AppRegularModel::onTimeout(int appId, int gameContentId, int logType)
{
    spdlog::warn("[td] download timeout");
    RegularDownloadModel::onTimeout(appId, gameContentId, logType);
}

void AppRegularModel::onExit(int errorCode, QStringList collect, int appId, int gameContentId)
{
    spdlog::info("[td] OnExit error code {}, game id {}", errorCode, appId);
    emitExitProgress(appId);
    finishExit(errorCode, collect, appId, gameContentId);
}

void AppRegularModel::onCheckComplete(int appId)
{
    spdlog::info("[td] onCheckComplete: about to leave.");
    removeGameDownloader(appId);
}

void AppRegularModel::downloadComplete(int appId)
{
    spdlog::info("[td] download complete, tool app id: {}", appId);
    removeGameDownloader(appId);
    onInstallSuccess(appId);
}

void AppRegularModel::onFinished(int code)
{
    finishSilentInstall(code);
}

void AppRegularModel::onInstallSuccess(int appId)
{
    installProgress(appId, 100);
    if (const auto behavior = events()) {
        const auto repo = repository();
        const auto gameModel = ModelProvider::getModel<GameRegularModel>();
        behavior->installGameResult(
            appId, m_downloadType.value(appId), true, m_downloadScene.value(appId),
            !(repo && repo->updateOnceFlag(appId)), 0, std::string(), 0, nullptr,
            gameModel ? gameModel->getGameChannel(appId).toStdString() : std::string());
    }
    removeDeletedFiles(appId, [this, appId] { installDownloadedPackage(appId); });
}

void AppRegularModel::installDownloadedPackage(int appId)
{
    emit sigUpdateStatus(appId, CGDownloadCode::DownloadComplete);
    const QString folder = Util::File::writeLocation(Util::File::kSystemDownload);
    const DownloadData &data = m_downloadData[appId];
    const DownloadFileEntry *installer = downloadedInstaller(data);
    const std::string name = installer ? installer->path : std::string();
    if (folder.isEmpty() || name.empty()) {
        spdlog::error("[td] file path empty {}, {}, tool app id: {}", folder.toStdString(), name,
                      appId);
        return;
    }
    const QString joined = InstallPaths::confinedJoin(folder, QString::fromStdString(name));
    const QString path
        = joined.isEmpty() ? QDir(folder).absoluteFilePath(QString::fromStdString(name)) : joined;
    if (joined.isEmpty() || !ProgramRunner::checkProgram(path, folder, {*installer})) {
        spdlog::error(
            "[td] file path is not exist {}, something may be unexpected, tool app id: {}",
            path.toStdString(), appId);
        return;
    }
    spdlog::info("[td] will install package {}, tool app id: {}", path.toStdString(), appId);
    const int code = platform::ShellLayer::instance()->startElevated(path, {}, folder);
    spdlog::info("[td] start detached ret {}, tool app id: {}", code == platform::kStartedElevated,
                 appId);
    if (code != platform::kStartedElevated)
        spdlog::warn("[td] get last error: {}, tool app id: {}", code, appId);
}
