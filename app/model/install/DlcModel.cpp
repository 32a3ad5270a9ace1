#include "DlcModel.h"

#include "DistributionResp.h"
#include "DownloadStatus.h"
#include "DownloaderFactory.h"
#include "EmptiedFolders.h"
#include "FileGui.h"
#include "InstallPaths.h"
#include "LogicRequest.h"
#include "ModelProvider.h"
#include "MyGamesModel.h"
#include "PortManager.h"
#include "RepositoryModel.h"
#include "Runner.h"
#include "WeakSelf.h"

#include <QFileInfo>

#include <spdlog/spdlog.h>

#include <algorithm>

namespace {

bool downloadable(const AppDlcFile &file)
{
    return !file.md5.empty() && !file.url.empty();
}

// Error levels whose details reach the debug log.
bool loggedLevel(int level)
{
    return (level >= 1 && level <= 4) || (level >= 6 && level <= 9) || level == 13;
}

} // namespace

void DlcModel::fetchAppDlcs(int gameId,
                            std::function<void(ModelResult, MyDlc::RiriVucs::Res)> callback)
{
    LogicRequest().getFileDistributionDownloadDlcs(
        gameId, [weak = weakSelf(this), gameId, callback = std::move(callback)](AppDlcsResp reply) {
            const auto self = weak.lock();
            if (!self)
                return;
            MyDlc::RiriVucs::Res result;
            if (!respHasError(reply, kModelId)) {
                result.dlcs = reply.data.dlcs;
                std::lock_guard<std::mutex> lock(self->m_mutex);
                self->m_dlcLists.insert(gameId, reply.data.dlcs);
            }
            if (callback)
                callback(makeModelResult(reply), std::move(result));
        });
}

std::vector<AppDlc> DlcModel::dlcsOf(int gameId, int contentId) const
{
    std::vector<AppDlc> found;
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto list = m_dlcLists.constFind(gameId);
    if (list == m_dlcLists.constEnd())
        return found;
    std::copy_if(list->begin(), list->end(), std::back_inserter(found),
                 [contentId](const AppDlc &dlc) { return dlc.app_content_id == contentId; });
    return found;
}

DlcModel::ProgressEntry DlcModel::progressOf(int gameId, int contentId)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_progress[gameId][contentId];
}

QString DlcModel::getDlcName(int gameId, int contentId) const
{
    const std::vector<AppDlc> dlcs = dlcsOf(gameId, contentId);
    return dlcs.empty() ? QString() : QString::fromStdString(dlcs.front().display_name);
}

std::int64_t DlcModel::getDlcDownloadSize(int gameId, int contentId) const
{
    std::int64_t size = 0;
    for (const AppDlc &dlc : dlcsOf(gameId, contentId)) {
        for (const AppDlcFile &file : dlc.files) {
            if (downloadable(file))
                size += file.size;
        }
    }
    return size;
}

std::int64_t DlcModel::getDlcRemainingSize(int gameId, int contentId)
{
    const std::int64_t percent = progressOf(gameId, contentId).percent;
    return (100 - percent) * getDlcDownloadSize(gameId, contentId) / 100;
}

QString DlcModel::getDlcCurrentSizeText(int gameId, int contentId)
{
    return progressOf(gameId, contentId).currentSize;
}

void DlcModel::startDownloader(int gameId, int game_content_id)
{
    const int contentId = game_content_id;
    const auto game = m_downloads.constFind(gameId);
    if (game != m_downloads.constEnd() && game->contains(contentId)) {
        AbstractDownloader *engine = game->value(contentId).downloader;
        if (engine && engine->isStarted() && !engine->isStopped() && !engine->isError()) {
            SPDLOG_WARN("[{}][{}] dlc is downloading, start ignored", gameId, contentId);
            return;
        }
        releaseDownload(gameId, contentId);
    }

    QMap<QString, AriaFileTask> tasks;
    for (const AppDlc &dlc : dlcsOf(gameId, contentId)) {
        for (const AppDlcFile &file : dlc.files) {
            if (!downloadable(file))
                continue;
            AriaFileTask task;
            task.url = QByteArray::fromStdString(file.url);
            task.md5 = QByteArray::fromStdString(file.md5);
            task.path = QByteArray::fromStdString(file.path);
            tasks.insert(QString::fromStdString(file.url), task);
        }
    }
    if (tasks.isEmpty()) {
        SPDLOG_INFO("no file need to download, quiting.");
        emit sigUpdateStatus(gameId, contentId, CGDownloadCode::StartError);
        return;
    }

    const auto repository = ModelProvider::getModel<RepositoryModel>();
    const QString installPath
        = repository ? repository->dlcInstallPath(gameId, contentId) : QString();
    const DownloaderFactory *factory = DownloaderFactory::installed();
    if (installPath.isEmpty() || !factory) {
        // Without its folder the engine would write into the client's own download folder.
        SPDLOG_ERROR("[{}][{}] dlc cannot start: {}", gameId, contentId,
                     installPath.isEmpty() ? "install path is empty" : "no downloader factory");
        emit sigUpdateStatus(gameId, contentId, CGDownloadCode::StartError);
        return;
    }

    SPDLOG_INFO("{} file will be downloaded.", tasks.size());
    const int port = PortManager::instance().allocatePort(kPortBase);
    SPDLOG_INFO("DLC Port Available: {}", port);
    if (port == -1) {
        emit sigUpdateStatus(gameId, contentId, CGDownloadCode::StartError);
        return;
    }

    DownloaderFactory::AriaJob job;
    job.gameId = gameId;
    job.gameContentId = contentId;
    job.path = installPath;
    job.downloadLinks = tasks;
    job.rpcPort = port;
    job.totalSize = getDlcDownloadSize(gameId, contentId);
    job.alwaysChecksum = true;
    job.portSource = [this, gameId, contentId](int taken) {
        const int port = PortManager::instance().movePort(taken, kPortBase);
        if (port != -1 && m_downloads.value(gameId).contains(contentId))
            m_downloads[gameId][contentId].port = port;
        return port;
    };
    AbstractDownloader *engine = factory->createAriaDownloader(job, this);
    connectEngine(engine, gameId, contentId);
    m_downloads[gameId][contentId] = {port, engine};
    // A failed start ends through the engine's sigExit on the next turn of the event loop.
    factory->start(engine);
}

void DlcModel::connectEngine(AbstractDownloader *engine, int gameId, int contentId)
{
    connect(engine, &AbstractDownloader::started, this,
            [this, gameId, contentId] { downloadStart(gameId, contentId, true); });
    connect(engine, &AbstractDownloader::downloadComplete, this,
            [this, gameId, contentId](int) { downloadComplete(gameId, contentId); });
    connect(engine,
            qOverload<int, int, QString, QString, QString, QString>(
                &AbstractDownloader::downloadProgress),
            this,
            [this, gameId, contentId](int, int percent, QString currentSize, QString totalSize,
                                      QString, QString) {
                downloadProgress(gameId, contentId, percent, currentSize, totalSize);
            });
    connect(engine, &AbstractDownloader::errorHappened, this,
            [this, gameId, contentId](int, ErrorCode::code error, QString message, QString file) {
                errorHappened(gameId, contentId, error, message, file);
            });
    connect(engine, &AbstractDownloader::sigPaused, this,
            [this, gameId, contentId](bool ok) { downloadPause(gameId, contentId, ok); });
    connect(engine, &AbstractDownloader::sigResume, this,
            [this, gameId, contentId](bool ok) { downloadResume(gameId, contentId, ok); });
    connect(engine, &AbstractDownloader::sigExit, this, &DlcModel::exit);
}

void DlcModel::releaseDownload(int gameId, int contentId)
{
    auto game = m_downloads.find(gameId);
    if (game == m_downloads.end())
        return;
    const auto entry = game->find(contentId);
    if (entry == game->end())
        return;
    PortManager::instance().releasePort(entry->port);
    if (entry->downloader) {
        entry->downloader->disconnect(this);
        entry->downloader->deleteLater();
    }
    game->erase(entry);
    if (game->isEmpty())
        m_downloads.erase(game);
}

void DlcModel::downloadStart(int gameId, int game_content_id, bool ok)
{
    if (ok) {
        emit sigUpdateStatus(gameId, game_content_id, CGDownloadCode::Start);
        return;
    }
    emit sigUpdateStatus(gameId, game_content_id, CGDownloadCode::StartError);
    releaseDownload(gameId, game_content_id);
}

void DlcModel::downloadProgress(int gameId, int game_content_id, int percent, QString currentSize,
                                QString totalSize)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_progress[gameId][game_content_id] = {currentSize, percent};
    }
    // Only the completion reports the end ("100", through sigReport).
    emit sigDownloadProgress(gameId, game_content_id, QString::number(std::min(percent, 99)),
                             currentSize, totalSize);
}

void DlcModel::downloadComplete(int gameId, int game_content_id)
{
    SPDLOG_INFO("[{}][{}] download complete.", gameId, game_content_id);
    emit sigDownloadProgress(gameId, game_content_id, QStringLiteral("99"), QString(), QString());
    emit sigReport(gameId, game_content_id, QStringLiteral("100"), QString(), QString(), QString());
    if (const auto repository = ModelProvider::getModel<RepositoryModel>()) {
        for (const AppDlc &dlc : dlcsOf(gameId, game_content_id))
            repository->setDlcVersionCode(gameId, game_content_id,
                                          QString::fromStdString(dlc.version_code));
    }
    releaseDownload(gameId, game_content_id);
}

void DlcModel::errorHappened(int gameId, int game_content_id, ErrorCode::code errorLevel,
                             [[maybe_unused]] QString errorMsg, [[maybe_unused]] QString url)
{
    if (loggedLevel(errorLevel))
        SPDLOG_DEBUG("[{}][{}]error level:{}error msg{}url: {}", gameId, game_content_id,
                     int(errorLevel), errorMsg.toStdString(), url.toStdString());
    emit sigUpdateStatus(gameId, game_content_id, CGDownloadCode::DownloadError);
    releaseDownload(gameId, game_content_id);
}

void DlcModel::downloadPause(int gameId, int game_content_id, bool ok)
{
    emit sigUpdateStatus(gameId, game_content_id,
                         ok ? CGDownloadCode::Pause : CGDownloadCode::PauseError);
}

void DlcModel::downloadResume(int gameId, int game_content_id, bool ok)
{
    emit sigUpdateStatus(gameId, game_content_id,
                         ok ? CGDownloadCode::Resume : CGDownloadCode::ResumeError);
}

void DlcModel::exit(int errorCode, QStringList collector, int gameId, int gameContentId)
{
    Q_UNUSED(errorCode)
    Q_UNUSED(collector)
    releaseDownload(gameId, gameContentId);
    emit sigUpdateStatus(gameId, gameContentId, CGDownloadCode::DownloadError);
}

void DlcModel::setDlcDownloadPaused(int gameId, int contentId, bool paused)
{
    const DownloadEntry entry = m_downloads.value(gameId).value(contentId);
    if (!entry.downloader || !entry.downloader->isStarted())
        return;
    if (paused)
        entry.downloader->pause();
    else
        entry.downloader->resume();
}

void DlcModel::uninstallDlc(int gameId, int contentId)
{
    releaseDownload(gameId, contentId);
    const auto repository = ModelProvider::getModel<RepositoryModel>();
    const QString root = repository ? repository->dlcInstallPath(gameId, contentId) : QString();

    QStringList files;
    if (!root.isEmpty() && QFileInfo::exists(root)) {
        for (const AppDlc &dlc : dlcsOf(gameId, contentId)) {
            for (const AppDlcFile &file : dlc.files) {
                QString reason;
                const QString joined
                    = InstallPaths::confinedJoin(root, QString::fromStdString(file.path), &reason);
                if (!joined.isEmpty())
                    files.append(joined);
                else
                    SPDLOG_ERROR("[{}][{}] dlc file {} not removed: {}", gameId, contentId,
                                 file.path, reason.toStdString());
            }
        }
    } else {
        SPDLOG_WARN("[{}][{}] dlc install path is empty or missing: {}", gameId, contentId,
                    root.toStdString());
    }

    // The loading dialog waits for the notice, so it is raised whatever was found to remove.
    Runner::runInThreadPool([files, root, gameId, contentId] {
        for (const QString &file : files)
            install::removeFileAndEmptyFolders(root, file);
        if (const auto repository = ModelProvider::getModel<RepositoryModel>())
            repository->removeDlc(gameId, contentId);
        if (const auto games = ModelProvider::getModel<MyGamesModel>())
            emit games->sigUninstalled(gameId, contentId);
    });
}

void DlcModel::openDlcFolder(int gameId, int contentId)
{
    const auto repository = ModelProvider::getModel<RepositoryModel>();
    const QString path = repository ? repository->dlcInstallPath(gameId, contentId) : QString();
    if (path.isEmpty()) {
        SPDLOG_INFO("dlc({}, {}) install path is empty", gameId, contentId);
        return;
    }
    const QFileInfo info(path);
    const QString folder = info.isDir() ? info.absoluteFilePath() : info.absolutePath();
    SPDLOG_INFO("open dlc folder {}", folder.toStdString());
    Util::File::openInExplorer(folder);
}
