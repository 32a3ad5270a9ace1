/*
 * Runs one download job through an aria2c child process steered over XML-RPC. start() launches it,
 * getVersion() is repeated until it answers, and doDownloadPartly() submits the largest files
 * first. A timer then polls the unfinished gids, and telledStatus() decides whether to retry,
 * report progress or finish. For the ids in isClientVerified() an AriaChecksumPass hashes the
 * files afterwards and failed ones are sent again. These steps share the maps keyed by gid or link
 * key and m_state (1 running, 2 paused, 3 complete, 4 failed). A job that fails once aria2c has
 * answered leaves through shutdown() and onExit().
 */
#include "AriaDownloader.h"

#include "AriaChecksumPass.h"
#include "AriaPaths.h"
#include "AriaUrlSigning.h"
#include "BehaviorModel.h"
#include "ChildStarter.h"
#include "Directories.h"
#include "File.h"
#include "FileNames.h"
#include "GameRegularModel.h"
#include "Locations.h"
#include "ModelProvider.h"
#include "MyGamesModel.h"
#include "PatcherTable.h"
#include "ProcessLayer.h"
#include "ProcessUtil.h"
#include "ProgramFolder.h"
#include "RepositoryModel.h"
#include "ServiceSettings.h"
#include "SizeText.h"
#include "XmlRpcClient.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include <spdlog/spdlog.h>

#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kProgressIntervalMs = 1500;
// Five minutes without a change of the percentage: processProgress() restarts this timer whenever
// the percentage moves.
constexpr int kTimeoutMs = 300000;
constexpr int kVersionQueryLimit = 35;
// How often aria2c is started again on another port when it did not answer on its own.
constexpr int kPortMoveLimit = 3;
// Counts status faults in a row, since a good status sets the counter back to 0; the 201st ends
// the job.
constexpr int kStatusFaultLimit = 200;
constexpr int kSettleMs = 500;
constexpr int kCancelSweepMs = 1000;
constexpr int kVersionRetryMs = 200;
// Applied per file, to failed transfers in checkErrorStatus() and, with a separate counter, to
// failed hashes in onChecksumFailed().
constexpr int kFailureLimit = 25;
constexpr int kCdnSignedGame = 49;
constexpr int kWideGame = 38;
// How long start() waits for a title's launcher to end before the download begins.
constexpr unsigned kLauncherSettleMs = 5000;
const QString kXmlRpcError = QStringLiteral("Downloader Error In Xmlrpc Call");
const QString kControlSuffix = QStringLiteral(".aria2");
// aria2.tellStatus returns just these keys. A key that recordTaskStatus() or checkErrorStatus()
// reads but that is absent here would arrive as an empty text or 0, without an error.
const QStringList kStatusKeys{"gid",         "status",          "downloadSpeed",
                              "totalLength", "completedLength", "errorCode",
                              "errorMessage"};

std::string text(const QString &value)
{
    return value.toStdString();
}

} // namespace

AriaDownloader::AriaDownloader(QMap<QString, AriaFileTask> downloadLinks, int rpcPort,
                               QObject *parent, bool alwaysChecksum)
    : AbstractDownloader(parent)
    , m_rpc(new platform::XmlRpcClient(QUrl(QStringLiteral("http://127.0.0.1:%1/rpc").arg(rpcPort)),
                                       this))
    , m_progressTimer(new QTimer(this))
    , m_downloadLinks(std::move(downloadLinks))
    , m_rpcPort(rpcPort)
    , m_timeoutTimer(new QTimer(this))
    , m_alwaysChecksum(alwaysChecksum)
    , m_nowSecs([] { return QDateTime::currentSecsSinceEpoch(); })
{
    SPDLOG_INFO("m_downloadLinks count={}", m_downloadLinks.size());
    for (auto it = m_downloadLinks.cbegin(); it != m_downloadLinks.cend(); ++it)
        m_allDownloadLinks.append({it.key(), it.value()});
    m_downloadLinkList = m_allDownloadLinks;
    // Large files go first. The sort is stable, so files of equal size keep the key order they
    // have in m_downloadLinks; m_allDownloadLinks stays in key order and is not consumed.
    std::stable_sort(
        m_downloadLinkList.begin(), m_downloadLinkList.end(),
        [](const TaskEntry &a, const TaskEntry &b) { return a.second.size > b.second.size; });
    SPDLOG_INFO("m_downloadLinkList count={}", m_downloadLinkList.size());

    // The timers are only set up here; addedUri() starts them once aria2 has accepted tasks.
    m_progressTimer->setInterval(kProgressIntervalMs);
    connect(m_progressTimer, &QTimer::timeout, this, &AriaDownloader::updateProgress);
    m_timeoutTimer->setInterval(kTimeoutMs);
    connect(m_timeoutTimer, &QTimer::timeout, this, &AriaDownloader::onTimeout);
}

AriaDownloader::~AriaDownloader()
{
    m_progressTimer->stop();
    if (m_timeoutTimer)
        m_timeoutTimer->stop();
    // Joins the workers after their current read: none touches the engine afterwards, and
    // the posts they made are dropped with the object.
    m_checksumPass.reset();
    m_secretFile.remove();
}

// Decides who checks the files. For these ids aria2 gets no checksum option and md5sum() hashes
// the files after the transfer; for other ids aria2 checks them itself. submit(), resend(),
// telledStatus() and processProgress() all ask here, so an id has to be answered the same way
// during a whole job.
bool AriaDownloader::isClientVerified(int gameId)
{
    return gameId == 52 || gameId == 79 || gameId == 82;
}

void AriaDownloader::setGameId(int gameId)
{
    m_gameId = gameId;
    if (const auto repository = ModelProvider::getModel<RepositoryModel>()) {
        // The earlier progress is taken over only when the repository has no version code for the
        // game. processProgress() compares it with the current percentage to choose the speed
        // text.
        if (repository->versionCode(gameId).isEmpty())
            m_lastDownloadProgress = repository->lastDownloadProgress(gameId);
    }
}

std::unique_ptr<platform::ProcessHandle> AriaDownloader::processHandle()
{
    return {};
}

QString AriaDownloader::defaultDownloadPath()
{
    return Util::File::writeLocation(Util::File::kDownload);
}

// The signature contains the current time and is made when a task is submitted, so a file that is
// sent again gets a new one. Other games use the task's address as it is.
QString AriaDownloader::signedUrl(const AriaFileTask &task) const
{
    if (m_gameId != kCdnSignedGame)
        return QString::fromUtf8(task.url);
    return signUrl(ServiceSettings::text(QStringLiteral("secret/cdnSignKey")), task);
}

QString AriaDownloader::signUrl(const QString &key, const AriaFileTask &task) const
{
    return AriaUrlSigning::signUrl(key, task, m_nowSecs());
}

// ---- start and the program ----

bool AriaDownloader::ensureExecutable(QString *errorText)
{
    const QString target = ProgramFolder::programPath(QStringLiteral("aria2c.exe"));
    if (QFileInfo::exists(target))
        return true;
    SPDLOG_INFO("[aria-fallback] aria2c.exe missing, attempting restore");
    const auto behavior = ModelProvider::getModel<BehaviorModel>();
    if (behavior)
        behavior->aria2cMissingDetected();
    const QString backup = ProgramFolder::programPath(QStringLiteral("backup_tools/zg_dl.exe"));
    if (!QFileInfo::exists(backup)) {
        SPDLOG_INFO("[aria-fallback] backup zg_dl.exe also missing");
        if (behavior)
            behavior->aria2cRestoreFail(1, "backup missing");
        if (errorText)
            *errorText = QStringLiteral("aria2c.exe missing and backup not found");
        return false;
    }
    if (QFile::copy(backup, target)) {
        SPDLOG_INFO("[aria-fallback] aria2c.exe restored from backup");
        if (behavior)
            behavior->aria2cRestoreSuccess();
        return true;
    }
    const QString failure = QStringLiteral("copy failed: %1 -> %2").arg(backup, target);
    SPDLOG_INFO("[aria-fallback] {}", text(failure));
    if (behavior)
        behavior->aria2cRestoreFail(2, text(failure));
    if (errorText)
        *errorText = failure;
    return false;
}

// True means that the process was created, not that it answers: that is found out by the version
// queries, and a failure there arrives later as sigExit. The argument is not used.
bool AriaDownloader::start(bool)
{
    m_state = 1;
    // The signal is put off to the next turn of the event loop, so that the caller has its `false`
    // before sigExit(-9999) arrives. The lambda returns false itself, which lets the last line of
    // start() use it as the result.
    const auto failLater = [this] {
        QTimer::singleShot(0, this, [this] { emit sigExit(-9999, {}, m_gameId, m_gameContentId); });
        return false;
    };
    QString errorText;
    if (!ensureExecutable(&errorText)) {
        SPDLOG_INFO("[aria-fallback] aria2c.exe unavailable: {}", text(errorText));
        return failLater();
    }
    SPDLOG_INFO("AriaDownloader: aria2c about to start.");
    killLauncher();

    return launchAria() || failLater();
}

// Used for the first start and again for each change of port. The secret file is written first
// because getStartParams() puts its path on the command line; it is removed again when the process
// cannot be created.
bool AriaDownloader::launchAria()
{
    if (!m_secretFile.write(m_rpcPort)) {
        SPDLOG_ERROR("[aria-fallback] aria2c failed to start: {}", "no private configuration file");
        return false;
    }
    platform::StartRequest request;
    request.program = ProgramFolder::programPath(QStringLiteral("aria2c.exe"));
    request.arguments = getStartParams();
    request.workingDirectory = ProgramFolder::path();
    request.nullStdout = true;
    request.jobMember = true;
    int error = 0;
    m_aria = platform::ChildStarter::instance()->start(request, &error);
    if (!m_aria) {
        SPDLOG_ERROR("[aria-fallback] aria2c failed to start: {}", std::strerror(error));
        m_secretFile.remove();
        return false;
    }
    m_ariaPid = m_aria->pid();
    m_rpc->setSecret(m_secretFile.secret());
    // Set back here, so that aria2c gets its full number of version queries on each port.
    m_versionQueryCount = 0;
    getVersion();
    return true;
}

// Gives false when there is no port source, when three moves were made, or when the source has no
// port to offer. With the first start that makes at most four launches. The secret file of the old
// port goes first, as launchAria() writes a new one for the new port.
bool AriaDownloader::moveToAnotherPort()
{
    if (!m_portSource || m_portMoves >= kPortMoveLimit)
        return false;
    const int port = m_portSource(m_rpcPort);
    if (port <= 0)
        return false;
    ++m_portMoves;
    SPDLOG_WARN("[aria-fallback] aria2c did not answer on port {}; starting it again on port {}",
                m_rpcPort, port);
    m_secretFile.remove();
    m_rpcPort = port;
    m_rpc->setUrl(QUrl(QStringLiteral("http://127.0.0.1:%1/rpc").arg(port)));
    return launchAria();
}

void AriaDownloader::killLauncher()
{
    const QString executable = PatcherTable::executable(basePath(), m_gameId);
    if (executable.isEmpty())
        return;
    // Only this user's processes of exactly that file; the wait stands for the design's wait on
    // the system's task-kill tool.
    Util::killProcessesOfExecutable(executable, 0, kLauncherSettleMs, true, true);
}

QStringList AriaDownloader::getStartParams()
{
    const QString logFile = QStringLiteral("%1/%2_%3.log")
                                .arg(Util::File::writeLocation(Util::File::kLogs))
                                .arg(m_gameId)
                                .arg(m_gameContentId);
    // Each launch begins with an empty log, also the one after a change of port.
    QFile::remove(logFile);
    const bool wide = m_gameId == kWideGame;
    const QString ownPid = QString::number(QCoreApplication::applicationPid());
    // Some of these options carry rules of other methods. File renaming is off, so files keep the
    // names that localFilePath() computes. The allocation mode `trunc` gives a file its full
    // length at once, which is why detectUnusedFile() cannot judge by length alone. The own
    // process id makes aria2c end when the client is gone.
    QStringList params{
        QStringLiteral("--check-certificate=true"),
        QStringLiteral("--enable-rpc=true"),
        QStringLiteral("--rpc-listen-port=%1").arg(m_rpcPort),
        QStringLiteral("--max-concurrent-downloads=%1")
            .arg(wide ? 4 * m_maxConcurrentDownloads : m_maxConcurrentDownloads),
        QStringLiteral("--max-connection-per-server=%1")
            .arg(wide ? 2 * m_maxConnectionPerServer : m_maxConnectionPerServer),
        QStringLiteral("--async-dns=false"),
        QStringLiteral("--continue"),
        QStringLiteral("--file-allocation=trunc"),
        QStringLiteral("--auto-save-interval=30"),
        QStringLiteral("--auto-file-renaming=false"),
        QStringLiteral("--allow-overwrite=true"),
        QStringLiteral("--connect-timeout=60"),
        QStringLiteral("--max-tries=10"),
        QStringLiteral("--retry-wait=5"),
        QStringLiteral("--timeout=120"),
        QStringLiteral("--rpc-max-request-size=100M"),
        QStringLiteral("--log=%1").arg(logFile),
        QStringLiteral("--stop-with-process=%1").arg(ownPid),
        QStringLiteral("--user-agent=aria2/1.36.0ZorvaGame"),
        QStringLiteral("--log-level=info"),
        QStringLiteral("--piece-length=4M"),
        QStringLiteral("--disk-cache=128M"),
        QStringLiteral("--stop-with-process=%1").arg(ownPid),
    };
    if (m_speedLimit != 0)
        params << QStringLiteral("--max-overall-download-limit=%1").arg(m_speedLimit * 1000);
    // The RPC secret reaches aria2c through this file and does not appear among the arguments. The
    // file has to stay until aria2c has read it; telledVersion() removes it after the first
    // answer.
    params << QStringLiteral("--conf-path=%1").arg(m_secretFile.path());
    const QString bundle = Aria2StartFiles::caBundle();
    if (!bundle.isEmpty())
        params << QStringLiteral("--ca-certificate=%1").arg(bundle);
    return params;
}

bool AriaDownloader::ariaStillOurs()
{
    return m_aria && m_aria->running();
}

void AriaDownloader::endAria()
{
    if (m_aria)
        m_aria->terminate();
}

// ---- RPC ----

void AriaDownloader::call(const QString &method, const QVariantList &params,
                          std::function<void(QVariant &)> reply,
                          std::function<void(int, const QString &, const QString &)> fault,
                          const QString &tag)
{
    // tellStatus() and forceRemove() pass the gid as the tag and read the third argument of their
    // fault handler as a gid. That is how a fault, which has no result to look into, can be traced
    // back to a file.
    m_rpc->call(method, params, this, std::move(reply), std::move(fault), tag);
}

void AriaDownloader::getVersion()
{
    call(
        QStringLiteral("aria2.getVersion"), {}, [this](QVariant &resp) { telledVersion(resp); },
        [this](int error, const QString &message, const QString &) {
            tellVersionFailed(error, message);
        },
        QStringLiteral("-1"));
    ++m_versionQueryCount;
}

// The first answer proves that aria2c listens and has read its configuration, so the secret file
// can go and the tasks can be sent.
void AriaDownloader::telledVersion(QVariant &resp)
{
    SPDLOG_INFO("aria2c version is {}", text(resp.toMap().value("version").toString()));
    m_secretFile.remove();
    ariaStarted();
}

void AriaDownloader::tellVersionFailed(int, const QString &message)
{
    SPDLOG_INFO("aria2c version query failed message: {}, count {}", text(message),
                m_versionQueryCount);
    // A fault is expected while aria2c is still starting. With 35 queries and 200 ms after each, a
    // port gets at least seven seconds before onVersionRetryDue() gives it up.
    QTimer::singleShot(kVersionRetryMs, this, &AriaDownloader::onVersionRetryDue);
}

void AriaDownloader::onVersionRetryDue()
{
    // An aria2c that ended never took its port (another program holds it, or it failed).
    const bool ended = !ariaStillOurs();
    if (!ended && m_versionQueryCount < kVersionQueryLimit) {
        getVersion();
        return;
    }
    // Another program may have taken the port between its choice and aria2c's start: aria2c
    // then ends, or, when only the IPv4 loopback was taken, runs on with its IPv6 listener and
    // never answers here.
    if (!ended)
        endAria();
    if (moveToAnotherPort())
        return;
    SPDLOG_ERROR("[aria-fallback] aria2c did not come up on port {}: {}", m_rpcPort,
                 ended ? "it ended" : "no answer to the version queries");
    m_secretFile.remove();
    endAria();
    emit sigExit(-9999, {}, m_gameId, m_gameContentId);
}

void AriaDownloader::ariaStarted()
{
    // Every task path is checked before anything is sent, so a refused job writes nothing.
    for (const TaskEntry &entry : qAsConst(m_allDownloadLinks)) {
        QString reason;
        // An empty path is let through: getDecoratePath() then uses the base folder, and aria2
        // chooses the file name.
        if (!entry.second.path.isEmpty()
            && !AriaPaths::join(basePath(), entry.second.path, &reason)) {
            refuseTask(QString::fromUtf8(entry.second.path), reason);
            return;
        }
    }
    doDownloadPartly();
}

// Reports the path and then takes the normal way out, so the owner gets errorHappened first and
// sigExit after the shutdown. aria2 has received no task of the job at this point.
void AriaDownloader::refuseTask(const QString &path, const QString &reason)
{
    SPDLOG_ERROR("[{}]Aria task refused: {}: {}", m_gameId, text(path), text(reason));
    emit errorHappened(m_gameId, ErrorCode::XmlRpcCall, kXmlRpcError, path);
    m_errorCode = 1;
    shutdown();
}

// The gid is known only from aria2's answer, so the key and the path travel in the lambda until
// addedUri() can file them under it.
void AriaDownloader::addUri(const QVariantList &params, const QString &key, const QString &path)
{
    call(
        QStringLiteral("aria2.addUri"), params,
        [this, key, path](QVariant &resp) { addedUri(resp, key, path); },
        [this, path](int error, const QString &message, const QString &) {
            downloadErrorHappened(error, message, path);
        },
        QStringLiteral("default"));
}

void AriaDownloader::addedUri(QVariant &resp, const QString &key, const QString &path)
{
    const QString gid = resp.toString();
    m_gids.insert(gid);
    m_gidPaths[gid] = path;
    m_gidKeys[gid] = key;
    SPDLOG_INFO("TOTAL: {} | {} | {}", m_gids.size(), m_totalLengths.size(), m_submittedCount);
    if (m_progressTimer->isActive())
        return;
    // Polling starts when the answers have caught up with the submitted tasks, or equal the number
    // of files still waiting. In the second case some answers may be outstanding; telledStatus()
    // holds back its decisions until each submitted task has reported.
    if (m_gids.size() == m_submittedCount || m_gids.size() == m_downloadLinkList.size()) {
        m_progressTimer->start();
        if (m_timeoutTimer)
            m_timeoutTimer->start();
        emit started();
    }
}

// One refused aria2.addUri ends the whole job. Failures during the transfer are retried instead,
// see checkErrorStatus().
void AriaDownloader::downloadErrorHappened(int error, const QString &message, const QString &path)
{
    SPDLOG_ERROR("[{}]Aria Error Msg: {}, - {}", m_gameId, error, text(message));
    SPDLOG_ERROR("[{}]Aria error on {}", m_gameId, text(path));
    emit errorHappened(m_gameId, ErrorCode::XmlRpcCall, kXmlRpcError, path);
    m_errorCode = 1;
    shutdown();
}

void AriaDownloader::tellStatus(const QString &gid)
{
    call(
        QStringLiteral("aria2.tellStatus"), {gid, kStatusKeys},
        [this](QVariant &resp) { telledStatus(resp); },
        [this](int error, const QString &message, const QString &guid) {
            tellStatusFailed(error, message, guid);
        },
        gid);
}

// The outcome is only logged. A retry does not depend on it, because resend() submits the file
// again and gets a new gid.
void AriaDownloader::forceRemove(const QString &gid)
{
    call(
        QStringLiteral("aria2.forceRemove"), {gid},
        [this](QVariant &resp) {
            SPDLOG_INFO("[{}]Aria Remove: {}", m_gameId,
                        text(m_gidPaths.value(resp.toString(), QStringLiteral("default"))));
        },
        [this](int error, const QString &message, const QString &guid) {
            SPDLOG_INFO("[{}]Aria Remove Failed: {}, - {}, url: {}", m_gameId, error, text(message),
                        text(m_gidPaths.value(guid, QStringLiteral("default"))));
        },
        gid);
}

void AriaDownloader::setGlobalDownloadLimit(const QString &bytesPerSecond)
{
    call(
        QStringLiteral("aria2.changeGlobalOption"),
        {QVariantMap{{QStringLiteral("max-overall-download-limit"), bytesPerSecond}}},
        [](QVariant &) { SPDLOG_INFO("onLimitSpeed"); },
        [](int, const QString &, const QString &) { SPDLOG_INFO("onLimitSpeed error"); });
}

// ---- control ----

bool AriaDownloader::pause()
{
    SPDLOG_INFO("pause");
    if (m_pausing)
        return false;
    m_pausing = true;
    call(
        QStringLiteral("aria2.pauseAll"), {},
        [this](QVariant &) {
            // A paused job makes no progress, so the stall timer has to rest, or it would report a
            // time-out. State 2 makes telledStatus() stop after the error check.
            if (m_timeoutTimer)
                m_timeoutTimer->stop();
            m_state = 2;
            SPDLOG_INFO("onDownloadPause");
            QTimer::singleShot(kSettleMs, this, &AriaDownloader::onPauseSettled);
        },
        [this](int, const QString &, const QString &) {
            SPDLOG_INFO("onDownloadPauseError");
            emit sigPaused(false);
            m_pausing = false;
        });
    // The flag is cleared by processProgress() when the first bytes move. A pause before that has
    // no started transfer to report.
    if (!m_pkgEventPending)
        sendPkgEvent(false);
    return true;
}

void AriaDownloader::onPauseSettled()
{
    emit sigPaused(true);
    m_pausing = false;
}

// Waits 500 ms before aria2.unpauseAll is sent. State 1 and the stall timer come back only with
// aria2's answer; a fault leaves the job paused and reports sigResume(false).
bool AriaDownloader::resume()
{
    if (m_resuming)
        return false;
    m_resuming = true;
    QTimer::singleShot(kSettleMs, this, &AriaDownloader::onResumeDue);
    if (!m_pkgEventPending)
        sendPkgEvent(true);
    return true;
}

void AriaDownloader::onResumeDue()
{
    call(
        QStringLiteral("aria2.unpauseAll"), {},
        [this](QVariant &) {
            if (m_timeoutTimer)
                m_timeoutTimer->start();
            m_state = 1;
            emit sigResume(true);
            SPDLOG_INFO("onDownloadResume");
            m_resuming = false;
        },
        [this](int, const QString &, const QString &) {
            emit sigResume(false);
            SPDLOG_INFO("onDownloadResumeError");
            m_resuming = false;
        });
}

void AriaDownloader::cancel()
{
    pause();
    QTimer::singleShot(kCancelSweepMs, this, &AriaDownloader::onCancelSweep);
    // Cuts the receivers off before shutdown(), so a cancelled job sends them no sigExit. The
    // timers are not affected, since they are connected to this object and not from it. The sweep
    // after one second ends an aria2c that did not obey the shutdown.
    disconnect(this, nullptr, nullptr, nullptr);
    shutdown();
}

void AriaDownloader::onCancelSweep()
{
    // Only this engine's own aria2: other jobs run theirs from the same program folder.
    endAria();
}

// Both outcomes lead to onExit(), so the job also ends when aria2c no longer answers. Callers set
// m_errorCode beforehand, because onExit() passes it on.
void AriaDownloader::shutdown()
{
    call(
        QStringLiteral("aria2.forceShutdown"), {},
        [this](QVariant &) {
            SPDLOG_INFO("[{}]Aria Shutdown Success", m_gameId);
            onExit();
        },
        [this](int error, const QString &message, const QString &) {
            SPDLOG_INFO("[{}]Aria Shutdown Failed: {}, - {}", m_gameId, error, text(message));
            onExit();
        },
        QStringLiteral("default"));
}

void AriaDownloader::onExit()
{
    QStringList collect;
    const QString base = basePath();
    // m_errorLinks still holds the files whose last attempt failed: a later success takes the key
    // out in checkErrorStatus().
    for (auto it = m_errorLinks.cbegin(); it != m_errorLinks.cend(); ++it) {
        const auto task = m_submittedTasks.constFind(it.key());
        if (task == m_submittedTasks.cend()) {
            collect << QDir::toNativeSeparators(base + QLatin1Char('/'));
            continue;
        }
        // A file reached through a link out of the folder is not named: the owner deletes what
        // the list names.
        const std::optional<QString> file = localFilePath(task->path);
        if (file && AriaPaths::isInside(base, *file))
            collect << QDir::toNativeSeparators(*file);
    }
    // Code 1 becomes 33 when aria2c was already gone. This has to be looked at before
    // killDownloadProcess(), which ends the process and would make the answer meaningless.
    if (m_errorCode == 1) {
        const bool running = ariaStillOurs();
        SPDLOG_INFO("onExit: open handle is {}, exit code is {}", running, running ? 259 : -1);
        if (!running)
            m_errorCode = 33;
    }
    killDownloadProcess();
    m_secretFile.remove();
    emit sigExit(m_errorCode, collect, m_gameId, m_gameContentId);
    // shutdown() can have been called more than once, and each answer comes here; after this line
    // receivers get no second sigExit.
    disconnect(this, nullptr, nullptr, nullptr);
}

// The end of a successful job. State 3 makes late status answers fall through in telledStatus().
// aria2c is not ended here; that takes shutdown() or killDownloadProcess().
void AriaDownloader::stop()
{
    m_progressTimer->stop();
    if (m_timeoutTimer)
        m_timeoutTimer->stop();
    m_state = 3;
    emit downloadComplete(m_gameId);
    if (m_gameId == kWideGame)
        removeTempDir();
}

void AriaDownloader::killDownloadProcess()
{
    // The closing package event is due once: after the transfer has begun and if md5sum(), which
    // makes the same test, has not sent it already.
    if (!m_pkgEventPending && m_killEventPending) {
        m_killEventPending = false;
        sendPkgEvent(false);
    }
    if (m_ariaPid < 1)
        return;
    SPDLOG_INFO("killDownloadProcess,pid={}", m_ariaPid);
    endAria();
}

// The value is kept even when aria2c is not running, as getStartParams() reads it at the next
// launch. A limit of 0 removes the limit in a running aria2c, since aria2 takes 0 as unrestricted.
void AriaDownloader::setSpeedLimit(int kilobytesPerSecond)
{
    m_speedLimit = kilobytesPerSecond;
    // Before the start the limit goes out as a command-line argument.
    if (m_aria)
        setGlobalDownloadLimit(QString::number(qint64(kilobytesPerSecond) * 1000));
}

// Fires at most once per job: the timer is deleted and the pointer cleared, which is why the other
// methods test m_timeoutTimer before using it. The download itself goes on; the owner decides what
// follows from the signal.
void AriaDownloader::onTimeout()
{
    m_timeoutTimer->stop();
    m_timeoutTimer->deleteLater();
    m_timeoutTimer = nullptr;
    emit sigTimeout(m_gameId, m_gameContentId, 2);
}

// `advance` opens a new package: the index is raised and stored when a transfer begins or resumes.
// A pause or an end reports under the index already stored, so both ends of a stretch carry the
// same number. The size is the sum of what aria2 last reported as completed.
void AriaDownloader::sendPkgEvent(bool advance)
{
    const auto repository = ModelProvider::getModel<RepositoryModel>();
    const auto behavior = ModelProvider::getModel<BehaviorModel>();
    if (!repository || !behavior)
        return;
    int index = repository->downloadPkgIndexForBehavior(m_gameId);
    if (advance) {
        ++index;
        repository->setBehaviorDownloadPkgIndexForBehavior(m_gameId, index);
    }
    qint64 size = 0;
    for (qint64 length : qAsConst(m_completedLengths))
        size += length;
    behavior->downloadPkg(m_gameId, index, size,
                          repository->versionCode(m_gameId).isEmpty() ? 0 : 1);
}

// ---- files of the job ----

QString AriaDownloader::basePath()
{
    return m_path.isEmpty() ? defaultDownloadPath() : m_path;
}

std::optional<QString> AriaDownloader::localFilePath(const QByteArray &path)
{
    return AriaPaths::join(basePath(), path);
}

// Returns the folder aria2 writes to, so for the base /games/x and the path data/a.pak it gives
// /games/x/data. On the way it removes a leftover of that file listed as an undeleted error file;
// if the removal fails, the file stays on that list. Empty when the path is refused.
std::optional<QString> AriaDownloader::getDecoratePath(const QByteArray &path)
{
    const QString base = basePath();
    if (path.isEmpty())
        return base;
    const std::optional<QString> file = AriaPaths::join(base, path);
    if (!file)
        return std::nullopt;
    const QString native = QDir::toNativeSeparators(*file);
    const auto games = ModelProvider::getModel<GameRegularModel>();
    if (games && games->isUndeletedErrorFile(native)) {
        if (AriaPaths::removeFileInside(base, *file)) {
            games->removeUndeletedErrorFile(native);
            SPDLOG_INFO("[{}]Error file removed before commit: {}", m_gameId, text(native));
        } else {
            SPDLOG_INFO("[{}]Error file failed to remove before commit: {}", m_gameId,
                        text(native));
        }
    }
    return QFileInfo(*file).path();
}

// Clears away a local file that aria2 could not continue properly. With a control file beside it,
// file and control file go when the length is not the expected one. Without one, a shorter file
// goes, and so does one of full length with holes.
void AriaDownloader::detectUnusedFile(const QString &file, qint64 size)
{
    const QString base = basePath();
    struct stat info
    {
    };
    // lstat does not follow links, so a link in the file's place is not a regular file and is left
    // alone.
    if (::lstat(QFile::encodeName(file).constData(), &info) != 0 || !S_ISREG(info.st_mode))
        return;
    const qint64 length = info.st_size;
    const QString control = file + kControlSuffix;
    if (QFileInfo::exists(control)) {
        if (length != size) {
            SPDLOG_WARN("File Size: {}, Remote Size: {}. About to remove old file because .aria2 "
                        "is exist",
                        length, size);
            AriaPaths::removeFileInside(base, file);
            AriaPaths::removeFileInside(base, control);
        }
        return;
    }
    if (length < size) {
        SPDLOG_WARN("File Size: {}, Remote Size: {}. About to remove old file.", length, size);
        AriaPaths::removeFileInside(base, file);
        return;
    }
    // st_blocks counts units of 512 bytes. A file 104857600 bytes long with 81920 blocks occupies
    // 41943040 bytes, so part of it was never written, although its length looks complete.
    const qint64 allocated = qint64(info.st_blocks) * 512;
    if (allocated < length) {
        SPDLOG_WARN("file{}: occupied {}MB, fullsize {}MB", text(file), allocated / 1048576,
                    length / 1048576);
        AriaPaths::removeFileInside(base, file);
    }
}

// aria2 keeps a control file beside an unfinished download and deletes it at the end, so a file
// without one counts as complete. Its length and content are not looked at.
bool AriaDownloader::isFileComplete(const QString &file)
{
    return QFileInfo::exists(file) && !QFileInfo::exists(file + kControlSuffix);
}

// Tells whether aria2 is to check the file's MD5, and notes the files it skips, for
// checkFileSize(). With a limit of 1000, a file of 1000 bytes is checked and one of 1001 is
// skipped; a limit of 0 means no limit. A fixed choice in the task wins and notes nothing.
bool AriaDownloader::isKeyAsMd5(const AriaFileTask &task)
{
    if (task.keyAsMd5Fixed)
        return task.keyAsMd5;
    if (task.maxVerifyMd5FileSize > 0 && task.size > task.maxVerifyMd5FileSize) {
        SPDLOG_INFO("skip check md5 url:{},size{},maxVerifyMd5FileSize{}", task.url.toStdString(),
                    task.size, task.maxVerifyMd5FileSize);
        // Kept for the size check at the end: aria2 does not check these files.
        const QString url = QString::fromUtf8(task.url);
        if (!m_md5SkipTasks.contains(url))
            m_md5SkipTasks.insert(url, task);
        return false;
    }
    return true;
}

// ---- rounds ----

void AriaDownloader::doDownloadPartly()
{
    // With nothing to send there will be no status answer either, so the end has to be started
    // from here.
    if (m_downloadLinkList.isEmpty()) {
        if (isClientVerified(m_gameId))
            md5sum();
        else
            stop();
        SPDLOG_INFO("AriaDownloader: no more file to download, about to stop.");
        return;
    }
    // Sends twice as many tasks as may run at once (eight times for kWideGame), so aria2 has work
    // queued while answers travel. With 5 at once that is 10 tasks, or 40. Later files follow one
    // by one, when checkForComplete() sees a task end.
    const int round = (m_gameId == kWideGame ? 8 : 2) * m_maxConcurrentDownloads;
    int sent = 0;
    while (sent < round && !m_downloadLinkList.isEmpty()) {
        const TaskEntry entry = m_downloadLinkList.takeFirst();
        submit(entry, true);
        SPDLOG_INFO("aaaaaa:path={},size={}", entry.second.path.toStdString(), entry.second.size);
        ++sent;
    }
    m_submittedCount += sent;
    SPDLOG_INFO("NEXT: {} | {}", m_submittedCount, m_downloadLinkList.size());
}

// `first` is false when a file is sent again. Then the local file is not examined beforehand, and
// the checksum is asked for even if the file looks complete, because it has just failed.
bool AriaDownloader::submit(const TaskEntry &entry, bool first)
{
    const AriaFileTask &task = entry.second;
    const QString uri = signedUrl(task);
    // Stored before sending, because resend() and onExit() find the task again by its key.
    m_submittedTasks[entry.first] = task;
    const std::optional<QString> dir = getDecoratePath(task.path);
    if (!dir)
        return false; // refused before the first round; kept as a guard
    const std::optional<QString> file = localFilePath(task.path);
    if (first && file && !task.path.isEmpty())
        detectUnusedFile(*file, task.size);
    QVariantMap options{{QStringLiteral("dir"), *dir}};
    if (!isClientVerified(m_gameId) && isKeyAsMd5(task)) {
        const QString target
            = *dir + QLatin1Char('/') + QString::fromUtf8(task.path).section(QLatin1Char('/'), -1);
        // On a first attempt a file that is already complete is not hashed again, unless
        // m_alwaysChecksum demands it. `target` is the folder plus the last part of the task's
        // path.
        if (!first || m_alwaysChecksum || !isFileComplete(target))
            options.insert(QStringLiteral("checksum"),
                           QStringLiteral("md5=%1").arg(QString::fromLatin1(task.md5)));
    }
    addUri({QVariantList{uri}, options}, entry.first, QString::fromUtf8(task.path));
    return true;
}

void AriaDownloader::downloadNextFile()
{
    if (m_downloadLinkList.isEmpty())
        return;
    // The counter has to rise with each submission, resends included: telledStatus() compares it
    // with the number of gids that have reported and that have ended.
    ++m_submittedCount;
    submit(m_downloadLinkList.takeFirst(), true);
}

QString AriaDownloader::keyOfGid(const QString &gid) const
{
    return m_gidKeys.value(gid, QStringLiteral("not valid"));
}

void AriaDownloader::resend(const QString &key)
{
    const AriaFileTask task = m_submittedTasks.value(key);
    const QString base = basePath();
    if (isClientVerified(m_gameId)) {
        const std::optional<QString> file = localFilePath(task.path);
        // For these ids a file that still has its control file is started from nothing. For the
        // others the partial file stays and is left to aria2.
        if (file && QFileInfo::exists(*file) && QFileInfo::exists(*file + kControlSuffix)) {
            AriaPaths::removeFileInside(base, *file);
            AriaPaths::removeFileInside(base, *file + kControlSuffix);
            SPDLOG_INFO("remove download fail file:{}", text(*file));
            SPDLOG_INFO("remove download fail aria2 file:{}", text(*file + kControlSuffix));
        }
    }
    ++m_submittedCount;
    // Opens the failure counter for the new attempt; while the flag is set, further reports about
    // the same attempt do not count.
    m_failureCounted[key] = false;
    submit({key, task}, false);
}

void AriaDownloader::retryCheckErrorLinks()
{
    SPDLOG_WARN("retryCheckErrorLinks");
    // The keys stay in m_errorLinks, so their counts add up over the rounds until a complete
    // status removes them. keys() returns a copy, so the loop does not depend on the map staying
    // unchanged.
    for (const QString &key : m_errorLinks.keys())
        resend(key);
}

// ---- status polling ----

void AriaDownloader::updateProgress()
{
    for (const QString &gid : qAsConst(m_gids)) {
        if (!m_finishedGids.contains(gid))
            tellStatus(gid);
    }
}

void AriaDownloader::tellStatusFailed(int error, const QString &message, const QString &guid)
{
    ++m_statusFailCount;
    const QString path = m_gidPaths.value(guid, QStringLiteral("not valid"));
    SPDLOG_INFO("[{}]Aria tellStatus Failed Error msg: {}, - {}, error count {}/{}, url: {}",
                m_gameId, error, text(message), m_statusFailCount, kStatusFaultLimit, text(path));
    if (m_statusFailCount > kStatusFaultLimit) {
        emit errorHappened(m_gameId, ErrorCode::XmlRpcCall, kXmlRpcError, path);
        m_errorCode = 1;
        shutdown();
    }
}

// Each answer is first recorded and then judged as part of the whole job: errors, pause,
// unreported tasks, unfinished tasks, retries, the final size check. The order matters, because a
// later step relies on the earlier ones having let the answer through.
void AriaDownloader::telledStatus(QVariant &resp)
{
    if (m_state == 3 || m_state == 4) {
        SPDLOG_INFO("[{}]Aria download finished: {}", m_gameId, int(m_state));
        return;
    }
    const QVariantMap status = resp.toMap();
    const QString gid = status.value(QStringLiteral("gid")).toString();
    if (m_finishedGids.contains(gid))
        return;
    recordTaskStatus(status);
    // Errors are looked at before the pause, so a failed task is also counted, and a full disk
    // also ends the job, while the job is paused.
    if (checkErrorStatus(status) || m_state == 2)
        return;
    // m_totalLengths has one entry for each gid that has reported. With 10 tasks sent and 9 heard
    // from, the job cannot be judged yet; after two resends the number to reach is 12.
    if (m_totalLengths.size() != m_submittedCount)
        return;
    if (!checkForComplete() || m_finishedGids.size() != m_submittedCount) {
        processProgress();
        return;
    }
    // Failed files are sent again together, once the rest of the job has ended. The new tasks
    // raise m_submittedCount, so the next answers stop at the count test until the new gids have
    // reported.
    if (!m_errorLinks.isEmpty()) {
        retryCheckErrorLinks();
        processProgress();
        return;
    }
    if (checkFileSize()) {
        if (isClientVerified(m_gameId))
            md5sum();
        else
            stop();
        return;
    }
    endWithError(32);
}

void AriaDownloader::recordTaskStatus(const QVariantMap &status)
{
    m_statusFailCount = 0;
    const QString gid = status.value(QStringLiteral("gid")).toString();
    m_totalLengths[gid] = status.value(QStringLiteral("totalLength")).toLongLong();
    m_completedLengths[gid] = status.value(QStringLiteral("completedLength")).toLongLong();
    m_downloadSpeeds[gid] = status.value(QStringLiteral("downloadSpeed")).toLongLong();
    m_taskStatus[gid] = status.value(QStringLiteral("status")).toString();
}

void AriaDownloader::endWithError(int code)
{
    m_errorCode = code;
    if (const auto games = ModelProvider::getModel<MyGamesModel>())
        games->setDownloadErrorState(m_gameId, code);
    // State 4 goes in before the shutdown, so that status answers and checksum results still on
    // their way are ignored. The poll timer stops too, as no further status is needed.
    m_state = 4;
    m_progressTimer->stop();
    if (m_timeoutTimer)
        m_timeoutTimer->stop();
    shutdown();
}

// Returns true only when it has ended the job. A failure that can be retried is counted, its gid
// is given the status "retry" and removed from aria2, and the job goes on. Codes 9 (disk) and 18
// (folder) end it at once, since another attempt would meet the same obstacle.
bool AriaDownloader::checkErrorStatus(const QVariantMap &status)
{
    const QString gid = status.value(QStringLiteral("gid")).toString();
    const QString st = status.value(QStringLiteral("status")).toString();
    const QString name = m_gidPaths.value(gid, QStringLiteral("not valid"));
    const QString key = keyOfGid(gid);
    if (st == QLatin1String("complete")) {
        m_errorLinks.remove(key);
        return false;
    }
    if (st != QLatin1String("error"))
        return false;
    m_errorCode = status.value(QStringLiteral("errorCode")).toInt();
    SPDLOG_ERROR("[{}]Unknown Error msg: {}", m_gameId,
                 text(status.value(QStringLiteral("errorMessage")).toString()));
    bool fatal = false;
    switch (m_errorCode) {
    case 1:
        SPDLOG_ERROR("[{}]Unknown Error: {}", m_gameId, text(name));
        break;
    case 2:
        SPDLOG_ERROR("[{}]Download Timeout: {}", m_gameId, text(name));
        break;
    case 9:
        SPDLOG_ERROR("[{}]Download Disk Error", m_gameId);
        fatal = true;
        break;
    case 18:
        SPDLOG_ERROR("[{}]Download Error: can't create folder", m_gameId);
        fatal = true;
        break;
    default:
        break;
    }
    if (!fatal) {
        int &count = m_errorLinks[key];
        // The same failed attempt can be reported by several polls, but counts once; resend()
        // clears the flag. The 25th counted failure of one file ends the job.
        if (!m_failureCounted.value(key)) {
            ++count;
            m_failureCounted[key] = true;
            if (m_errorCode == 32)
                SPDLOG_WARN("[{}]Download Check Md5 ERROR: {}", m_gameId, text(name));
        }
        SPDLOG_WARN("[{}]DownloadERROR: {}", m_gameId, m_errorCode);
        m_taskStatus[gid] = QStringLiteral("retry");
        forceRemove(gid);
        fatal = count >= kFailureLimit;
    }
    // A failed file larger than a hundredth of the bytes loaded so far holds the progress back
    // noticeably: with 1000 MB loaded, one above 10 MB. The status raised here is taken back by
    // processProgress() once the sum has recovered.
    if (!m_verifyEmitted && m_submittedTasks.value(key).size * 100 > m_lastCompletedSize) {
        m_verifyStatusShown = true;
        if (const auto games = ModelProvider::getModel<MyGamesModel>())
            emit games->sigSudoVerifyStatus(m_gameId, true);
    }
    if (!fatal)
        return false;
    endWithError(m_errorCode);
    return true;
}

// Moves ended gids from m_taskStatus to m_finishedGids and gives each freed place to a waiting
// file. A "retry" gid counts as ended as well, since its file will run under a new gid.
bool AriaDownloader::checkForComplete()
{
    // Read before the loop on purpose: when the loop sends the last waiting file, the list is
    // empty afterwards, but the job is not done, and the result must stay false.
    bool result = m_downloadLinkList.isEmpty();
    for (auto it = m_taskStatus.begin(); it != m_taskStatus.end();) {
        const QString gid = it.key();
        const QString st = it.value();
        // The bytes of a failed attempt are not counted as loaded, so the sum in processProgress()
        // can drop after this.
        if (st == QLatin1String("retry"))
            m_completedLengths.remove(gid);
        if (st != QLatin1String("complete") && st != QLatin1String("retry")) {
            result = false;
            ++it;
            continue;
        }
        m_finishedGids.insert(gid);
        m_downloadSpeeds.remove(gid);
        it = m_taskStatus.erase(it);
        if (!m_replacedGids.contains(gid)) {
            SPDLOG_INFO("checkForComplete:{}", text(m_gidPaths.value(gid)));
            m_replacedGids.insert(gid);
            downloadNextFile();
        }
    }
    return result;
}

// Covers the files that isKeyAsMd5() left without a checksum; their length is the check they get.
// The list is emptied afterwards, and a file sent again is entered anew.
bool AriaDownloader::checkFileSize()
{
    bool ok = true;
    for (const AriaFileTask &task : qAsConst(m_md5SkipTasks)) {
        const std::optional<QString> file = localFilePath(task.path);
        const qint64 real = file ? QFileInfo(*file).size() : -1;
        // QFileInfo gives size 0 for a missing file, so the separate test of existence is what
        // catches a missing file whose expected size is 0.
        if (!file || !QFileInfo::exists(*file) || real != task.size) {
            SPDLOG_WARN("[{}]Aria check file size Failed: file name{}, size{},realSize{}", m_gameId,
                        task.path.toStdString(), task.size, real);
            ok = false;
        }
    }
    m_md5SkipTasks.clear();
    return ok;
}

void AriaDownloader::processProgress()
{
    if (m_verifyEmitted)
        return;
    qint64 completed = 0;
    for (qint64 length : qAsConst(m_completedLengths))
        completed += length;
    // A failed file takes its bytes out of the sum. Nothing is reported until the sum is back at
    // its former height, so the shown progress does not run backwards.
    if (completed < m_lastCompletedSize) {
        SPDLOG_INFO("Progress: download error occur, cSize:{}, last cSize:{}", completed,
                    m_lastCompletedSize);
        return;
    }
    if (m_verifyStatusShown) {
        m_verifyStatusShown = false;
        if (const auto games = ModelProvider::getModel<MyGamesModel>())
            emit games->sigSudoVerifyStatus(m_gameId, false);
    }
    m_lastCompletedSize = completed;
    qint64 total = m_totalSize;
    // Without a known job size the total is put together from what aria2 reported for the
    // submitted tasks and the expected sizes of those still waiting.
    if (total == 0) {
        for (qint64 length : qAsConst(m_totalLengths))
            total += length;
        for (const TaskEntry &entry : qAsConst(m_downloadLinkList))
            total += entry.second.size;
    }
    // The percentage is rounded down, so more than 99 means that the sum has reached the total.
    // The signal ends the progress reports, as m_verifyEmitted stops this method at its top. Ids
    // verified by the client get the signal from md5sum() instead.
    const auto verifyWhenDone = [this](int percent) {
        if (percent <= 99)
            return;
        SPDLOG_INFO("gameId:{} sigDownloadVerify", m_gameId);
        if (isClientVerified(m_gameId))
            return;
        m_verifyEmitted = true;
        emit sigDownloadVerify();
    };
    const qint64 mib = completed / 1048576;
    // Progress goes out when the whole number of MiB changes. The end still has to be noticed
    // here, because the last bytes may not fill another MiB.
    if (mib == m_lastLoadedSize) {
        SPDLOG_INFO("gameId:{} m_lastLoadedSize:{},currSize={}", m_gameId, m_lastLoadedSize,
                    completed);
        if (total != 0)
            verifyWhenDone(int(std::floor(double(completed) * 100 / double(total))));
        return;
    }
    m_lastLoadedSize = mib;
    if (total < completed) {
        SPDLOG_INFO("[{}]Aria download statistic error:  {}/{}", m_gameId, completed, total);
        return;
    }
    const int percent = total == 0 ? 0 : int(std::floor(double(completed) * 100 / double(total)));
    const auto repository = ModelProvider::getModel<RepositoryModel>();
    if (percent != m_lastPercent) {
        m_lastPercent = percent;
        if (repository)
            repository->setLastDownloadProgress(m_gameId, percent);
        // Each new percentage gives the job another five minutes; a paused job must not have its
        // timer started again.
        if (m_timeoutTimer && m_state != 2)
            m_timeoutTimer->start();
    }
    qint64 speedSum = 0;
    for (qint64 speed : qAsConst(m_downloadSpeeds))
        speedSum += speed;
    double speed = double(speedSum) / 1048576;
    // A moment without data lets the shown speed fade instead of dropping to 0: from 10.0 it goes
    // to 8.0 and then 6.4. As changes of 0.3 or less are ignored below, the fading ends at low
    // speeds: 1.0 would become 0.8 and therefore stays.
    if (speed == 0) {
        SPDLOG_INFO("mSpeed is 0. {}", m_lastSpeed);
        speed = m_lastSpeed * 0.8;
    }
    if (std::fabs(speed - m_lastSpeed) > 0.3)
        m_lastSpeed = float(speed);
    QString speedText = QStringLiteral("%1 MB/s").arg(double(m_lastSpeed), 0, 'f', 2);
    if (percent < m_lastDownloadProgress && !(m_lastSpeed > 0))
        speedText = QStringLiteral("default");
    // The first bytes that move open the first package event; until then pause, resume and the
    // closing event send none.
    if (speedSum > 0 && m_pkgEventPending) {
        m_pkgEventPending = false;
        sendPkgEvent(true);
    }
    emit downloadProgress(m_gameId, percent, Util::formatSize(completed, 2),
                          Util::formatSize(total, 2), speedText,
                          QCoreApplication::translate("KIV", "game-downloading-status"));
    // Comes after the progress signal, so the receiver sees the full percentage before the
    // verification begins.
    verifyWhenDone(m_lastPercent);
}

// ---- control files and the temporary folder ----

void AriaDownloader::removeAriaControlFile()
{
    if (isClientVerified(m_gameId))
        return;
    const QString base = basePath();
    // m_taskStatus holds the tasks that have not ended, because checkForComplete() takes the ended
    // ones out; so this is about the control files of unfinished files.
    for (auto it = m_taskStatus.cbegin(); it != m_taskStatus.cend(); ++it) {
        const auto path = m_gidPaths.constFind(it.key());
        if (path == m_gidPaths.cend())
            continue;
        const std::optional<QString> file = localFilePath(path->toUtf8());
        if (!file)
            continue;
        SPDLOG_INFO("filePath=:{}", text(*file));
        const QString control = *file + kControlSuffix;
        if (QFileInfo::exists(control)) {
            const bool removed = AriaPaths::removeFileInside(base, control);
            SPDLOG_WARN("Control file to remove: {}", removed ? "success" : "failed");
        }
    }
}

void AriaDownloader::removeTempDir()
{
    SPDLOG_INFO("AriaDownloader start RemoveTempDir");
    const QString dir = basePath() + QStringLiteral("/temp");
    if (QFileInfo::exists(dir) && !Util::removeTree(dir))
        SPDLOG_INFO("{} rmdir fail", text(dir));
    SPDLOG_INFO("AriaDownloader end RemoveTempDir");
}

// ---- client verification ----

void AriaDownloader::md5sum()
{
    SPDLOG_INFO("begin check md5sum");
    if (!m_pkgEventPending && m_killEventPending) {
        m_killEventPending = false;
        sendPkgEvent(false);
    }
    if (isClientVerified(m_gameId)) {
        emit sigDownloadVerify();
        m_verifyEmitted = true;
    }
    // The job's own folder, which for a DLC is not the game's install folder.
    const QString base = basePath();
    QList<AriaChecksumPass::Item> items;
    for (const TaskEntry &entry : qAsConst(m_allDownloadLinks)) {
        const AriaFileTask &task = entry.second;
        items.append(
            {entry.first, localFilePath(task.path).value_or(QString()), base, task.xxh, task.md5});
    }
    // Results are posted to the engine's thread; posts still queued when the engine goes are
    // dropped with it.
    AriaChecksumPass::Callbacks callbacks;
    // The callback runs on a worker thread, so it touches no member itself and posts the change to
    // the engine's thread. That keeps the key set and the counters free of locks.
    callbacks.passed = [this](const QString &key) {
        QMetaObject::invokeMethod(
            this, [this, key] { m_downloadLinkListMd5CompleteKeys.insert(key); },
            Qt::QueuedConnection);
    };
    callbacks.failed = [this](const QString &key) {
        QMetaObject::invokeMethod(
            this, [this, key] { onChecksumFailed(key); }, Qt::QueuedConnection);
    };
    // The last worker posts this after the others have posted their results, and Qt delivers posts
    // for one object in order, so onChecksumFinished() sees the complete outcome of the pass.
    callbacks.finished = [this] {
        QMetaObject::invokeMethod(
            this, [this] { onChecksumFinished(); }, Qt::QueuedConnection);
    };
    m_checksumPass.reset(); // the previous pass's workers have ended; join them
    m_checksumPass = std::make_unique<AriaChecksumPass>(items, m_downloadLinkListMd5CompleteKeys,
                                                        std::move(callbacks));
}

void AriaDownloader::onChecksumFailed(const QString &key)
{
    // Results posted before the job failed may still arrive; they must not send files again or
    // start a second shutdown.
    if (m_state == 4)
        return;
    // Falls back to the original list for a file that was not submitted, so that its size and path
    // are known either way.
    const AriaFileTask task = m_submittedTasks.value(key, m_downloadLinks.value(key));
    SPDLOG_INFO("checksum fail item size:{}", task.size);
    SPDLOG_INFO("checksum fail url:{}", task.url.toStdString());
    int &count = m_checksumFailCounts[key];
    if (!m_failureCounted.value(key)) {
        ++count;
        m_failureCounted[key] = true;
    }
    for (auto it = m_gidKeys.cbegin(); it != m_gidKeys.cend(); ++it) {
        if (it.value() == key) {
            m_taskStatus[it.key()] = QStringLiteral("retry");
            SPDLOG_INFO("forceRemove:{}", text(it.key()));
            forceRemove(it.key());
            break;
        }
    }
    if (count >= kFailureLimit) {
        SPDLOG_INFO("Error Msg: checksum fail {} times shundown:{}", kFailureLimit,
                    task.path.toStdString());
        // The other files need no more hashing once one has failed 25 times. After the stop the
        // pass does not call finished(), so endWithError() alone ends the job.
        m_checksumPass->requestStop();
        endWithError(32);
        return;
    }
    m_checksumOk = false;
}

// Either ends the job or sends the failed files again, after which the status polling leads back
// to md5sum(). This repeats until a pass has no failure or a file reaches the limit.
void AriaDownloader::onChecksumFinished()
{
    if (m_state == 4)
        return;
    const bool ok = m_checksumOk;
    // The event carries the result of the first completed pass, before any repair, and is not
    // repeated for later passes.
    if (!m_checksumEventSent) {
        m_checksumEventSent = true;
        if (const auto behavior = ModelProvider::getModel<BehaviorModel>())
            behavior->u26DownloadChecksum(ok ? 1 : 0);
    }
    if (ok) {
        stop();
        SPDLOG_INFO("finished check md5sum");
        return;
    }
    retryCheckSumErrorLinks();
    // The flag is shared by successive passes; left at false, it would make the next pass look
    // failed even if each file passed.
    m_checksumOk = true;
}

void AriaDownloader::retryCheckSumErrorLinks()
{
    SPDLOG_WARN("enter retryCheckSumErrorLinks");
    for (const QString &key : m_checksumFailCounts.keys())
        resend(key);
}
