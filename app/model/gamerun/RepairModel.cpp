/*
 * Hashes a game's installed files against server data, records the bad ones as lists for repair,
 * and keeps the small JSON and text files in the game's repair folder. Each check goes through
 * startCheck, which registers it under m_mutex, emits the start signal, does the hashing on the
 * thread pool and announces the result after the registration has finished. The crash check and
 * the MD5 verification compare with the download info that requestRepairDownloadInfo stored, so
 * that reply must arrive first. The protected-file check relies on protected.json instead. Bad
 * entries go into static maps under s_listMutex.
 */
#include "RepairModel.h"

#include "Directories.h"
#include "DistributionResp.h"
#include "File.h"
#include "GameStateModel.h"
#include "LogicRequest.h"
#include "ModelProvider.h"
#include "MyGamesModel.h"
#include "RepairPaths.h"
#include "ReplyParsing.h"
#include "RepositoryModel.h"
#include "Runner.h"
#include "T559Model.h"
#include "UserSessionModel.h"
#include "WeakSelf.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFutureInterface>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScopeGuard>
#include <QTimer>

#include <spdlog/spdlog.h>
#include <xxhash.h>

#include <chrono>
#include <memory>

namespace {

constexpr qint64 kPieceSize = 64 * 1024;
const QString kProtectedFile = QStringLiteral("protected.json");
const QString kCrashFile = QStringLiteral("crash_repair.json");
const QString kRepairList = QStringLiteral("fr_repair.txt");

// Feeds the file to `update` in 64 KiB pieces; false when it cannot be opened or read, or when
// `stop` is set before a piece.
template <class Update>
bool readPieces(const QString &path, const std::atomic_bool *stop, Update update)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QByteArray piece(kPieceSize, Qt::Uninitialized);
    for (;;) {
        if (stop && stop->load())
            return false;
        const qint64 got = file.read(piece.data(), kPieceSize);
        if (got < 0)
            return false;
        if (got == 0)
            return true;
        update(piece.constData(), got);
    }
}

// The game's repair folder, created; empty when it cannot be.
QString madeRepairFolder(int gameId)
{
    const QString folder = RepairModel::repairFolder(gameId);
    // mkpath also succeeds when the folder already exists, so callers can use this before each
    // write.
    return QDir().mkpath(folder) ? folder : QString();
}

// toString gives an empty string for a missing key or a value of another type, so a malformed
// entry yields empty fields instead of failing the whole list.
std::string text(const QJsonValue &value)
{
    return value.toString().toStdString();
}

// Reads one of the two list files; `withDetails` reads more than each entry's path.
RepairFileList readFileList(const QString &path, bool withDetails)
{
    RepairFileList list;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        SPDLOG_ERROR("failed to open file : {}", path.toStdString());
        return list;
    }
    const QJsonObject root = replyparsing::parseDocument(file.readAll()).object();
    list.validateMode = root.value(QStringLiteral("protection_files_validate_mode")).toInt(0);
    for (const QJsonValue &element : root.value(QStringLiteral("files")).toArray()) {
        const QJsonObject item = element.toObject();
        DownloadFileEntry entry;
        entry.path = text(item.value(QStringLiteral("path")));
        if (withDetails) {
            entry.md5 = text(item.value(QStringLiteral("md5")));
            entry.xxh = text(item.value(QStringLiteral("xxh")));
            // Read as a double because toInt falls back to its default beyond the int range: a
            // size of 3221225472 would come back as 0. Doubles hold whole numbers exactly up to
            // 2^53.
            entry.size = static_cast<std::int64_t>(item.value(QStringLiteral("size")).toDouble());
        }
        list.files.push_back(std::move(entry));
    }
    return list;
}

// Removes one after-repair path of the game: a folder with its content, a file, or a link itself.
void removeServerPath(int gameId, const QString &installDir, const QString &serverPath)
{
    const std::optional<ServerPath> target = confineServerPath(installDir, serverPath);
    if (!target) {
        SPDLOG_WARN("[RepairModel][{}] clean path escapes install dir, skip: {}", gameId,
                    (installDir + QLatin1Char('/') + serverPath).toStdString());
        return;
    }
    const QFileInfo info(target->path);
    bool removed = false;
    // The link test must come before isDir, because QFileInfo follows links. A link to a folder
    // would otherwise reach removeTree as if it were the folder itself.
    if (target->lastIsLink || info.isFile()) {
        removed = QFile::remove(target->path);
    } else if (info.isDir()) {
        removed = Util::removeTree(target->path);
    } else {
        SPDLOG_WARN("[RepairModel][{}] clean path not exist, skip: {}", gameId,
                    target->path.toStdString());
        return;
    }
    SPDLOG_INFO("[RepairModel][{}] clean path {}, result={}", gameId, target->path.toStdString(),
                removed);
}

} // namespace

// Static, so that the static isActive can be asked from pool threads without a model object;
// atomic, because init and uninit write it while checks read it.
std::atomic_bool RepairModel::s_repairModelActive{false};
// Guards the three maps below. They are static and shared by all model objects, so the per-object
// m_mutex could not protect them.
std::mutex RepairModel::s_listMutex;
QMap<int, std::vector<DownloadFileEntry>> RepairModel::s_pendingRepairFiles;
QMap<int, std::vector<DownloadFileEntry>> RepairModel::s_crashRepairFiles;
QMap<int, std::vector<DownloadFileEntry>> RepairModel::s_repairSourceFiles;

// Progress uses the steady clock, so a change of the system time cannot make it jump. The default
// delay passes the model as the timer's context: the call runs on the model's thread and is
// dropped if the model is destroyed first.
RepairModel::RepairModel()
    : m_clock([] {
          return std::chrono::duration_cast<std::chrono::milliseconds>(
                     std::chrono::steady_clock::now().time_since_epoch())
              .count();
      })
    , m_delay([this](int milliseconds, std::function<void()> due) {
        QTimer::singleShot(milliseconds, this, std::move(due));
    })
{
}

// Defined here because the header only forward-declares QTimer, and destroying the
// unique_ptr<QTimer> values in m_progressTimers needs the complete type.
RepairModel::~RepairModel() = default;

void RepairModel::setClock(Clock clock)
{
    m_clock = std::move(clock);
}

void RepairModel::init()
{
    s_repairModelActive = true;
    if (const auto repository = ModelProvider::getModel<RepositoryModel>())
        connect(repository.get(), &RepositoryModel::sigLimitDownloadSpeedChanged, this,
                &RepairModel::onDownloadSpeedLimitChanged);
    if (const auto games = ModelProvider::getModel<MyGamesModel>())
        connect(games.get(), &MyGamesModel::sigBeforeExit, this, &RepairModel::onAppExit);
    if (const auto session = ModelProvider::getModel<UserSessionModel>())
        connect(session.get(), &UserSessionModel::sigUserDidLogout, this,
                &RepairModel::onUserDidLogout);
}

// Cancelling only marks the future, since the pool work never looks at it. What ends md5sum is the
// cleared map, which it consults before each entry it hashes.
void RepairModel::onUserDidLogout()
{
    // A running verification notices its missing registration and ends without a result.
    const auto dropChecks = [this](QMap<int, QFuture<void>> &checks) {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (QFuture<void> &check : checks)
            check.cancel();
        checks.clear();
    };
    dropChecks(m_gameverifier);
    cancelRepairs({&m_repairTasks, &m_frRepairTasks});
    dropChecks(m_crashVerifier);
    cancelRepairs({&m_crashRepairTasks, &m_frCrashRepairTasks});
}

// The flag is cleared first so that loops asking isActive can stop, and only then are the tasks
// waited for. Reversing the order would let a check work through its whole list while this thread
// blocks.
void RepairModel::uninit()
{
    s_repairModelActive = false;
    QMap<int, QFuture<void>> running;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Swapping does two jobs: it removes the registrations md5sum looks for, and it lets the
        // wait below happen without m_mutex. Waiting with the lock held would deadlock, because
        // md5sum takes the same mutex for each entry.
        running.swap(m_gameverifier);
    }
    for (QFuture<void> &check : running)
        check.waitForFinished();
}

bool RepairModel::isActive()
{
    // A check stops at the client's exit too: the client waits for the pool before the models go.
    return s_repairModelActive && !appQuitting;
}

QString RepairModel::repairFolder(int gameId)
{
    return Util::File::writeLocation(Util::File::kGame) + QLatin1Char('/')
        + QString::number(gameId);
}

// Gives false both for a wrong hash and for a file that is missing, unreadable or stopped midway;
// only the wrong hash is logged. A caller that passes `stop` must look at the flag itself to tell
// a stop from damage.
bool RepairModel::checksum(const QString &path, const QString &expected,
                           const std::atomic_bool *stop)
{
    const QString native = QDir::toNativeSeparators(path);
    QCryptographicHash md5(QCryptographicHash::Md5);
    // The cast to int cannot overflow, as a piece never exceeds 65536 bytes.
    if (!readPieces(native, stop,
                    [&](const char *data, qint64 size) { md5.addData(data, int(size)); }))
        return false;
    const QString real = QString::fromLatin1(md5.result().toHex());
    if (real.compare(expected, Qt::CaseInsensitive) != 0) {
        SPDLOG_WARN("filepath {}, md5: {}, real md5: {}", native.toStdString(),
                    expected.toStdString(), real.toStdString());
        return false;
    }
    return true;
}

QString RepairModel::xxh64sum(const QString &path, const std::atomic_bool *stop)
{
    const std::unique_ptr<XXH64_state_t, XXH_errorcode (*)(XXH64_state_t *)> state(
        XXH64_createState(), XXH64_freeState);
    if (!state || XXH64_reset(state.get(), 0) != XXH_OK)
        return {};
    if (!readPieces(path, stop, [&](const char *data, qint64 size) {
            XXH64_update(state.get(), data, size_t(size));
        }))
        return {};
    // Padding with zeros on the left keeps the length fixed: a digest of 0xab becomes
    // 00000000000000ab. Without it, digests with leading zeros would not equal the server's
    // 16-digit form.
    return QStringLiteral("%1").arg(quint64(XXH64_digest(state.get())), 16, 16, QLatin1Char('0'));
}

bool RepairModel::xxhChecksum(const QString &path, const QString &expected,
                              const std::atomic_bool *stop)
{
    const QString real = xxh64sum(path, stop);
    // An empty result means failure, so it is refused before comparing; otherwise an unreadable
    // file would match an entry that has no hash. Unlike the MD5 comparison, this one is
    // case-sensitive, so upper-case digits do not match.
    return !real.isEmpty() && real == expected;
}

int RepairModel::downloadIdOf(int gameId)
{
    if (gameId == 37) {
        const auto t559 = ModelProvider::getModel<T559Model>();
        return t559 ? t559->GetGameDownloadGameId() : 0;
    }
    return gameId == 49 ? 51 : gameId;
}

// The download id is used only for the request, while the reply is stored under the game's own id.
// For game 49 the server is asked about 51, and downloadInfo(49) finds the record.
void RepairModel::requestRepairDownloadInfo(
    const RepairRequest &request, std::function<void(ModelResult, Repair::GameInfo::Res)> callback)
{
    const int gameId = request.gameId;
    LogicRequest().getFileDistributionDownloadApp(
        downloadIdOf(gameId), request.versionCode, request.grayScaleTags, request.isRepair,
        request.dlcs,
        [weak = weakSelf(this), gameId,
         callback = std::move(callback)](GameDownloadInfoResp reply) {
            Repair::GameInfo::Res result;
            // The model is held weakly, as the reply may come after it is gone. The callback still
            // runs then, with a default record, and nothing is stored.
            if (const auto self = weak.lock(); self && !respHasError(reply, kModelId)) {
                result = reply.data;
                std::lock_guard<std::mutex> lock(self->m_mutex);
                self->m_downloadInfos.insert(gameId, reply.data);
            }
            if (callback)
                callback(makeModelResult(reply), std::move(result));
        });
}

Repair::GameInfo::Res RepairModel::downloadInfo(int gameId) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Returns a copy, so a check can walk through the file list for minutes without holding
    // m_mutex or being disturbed by a newer reply.
    return m_downloadInfos.value(gameId);
}

// Refuses links, although removeServerPath accepts them: removing a link leaves its target alone,
// but opening one to hash it would read the target, which may lie elsewhere.
QString RepairModel::serverFile(int gameId, const QString &installDir, const std::string &path)
{
    const std::optional<ServerPath> file =
        confineServerPath(installDir, QString::fromStdString(path));
    if (file && !file->lastIsLink)
        return file->path;
    SPDLOG_WARN("[RepairModel][{}] server path escapes install dir, skip: {}", gameId, path);
    return {};
}

bool RepairModel::startCheck(QMap<int, QFuture<void>> &running, int gameId,
                             const std::function<void(RepairModel &)> &onStart,
                             std::function<Announcement(RepairModel &)> check)
{
    // The shared pointer is captured by the pool task and keeps the model alive until the check
    // has run and its result is announced.
    const auto self = weakSelf(this).lock();
    if (!self)
        return false;
    // The entry runs from its registration, so a second start is refused before the task runs.
    auto task = std::make_shared<QFutureInterface<void>>();
    task->reportStarted();
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Finished registrations stay in the map, so the test is isRunning rather than contains. A
        // game without an entry gives a default QFuture, which is not running. Test and insert
        // share one lock, so two threads cannot both start a check.
        if (running.value(gameId).isRunning())
            return false;
        running.insert(gameId, task->future());
    }
    // Called on the caller's thread after m_mutex is released and before the task is queued. The
    // start signal is therefore emitted before the done signal, and a listener may call back into
    // methods that take m_mutex.
    onStart(*this);
    Runner::threadPool()->start([self, task, check = std::move(check)] {
        const Announcement announce = check(*self);
        // The registration ends first, so that a listener may start the next check at once.
        task->reportFinished();
        if (announce)
            announce();
    });
    return true;
}

void RepairModel::verifyGame(int gameId)
{
    const bool started = startCheck(
        m_gameverifier, gameId,
        [gameId](RepairModel &model) {
            SPDLOG_INFO("[RepairModel][{}]about to verify game.", gameId);
            emit model.sigVerifyStart(gameId, 0);
            model.startProgressTicker(gameId);
        },
        [gameId](RepairModel &model) { return model.md5sum(gameId); });
    if (!started)
        SPDLOG_WARN("[RepairModel][{}] being verifying already.", gameId);
}

// The timer is created once per game and reused. Starting it again restarts the interval, and the
// new clock value makes the next verification count from 0.
void RepairModel::startProgressTicker(int gameId)
{
    auto &timer = m_progressTimers[gameId];
    if (!timer) {
        timer = std::make_unique<QTimer>();
        timer->setInterval(2000);
        connect(timer.get(), &QTimer::timeout, this, [this, gameId] { onRepairTimeout(gameId); });
    }
    timer->start();
    m_progressClocks[gameId] = m_clock();
}

void RepairModel::onRepairTimeout(int gameId)
{
    // An estimate from elapsed time, not from files hashed: after 90000 ms of the expected 600000
    // it reports 15. Past the ten minutes it reports 99 one last time and stops ticking, so a slow
    // verification stays at 99 until md5sum announces 100.
    const double percent = double(m_clock() - m_progressClocks[gameId]) * 100 / 600000;
    if (percent > 100) {
        emit sigProgress(gameId, 99);
        if (const auto timer = m_progressTimers.find(gameId); timer != m_progressTimers.end())
            timer->second->stop();
        return;
    }
    emit sigProgress(gameId, int(percent));
}

RepairModel::Announcement RepairModel::md5sum(int gameId)
{
    const std::vector<DownloadFileEntry> files = downloadInfo(gameId).main_content.files;
    const auto repository = ModelProvider::getModel<RepositoryModel>();
    const QString installDir = repository ? repository->installPath(gameId) : QString();
    // Stops the ticker on each way out, early returns included. A QTimer must be stopped on its
    // own thread, so the call is posted to the model's thread. It is posted before the result is
    // announced, so a queued 100 is not followed by a late tick.
    const auto finish = qScopeGuard([this, gameId] {
        QMetaObject::invokeMethod(this, [this, gameId] {
            if (const auto timer = m_progressTimers.find(gameId); timer != m_progressTimers.end())
                timer->second->stop();
        });
    });
    std::vector<DownloadFileEntry> bad;
    for (const DownloadFileEntry &entry : files) {
        if (entry.op == 3)
            continue;
        {
            // Locked for the lookup only; hashing under the lock would block downloadInfo and the
            // start of other checks for as long as the file takes.
            std::lock_guard<std::mutex> lock(m_mutex);
            if (!m_gameverifier.contains(gameId)) {
                SPDLOG_INFO("m_gameverifier not exist game={}\uFF0Cbreak;", gameId);
                return {};
            }
        }
        const QString file = serverFile(gameId, installDir, entry.path);
        if (file.isEmpty())
            continue;
        // A missing file cannot be opened, so it counts as bad without a separate existence test.
        // Entries whose path serverFile refused were skipped above and never become bad.
        if (!checksum(file, QString::fromStdString(entry.md5))) {
            bad.push_back(entry);
            if (!isActive())
                return {};
        }
    }
    const bool isNeed = !bad.empty();
    if (isNeed) {
        std::lock_guard<std::mutex> lock(s_listMutex);
        // The copy must come before the move on the next line, which leaves `bad` without its
        // entries.
        s_repairSourceFiles.insert(gameId, bad);
        s_pendingRepairFiles.insert(gameId, std::move(bad));
    }
    return [this, gameId, isNeed] {
        emit sigProgress(gameId, 100);
        emit sigVerifyDone(gameId, 0, isNeed);
    };
}

void RepairModel::checkGame(int gameId)
{
    const bool started = startCheck(
        m_gameverifier, gameId,
        [gameId](RepairModel &model) {
            SPDLOG_INFO("[RepairModel][{}]about to verify game.", gameId);
            emit model.sigCheckValidatyStart(gameId);
        },
        [gameId](RepairModel &model) -> Announcement {
            const bool sound = model.verifyProtectFiles(gameId);
            // Capturing the model by reference is enough, because the pool task in startCheck
            // holds its shared pointer until after this call.
            return [&model, gameId, sound] { emit model.sigCheckValidatyDone(gameId, sound); };
        });
    if (!started)
        SPDLOG_WARN("[RepairModel][{}] being verifying already.", gameId);
}

void RepairModel::crashCheck(int gameId)
{
    const bool started = startCheck(
        m_crashVerifier, gameId,
        [gameId](RepairModel &model) {
            SPDLOG_INFO("[RepairModel][{}]about to crashCheck verify game.", gameId);
            emit model.sigCrashRepairCheckValidatyStart(gameId);
        },
        [gameId](RepairModel &model) -> Announcement {
            const bool sound = model.verifyCrashRepairFiles(gameId);
            return [&model, gameId, sound] {
                emit model.sigCrashRepairCheckValidatyDone(gameId, sound);
            };
        });
    if (!started)
        SPDLOG_WARN("[RepairModel][{}] crashCheck verifying already.", gameId);
}

namespace {

// The protected-file and crash checks take the install folder from the game state, while md5sum
// and cleanPath ask RepositoryModel for it.
QString gameInstallDir(int gameId)
{
    const auto state = ModelProvider::getModel<GameStateModel>();
    return state ? state->getGameInstallDir(gameId) : QString();
}

// Whether the existing file matches the entry by `mode`: 1 MD5, 2 size, anything else always.
bool fileIsSound(const QString &file, const DownloadFileEntry &entry, int mode)
{
    if (mode == 1)
        return RepairModel::checksum(file, QString::fromStdString(entry.md5));
    if (mode == 2)
        return QFileInfo(file).size() == entry.size;
    return true;
}

} // namespace

// With nothing listed the result is true and the pending list stays as it was. Once entries exist,
// a completed pass always replaces that list, even with an empty one, so files repaired since the
// last check drop out. A pass stopped by isActive returns false and stores nothing.
bool RepairModel::verifyProtectFiles(int gameId)
{
    const RepairFileList list = readProtectFiles(gameId);
    SPDLOG_INFO("verify filesInfo count {}", list.files.size());
    if (list.files.empty())
        return true;
    const QString installDir = gameInstallDir(gameId);
    std::vector<DownloadFileEntry> bad;
    for (const DownloadFileEntry &entry : list.files) {
        const QString file = serverFile(gameId, installDir, entry.path);
        if (file.isEmpty())
            continue;
        const QFileInfo info(file);
        if (!info.exists()) {
            SPDLOG_INFO("verify filesInfo file not exist, [server] size: {}, md5: {}, path: {} ",
                        entry.size, entry.md5, entry.path);
            bad.push_back(entry);
            continue;
        }
        if (!fileIsSound(file, entry, list.validateMode)) {
            if (list.validateMode == 1)
                SPDLOG_INFO("verify filesInfo md5 not match, [server] size: {}, md5: {}, "
                            "path: {}.  ",
                            entry.size, entry.md5, entry.path);
            else
                SPDLOG_INFO("verify filesInfo size not match, [server] size: {}, md5: {}, "
                            "path: {}.  [local] size: {} ",
                            entry.size, entry.md5, entry.path, info.size());
            bad.push_back(entry);
        }
        if (!isActive()) {
            SPDLOG_INFO("verify filesInfo RepairModel not init, [server] size: {}, md5: {}, "
                        "path: {} ",
                        entry.size, entry.md5, entry.path);
            return false;
        }
    }
    SPDLOG_INFO("verify filesInfo end");
    const bool sound = bad.empty();
    std::lock_guard<std::mutex> lock(s_listMutex);
    s_pendingRepairFiles.insert(gameId, std::move(bad));
    return sound;
}

bool RepairModel::verifyCrashRepairFiles(int gameId)
{
    const RepairFileList report = readCrashRepairFiles(gameId);
    SPDLOG_INFO("CrashRepair verify filesInfo {}", report.files.size());
    if (report.files.empty())
        return true;
    const QString installDir = gameInstallDir(gameId);
    const std::vector<DownloadFileEntry> serverFiles = downloadInfo(gameId).main_content.files;
    // The report comes from the game: it may ask for sizes (2), but never turns the check off;
    // any other mode, 0 and 3 included, compares by MD5.
    const int mode = report.validateMode == 2 ? 2 : 1;
    std::vector<DownloadFileEntry> bad;
    for (const DownloadFileEntry &reported : report.files) {
        const auto entry =
            std::find_if(serverFiles.begin(), serverFiles.end(),
                         [&](const DownloadFileEntry &e) { return e.path == reported.path; });
        // The report supplies only paths. Hash, size and address come from the server entry with
        // exactly the same path, so a reported file the server does not list is ignored and cannot
        // enter the repair list.
        if (entry == serverFiles.end())
            continue;
        const QString file = serverFile(gameId, installDir, entry->path);
        if (file.isEmpty())
            continue;
        if (!QFileInfo::exists(file)) {
            bad.push_back(*entry);
            continue;
        }
        if (!fileIsSound(file, *entry, mode))
            bad.push_back(*entry);
        if (!isActive())
            return false;
    }
    SPDLOG_INFO("verify filesInfo end");
    const bool sound = bad.empty();
    std::lock_guard<std::mutex> lock(s_listMutex);
    s_crashRepairFiles.insert(gameId, std::move(bad));
    return sound;
}

std::vector<DownloadFileEntry> RepairModel::pendingRepairFiles(int gameId)
{
    std::lock_guard<std::mutex> lock(s_listMutex);
    return s_pendingRepairFiles.value(gameId);
}

std::vector<DownloadFileEntry> RepairModel::crashRepairFiles(int gameId)
{
    std::lock_guard<std::mutex> lock(s_listMutex);
    return s_crashRepairFiles.value(gameId);
}

void RepairModel::cleanPath(int gameId, const std::vector<CleanPathEntry> &paths,
                            std::function<void()> callback)
{
    const auto repository = ModelProvider::getModel<RepositoryModel>();
    const QString installDir = repository ? repository->installPath(gameId) : QString();
    Runner::runInThreadPool([gameId, paths, installDir, callback = std::move(callback)]() mutable {
        // Without an install folder there is nothing to confine the paths to, so none is removed
        // and only the callback runs.
        if (!installDir.isEmpty()) {
            for (const CleanPathEntry &entry : paths)
                removeServerPath(gameId, installDir, QString::fromStdString(entry.path));
        }
        if (callback)
            Runner::runInMainThread(std::move(callback));
    });
}

void RepairModel::writeProtectFiles(int gameId, const GameDownloadInfoData &info)
{
    if (info.main_content.version_code.empty())
        return;
    const QString folder = madeRepairFolder(gameId);
    if (folder.isEmpty())
        return;
    const QString path = folder + QLatin1Char('/') + kProtectedFile;
    // An empty server list creates no file, but it does overwrite an existing one. Otherwise
    // verifyProtectFiles would go on checking entries the server has withdrawn.
    if (info.protection_files_v2.empty() && !QFile::exists(path))
        return;

    QJsonArray files;
    for (const DownloadFileEntry &entry : info.protection_files_v2) {
        files.append(QJsonObject{{"path", QString::fromStdString(entry.path)},
                                 {"md5", QString::fromStdString(entry.md5)},
                                 {"xxh", QString::fromStdString(entry.xxh)},
                                 {"url", QString::fromStdString(entry.url)},
                                 {"size", double(entry.size)}});
    }
    const QJsonObject root{
        {"protection_files_validate_mode", info.protection_files_validate_mode},
        {"version_code", QString::fromStdString(info.main_content.version_code)},
        {"files", files}};
    if (!Util::File::writeAtomically(path, QJsonDocument(root).toJson(QJsonDocument::Compact)))
        SPDLOG_ERROR("failed to open file to write : {}", path.toStdString());
}

RepairFileList RepairModel::readProtectFiles(int gameId) const
{
    return readFileList(repairFolder(gameId) + QLatin1Char('/') + kProtectedFile, true);
}

void RepairModel::writeCrashRepairFiles(int gameId, const QString &report)
{
    if (report.isEmpty())
        return;
    const QString folder = madeRepairFolder(gameId);
    if (folder.isEmpty())
        return;
    // Replaced atomically, so a check never reads half a report and a failed write keeps the
    // earlier one.
    SPDLOG_INFO("crash_repair.json write begin");
    if (!Util::File::writeAtomically(folder + QLatin1Char('/') + kCrashFile, report.toUtf8() + '\n')) {
        SPDLOG_INFO("crash_repair.json open fail");
        return;
    }
    SPDLOG_INFO("crash_repair.json finish");
}

RepairFileList RepairModel::readCrashRepairFiles(int gameId) const
{
    return readFileList(repairFolder(gameId) + QLatin1Char('/') + kCrashFile, false);
}

// Gives 1 when there is no report to open, but 0 when the report opens and has no whole number
// under "type", which includes text that is not valid JSON. A report with "type": 2 gives 2.
int RepairModel::getCrashRepairType(int gameId) const
{
    const QString path = repairFolder(gameId) + QLatin1Char('/') + kCrashFile;
    QFile file(path);
    int type = 1;
    if (file.open(QIODevice::ReadOnly))
        type = QJsonDocument::fromJson(file.readAll()).object().value(QStringLiteral("type")).toInt(0);
    else
        SPDLOG_ERROR("failed to open file : {}", path.toStdString());
    SPDLOG_INFO("CrashRepairType is {}", type);
    return type;
}

void RepairModel::removeCrashRepairFiles(int gameId)
{
    SPDLOG_INFO("remove crash_repair.json file");
    const QString path = repairFolder(gameId) + QLatin1Char('/') + kCrashFile;
    if (QFile::exists(path))
        SPDLOG_INFO("remove crash_repair.json file. ret={}", QFile::remove(path));
}

bool RepairModel::saveLinksToFile(const QStringList &paths, int gameId)
{
    const QString folder = madeRepairFolder(gameId);
    if (folder.isEmpty())
        return false;
    const QString path = folder + QLatin1Char('/') + kRepairList;
    // Works on a copy, leaving the caller's order alone. The paths b, a, b are written as the two
    // lines a and b.
    QStringList lines = paths;
    lines.sort(Qt::CaseSensitive);
    lines.removeDuplicates();
    QByteArray content;
    for (const QString &line : lines)
        content += line.toUtf8() + '\n';
    if (!lines.isEmpty() && Util::File::writeAtomically(path, content))
        return true;
    if (!lines.isEmpty())
        SPDLOG_ERROR("failed to open file to write : {}", path.toStdString());
    QFile::remove(path);
    return false;
}

// Looks for <gameId>_app.state in the install folder and, inside it, the staged entry keyed by the
// game's content id. A missing file, key or mode falls through the JSON defaults to 0, so only an
// explicit Mode of 3 gives true.
bool RepairModel::readAppState(int gameId) const
{
    const auto repository = ModelProvider::getModel<RepositoryModel>();
    const auto games = ModelProvider::getModel<MyGamesModel>();
    if (!repository || !games)
        return false;
    QFile file(repository->installPath(gameId)
               + QStringLiteral("/.dlstorage/downloading/%1_app.state").arg(gameId));
    if (!file.open(QIODevice::ReadOnly) || file.size() == 0)
        return false;
    const QJsonObject staged = QJsonDocument::fromJson(file.readAll())
                                   .object()
                                   .value(QStringLiteral("staged_contents"))
                                   .toObject();
    const QJsonValue entry = staged.value(QString::number(games->getAppContentId(gameId)));
    return entry.toObject().value(QStringLiteral("Mode")).toInt(0) == 3;
}
