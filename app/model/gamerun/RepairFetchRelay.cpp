// Repair through the downloader program: the model writes the list of files to repair and has
// the downloader program's repair engine rebuild them; the engine's reports drive the game's
// button and page like a download.
#include "RepairModel.h"

#include "AbstractDownloader.h"
#include "BehaviorModel.h"
#include "DownloadStatus.h"
#include "DownloaderFactory.h"
#include "GameRegularModel.h"
#include "MiscModel.h"
#include "ModelProvider.h"
#include "MyGamesModel.h"
#include "RepositoryModel.h"

#include <QCoreApplication>

#include <spdlog/spdlog.h>

#include <set>

namespace {

using CGDownloadCode::DownloadStatus;

QString percentText(int percent)
{
    // 45 gives "45%": %1 is the place marker and the last % is plain text.
    return QStringLiteral("%1%").arg(percent);
}

} // namespace

void RepairModel::startRepairFR(int gameId, bool afterProtectedCheck)
{
    // The file lists are read when the channel is up, not now, so they must stay in place until
    // then.
    whenChannelUp(gameId, [this, gameId, afterProtectedCheck] {
        repairGameByFR(gameId, afterProtectedCheck);
    });
}

void RepairModel::startCrashRepairFR(int gameId)
{
    whenChannelUp(gameId, [this, gameId] { crashRepairFR(gameId); });
}

void RepairModel::whenChannelUp(int gameId, const std::function<void()> &repair)
{
    const auto misc = ModelProvider::getModel<MiscModel>();
    if (!misc) {
        SPDLOG_ERROR("[RepairModel][{}] no messaging channel to repair with", gameId);
        return;
    }
    // The engine lives on the model's thread, where its pause, its reports and its release
    // reach it.
    const auto runOnce = [this, repair, claimed = std::make_shared<std::atomic_bool>(false)] {
        // exchange() gives back the old value, so the first caller alone gets false and passes;
        // the copies of runOnce share the one flag. The call is direct on the model's thread and
        // queued from another.
        if (!claimed->exchange(true))
            QMetaObject::invokeMethod(this, repair);
    };
    if (misc->isZmqInited()) {
        runOnce();
        return;
    }
    // The ports are announced once. The channel is checked again once the handler is in place,
    // so an announcement made before the connection is not missed; whichever sees the channel
    // up first runs the repair.
    const QMetaObject::Connection handler = connect(misc.get(), &MiscModel::sigZeroMQPorts, this,
                                                    [runOnce](int, int, int) { runOnce(); });
    // The announcement may come during this very emit: the handler then claims the repair, and the
    // call below finds the flag set and does nothing. A handler left connected likewise starts
    // nothing on later announcements.
    emit misc->sigInitZmqFromRepair(gameId);
    if (misc->isZmqInited()) {
        disconnect(handler);
        runOnce();
    }
}

void RepairModel::repairGameByFR(int gameId, bool afterProtectedCheck)
{
    startFRRepair(gameId, false, afterProtectedCheck);
}

void RepairModel::crashRepairFR(int gameId)
{
    startFRRepair(gameId, true, false);
}

// Checks for a running repair, writes the file list, creates the engine, enters it in the map and
// starts it, in that order. Without an engine it calls the failure handler itself, which clears
// the lists as for a repair that ran and failed.
void RepairModel::startFRRepair(int gameId, bool isCrashRepair, bool afterProtectedCheck)
{
    AbstractDownloader *engine = nullptr;
    {
        // Held from the look-up in the map to the insert, so two calls cannot both start a repair
        // of one game. m_mutex alone would not do, as it is let go in between while the list is
        // written. Starts of the same kind for other games wait here too.
        QMutexLocker start(isCrashRepair ? &m_frCrashRepairMutex : &m_frRepairMutex);
        QHash<int, RepairTask> &tasks = isCrashRepair ? m_frCrashRepairTasks : m_frRepairTasks;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (tasks.contains(gameId)) {
                if (isCrashRepair)
                    SPDLOG_WARN("[RepairModel][{}] being crashRepairFR already.", gameId);
                else
                    SPDLOG_WARN("[RepairModel][{}] being repairing already.", gameId);
                return;
            }
        }
        // A staged repair goes on with the list the downloader program saved itself.
        if (!readAppState(gameId)) {
            // An empty list does not end the repair here, unlike in startAriaRepair(): the engine
            // is created and started all the same.
            const QStringList paths = frRepairPaths(gameId, isCrashRepair, afterProtectedCheck);
            SPDLOG_INFO("RepairModel: {} files need to repair", paths.size());
            if (const auto behavior = ModelProvider::getModel<BehaviorModel>())
                behavior->repairePkg(gameId);
            // With no path, or when the write fails, no list is left: the downloader program
            // must never repair an older, unrelated one.
            saveLinksToFile(paths, gameId);
        }
        engine = createFRRepairDownloader(gameId, isCrashRepair);
        if (engine) {
            std::lock_guard<std::mutex> lock(m_mutex);
            tasks.insert(gameId, RepairTask{0, engine});
        }
    }
    // Started outside the lock: the engine may report its start at once, and a listener may
    // then start another repair.
    if (engine) {
        DownloaderFactory::installed()->start(engine);
        if (const auto repository = ModelProvider::getModel<RepositoryModel>())
            repository->setHalfRepairFlag(gameId, 2);
        return;
    }
    // Reported as a failed repair, so that the game's button does not wait for it.
    if (isCrashRepair)
        onCrashRepairError(-1, {}, gameId);
    else
        onRepairError(-1, {}, gameId);
}

std::vector<DownloadFileEntry> RepairModel::protectedRepairSources(int gameId, bool needUrl)
{
    std::vector<DownloadFileEntry> pending;
    std::vector<DownloadFileEntry> sources;
    {
        std::lock_guard<std::mutex> lock(s_listMutex);
        pending = s_pendingRepairFiles.value(gameId);
        sources = s_repairSourceFiles.value(gameId);
    }
    std::vector<DownloadFileEntry> taken;
    for (const DownloadFileEntry &local : pending) {
        for (const DownloadFileEntry &server : sources) {
            if (server.path != local.path || server.op == 3)
                continue;
            SPDLOG_INFO("repair filesInfo, [server] url: {},  size: {}, md5: {}, path: {}.  "
                        "[local] size: {},  md5: {} ",
                        server.url, server.size, server.md5, server.path, local.size, local.md5);
            // With an MD5 on the server's side the MD5s must be equal and the sizes do not count.
            // Without one the local entry must have none either and the sizes must match: 100 and
            // 100 bytes pass, 100 and 90 do not.
            const bool sameContent = server.md5.empty()
                                         ? local.md5.empty() && server.size == local.size
                                         : server.md5 == local.md5;
            // The search goes on, as a later server entry for the same path may still fit. The
            // aria2 repair needs an address to fetch from; the relay hands on paths alone and asks
            // with needUrl false.
            if (!sameContent || (needUrl && server.url.empty()))
                continue;
            SPDLOG_INFO("repair filesInfo download, [server] url: {},  size: {}, md5: {}, "
                        "path: {}.  [local] size: {},  md5: {} ",
                        server.url, server.size, server.md5, server.path, local.size, local.md5);
            taken.push_back(server);
            // One server entry is enough for a pending one. A file pending twice is taken twice
            // here and reduced to one by the callers, through the task map or the path set.
            break;
        }
    }
    return taken;
}

QStringList RepairModel::frRepairPaths(int gameId, bool isCrashRepair, bool afterProtectedCheck)
{
    std::vector<DownloadFileEntry> entries;
    if (afterProtectedCheck) {
        // Called without the lock that the other branch takes: protectedRepairSources() locks
        // s_listMutex itself, and one thread must not lock a std::mutex twice.
        entries = protectedRepairSources(gameId, false);
    } else {
        std::lock_guard<std::mutex> lock(s_listMutex);
        entries
            = isCrashRepair ? s_crashRepairFiles.value(gameId) : s_repairSourceFiles.value(gameId);
    }
    const auto repository = ModelProvider::getModel<RepositoryModel>();
    const QString installDir = repository ? repository->installPath(gameId) : QString();
    // Ordered by UTF-16 code units, each path once.
    std::set<QString> paths;
    for (const DownloadFileEntry &entry : entries) {
        // A missing MD5 drops an entry in an ordinary repair alone. A crash repair takes it as
        // listed, and after the protected check the sizes have already been compared.
        if (entry.op == 3 || (!isCrashRepair && !afterProtectedCheck && entry.md5.empty()))
            continue;
        // serverFile() serves as a test here: a path that gives no file inside the install folder
        // is left out, while the list keeps the server's own spelling of the others.
        if (serverFile(gameId, installDir, entry.path).isEmpty())
            continue;
        paths.insert(QString::fromStdString(entry.path));
    }
    return QStringList(paths.begin(), paths.end());
}

// Creates and connects the engine; startFRRepair() enters it in the map and starts it. The engine
// has no parent and belongs to the caller until it is in the map. The connections are made before
// the start, so an early report is not lost.
AbstractDownloader *RepairModel::createFRRepairDownloader(int gameId, bool isCrashRepair)
{
    const DownloaderFactory *factory = DownloaderFactory::installed();
    const auto repository = ModelProvider::getModel<RepositoryModel>();
    const auto games = ModelProvider::getModel<MyGamesModel>();
    if (!factory || !repository || !games) {
        SPDLOG_ERROR("[RepairModel][{}] no download engines, the repair does not start", gameId);
        return nullptr;
    }
    // A repair rebuilds the installed version: it is the job's target, and there is no origin.
    DownloaderFactory::FRJob job;
    job.gameId = gameId;
    job.gameContentId = games->getAppContentId(gameId);
    job.path = repository->installPath(gameId);
    job.targetVersion = repository->versionCode(gameId);
    job.targetDlcs = QString::fromStdString(repository->dlcs(gameId));
    AbstractDownloader *engine
        = factory->createFRDownloader(DownloaderFactory::FRVariant::Repair, job, nullptr);
    if (repository->limitDownloadSpeed())
        engine->setSpeedLimit(repository->limitDownloadSpeedValue());

    connect(engine,
            qOverload<int, int, QString, QString, QString, QString>(
                &AbstractDownloader::downloadProgress),
            this, &RepairModel::onDownloadProgress);
    // Failures go straight to the handlers of the aria2 repairs; starts and successes pass through
    // the FR ones, which tell the behavior model first.
    if (isCrashRepair) {
        connect(engine, &AbstractDownloader::started, this,
                [this, gameId] { onFRCrashRepairStart(gameId); });
        connect(engine, &AbstractDownloader::downloadComplete, this,
                &RepairModel::onFRCrashRepairComplete);
        connect(engine, &AbstractDownloader::sigExit, this, &RepairModel::onCrashRepairError);
    } else {
        connect(engine, &AbstractDownloader::started, this,
                [this, gameId] { onFRRepairStart(gameId); });
        connect(engine, &AbstractDownloader::downloadComplete, this,
                &RepairModel::onFRRepairComplete);
        connect(engine, &AbstractDownloader::sigExit, this, &RepairModel::onRepairError);
    }
    connect(engine, &AbstractDownloader::sigBuildProgress, this, &RepairModel::onBuildProgress);
    // The percentage is cut to a whole number, so 99.7 is passed on as 99.
    connect(engine, &AbstractDownloader::sigDownloadVerifyProgress, this,
            [this](int id, float percent) { onDownloadVerifyProgress(id, int(percent)); });
    connect(engine, &AbstractDownloader::sigDownloadHeadProgress, this,
            &RepairModel::onDownloadHeadProgress);
    connect(engine, &AbstractDownloader::sigPaused, this,
            [this, gameId](bool ok) { onDownloadPause(gameId, ok); });
    connect(engine, &AbstractDownloader::sigResume, this,
            [this, gameId](bool ok) { onDownloadResume(gameId, ok); });
    // These connections end at another object, so the disconnect in releaseTasks() does not cut
    // them; they last until the engine is deleted.
    if (const auto downloads = ModelProvider::getModel<GameRegularModel>()) {
        connect(engine, &AbstractDownloader::sigTimeout, downloads.get(),
                &GameRegularModel::onTimeout);
        connect(engine, &AbstractDownloader::sigDownloadProgressLag, downloads.get(),
                &GameRegularModel::onDownloadProgressLag);
    }
    return engine;
}

void RepairModel::pauseGame(int gameId, bool pause)
{
    SPDLOG_INFO("pauseGame");
    AbstractDownloader *engine = nullptr;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // An unknown game gives a task without an engine. Only the relay's ordinary repairs are
        // looked up, so for an aria2 or a crash repair the call does nothing. The lock is dropped
        // before the engine is used, as a report made at once may end in a handler that locks
        // m_mutex.
        engine = m_frRepairTasks.value(gameId).engine;
    }
    if (!engine || !engine->isStarted())
        return;
    // The interim status goes first: the engine's outcome may be reported at once.
    if (const auto downloads = ModelProvider::getModel<GameRegularModel>())
        emit downloads->sigUpdateStatus(gameId,
                                        pause ? DownloadStatus::Pausing : DownloadStatus::Resuming);
    if (pause)
        engine->pause();
    else
        engine->resume();
}

void RepairModel::onFRRepairStart(int gameId)
{
    if (const auto behavior = ModelProvider::getModel<BehaviorModel>())
        behavior->startFix(gameId);
    emit sigRepairStart(gameId);
}

void RepairModel::onFRCrashRepairStart(int gameId)
{
    onFRRepairStart(gameId);
}

void RepairModel::onFRRepairComplete(int gameId)
{
    // onRepairComplete() comes last: it releases the engine whose signal is being handled and then
    // tells the listeners.
    if (const auto behavior = ModelProvider::getModel<BehaviorModel>())
        behavior->fixSuccess(gameId);
    onRepairComplete(gameId);
}

void RepairModel::onFRCrashRepairComplete(int gameId)
{
    if (const auto behavior = ModelProvider::getModel<BehaviorModel>())
        behavior->fixSuccess(gameId);
    onCrashRepairComplete(gameId);
}

void RepairModel::onDownloadProgress(int gameId, int percent, QString currentSize,
                                     QString totalSize, QString speed, QString downloadStatus)
{
    // The comparison is with the translated text, so it matches when the engine sends that text in
    // the language now in use; other texts go through unchanged.
    if (downloadStatus == QCoreApplication::translate("KIV", "game-downloading-status"))
        downloadStatus = QCoreApplication::translate("KIV", "repairing");
    if (const auto downloads = ModelProvider::getModel<GameRegularModel>())
        emit downloads->sigDownloadProgress(gameId, percentText(percent), currentSize, totalSize,
                                            speed, downloadStatus);
}

void RepairModel::onDownloadHeadProgress(int gameId, int percent, QString currentSize,
                                         QString totalSize, QString speed, QString downloadStatus)
{
    onDownloadProgress(gameId, percent, std::move(currentSize), std::move(totalSize),
                       std::move(speed), std::move(downloadStatus));
}

void RepairModel::onBuildProgress(int gameId, int percent, QString currentSize, QString totalSize,
                                  QString speed, QString buildStatus)
{
    if (const auto downloads = ModelProvider::getModel<GameRegularModel>())
        emit downloads->sigBuildProgress(gameId, percentText(percent), currentSize, totalSize,
                                         speed, buildStatus);
}

void RepairModel::onDownloadVerifyProgress(int gameId, int percent)
{
    if (const auto downloads = ModelProvider::getModel<GameRegularModel>())
        emit downloads->sigDownloadVerifyProgress(gameId, percent);
}

void RepairModel::onDownloadPause(int gameId, bool pause)
{
    // Settles the interim Pausing that pauseGame() sent: true gives Pause, false gives PauseError.
    if (const auto downloads = ModelProvider::getModel<GameRegularModel>())
        emit downloads->sigUpdateStatus(gameId,
                                        pause ? DownloadStatus::Pause : DownloadStatus::PauseError);
}

void RepairModel::onDownloadResume(int gameId, bool resume)
{
    // Settles Resuming in the same way: true gives Resume, false gives ResumeError.
    if (const auto downloads = ModelProvider::getModel<GameRegularModel>())
        emit downloads->sigUpdateStatus(gameId, resume ? DownloadStatus::Resume
                                                       : DownloadStatus::ResumeError);
}
