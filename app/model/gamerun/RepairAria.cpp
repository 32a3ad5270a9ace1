// The repair model's repairs through aria2, and the completion, failure and release of every
// repair, which the repairs through the downloader program share.
#include "RepairModel.h"

#include "AbstractDownloader.h"
#include "AesDecode.h"
#include "BehaviorModel.h"
#include "DownloaderFactory.h"
#include "ModelProvider.h"
#include "MyGamesModel.h"
#include "PortManager.h"
#include "RepairPaths.h"
#include "RepositoryModel.h"
#include "WebAddress.h"

#include <QDir>
#include <QFileInfo>
#include <QMetaObject>
#include <QUrl>

#include <spdlog/spdlog.h>

#include <functional>
#include <optional>
#include <stdexcept>

namespace {

// Given by repairSize() for a game with no recorded size. An ordinary aria2 repair records one in
// startAriaRepair(); startFRRepair() records none, so a relay repair that fails reports these 10 *
// 1024 * 1024 bytes unless an earlier repair left a size.
constexpr qint64 kUnknownRepairSize = 10485760;
constexpr int kReleaseDelayMs = 1000;

// Runs `call` on the engine's own thread: at once when that is this one, else queued (and
// dropped when the engine is gone by then).
template <class Call>
void onEngineThread(AbstractDownloader *engine, Call call)
{
    QMetaObject::invokeMethod(engine, [engine, call] { call(*engine); });
}

std::shared_ptr<RepositoryModel> repairRepository()
{
    return ModelProvider::getModel<RepositoryModel>();
}

int storedSpeedLimit()
{
    // 0 covers both a setting that is off and a missing repository. startAriaRepair() then leaves
    // the new engine alone, while onDownloadSpeedLimitChanged() passes the 0 on to running
    // engines.
    const auto repo = repairRepository();
    return repo && repo->limitDownloadSpeed() ? repo->limitDownloadSpeedValue() : 0;
}

// Builds the file tasks of one repair. `confine` gives a server path's file inside the install
// folder, or nothing (logged) when the path would leave it.
class TaskSet
{
public:
    using Confine = std::function<QString(const std::string &path)>;

    TaskSet(const QString &installDir, Confine confine)
        : m_base(QDir(QDir::cleanPath(QFileInfo(installDir).absoluteFilePath())))
        , m_confine(std::move(confine))
    {
    }

    // A path that m_confine refuses costs this one entry, not the repair. The key is the path
    // below the install folder, so a second entry for the same file replaces the first: with the
    // base C:/Games/A, the file C:/Games/A/data/x.pak gets the key data/x.pak.
    void add(const DownloadFileEntry &entry, bool verifyMd5, bool verifyMd5Fixed)
    {
        const QString file = m_confine(entry.path);
        if (file.isEmpty())
            return;
        const QString relative = m_base.relativeFilePath(file);
        AriaFileTask task;
        task.url = QByteArray::fromStdString(entry.url);
        task.md5 = QByteArray::fromStdString(entry.md5);
        task.xxh = QByteArray::fromStdString(entry.xxh);
        task.path = relative.toUtf8();
        task.size = entry.size;
        task.maxVerifyMd5FileSize = -1;
        task.keyAsMd5 = verifyMd5;
        task.keyAsMd5Fixed = verifyMd5Fixed;
        m_tasks.insert(relative, task);
    }

    // Moves the tasks out, so call it once, after the last add().
    QMap<QString, AriaFileTask> take() { return std::move(m_tasks); }

private:
    const QDir m_base;
    const Confine m_confine;
    QMap<QString, AriaFileTask> m_tasks;
};

// After an MD5 verification: every bad main-content file with an address and an MD5.
void addVerifiedRepairs(TaskSet &set, const std::vector<DownloadFileEntry> &source,
                        const std::vector<DownloadFileEntry> &pending)
{
    // An entry that passes this filter becomes a task whether or not it is in pending; a match by
    // address there only sets keyAsMd5. Three usable source files with one of them pending give
    // three tasks, one with the flag.
    for (const DownloadFileEntry &entry : source) {
        if (entry.op == 3 || entry.url.empty() || entry.md5.empty())
            continue;
        const bool listed = std::any_of(pending.begin(), pending.end(),
                                        [&](const DownloadFileEntry &p) { return p.url == entry.url; });
        set.add(entry, listed, false);
    }
}

void addCrashRepairs(TaskSet &set, const std::vector<DownloadFileEntry> &bad)
{
    for (const DownloadFileEntry &entry : bad) {
        if (entry.op == 3)
            continue;
        if (entry.url.empty()) {
            SPDLOG_WARN("RepairModel: repairItem url is empty.{}", entry.path);
            continue;
        }
        set.add(entry, true, true);
    }
}

// Deciphers the addresses that are not plain "http" ones with the game's key, and gives the
// tasks' total bytes; nothing when an address, deciphered or not, is not one aria2 may fetch
// (http or https with a host). The key belongs to the calling thread, so this runs on one thread
// from the key to the last address.
std::optional<qint64> decipherAddresses(int gameId, QMap<QString, AriaFileTask> &tasks)
{
    AesDecode::loadSsl();
    AesDecode::buildKey(gameId);
    qint64 total = 0;
    for (AriaFileTask &task : tasks) {
        total += task.size;
        if (!task.url.isEmpty() && !task.url.startsWith("http")) {
            try {
                task.url = QByteArray::fromStdString(AesDecode::decrypt(task.url.toStdString()));
            } catch (const std::exception &) {
                // The address keeps its enciphered text and goes on to the check below, which
                // refuses it unless it is a web address as it stands.
                SPDLOG_ERROR("aes decrypt exception {}", task.url.toStdString());
            }
        }
        // One refused address, an empty one included, ends the whole repair. Some tasks may be
        // deciphered by then and others not, so the caller must drop them all, as
        // startAriaRepair() does.
        if (!Util::isWebAddress(QUrl(QString::fromUtf8(task.url), QUrl::StrictMode))) {
            SPDLOG_ERROR("[RepairModel][{}] repair address of {} refused: not http or https with "
                         "a host",
                         gameId, task.path.toStdString());
            return std::nullopt;
        }
    }
    return total;
}

} // namespace

void RepairModel::setDelay(Delay delay)
{
    m_delay = std::move(delay);
}

namespace {

// The task set of a repair of the game, below its stored install folder.
template <class ServerFile>
TaskSet makeTaskSet(int gameId, ServerFile serverFile)
{
    const auto repo = repairRepository();
    const QString installDir = repo ? repo->installPath(gameId) : QString();
    return TaskSet(installDir, [gameId, installDir, serverFile](const std::string &path) {
        return serverFile(gameId, installDir, path);
    });
}

} // namespace

bool RepairModel::reserveRepair(RepairTasks &tasks, int gameId)
{
    // Look-up and insert share one lock, so of two simultaneous calls for a game one gets true.
    // The task put in here has no engine: it marks the game as taken while the file list is built,
    // until startAriaRepair() replaces or drops it.
    std::lock_guard<std::mutex> lock(m_mutex);
    if (tasks.contains(gameId))
        return false;
    tasks.insert(gameId, RepairTask{});
    return true;
}

void RepairModel::repairGameV2(int gameId)
{
    {
        // Fetched before the lock is taken, so s_listMutex is not held during the call. The list
        // must be stored before either repair starts, since both match it against the pending
        // files in protectedRepairSources().
        const std::vector<DownloadFileEntry> protectedFiles =
            downloadInfo(gameId).protection_files_v2;
        std::lock_guard<std::mutex> lock(s_listMutex);
        s_repairSourceFiles.insert(gameId, protectedFiles);
    }
    const auto games = ModelProvider::getModel<MyGamesModel>();
    if (games && games->getRepairUseClassic(gameId))
        repairGame(gameId, true);
    else
        startRepairFR(gameId, true);
}

void RepairModel::repairGame(int gameId, bool afterProtectedCheck)
{
    if (!reserveRepair(m_repairTasks, gameId)) {
        SPDLOG_WARN("[RepairModel][{}] being repairing already.", gameId);
        return;
    }
    TaskSet set = makeTaskSet(gameId, &RepairModel::serverFile);
    if (afterProtectedCheck) {
        for (const DownloadFileEntry &entry : protectedRepairSources(gameId, true))
            set.add(entry, true, true);
    } else {
        std::vector<DownloadFileEntry> pending;
        std::vector<DownloadFileEntry> source;
        {
            std::lock_guard<std::mutex> lock(s_listMutex);
            pending = s_pendingRepairFiles.value(gameId);
            source = s_repairSourceFiles.value(gameId);
        }
        addVerifiedRepairs(set, source, pending);
    }
    startAriaRepair(gameId, RepairKind::Repair, set.take());
}

void RepairModel::crashRepair(int gameId)
{
    if (!reserveRepair(m_crashRepairTasks, gameId)) {
        SPDLOG_WARN("[RepairModel][{}] being crashRepair already.", gameId);
        return;
    }
    TaskSet set = makeTaskSet(gameId, &RepairModel::serverFile);
    addCrashRepairs(set, crashRepairFiles(gameId));
    startAriaRepair(gameId, RepairKind::CrashRepair, set.take());
}

// Expects the game to be reserved in the map that the kind selects. Each way out ends the
// reservation: an early end erases it, a started engine overwrites it with its port and pointer.
void RepairModel::startAriaRepair(int gameId, RepairKind kind, QMap<QString, AriaFileTask> tasks)
{
    const bool crash = kind == RepairKind::CrashRepair;
    RepairTasks &running = crash ? m_crashRepairTasks : m_repairTasks;
    // An early end drops the reservation; the ordinary repair's completion and failure follow,
    // also for a crash repair.
    const auto unreserve = [this, &running, gameId] {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (const auto it = running.find(gameId); it != running.end() && !it->engine)
            running.erase(it);
    };
    if (tasks.isEmpty()) {
        SPDLOG_WARN("RepairModel: no file needs to repair, quiting.");
        // Needed for a crash repair, whose map onRepairComplete() does not touch: the game would
        // stay reserved and later crash repairs would be turned away.
        unreserve();
        emit sigRepairStart(gameId);
        onRepairComplete(gameId);
        return;
    }
    SPDLOG_INFO("RepairModel: {} files need to repair", tasks.size());
    if (const auto behavior = ModelProvider::getModel<BehaviorModel>())
        behavior->repairePkg(gameId);
    const int port = PortManager::instance().allocatePort(0);
    SPDLOG_INFO("RepairModel: repair port available with {}", port);
    // Common end of the failures from here on. Port and reservation are given back before the
    // failure is reported, so a listener that tries again at once finds the game free.
    const auto fail = [&] {
        PortManager::instance().releasePort(port);
        unreserve();
        onRepairError(-1, {}, gameId);
    };
    const DownloaderFactory *factory = DownloaderFactory::installed();
    if (port == -1 || !factory) {
        if (!factory)
            SPDLOG_ERROR("[RepairModel][{}] no downloader factory", gameId);
        fail();
        return;
    }
    const std::optional<qint64> deciphered = decipherAddresses(gameId, tasks);
    if (!deciphered) {
        fail();
        return;
    }
    const qint64 total = *deciphered;
    // Kept for repairSize(), which reports it when the repair fails: tasks of 300 and 200 bytes
    // store 500. A crash repair stores nothing, so its failure carries an older size or the
    // default.
    if (!crash) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_repairSizes.insert(gameId, total);
    }

    DownloaderFactory::AriaJob job;
    job.gameId = gameId;
    const auto repo = repairRepository();
    job.path = repo ? repo->installPath(gameId) : QString();
    job.downloadLinks = std::move(tasks);
    job.rpcPort = port;
    job.totalSize = total;
    job.alwaysChecksum = true;
    // Exchanges the port it is given for another and notes the new one in the game's task, from
    // which releaseTasks() later frees it. On -1 the task keeps its old port. The map is a member
    // of the model, so the pointer to it stays valid after this method returns.
    job.portSource = [this, tasks = &running, gameId](int taken) {
        const int port = PortManager::instance().movePort(taken, 0);
        std::lock_guard<std::mutex> lock(m_mutex);
        if (const auto task = tasks->find(gameId); port != -1 && task != tasks->end())
            task->port = port;
        return port;
    };
    // Created without a parent: the engine belongs to its entry in the map and is deleted through
    // releaseTasks().
    AbstractDownloader *engine = factory->createAriaDownloader(job, nullptr);
    if (const int limit = storedSpeedLimit())
        engine->setSpeedLimit(limit);

    connect(engine, &AbstractDownloader::started, this,
            [this, gameId, crash] { crash ? onCrashRepairStart(gameId) : onRepairStart(gameId); });
    connect(engine,
            qOverload<int, int, QString, QString, QString, QString>(
                &AbstractDownloader::downloadProgress),
            this, [this, gameId](int, int percent, QString, QString, QString, QString) {
                emit sigProgress(gameId, percent);
            });
    if (crash) {
        connect(engine, &AbstractDownloader::downloadComplete, this,
                &RepairModel::onCrashRepairComplete);
        connect(engine, &AbstractDownloader::sigExit, this, &RepairModel::onCrashRepairError);
    } else {
        connect(engine, &AbstractDownloader::downloadComplete, this,
                &RepairModel::onRepairComplete);
        connect(engine, &AbstractDownloader::sigExit, this, &RepairModel::onRepairError);
    }
    factory->start(engine);
    std::lock_guard<std::mutex> lock(m_mutex);
    running.insert(gameId, RepairTask{port, engine});
}

void RepairModel::onRepairStart(int gameId)
{
    emit sigRepairStart(gameId);
}

void RepairModel::onCrashRepairStart(int gameId)
{
    emit sigRepairStart(gameId);
}

// Also ends the relay's ordinary repairs, through onFRRepairComplete(). The task is released first
// and the signal sent last, so a listener finds the pending list empty and the game free for
// another repair.
void RepairModel::onRepairComplete(int gameId)
{
    releaseRepairTask(gameId);
    {
        std::lock_guard<std::mutex> lock(s_listMutex);
        if (const auto list = s_pendingRepairFiles.find(gameId); list != s_pendingRepairFiles.end())
            list->clear();
    }
    if (const auto repo = repairRepository())
        repo->removeHalfRepairFlag(gameId);
    emit sigRapairSuccess(gameId);
}

// Clears the pending list as a success does, but leaves the half-repair flag, which
// onRepairComplete() removes.
void RepairModel::onRepairError(int errorCode, QStringList, int gameId)
{
    releaseRepairTask(gameId);
    {
        std::lock_guard<std::mutex> lock(s_listMutex);
        s_pendingRepairFiles[gameId].clear();
    }
    emit sigRepairError(gameId, repairSize(gameId), errorCode);
}

void RepairModel::onCrashRepairComplete(int gameId)
{
    releaseCrashRepairTask(gameId);
    {
        std::lock_guard<std::mutex> lock(s_listMutex);
        s_crashRepairFiles[gameId].clear();
    }
    // Listeners are told before state 2 is stored, so one that is called directly and reads the
    // state still finds the former value. A failure stores 3 in the same order.
    emit sigRapairSuccess(gameId);
    if (const auto repo = repairRepository())
        repo->setGameCrashRepairState(gameId, 2);
    removeCrashRepairFiles(gameId);
}

void RepairModel::onCrashRepairError(int errorCode, QStringList, int gameId)
{
    releaseCrashRepairTask(gameId);
    {
        std::lock_guard<std::mutex> lock(s_listMutex);
        s_crashRepairFiles[gameId].clear();
    }
    emit sigRepairError(gameId, repairSize(gameId), errorCode);
    if (const auto repo = repairRepository())
        repo->setGameCrashRepairState(gameId, 3);
}

qint64 RepairModel::repairSize(int gameId) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_repairSizes.value(gameId, kUnknownRepairSize);
}

// Removes the game's tasks from the maps and hands them over, so a second call for the same game
// gets nothing and no engine is deleted, or port released, twice.
std::vector<RepairModel::RepairTask>
RepairModel::takeTasks(int gameId, std::initializer_list<RepairTasks *> maps)
{
    std::vector<RepairTask> taken;
    std::lock_guard<std::mutex> lock(m_mutex);
    for (RepairTasks *map : maps) {
        if (const auto it = map->find(gameId); it != map->end()) {
            taken.push_back(*it);
            map->erase(it);
        }
    }
    return taken;
}

std::vector<RepairModel::RepairTask>
RepairModel::takeAllTasks(std::initializer_list<RepairTasks *> maps)
{
    std::vector<RepairTask> taken;
    std::lock_guard<std::mutex> lock(m_mutex);
    for (RepairTasks *map : maps) {
        for (const RepairTask &task : qAsConst(*map))
            taken.push_back(task);
        map->clear();
    }
    return taken;
}

void RepairModel::releaseTasks(const std::vector<RepairTask> &tasks)
{
    for (const RepairTask &task : tasks) {
        if (task.engine) {
            // Cut off first, so no late report of this engine reaches the model. deleteLater() is
            // needed because the release can run inside a slot of the engine's own signal, such as
            // downloadComplete, where a direct delete would destroy the sender during its call.
            disconnect(task.engine, nullptr, this, nullptr);
            task.engine->deleteLater();
        }
        // The relay's tasks carry port 0 and have nothing to give back.
        if (task.port > 0)
            PortManager::instance().releasePort(task.port);
    }
}

void RepairModel::releaseRepairTask(int gameId)
{
    // Both maps are searched, because aria2 and relay repairs end in the same handlers.
    releaseTasks(takeTasks(gameId, {&m_repairTasks, &m_frRepairTasks}));
}

void RepairModel::releaseCrashRepairTask(int gameId)
{
    releaseTasks(takeTasks(gameId, {&m_crashRepairTasks, &m_frCrashRepairTasks}));
}

std::vector<AbstractDownloader *>
RepairModel::engines(std::initializer_list<const RepairTasks *> maps) const
{
    std::vector<AbstractDownloader *> found;
    // The lock covers the copying alone. Callers use the engines without it, so an engine may
    // report back into handlers that lock m_mutex themselves.
    std::lock_guard<std::mutex> lock(m_mutex);
    for (const RepairTasks *map : maps) {
        for (const RepairTask &task : *map) {
            if (task.engine)
                found.push_back(task.engine);
        }
    }
    return found;
}

void RepairModel::onDownloadSpeedLimitChanged()
{
    const int limit = storedSpeedLimit();
    for (AbstractDownloader *engine : engines({&m_repairTasks, &m_frRepairTasks}))
        onEngineThread(engine, [limit](AbstractDownloader &e) { e.setSpeedLimit(limit); });
}

void RepairModel::onAppExit()
{
    for (AbstractDownloader *engine : engines({&m_repairTasks}))
        onEngineThread(engine, [](AbstractDownloader &e) { e.removeAriaControlFile(); });
}

void RepairModel::cancelRepairs(std::initializer_list<RepairTasks *> maps)
{
    // The tasks leave the maps at once, so a new repair of the game can be reserved while the old
    // engines are still closing.
    std::vector<RepairTask> cancelled = takeAllTasks(maps);
    for (const RepairTask &task : cancelled) {
        if (!task.engine)
            continue;
        // Whatever the engine still reports is no result of a repair any more.
        disconnect(task.engine, nullptr, this, nullptr);
        onEngineThread(task.engine, [](AbstractDownloader &e) { e.cancel(); });
    }
    // The engines get kReleaseDelayMs to act on cancel() before they are deleted and their ports
    // freed. The function holds its own copy of the tasks, since the local list is gone by then.
    m_delay(kReleaseDelayMs, [this, cancelled] { releaseTasks(cancelled); });
}
