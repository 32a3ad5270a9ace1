#include "RegularDownloadModel.h"

#include "AbstractDownloader.h"
#include "AesDecode.h"
#include "BehaviorModel.h"
#include "DownloadStatus.h"
#include "MiscModel.h"
#include "ModelProvider.h"
#include "MyGamesModel.h"
#include "PortManager.h"
#include "RepairModel.h"
#include "RepositoryModel.h"

#include <spdlog/spdlog.h>

#include <QCoreApplication>
#include <QFile>
#include <QMetaObject>
#include <QMutexLocker>
#include <QProcess>
#include <QThread>
#include <QTimer>

#include <stdexcept>

std::shared_ptr<MyGamesModel> RegularDownloadModel::library()
{
    return ModelProvider::getModel<MyGamesModel>();
}

std::shared_ptr<BehaviorModel> RegularDownloadModel::events()
{
    return ModelProvider::getModel<BehaviorModel>();
}

void RegularDownloadModel::init()
{
    if (const auto repo = repository())
        connect(repo.get(), &RepositoryModel::sigLimitDownloadSpeedChanged, this,
                &RegularDownloadModel::onDownloadSpeedLimitChanged);
    if (const auto games = library()) {
        connect(games.get(), &MyGamesModel::sigBeforeExit, this, &RegularDownloadModel::onAppExit);
        connect(games.get(), &MyGamesModel::sigClearTouristGame, this,
                &RegularDownloadModel::onClearTouristGame);
    }
}

bool RegularDownloadModel::isDownloading(int gameId) const
{
    QMutexLocker lock(&m_registryMutex);
    const auto it = m_gameDownloader.constFind(gameId);
    return it != m_gameDownloader.constEnd() && it->downloader && it->downloader->isStarted();
}

bool RegularDownloadModel::postToModelThread(std::function<void()> call)
{
    if (QThread::currentThread() == thread())
        return false;
    QMetaObject::invokeMethod(this, std::move(call), Qt::QueuedConnection);
    return true;
}

// ---- registry ----

AbstractDownloader *RegularDownloadModel::engineOf(int gameId) const
{
    const auto it = m_gameDownloader.constFind(gameId);
    return it == m_gameDownloader.constEnd() ? nullptr : it->downloader;
}

void RegularDownloadModel::readEngine(int gameId,
                                      const std::function<void(AbstractDownloader *)> &read) const
{
    QMutexLocker lock(&m_registryMutex);
    read(engineOf(gameId));
}

bool RegularDownloadModel::launchAriaDownloader(const DownloaderFactory &factory,
                                                DownloaderFactory::AriaJob job, int portBase)
{
    const int gameId = job.gameId;
    job.rpcPort = PortManager::instance().allocatePort(portBase);
    spdlog::info("{}Game Port Available: {}", logTag(), job.rpcPort);
    if (job.rpcPort == -1) {
        emit sigUpdateStatus(gameId, CGDownloadCode::StartError);
        spdlog::error("{}no port available now. {}", logTag(), gameId);
        if (const auto behavior = events())
            behavior->unableToAccessPort();
        return false;
    }
    job.portSource = [this, gameId, portBase](int taken) {
        const int port = PortManager::instance().movePort(taken, portBase);
        QMutexLocker lock(&m_registryMutex);
        if (const auto entry = m_gameDownloader.find(gameId);
            port != -1 && entry != m_gameDownloader.end())
            entry->port = port;
        return port;
    };
    AbstractDownloader *engine = factory.createAriaDownloader(job, nullptr);
    if (const int limit = configuredSpeedLimit())
        engine->setSpeedLimit(limit);
    connectEngine(gameId, engine);
    registerEngine(gameId, job.rpcPort, engine);
    factory.start(engine);
    return true;
}

void RegularDownloadModel::registerEngine(int gameId, int port, AbstractDownloader *engine)
{
    QMutexLocker lock(&m_registryMutex);
    m_gameDownloader.insert(gameId, GameDownloaderEntry{port, engine});
}

void RegularDownloadModel::releaseEntry(const GameDownloaderEntry &entry)
{
    if (entry.downloader) {
        disconnect(entry.downloader, nullptr, this, nullptr);
        entry.downloader->deleteLater();
    }
    PortManager::instance().releasePort(entry.port);
}

int RegularDownloadModel::removeGameDownloader(int gameId)
{
    spdlog::info("removeGameDownloader,{}", gameId);
    GameDownloaderEntry entry;
    {
        QMutexLocker lock(&m_registryMutex);
        const auto it = m_gameDownloader.find(gameId);
        if (it == m_gameDownloader.end())
            return 0;
        entry = *it;
        m_gameDownloader.erase(it);
    }
    releaseEntry(entry);
    return 1;
}

void RegularDownloadModel::connectEngine(int gameId, AbstractDownloader *engine)
{
    connect(engine, &AbstractDownloader::started, this, [this, gameId] { downloadStart(gameId); });
    connect(engine, &AbstractDownloader::downloadComplete, this,
            &RegularDownloadModel::downloadComplete);
    connect(engine,
            qOverload<int, int, QString, QString, QString, QString>(
                &AbstractDownloader::downloadProgress),
            this, &RegularDownloadModel::downloadProgress);
    connect(engine, &AbstractDownloader::sigPaused, this,
            [this, gameId](bool ok) { downloadPause(gameId, ok); });
    connect(engine, &AbstractDownloader::sigResume, this,
            [this, gameId](bool ok) { downloadResume(gameId, ok); });
    connect(engine, &AbstractDownloader::sigDownloadVerify, this,
            [this, gameId] { downloadVerify(gameId); });
    connect(engine, &AbstractDownloader::sigExit, this, &RegularDownloadModel::onExit);
    connect(engine, &AbstractDownloader::sigTimeout, this, &RegularDownloadModel::onTimeout);
}

// ---- aria2 file tasks ----

QMap<QString, AriaFileTask> RegularDownloadModel::buildAriaTasks(int gameId)
{
    const DownloadData &data = m_downloadData[gameId];
    const auto limit = m_noVerifyMd5SizeLimit.constFind(gameId);
    const qint64 maxVerify = limit == m_noVerifyMd5SizeLimit.constEnd() ? -1 : *limit;
    if (data.is_encrypted) {
        AesDecode::loadSsl();
        AesDecode::buildKey(gameId);
    }
    QMap<QString, AriaFileTask> tasks;
    for (const DownloadFileEntry &file : data.files) {
        if (file.op == 3 || file.url.empty() || file.md5.empty())
            continue;
        std::string url = file.url;
        if (data.is_encrypted) {
            try {
                url = AesDecode::decrypt(file.url);
            } catch (const std::exception &) {
                spdlog::error("{}aes decrypt exception {}", logTag(), file.url);
            }
        }
        AriaFileTask task;
        task.url = QByteArray::fromStdString(url);
        task.md5 = QByteArray::fromStdString(file.md5);
        task.xxh = QByteArray::fromStdString(file.xxh);
        task.path = QByteArray::fromStdString(file.path);
        task.size = file.size;
        task.maxVerifyMd5FileSize = maxVerify;
        task.keyAsMd5 = true;
        task.keyAsMd5Fixed = false;
        tasks.insert(QString::fromStdString(file.path), task);
    }
    return tasks;
}

// ---- control ----

void RegularDownloadModel::pauseGame(int gameId, bool pause)
{
    AbstractDownloader *engine = engineOf(gameId);
    if (!engine || !engine->isStarted())
        return;
    if (pause) {
        engine->pause();
        emit sigUpdateStatus(gameId, CGDownloadCode::Pausing);
    } else {
        engine->resume();
        emit sigUpdateStatus(gameId, CGDownloadCode::Resuming);
    }
}

void RegularDownloadModel::cancelEngine(int gameId)
{
    AbstractDownloader *engine = engineOf(gameId);
    if (!engine)
        return;
    engine->cancel();
    QTimer::singleShot(1000, this, [this, gameId] { removeGameDownloader(gameId); });
    emit sigUpdateStatus(gameId, CGDownloadCode::DownloadCancel);
}

void RegularDownloadModel::cancelAllDownloads()
{
    const QList<int> ids = m_gameDownloader.keys();
    for (const int gameId : ids)
        cancelEngine(gameId);
}

void RegularDownloadModel::forceDelFiles(const QStringList &paths)
{
    for (const QString &path : paths) {
        QFile file(path);
        file.setPermissions(file.permissions() | QFileDevice::WriteOwner | QFileDevice::WriteUser);
        const bool removed = file.remove();
        std::lock_guard<std::mutex> lock(m_errorFilesMutex);
        if (removed) {
            spdlog::warn("Error file removed on exit: {}", path.toStdString());
            m_undeletedErrorFiles.remove(path);
        } else {
            spdlog::warn("Failed to remove error file on exit: {}", path.toStdString());
            m_undeletedErrorFiles.insert(path);
        }
    }
}

bool RegularDownloadModel::isUndeletedErrorFile(const QString &path) const
{
    std::lock_guard<std::mutex> lock(m_errorFilesMutex);
    return m_undeletedErrorFiles.contains(path);
}

void RegularDownloadModel::removeUndeletedErrorFile(const QString &path)
{
    std::lock_guard<std::mutex> lock(m_errorFilesMutex);
    m_undeletedErrorFiles.remove(path);
}

// ---- reports ----

QString RegularDownloadModel::progressText(int percent)
{
    return QStringLiteral("%1%2%").arg(QString(), QString::number(percent));
}

void RegularDownloadModel::downloadProgress(int gameId, int percent, QString currentSize,
                                            QString totalSize, QString speed,
                                            QString downloadStatus)
{
    const auto last = m_lastProgress.constFind(gameId);
    const int previous = last == m_lastProgress.constEnd() ? 0 : last->percent;
    if (previous / 5 < percent / 5) {
        if (const auto behavior = events())
            behavior->downloadPkgProgress(gameId, percent, speed.toLongLong());
    }
    m_lastProgress[gameId] = DownloadProgressRecord{currentSize, percent};
    emit sigDownloadProgress(gameId, progressText(percent), currentSize, totalSize, speed,
                             downloadStatus);
}

void RegularDownloadModel::buildProgress(int gameId, int percent, QString currentSize,
                                         QString totalSize, QString speed, QString buildStatus)
{
    emit sigBuildProgress(gameId, progressText(percent), currentSize, totalSize, speed,
                          buildStatus);
}

void RegularDownloadModel::downloadProgressVersion2(int gameId, float percent, QString tips,
                                                    int stage, QString downloadStatus)
{
    emit sigDownloadProgressVersion2(gameId, QString::number(percent, 'g', 6) + QLatin1Char('%'),
                                     tips, stage, downloadStatus);
}

void RegularDownloadModel::installProgress(int gameId, int percent)
{
    emit sigInstallProgress(gameId, QStringLiteral("%1%").arg(percent));
}

void RegularDownloadModel::onAllTypeDownloadComplete(int gameId)
{
    const auto games = library();
    const auto repair = ModelProvider::getModel<RepairModel>();
    if (games && repair)
        repair->writeProtectFiles(gameId, games->getGameVersionInfo(gameId));
    emit sigDownloadComplete(gameId);
}

void RegularDownloadModel::downloadPause(int gameId, bool ok)
{
    emit sigUpdateStatus(gameId, ok ? CGDownloadCode::Pause : CGDownloadCode::PauseError);
}

void RegularDownloadModel::downloadResume(int gameId, bool ok)
{
    emit sigUpdateStatus(gameId, ok ? CGDownloadCode::Resume : CGDownloadCode::ResumeError);
}

void RegularDownloadModel::downloadVerify(int gameId)
{
    spdlog::info("{}downloadVerify", logTag());
    emit sigUpdateStatus(gameId, CGDownloadCode::DownloadVerify);
}

void RegularDownloadModel::onTimeout(int gameId, int gameContentId, int logType)
{
    if (const auto behavior = events())
        behavior->gameDownloadStopLongtime(gameId);
    uploadLogs(gameId, gameContentId, logType);
}

void RegularDownloadModel::onDownloadProgressLag(int gameId, int gameContentId, int logType)
{
    uploadLogs(gameId, gameContentId, logType);
}

void RegularDownloadModel::uploadLogs(int gameId, int gameContentId, int logType)
{
    const auto misc = ModelProvider::getModel<MiscModel>();
    if (!misc)
        return;
    emit misc->sigUploadLog(logType);
    emit misc->sigUploadNativeLog(gameId, gameContentId, logType, false);
    emit misc->sigUploadNativeLog(gameId, gameContentId, logType, true);
}

void RegularDownloadModel::emitExitProgress(int gameId)
{
    emit sigDownloadProgress(gameId, QStringLiteral("0%"), QString(), QString(), QString(),
                             QCoreApplication::translate("KIV", "game-downloading-status"));
}

void RegularDownloadModel::finishExit(int errorCode, const QStringList &collect, int gameId,
                                      int gameContentId)
{
    removeGameDownloader(gameId);
    emit sigUpdateStatus(gameId, CGDownloadCode::DownloadError);
    QTimer::singleShot(0, this, [this, collect] { forceDelFiles(collect); });
    emit sigError(errorCode, gameId, gameContentId);
}

int RegularDownloadModel::getDownloadType(int gameId)
{
    return m_downloadType.value(gameId);
}

int RegularDownloadModel::getDownloadScene(int gameId)
{
    return m_downloadScene.value(gameId);
}

int RegularDownloadModel::configuredSpeedLimit()
{
    const auto repo = repository();
    return repo && repo->limitDownloadSpeed() ? repo->limitDownloadSpeedValue() : 0;
}

void RegularDownloadModel::onDownloadSpeedLimitChanged()
{
    const int limit = configuredSpeedLimit();
    for (const GameDownloaderEntry &entry : qAsConst(m_gameDownloader)) {
        if (entry.downloader)
            entry.downloader->setSpeedLimit(limit);
    }
}

void RegularDownloadModel::onAppExit()
{
    for (const GameDownloaderEntry &entry : qAsConst(m_gameDownloader)) {
        if (!entry.downloader)
            continue;
        entry.downloader->removeAriaControlFile();
        entry.downloader->killDownloadProcess();
    }
}

void RegularDownloadModel::onClearTouristGame()
{
    spdlog::info("onClearTouristGame");
    QTimer::singleShot(1000, this, [this] {
        QHash<int, GameDownloaderEntry> entries;
        {
            QMutexLocker lock(&m_registryMutex);
            entries.swap(m_gameDownloader);
        }
        for (const GameDownloaderEntry &entry : qAsConst(entries)) {
            if (!entry.downloader)
                continue;
            spdlog::info("killDownloadProcess");
            entry.downloader->killDownloadProcess();
            releaseEntry(entry);
        }
    });
}

void RegularDownloadModel::onStarted()
{
    spdlog::debug("silent install started.");
}

std::optional<int> RegularDownloadModel::finishSilentInstall(int code)
{
    auto *process = qobject_cast<QProcess *>(sender());
    if (!process || code != 0)
        return std::nullopt;
    const int gameId = process->property("GID").toInt();
    installProgress(gameId, 100);
    emit sigUpdateStatus(gameId, CGDownloadCode::DownloadComplete);
    if (const auto games = library())
        emit games->sigGameDownloadComplete(gameId);
    if (const auto repo = repository())
        repo->removeHalfDownloadFlags(gameId);
    process->deleteLater();
    return gameId;
}
