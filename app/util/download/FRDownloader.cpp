/*
 * Runs one download job in a separate program, fetchrelay.exe, and translates between it and the
 * engine interface. start() builds the command line, launches the program and sets the state; from
 * then on numbered commands leave through MiscModel's sigDownloadReq and numbered replies come
 * back through onDownloadAck, which hands them to one handler per kind. Handlers update m_state (0
 * not started, 1 running, 2 paused, 3 finished, 4 failed), store progress, report behaviour events
 * and emit the engine's signals. A timer watches for a program that has gone and starts it again,
 * up to a limit; failures end in onDownloadError and sigExit.
 */
#include "FRDownloader.h"

#include "AppEnvironment.h"
#include "BehaviorModel.h"
#include "ChildStarter.h"
#include "DiskUtil.h"
#include "File.h"
#include "MiscModel.h"
#include "ModelProvider.h"
#include "MyGamesModel.h"
#include "ProcessLayer.h"
#include "ProgramFolder.h"
#include "ReplyParsing.h"
#include "RepositoryModel.h"
#include "SizeText.h"
#include "SystemInfo.h"
#include "UserSessionModel.h"
#include "utils.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QHostInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>
#include <QUrl>

#include <spdlog/spdlog.h>

#include <unistd.h>

namespace {

// The interval of the liveness check in onErrorDetect. A program that dies is therefore noticed up
// to 10 s later, plus the time of a host lookup.
constexpr int kErrorDetectMs = 10000;
constexpr int kPauseRetryMs = 1000;
constexpr int kAssembleMs = 300000;
// Shared by two separate counters: failures the program reports (onRuntimeFailure) and restarts
// after it has gone (onNetworkChecked). Both test the count before adding one, so counts 0 to 9
// restart and the eleventh event gives up.
constexpr int kRestartLimit = 10;
// Tested with "greater than", so a pause is repeated six times, not five, before it is given up.
constexpr int kPauseRetryLimit = 5;
// A number of progress replies, not a time: how many may come in without a new highest fraction
// before the lag is announced.
constexpr int kStallLimit = 20;
// The messaging plug-in's token, for the downloader program's environment only.
constexpr char kIpcTokenVariable[] = "ZORVA_IPC_TOKEN";

// These numbers travel to the program as plain integers in sigDownloadReq, so they are part of the
// protocol and can't be renumbered on this side alone.
enum Command { kPause = 1, kDownload = 2, kCancel = 3, kHeartbeat = 4, kRateLimit = 5 };

std::string text(const QString &value)
{
    return value.toStdString();
}

// The client's translation of a status key.
QString statusText(const char *key)
{
    // The key is a variable here, so Qt's string extraction can't see it. That is why callers wrap
    // their literals in QT_TRANSLATE_NOOP with the same context "KIV"; a different context there
    // would leave the text untranslated.
    return QCoreApplication::translate("KIV", key);
}

QString sizeText(qint64 bytes)
{
    return Util::formatSize(bytes, 2);
}

// Base64 keeps spaces and non-ASCII characters of a path out of the command line. The result is
// pure ASCII, so fromLatin1 loses nothing.
QString base64(const QString &value)
{
    return QString::fromLatin1(value.toUtf8().toBase64());
}

// The reply's JSON object; logs `what` with the data when it is not one.
bool parseObject(const QString &data, const char *what, QJsonObject *object)
{
    // On failure *object stays untouched and the caller is expected to drop the reply. An array or
    // a bare value counts as a failure too, not just broken JSON.
    const QJsonDocument document = replyparsing::parseDocument(data.toUtf8());
    if (!document.isObject()) {
        // The format text is a run-time argument, hence fmt::runtime; `what` needs exactly one {}
        // for the data, and a mismatch would show up at run time, not when building.
        spdlog::error(fmt::runtime(what), text(data));
        return false;
    }
    *object = document.object();
    return true;
}

// Qt hands the number out as a double, which is exact for whole numbers up to 2^53. A missing key
// or a value that is not a number gives 0, which callers treat as "no size".
qint64 int64Of(const QJsonObject &object, const char *key)
{
    return qint64(object.value(QLatin1String(key)).toDouble());
}

// For the log line in getStartParams: 0 when the access mode is granted, -1 otherwise. encodeName
// turns the path into the bytes the file system uses.
int accessResult(const QString &path, int mode)
{
    return ::access(QFile::encodeName(path).constData(), mode) == 0 ? 0 : -1;
}

std::shared_ptr<MiscModel> misc()
{
    return ModelProvider::getModel<MiscModel>();
}

std::shared_ptr<BehaviorModel> behavior()
{
    return ModelProvider::getModel<BehaviorModel>();
}

qint64 now()
{
    return QDateTime::currentMSecsSinceEpoch();
}

} // namespace

// Replies are connected here, before any start, so that none of the program's early ones is
// missed.
FRDownloader::FRDownloader(Ending ending, int pkgEventType, QObject *parent)
    : AbstractDownloader(parent)
    , m_ending(ending)
    , m_pkgEventType(pkgEventType)
{
    SPDLOG_INFO("[fr] init");
    if (const auto model = misc())
        connect(model.get(), &MiscModel::sigDownlaodAck, this, &FRDownloader::onDownloadAck);
    // The watch runs from construction on, not from start(). Its check treats state 0 like a
    // running job and may launch the program, so ids, path and versions should be set before the
    // first tick, 10 s from here.
    rebuildErrorDetect();
}

// The program is told to end, or is ended, before the key file goes. In Cancel mode the command is
// just emitted, with no wait for an answer.
FRDownloader::~FRDownloader()
{
    SPDLOG_INFO("[fr] uninit");
    if (m_ending == Ending::Kill) {
        killDownloader();
    } else {
        SPDLOG_INFO("[fr] will send cancel cmd to fr download");
        sendCommand(kCancel);
    }
    stopWatchTimers();
    SecKey::removeKeyFile(m_keyFilePath);
}

// --- identity and command line ---------------------------------------------------------------

void FRDownloader::setGameId(int gameId)
{
    m_gameId = gameId;
}

void FRDownloader::setGameContentId(int gameContentId)
{
    m_gameContentId = gameContentId;
}

void FRDownloader::setPath(const QString &path)
{
    m_path = path;
}

void FRDownloader::setVersion(const QString &targetVersion, const QString &originVersion)
{
    SPDLOG_INFO("[fr] originVersion:{}, targetVersion:{}", text(originVersion), text(targetVersion));
    m_targetVersion = targetVersion;
    m_originVersion = originVersion;
}

// Kept as base64 bytes, ready for the command line; getStartParams adds them unchanged.
void FRDownloader::setDlcs(const QString &targetDlcs, const QString &originDlcs)
{
    SPDLOG_INFO("[fr] originDlcs:{}, targetDlcs:{}", text(originDlcs), text(targetDlcs));
    m_targetDlcs = targetDlcs.toUtf8().toBase64();
    m_originDlcs = originDlcs.toUtf8().toBase64();
}

// Creates the game's folder as a side effect. The result is empty when the folder can't be made or
// holds no list, and the parameter is then passed with an empty value.
QString FRDownloader::getRepairListPath()
{
    const QString folder = Util::File::writeLocation(Util::File::kGame) + QLatin1Char('/')
                           + QString::number(m_gameId);
    if (!QDir().mkpath(folder))
        return {};
    const QString list = folder + QStringLiteral("/fr_repair.txt");
    return QFileInfo::exists(list) ? base64(QFileInfo(list).absoluteFilePath()) : QString();
}

// Builds the list in three steps: the parameters the job can't do without, then extras whose
// failure is tolerated, then the key path and the signature. The order matters, because the
// signature is computed over the list as it stands at that moment.
QStringList FRDownloader::getStartParams()
{
    SPDLOG_INFO("[fr] game download path: {} with exist status - {}, read permission - {}, write "
                "permission - {}, platform pid - {}",
                text(m_path), accessResult(m_path, F_OK), accessResult(m_path, R_OK),
                accessResult(m_path, W_OK), QCoreApplication::applicationPid());
    QStringList params{QStringLiteral("--gameid:%1").arg(m_gameId),
                       QStringLiteral("--contentid:%1").arg(m_gameContentId)};
    if (const auto model = misc())
        params << model->zmqPortArgs();
    params << QStringLiteral("--path:") + base64(m_path)
           << QStringLiteral("--env:")
                  + QString::fromStdString(AppEnvironment::instance().environmentName())
           << QStringLiteral("--oversea:0") << QStringLiteral("--targetVersion:") + m_targetVersion
           << QStringLiteral("--originVersion:") + m_originVersion
           << QStringLiteral("--targetDLC:") + QString::fromLatin1(m_targetDlcs)
           << QStringLiteral("--originDLC:") + QString::fromLatin1(m_originDlcs)
           << QStringLiteral("--scene:%1").arg(scene());

    // A throw in this block costs at most the extra parameters; the basic ones above are already
    // in the list, and the program is still started.
    try {
        const auto repo = repository();
        const QString channelText = repo ? QString::fromStdString(repo->channel()) : QString();
        // Splits at the first colon only: "a:b:c" gives channel "a" and subChannel "b:c". Without
        // a colon the whole text is the channel and --subChannel is left out.
        const int colon = channelText.indexOf(QLatin1Char(':'));
        const QString channel = colon < 0 ? channelText : channelText.left(colon);
        const QString subChannel = colon < 0 ? QString() : channelText.mid(colon + 1);
        // The stored value is widened to 64 bits before the multiplication, since a large limit
        // times 1024 would overflow an int. 0 is passed when the limit is switched off or there is
        // no repository.
        const qint64 rateLimit = repo && repo->limitDownloadSpeed()
                                     ? qint64(repo->limitDownloadSpeedValue()) * 1024
                                     : 0;
        const auto session = ModelProvider::getModel<UserSessionModel>();
        AppEnvironment &environment = AppEnvironment::instance();
        params << QStringLiteral("--rateLimit:%1").arg(rateLimit)
               << QStringLiteral("--deviceId:") + QString::fromStdString(environment.deviceId())
               << QStringLiteral("--sysVer:") + QString::fromUtf8(Util::osProductVersion())
               << QStringLiteral("--uid:")
                      + (session ? QString::fromStdString(session->getUserId()) : QString())
               << QStringLiteral("--appVer:") + QString::fromUtf8(Util::clientVersionTag())
               << QStringLiteral("--channel:") + channel
               << QStringLiteral("--locale:") + QString::fromStdString(environment.locale())
               << QStringLiteral("--macAddr:") + Util::macAddresses()
               << QStringLiteral("--isSSD:%1").arg(Util::isSSD(m_path) ? 1 : 0)
               << QStringLiteral("--isRepairMode:%1").arg(isRepairMode())
               << QStringLiteral("--repairListPath:") + getRepairListPath();
        if (!subChannel.isEmpty())
            params << QStringLiteral("--subChannel:") + subChannel;
        SPDLOG_INFO("[fr] params {}", text(params.join(QLatin1Char(','))));
    } catch (const std::exception &) {
        SPDLOG_ERROR("[fr] get extra params exception");
    }

    try {
        // Each start makes a new key, so the file of the previous start is removed first. Clearing
        // the member keeps a failed creation below from leaving an outdated path behind.
        SecKey::removeKeyFile(m_keyFilePath);
        m_keyFilePath.clear();
        const KeyFileResult key = m_secKey.createKeyFile(m_path);
        if (key.ok) {
            params << key.pathArgument;
            m_keyFilePath = key.path;
            // Signs what is in params now, including the key's path argument. A parameter added
            // after this point would not be covered by the signature, so new ones belong above.
            const QString signature = SecKey::signTokens(key.secretKey, params);
            if (!signature.isEmpty())
                params << signature;
            else
                SPDLOG_ERROR("[seckey] sign tokens failed, launch without sig");
        } else {
            SPDLOG_ERROR("[seckey] create key file failed, launch without secKeyPath/sig");
        }
        // Runs after m_keyFilePath has been set, so that the sweep is told which file belongs to
        // this start; the path is empty when no key could be created.
        m_secKey.sweepOrphans(m_path, m_keyFilePath);
    } catch (const std::exception &) {
        SPDLOG_ERROR("[seckey] gen key/sign exception, launch without sig");
    }
    return params;
}

// Launches the program and returns false when it could not be started. isNeedEmit chooses the
// answer: true emits started(), while false derives the signal from the state the job had before,
// for restarts the owner did not ask for as a new job.
bool FRDownloader::start(bool isNeedEmit)
{
    SPDLOG_INFO("[fr] will start download. is need emit: {}", isNeedEmit);
    platform::StartRequest request;
    request.program = ProgramFolder::programPath(QStringLiteral("fetchrelay.exe"));
    request.arguments = getStartParams();
    request.workingDirectory = QDir::cleanPath(ProgramFolder::path());
    request.nullStdout = true;
    request.jobMember = true;
    if (const auto model = misc()) {
        // The token goes through the environment because the arguments are written to the log in
        // full, here and in getStartParams.
        const QByteArray token = model->relayToken();
        if (!token.isEmpty())
            request.environmentChanges.insert(QString::fromLatin1(kIpcTokenVariable),
                                              QString::fromLatin1(token));
    }

    int error = 0;
    // Held, never waited for: dropping it hands the program to the job's watcher.
    m_program = platform::ChildStarter::instance()->start(request, &error);
    const QString joined = request.arguments.join(QLatin1Char(' '));
    // The state becomes 1 before the result is looked at, so it is 1 after a failed start as well.
    // An active watch then finds a job in progress without a program and tries again.
    const int previousState = m_state.exchange(1);
    if (!m_program) {
        SPDLOG_ERROR("[fr] start fetchrelay error: {}, params: {}, pid: {}", error, text(joined),
                     programPid());
        return false;
    }
    // With isNeedEmit false, state 2 before the start gives sigResume(true) and state 1 gives
    // sigPaused(false). From 0, 3 or 4 the restart emits nothing.
    if (isNeedEmit)
        emit started();
    else if (previousState == 2)
        emit sigResume(true);
    else if (previousState == 1)
        emit sigPaused(false);
    SPDLOG_INFO("[fr] start params: {}, pid: {}", text(joined), programPid());
    return true;
}

// --- interface operations --------------------------------------------------------------------

bool FRDownloader::isStopped()
{
    return m_state == 3;
}

// True for any state but 0, so a finished or failed job still counts as started, and so does one
// whose launch failed.
bool FRDownloader::isStarted()
{
    return m_state != 0;
}

bool FRDownloader::isPaused()
{
    return m_state == 2;
}

bool FRDownloader::isError()
{
    return m_state == 4;
}

// Gives out no handle: the process stays in m_program, and callers have to cope with a null
// pointer.
std::unique_ptr<platform::ProcessHandle> FRDownloader::processHandle()
{
    return nullptr;
}

// Fire and forget: the command goes out under this job's content id, and nothing here tells
// whether it arrived. Without a MiscModel it is dropped silently. pause() adds its own retry for
// that reason.
void FRDownloader::sendCommand(int command, const QString &data)
{
    if (const auto model = misc())
        emit model->sigDownloadReq(m_gameContentId, command, data);
}

void FRDownloader::cancel()
{
    sendCommand(kCancel);
    SPDLOG_INFO("[fr] cancel cmd has been sent to fr downloader");
}

// Reports the exit but does not end the program; that is left to killDownloadProcess, stop and the
// destructor.
void FRDownloader::shutdown()
{
    onExit();
}

// Ends the job as a success. Owners hear downloadComplete while the program may still be alive; it
// is then killed whatever m_ending says.
void FRDownloader::stop()
{
    m_state = 3;
    emit downloadComplete(m_gameId);
    killDownloader();
    SPDLOG_INFO("[fr] download succ");
}

void FRDownloader::setSpeedLimit(int kilobytesPerSecond)
{
    sendCommand(kRateLimit, QString::number(qint64(kilobytesPerSecond) * 1000));
}

// The return value says that the command was sent, not that the job is paused. State 2 and
// sigPaused(true) follow from the program's reply in onDownloadPause; until then the command is
// repeated once a second.
bool FRDownloader::pause()
{
    SPDLOG_INFO("[fr] will send pause command");
    m_pauseAcked = false;
    m_pauseRetryCount = 0;
    if (!m_pauseRetryTimer) {
        m_pauseRetryTimer = new QTimer(this);
        m_pauseRetryTimer->setInterval(kPauseRetryMs);
        connect(m_pauseRetryTimer, &QTimer::timeout, this, &FRDownloader::onPauseRetryTimeout);
    }
    m_pauseRetryTimer->start();
    sendCommand(kPause);
    return true;
}

// A pause without an answer: ticks 1 to 6 find counts 0 to 5 and send the command again, and tick
// 7 finds 6, stops and emits sigPaused(false). The owner thus learns of the failure about 7 s
// after pause().
void FRDownloader::onPauseRetryTimeout()
{
    if (m_pauseAcked) {
        if (m_pauseRetryTimer)
            m_pauseRetryTimer->stop();
        SPDLOG_INFO("[fr] download pause: already ack, quit retry.");
    } else if (m_pauseRetryCount > kPauseRetryLimit) {
        // Marks the request as settled, so that a tick already queued would not report the failure
        // a second time.
        m_pauseAcked = true;
        if (m_pauseRetryTimer)
            m_pauseRetryTimer->stop();
        SPDLOG_ERROR("[fr] download pause: retry too many times, about to quit timer");
        emit sigPaused(false);
    } else {
        SPDLOG_INFO("[fr] download pause: about to retry pause");
        ++m_pauseRetryCount;
        sendCommand(kPause);
    }
}

bool FRDownloader::resume()
{
    SPDLOG_INFO("[fr] will send resume command");
    // With a live program a command is enough, and the state changes when its reply reaches
    // onDownloadResume. Otherwise a new program has to be launched with a fresh command line.
    if (isProgramRunning()) {
        sendCommand(kDownload);
        return true;
    }
    SPDLOG_WARN("[fr] download process not exist, will start it again. current retry cout is {}",
                m_restartCount);
    if (m_ending == Ending::Kill) {
        start(false);
        stopWatchTimers();
    } else {
        start(true);
        restartErrorDetect();
    }
    return true;
}

void FRDownloader::killDownloadProcess()
{
    // Reports the bytes loaded so far, but only when a transfer has begun and its end has not been
    // reported yet. Clearing m_finishPending keeps the closing event from being sent twice.
    if (!m_noTransferYet && m_finishPending) {
        m_finishPending = false;
        sendPkgEvent(m_downloadedBytes, m_pkgEventType, false);
    }
    if (m_ending == Ending::Kill) {
        killDownloader();
    } else {
        SPDLOG_INFO("[fr] will send cancle cmd to fetchrelay.exe");
        sendCommand(kCancel);
    }
    stopWatchTimers();
}

// In Cancel mode the watch is built anew even if it had been stopped. Otherwise start() on an
// active timer merely restarts its 10 s, and a stopped watch stays stopped.
void FRDownloader::restartErrorDetect()
{
    if (m_ending == Ending::Cancel) {
        stopWatchTimers();
        rebuildErrorDetect();
    } else if (m_errorDetectTimer && m_errorDetectTimer->isActive()) {
        m_errorDetectTimer->start();
    }
}

void FRDownloader::rebuildErrorDetect()
{
    // deleteLater, not delete: these timers can be replaced or dropped while one of their own
    // timeout slots is still running, as when onErrorDetect calls stopWatchTimers.
    if (m_errorDetectTimer)
        m_errorDetectTimer->deleteLater();
    m_errorDetectTimer = new QTimer(this);
    m_errorDetectTimer->setInterval(kErrorDetectMs);
    connect(m_errorDetectTimer, &QTimer::timeout, this, &FRDownloader::onErrorDetect);
    m_errorDetectTimer->start();
}

void FRDownloader::stopWatchTimers()
{
    // Covers the liveness and the assembly timer; the pause retry timer has its own end in
    // onPauseRetryTimeout and onDownloadPause. Nulling the pointer lets onBuildingStart create a
    // new assembly timer later.
    for (QPointer<QTimer> *timer : {&m_errorDetectTimer, &m_assembleTimer}) {
        if (*timer) {
            (*timer)->stop();
            (*timer)->deleteLater();
            *timer = nullptr;
        }
    }
}

// --- the program's process -------------------------------------------------------------------

bool FRDownloader::isProgramRunning() const
{
    return m_program && m_program->running();
}

qint64 FRDownloader::programPid() const
{
    return m_program ? m_program->pid() : 0;
}

void FRDownloader::killDownloader()
{
    if (!m_program)
        return;
    SPDLOG_WARN("[fr] will kill fetchrelay.exe pid {}", programPid());
    killFetchrelayProcess();
    // Still needed after the call above, which keeps m_program when it finds the process already
    // ended.
    m_program.reset();
}

void FRDownloader::killFetchrelayProcess()
{
    SPDLOG_WARN("[fr] update, will kill fetchrelay.exe with pid {}", programPid());
    if (!m_program) {
        SPDLOG_WARN("[fr] update, want to kill fetchrelay, but no pid founded");
        return;
    }
    if (!m_program->running()) {
        SPDLOG_INFO("[fr] killprocess  | OpenProcess false, GetLastError {}", ESRCH);
        return;
    }
    const bool terminated = m_program->terminate();
    // errno is read at once, because the reset in the next step may make system calls that
    // overwrite it.
    const int error = terminated ? 0 : errno;
    m_program.reset();
    SPDLOG_INFO("[fr] killprocess  | OpenProcess true | TerminateProcess last error {}", error);
}

// Ends the program by force even in Cancel mode, since it may no longer react to commands.
// start(false) keeps the owner from seeing a new job.
void FRDownloader::restartDownloader()
{
    if (m_program) {
        SPDLOG_WARN("[fr] will kill fr downloader and restart it, because something might be wrong");
        killDownloader();
    }
    start(false);
    restartErrorDetect();
}

// --- replies ---------------------------------------------------------------------------------

void FRDownloader::onDownloadAck(int id, int type, QString data)
{
    // The model's signal reaches every connected engine, so replies for other content ids are
    // filtered out here.
    if (id != m_gameContentId)
        return;
    m_lastReplyCode = type;
    switch (type) {
    case 2:
        onDownloadResume(data);
        break;
    case 3:
        SPDLOG_INFO("[fr] StateFlagsDownloadingHead");
        onDownloadingHead(data);
        break;
    case 4:
        onDownloadProgress(data);
        break;
    case 5:
        onBuildProgress(data);
        break;
    case 6:
        onDownloadPause(data);
        break;
    case 8:
        // The job is over: the watch stops first, so that it can't mistake the program's coming
        // end for a crash, and the key file is no longer needed.
        stopWatchTimers();
        SecKey::removeKeyFile(m_keyFilePath);
        m_keyFilePath.clear();
        onDownloadComplete(data);
        break;
    case 10:
        onHeartbeat(id, data);
        break;
    case 11:
        onDownloadVerify(id, data);
        break;
    case 100:
    case 101:
        onRuntimeFailure(type, data);
        break;
    case 2001:
        onDownloadingHeadStart(data);
        break;
    case 2002:
        onDownloadingHeadFinish(data);
        break;
    case 2003:
        onDiffDownloadStart(data);
        break;
    case 2004:
        onDiffDownloadFinish(data);
        break;
    case 2005:
        onBuildingStart(data);
        break;
    case 2006:
        onBuildingFinish(data);
        break;
    case 2101:
        onMd5Error(data);
        break;
    default:
        // 204 (a folder could not be removed) ends the program's run like the other final
        // failures; left unanswered, the job would hang with a live program.
        if ((type >= 201 && type <= 210) || (type >= 301 && type <= 306)) {
            SPDLOG_WARN("[fr] download error at last, type: {}, msg: {}, will upload log", type,
                        text(data));
            stopWatchTimers();
            // The last argument is false, so these final failures leave the game's stored download
            // type alone, unlike a job given up after repeated restarts.
            onDownloadError(type, data, false);
        }
        break;
    }
}

void FRDownloader::storeProgress(int percent, const QString &current, const QString &total)
{
    if (const auto repo = repository()) {
        repo->setLastDownloadProgress(m_gameId, percent);
        repo->setLastDownloadProgressDesc(m_gameId, QStringLiteral("%1/%2").arg(current, total));
    }
}

// Numbers the stretches of a download. With a stored index of 2, an event with advance is sent as
// 3 and stores 3; the events that close this stretch go without advance and carry 3 too.
void FRDownloader::sendPkgEvent(qint64 bytes, int type, bool advance)
{
    const auto repo = repository();
    const int stored = repo ? repo->downloadPkgIndexForBehavior(m_gameId) : 0;
    const int index = advance ? stored + 1 : stored;
    if (const auto events = behavior())
        events->downloadPkg(m_gameId, index, bytes, type);
    if (advance && repo)
        repo->setBehaviorDownloadPkgIndexForBehavior(m_gameId, index);
}

// Callers check m_finishPending first, so that the end of the transfer is reported once. The
// timestamp is the start of the merge time that onDownloadComplete computes.
void FRDownloader::markTransferFinished(qint64 bytes)
{
    m_finishPending = false;
    m_downloadFinishTimestamp = now();
    SPDLOG_INFO("[fr] m_downloadFinishTimestamp {}", m_downloadFinishTimestamp);
    sendPkgEvent(bytes, 1, false);
}

void FRDownloader::onDownloadingHead(const QString &msg)
{
    QJsonObject object;
    if (!parseObject(msg, "[fr]FRDownloader head: Json Document parse error with {}", &object))
        return;
    SPDLOG_INFO("[fr] download head: {}", text(msg));
    const qint64 size = int64Of(object, "ShowDownloadHeadSize");
    const double fraction = object.value(QLatin1String("ShowDownloadHeadPercent")).toDouble();
    const qint64 done = qint64(double(size) * fraction);
    const QString current = sizeText(done);
    // The larger of the two values guards against a fraction above 1, and the extra byte keeps the
    // total from being 0 when the reply has no size.
    const QString total = sizeText(std::max(size, done) + 1);
    const int percent = int(fraction * 100);
    storeProgress(percent, current, total);
    emit sigDownloadHeadProgress(
        m_gameId, percent, current, total,
        object.value(QLatin1String("ShowDownloadHeadRateStr")).toString(),
        statusText(QT_TRANSLATE_NOOP("KIV", "begin-downloading-index-file")));
}

void FRDownloader::onDownloadProgress(QString msg)
{
    QJsonObject object;
    if (!parseObject(msg, "[fr]FRDownloader: Json Document parse error with {}", &object))
        return;
    SPDLOG_INFO("[fr] download progress {}", text(msg));
    const qint64 size = int64Of(object, "ShowDownloadSize");
    const double fraction = object.value(QLatin1String("ShowDownloadPercent")).toDouble();

    // Lag detection: replies that don't exceed the highest fraction so far count up, and a higher
    // one resets to 0. Once the count is 20, the next reply announces the lag, whatever its
    // fraction, and sets 21. This block is skipped from then on, so the announcement is not
    // repeated.
    if (m_stallCount <= kStallLimit) {
        if (m_stallCount == kStallLimit) {
            m_stallCount = kStallLimit + 1;
            if (const auto events = behavior())
                events->downloadProgressStop(m_gameId, scene());
            emit sigDownloadProgressLag(m_gameId, m_gameContentId, 1);
        } else if (fraction <= m_maxDownloadPercent) {
            ++m_stallCount;
        } else {
            m_maxDownloadPercent = fraction;
            m_stallCount = 0;
        }
    }

    // Cuts off instead of rounding: 0.999 gives 99, and 100 needs a fraction of 1.
    const int percent = int(fraction * 100);
    const qint64 done = qint64(double(size) * fraction);
    const QString current = sizeText(done);
    const QString total = sizeText(std::max(size, done));
    QString speed = object.value(QLatin1String("ShowDownloadRateStr")).toString();
    // A text key in the reply means files are being generated; the status text then takes the
    // place of the speed.
    if (!object.value(QLatin1String("ShowTextKey")).toString().isEmpty())
        speed = statusText(QT_TRANSLATE_NOOP("KIV", "download-file-generate"));
    m_downloadedBytes = done;

    // Marks the first reply with a speed to show as the beginning of a stretch and advances the
    // package index, once per object.
    if (!speed.isEmpty() && !speed.contains(QLatin1String("0.00")) && m_noTransferYet) {
        m_noTransferYet = false;
        sendPkgEvent(done, 1, true);
    }
    // The formatted sizes can become equal while percent is still held at 99 by the cut-off, so
    // either test counts as the end of the transfer.
    if ((current == total || percent == 100) && m_finishPending)
        markTransferFinished(done);

    storeProgress(percent, current, total);
    emit downloadProgress(m_gameId, percent, current, total, speed,
                          statusText(QT_TRANSLATE_NOOP("KIV", "game-downloading-status")));

    // The same reply also carries the build's progress. Missing fields read as 0, so the signal is
    // emitted with 0 percent before building begins.
    const double buildFraction = object.value(QLatin1String("ShowBuildPercent")).toDouble();
    const qint64 buildSize = int64Of(object, "ShowBuildSize");
    const qint64 built = qint64(double(buildSize) * buildFraction);
    emit sigBuildProgress(m_gameId, int(buildFraction * 100), sizeText(built),
                          sizeText(std::max(buildSize, built) + 1),
                          object.value(QLatin1String("ShowBuildRateStr")).toString(),
                          statusText(QT_TRANSLATE_NOOP("KIV", "download-file-generate")));
}

void FRDownloader::onBuildProgress(QString msg)
{
    QJsonObject object;
    if (!parseObject(msg, "[fr] FRDownloader: Json Document parse error with {}", &object))
        return;
    SPDLOG_INFO("[fr] install progress {}", text(msg));
    const double fraction = object.value(QLatin1String("ShowBuildPercent")).toDouble();
    const qint64 size = int64Of(object, "ShowBuildSize");
    const qint64 built = qint64(double(size) * fraction);
    const QString current = sizeText(built);
    const QString total = sizeText(std::max(size, built));
    // Building may begin without a download reply that reached the end. In that case the transfer
    // is closed here, with the bytes computed from the download fields of this reply.
    if (m_finishPending && !m_noTransferYet)
        markTransferFinished(qint64(
            double(int64Of(object, "ShowDownloadSize"))
            * object.value(QLatin1String("ShowDownloadPercent")).toDouble()));
    const int percent = int(fraction * 100);
    storeProgress(percent, current, total);
    const QString status = statusText(QT_TRANSLATE_NOOP("KIV", "game-installing-status"));
    emit downloadProgress(m_gameId, percent, current, total, QString(), status);
    emit sigBuildProgress(m_gameId, percent, current, total,
                          object.value(QLatin1String("ShowBuildRateStr")).toString(), status);
    // Kept for onAssembleProgress, whose timer reports the latest value and not one of its own.
    m_lastBuildPercent = percent;
}

void FRDownloader::onDownloadVerify(int, QString msg)
{
    QJsonObject object;
    if (!parseObject(msg, "[fr]download verify: Json Document parse error with {}", &object))
        return;
    SPDLOG_INFO("[fr] download verify progress {}", text(msg));
    // Sets the stored flag on the first verification reply only, to spare the repository a write
    // per reply.
    if (!m_verifyStarted) {
        m_verifyStarted = true;
        if (const auto repo = repository())
            repo->setHalfDownloadVerifyFlag(m_gameId, 1);
    }
    const float percent
        = float(object.value(QLatin1String("ShowVerifyPercent")).toDouble() * 100);
    // Compares with the last value emitted, not the last received, so small steps add up. After
    // 12.30, a reply of 12.35 is dropped, and 12.45 is emitted because it is 0.15 away.
    if (std::abs(percent - m_lastVerifyPercent) >= 0.1f) {
        m_lastVerifyPercent = percent;
        if (const auto repo = repository())
            repo->setLastDownloadProgress(m_gameId, int(percent));
        emit sigDownloadVerifyProgress(m_gameId, percent);
    }
}

void FRDownloader::onDownloadPause(QString &msg)
{
    // Settled before parsing, so that an answer with unreadable data still ends the retries. In
    // that case the state is left as it was and no signal follows.
    m_pauseAcked = true;
    m_pauseRetryCount = 0;
    if (m_pauseRetryTimer)
        m_pauseRetryTimer->stop();
    SPDLOG_INFO("[fr] download paused");
    QJsonObject object;
    if (!parseObject(msg, "[fr] FRDownloader: Json Document parse error with {}", &object))
        return;
    const qint64 size = int64Of(object, "ShowDownloadSize");
    const double fraction = object.value(QLatin1String("ShowDownloadPercent")).toDouble();
    // Closes the current stretch with its bytes. A transfer that is practically complete is left
    // out, as its end is reported by markTransferFinished.
    if (size != 0 && fraction < 0.9999)
        sendPkgEvent(qint64(double(size) * fraction), 1, false);
    m_state = 2;
    emit sigPaused(true);
}

void FRDownloader::onDownloadResume(QString &msg)
{
    SPDLOG_INFO("[fr] download resume");
    QJsonObject object;
    if (!parseObject(msg, "[fr] FRDownloader: Json Document parse error with {}", &object))
        return;
    const qint64 size = int64Of(object, "ShowDownloadSize");
    const double fraction = object.value(QLatin1String("ShowDownloadPercent")).toDouble();
    // Opens a new stretch: pausing in stretch 3 sent its event with 3, and this one is sent and
    // stored as 4. Without a known size no stretch is opened.
    if (size >= 1)
        sendPkgEvent(qint64(double(size) * fraction), 1, true);
    m_state = 1;
    emit sigResume(true);
}

void FRDownloader::onDownloadComplete(QString msg)
{
    SPDLOG_INFO("[fr] download finish: {}", text(msg));
    m_state = 3;
    // The merge time runs from the end of the transfer to now. A timestamp of 0 means that no end
    // was seen in this run, and a difference from 0 would be meaningless.
    if (m_downloadFinishTimestamp != 0) {
        const qint64 present = now();
        SPDLOG_INFO("[fr] m_downloadFinishTimestamp:{}, BuildProgressFinishTimestamp {}",
                    m_downloadFinishTimestamp, present);
        if (const auto events = behavior())
            events->updateMergeTime(m_gameId, present - m_downloadFinishTimestamp);
    }
    emit downloadComplete(m_gameId);
    // The one place where both restart counters go back to 0; pausing, resuming and restarting
    // leave them, so their limits hold for the whole job.
    m_restartCount = 0;
    m_errorRetryCount = 0;
    // The program stays alive after its last reply, so it is told to end.
    cancel();
}

// Answers the program's sign of life at once with the same content id and no data.
void FRDownloader::onHeartbeat(int contentId, QString msg)
{
    SPDLOG_INFO("[fr] receive download heartbeat: {}, {}, platform can response it", contentId,
                text(msg));
    if (const auto model = misc())
        emit model->sigDownloadReq(contentId, kHeartbeat, QString());
}

void FRDownloader::onDownloadingHeadStart(QString msg)
{
    SPDLOG_INFO("[fr] newIndexDownloadStart, gameid: {}, msg: {}", m_gameId, text(msg));
    if (const auto events = behavior())
        events->newIndexDownloadStart(m_gameId);
}

void FRDownloader::onDownloadingHeadFinish(QString msg)
{
    SPDLOG_INFO("[fr] onDownloadingHeadFinish, gameid: {}, msg: {}", m_gameId, text(msg));
    if (const auto events = behavior())
        events->newIndexDownloadFinish(m_gameId);
}

void FRDownloader::onDiffDownloadStart(QString msg)
{
    SPDLOG_INFO("[fr] onDiffDownloadStart, gameid: {}, msg: {}", m_gameId, text(msg));
    if (const auto events = behavior())
        events->newDiffDownloadStart(m_gameId);
}

void FRDownloader::onDiffDownloadFinish(QString msg)
{
    SPDLOG_INFO("[fr] onDiffDownloadFinish, gameid: {}, msg: {}", m_gameId, text(msg));
    if (const auto events = behavior())
        events->newDiffDownloadFinish(m_gameId);
}

void FRDownloader::onBuildingStart(QString msg)
{
    SPDLOG_INFO("[fr] onBuildingStart, gameid: {}, msg: {}", m_gameId, text(msg));
    if (const auto events = behavior())
        events->newAssembleStart(m_gameId);
    // A repeated start reply keeps the running timer. The first report comes after 300000 ms, that
    // is 5 minutes, and the timer goes on until stopWatchTimers.
    if (!m_assembleTimer) {
        m_assembleTimer = new QTimer(this);
        m_assembleTimer->setInterval(kAssembleMs);
        connect(m_assembleTimer, &QTimer::timeout, this, &FRDownloader::onAssembleProgress);
        m_assembleTimer->start();
    }
}

void FRDownloader::onBuildingFinish(QString msg)
{
    SPDLOG_INFO("[fr] onBuildingFinish, gameid: {}, msg: {}", m_gameId, text(msg));
    if (const auto events = behavior())
        events->newAssembleFinish(m_gameId);
}

void FRDownloader::onAssembleProgress()
{
    SPDLOG_INFO("[fr] newAssembleProgress, gameid:{}, progress: {}", m_gameId, m_lastBuildPercent);
    if (const auto events = behavior())
        events->newAssembleProgress(m_gameId, m_lastBuildPercent);
}

// Closes the assembly before reporting the checksum error, so the events stay paired. The job
// itself goes on: neither state nor timers change here.
void FRDownloader::onMd5Error(QString msg)
{
    SPDLOG_INFO("[fr] onMd5Error, gameid: {}, msg: {}", m_gameId, text(msg));
    if (const auto events = behavior()) {
        events->newAssembleFinish(m_gameId);
        events->newMd5Error(m_gameId, text(msg));
    }
}

void FRDownloader::onDownloadStart()
{
    emit started();
}

void FRDownloader::onShutdown(QVariant &)
{
    SPDLOG_ERROR("[fr] [{}]fetchrelay Shutdown Success", m_gameId);
    onExit();
}

void FRDownloader::onShutdownError(int error, QString message)
{
    SPDLOG_ERROR("[fr] [{}]fetchrelay Shutdown Failed: {}, - {}", m_gameId, error, text(message));
    onExit();
}

void FRDownloader::onDownloadPauseError(int, QString)
{
    emit sigPaused(false);
}

void FRDownloader::onDownloadResumeError(int, QString)
{
    emit sigResume(false);
}

void FRDownloader::onStateChanged(QProcess::ProcessState state)
{
    SPDLOG_INFO("[fr] fetchrelay(0-not running, 1-starting, 2-Running): status changed -- {}",
                int(state));
}

void FRDownloader::onErrorOccurred(QProcess::ProcessError error)
{
    SPDLOG_INFO("[fr] fetchrelay(0-FailedToStart, 1-Crashed, 2-Timedout, 4-WriteError, "
                "3-ReadError, 5-UnknownError): error occur -- {}",
                int(error));
}

void FRDownloader::onFinished(int exitCode, QProcess::ExitStatus exitStatus)
{
    SPDLOG_INFO("[fr] fetchrelay(status:0-NormalExit, 1-CrashExit): exit code -- {}, exitStatus "
                "-- {}",
                exitCode, int(exitStatus));
}

// --- failures, liveness and exit -------------------------------------------------------------

void FRDownloader::onRuntimeFailure(int type, const QString &data)
{
    // Failures that a new run may cure. The first ten restart the program; the eleventh ends the
    // job with fallback true.
    const int previous = m_errorRetryCount++;
    if (previous < kRestartLimit) {
        SPDLOG_WARN("[fr] download error, type: {}, msg: {}, retry count: {}", type, text(data),
                    m_errorRetryCount);
        restartDownloader();
        return;
    }
    SPDLOG_WARN("[fr] download error at last, type: {}, msg: {}, will upload log", type,
                text(data));
    stopWatchTimers();
    onDownloadError(type, data, true);
}

void FRDownloader::report(int scene, int code, const QString &message)
{
    // Reporting is an extra: an exception is logged and swallowed, so that onDownloadError can
    // still set the state and emit the exit.
    try {
        const auto repo = repository();
        const QString installPath = repo ? repo->installPath(m_gameId) : QString();
        const QString reportText
            = message
              + QStringLiteral("game installed path %1 remain disk size: %2")
                    .arg(installPath)
                    .arg(Util::getDiskStatus(installPath));
        if (const auto games = ModelProvider::getModel<MyGamesModel>()) {
            MyGames::DownloadReport record;
            record.appId = m_gameId;
            record.message = text(reportText);
            record.code = code;
            record.downloadMode = 2;
            record.scene = scene;
            games->reportDownload(record);
        }
    } catch (const std::exception &) {
        SPDLOG_ERROR("report api exception in first download");
    }
}

// The common end of a failed job. fallback true additionally marks the game in the repository for
// the aria2c download type. State, error code and needed space are set before shutdown(), because
// sigExit comes from there and its receivers may ask for them.
void FRDownloader::onDownloadError(int code, const QString &message, bool fallback)
{
    report(scene(), code, message);
    const auto repo = repository();
    if (fallback && repo)
        repo->setForceAria2cDownloadType(m_gameId, true);
    if (const auto events = behavior())
        events->downloadModeFallback(m_gameId, text(m_originVersion), text(m_targetVersion));
    // Code 206 is passed on as 9, while the report above still carries 206. Other codes stay
    // unchanged.
    m_errorCode = code == 206 ? 9 : code;
    if (code == 206) {
        SPDLOG_WARN("[fr] no more disk space: {}", text(message));
        SPDLOG_WARN("[fr] remain size is {}", Util::getDiskStatus(m_path));
        const QJsonDocument document = replyparsing::parseDocument(message.toUtf8());
        if (!document.isObject()) {
            SPDLOG_ERROR("[fr] Json Document parse error with {}", text(message));
        } else {
            m_needSpaceSize = int64Of(document.object(), "NeedSpaceSize");
            SPDLOG_INFO("[fr] need disk space {}", m_needSpaceSize);
        }
    }
    SPDLOG_ERROR("[fr] [{}] fetchrelay download error: {} - {}", m_gameId, code, text(message));
    m_state = 4;
    shutdown();
}

void FRDownloader::onExit()
{
    // In Kill mode the error is also stored with the games model, before the signal, so that
    // receivers of sigExit find it there.
    if (m_ending == Ending::Kill) {
        if (const auto games = ModelProvider::getModel<MyGamesModel>())
            games->setDownloadErrorState(m_gameId, m_errorCode);
    }
    emit sigExit(m_errorCode, QStringList(), m_gameId, m_gameContentId);
}

void FRDownloader::onErrorDetect()
{
    const int state = m_state;
    // A paused job is not checked, but the timer keeps running, so the watch takes up its work
    // again after a resume.
    if (state == 2)
        return;
    // A finished or failed job only stops its watch: starting the program again would run the
    // job a second time.
    if (state == 3 || state == 4) {
        stopWatchTimers();
        return;
    }
    const QString host
        = QUrl(QString::fromStdString(AppEnvironment::instance().apiBaseUrl())).host();
    // The lookup is asynchronous and serves as the network test: without a connection a restart
    // would be pointless and would use up the limit. Because this object is the receiver, Qt drops
    // the result if it has been destroyed meanwhile.
    QHostInfo::lookupHost(host, this, &FRDownloader::onHostLookedUp);
}

void FRDownloader::onHostLookedUp(const QHostInfo &info)
{
    const bool online = info.error() == QHostInfo::NoError;
    if (online)
        SPDLOG_INFO("[fr] check network status: online");
    else
        SPDLOG_WARN("[fr] check network status:offline, msg: {}", text(info.errorString()));
    onNetworkChecked(online);
}

void FRDownloader::onNetworkChecked(bool online)
{
    const int state = m_state;
    // The state is tested again because the job may have ended during the lookup. A running
    // program needs nothing, however long it has been silent.
    if (!online || state == 3 || state == 4 || isProgramRunning())
        return;
    // Counts restarts of a vanished program: ten are allowed, and the eleventh check without a
    // program ends the job with 1001. A failed start is not handled here, since the next tick
    // finds no program and counts on.
    const int previous = m_restartCount++;
    if (previous < kRestartLimit) {
        SPDLOG_WARN(
            "[fr] download process not exist, will start it again. current retry cout is {}",
            m_restartCount);
        start(false);
        return;
    }
    onDownloadError(1001, QStringLiteral("[fr] The downloader has been stuck for a while with no "
                                         "progress."),
                    true);
    stopWatchTimers();
}
