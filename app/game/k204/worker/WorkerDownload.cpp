/*
 * Drives the download library for one edition: it sends JSON commands and turns the library's
 * callbacks into queue messages, speed texts and data blocks. The worker's own thread does little
 * more than mark the status Running; the transfer happens inside the library. A job starts only
 * when the edition holds the DownloadTurn, which is given back when the job ends or is refused, or
 * at a stop with no job under way. m_lock guards what the callbacks share with the worker's other
 * methods, such as the job and retry flags and the speed samples.
 */
#include "worker/WorkerDownload.h"

#include "LauncherConfig.h"
#include "LauncherReport.h"
#include "TitleUtils.h"
#include "utils/K204Editions.h"
#include "utils/PipelineTiming.h"
#include "worker/DlTaskList.h"
#include "worker/DownloadBlock.h"
#include "worker/DownloadTurn.h"

#include <QDateTime>
#include <QFileInfo>
#include <QJsonDocument>
#include <QMutexLocker>
#include <QSaveFile>
#include <QThread>
#include <QTimer>

#include <spdlog/spdlog.h>

#include <chrono>
#include <numeric>

namespace {

constexpr qint64 kLowSpeed = 1048576;       // below: "LOW_SPEED"
constexpr qint64 kSlowLimitFloor = 5242880; // below: a slow writer leaves the limit alone
constexpr int kMaxSamples = 5;
constexpr qint64 kRamLimit = 209715200;

// A steady clock does not jump when the system time is changed, which would distort the speed
// worked out from two readings.
qint64 steadyMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The detour through QVariant accepts a figure sent as a number or as a numeric string; an absent
// key gives 0.
qint64 integer(const QJsonObject &object, const char *key)
{
    return object.value(QLatin1String(key)).toVariant().toLongLong();
}

// Turns the player's setting into bytes: a value of 500 gives 512000. With the setting off the
// result is 0.
qint64 playerLimit()
{
    return isLimitDownloadSpeed() ? qint64(getLimitDownloadSpeedValue()) * 1024 : 0;
}

} // namespace

WorkerDownload *WorkerDownload::instanceOf(int edition)
{
    static QMutex mutex;
    static WorkerDownload *instances[4] = {}; // never destroyed: the library may still call back
    // The result is used as an array index and must lie between 0 and 3. The mutex keeps two first
    // callers from each creating an instance.
    const int index = K204Editions::normalEdition(edition);
    QMutexLocker locker(&mutex);
    if (!instances[index])
        instances[index] = new WorkerDownload(index);
    return instances[index];
}

int WorkerDownload::threadCount(int idealThreads)
{
    // Leaves two threads to the rest of the machine within the bounds 1 and 8: 6 gives 4, 2 gives
    // 1 and 16 gives 8. A count of -1, should Qt report one, also ends at 1.
    return std::clamp(idealThreads - 2, 1, 8);
}

WorkerDownload::WorkerDownload(int edition)
    : WorkerBase(edition, QStringLiteral("WorkerDownload"))
    , m_interface(VarskHelvo::IVarskDownloadInterface::getDLInst())
    , m_taskListPath(DlTaskList::path(*config()))
    , m_nowMs(&steadyMs)
{}

WorkerDownload::~WorkerDownload() = default;

// The list and its mutex stay the caller's. Both must remain valid until other pointers are set
// here; with null set, appendBlock drops what arrives.
void WorkerDownload::setBlockList(QList<DownloadBlock *> *blocks, QMutex *lock)
{
    QMutexLocker locker(&m_lock);
    m_blocks = blocks;
    m_blockLock = lock;
}

void WorkerDownload::setClock(std::function<qint64()> nowMs)
{
    m_nowMs = std::move(nowMs);
}

void WorkerDownload::start()
{
    // Started before the command goes: a short job can end, and stop this worker, before the
    // thread is under way, and that stop must stand.
    setStatus(Started);
    m_blockCount = config()->settings().value(EditionSettings::Download,
                                              QStringLiteral("total_piece"), 0).toLongLong();
    m_totalSize = config()->getTotalSize();
    requestJob();
    startThread();
}

// Used by start, by the retry timer and when a turn comes free. If another edition holds the turn,
// nothing is sent and the flag stays set, so the call can be repeated until the turn is won.
void WorkerDownload::requestJob()
{
    m_waitingForTurn = !DownloadTurn::instance().take(edition());
    if (m_waitingForTurn) {
        SPDLOG_INFO("[WorkerDownload] edition {} waits for edition {}'s download", edition(),
                    DownloadTurn::instance().holder());
        return;
    }
    // The listener and the limit are set before the command goes out, so the job's first callbacks
    // already reach this worker and its first bytes fall under the limit.
    m_interface->setListener(this);
    applySpeedLimit();
    sendDownload();
}

void WorkerDownload::takeTurnIfWaiting()
{
    if (m_waitingForTurn && status() != Stopped)
        requestJob();
}

void WorkerDownload::stop()
{
    // No end report will come from the library for a worker that only waits, so the messages of
    // one are posted here in the same order: DownloadCancelled if it was asked for, then
    // DownloadJobEnded with "0" for unfinished.
    if (m_waitingForTurn) {
        // No job to cancel: the state ends as after a cancelled one.
        m_waitingForTurn = false;
        bool cancelled;
        {
            QMutexLocker locker(&m_lock);
            cancelled = std::exchange(m_cancelRequested, false);
        }
        if (cancelled)
            postMessage(WorkerCode::DownloadCancelled);
        postMessage(WorkerCode::DownloadJobEnded, 0, QStringLiteral("0"));
    }
    bool running;
    {
        QMutexLocker locker(&m_lock);
        running = m_jobRunning;
        if (running) {
            m_lastErrorCode = -1;
            m_previousBytes = 0;
            m_samples.clear();
        }
        // The retry dies with its timer; leaving it armed would keep the next entry from arming
        // it again after a network loss.
        m_retrying = false;
    }
    // Sent with m_lock released: the library's callbacks take that lock too, and QMutex is not
    // recursive, so a callback made during the call would block.
    if (running)
        extendFunc(QJsonObject{{QStringLiteral("methodId"), QStringLiteral("downloadcancel")}});
    else
        DownloadTurn::instance().release(edition()); // a running job gives it back at its end
    m_retryTimer.reset();
    {
        QMutexLocker locker(&m_lock);
        m_samples.clear();
    }
    WorkerBase::stop();
}

void WorkerDownload::run()
{
    SPDLOG_DEBUG("WorkerDownloadThread : {}", quintptr(QThread::currentThreadId()));
    WorkerBase::run();
}

QJsonObject WorkerDownload::downloadCommand() const
{
    // The count has to match the lines of the task list file named beside it; rebuildTaskList
    // renews the two together.
    return QJsonObject{
        {QStringLiteral("methodId"), QStringLiteral("download")},
        {QStringLiteral("downloadid"), QString::number(QDateTime::currentMSecsSinceEpoch())},
        {QStringLiteral("projectid"), QStringLiteral("k204")},
        {QStringLiteral("callback_interval"), QStringLiteral("1000")},
        {QStringLiteral("threadnum"), threadCount(QThread::idealThreadCount())},
        {QStringLiteral("type"), QStringLiteral("patch")},
        {QStringLiteral("rammode"), true},
        {QStringLiteral("downlist"),
         QJsonObject{{QStringLiteral("filelist"), m_taskListPath},
                     {QStringLiteral("size"), m_totalSize},
                     {QStringLiteral("offset"), 0},
                     {QStringLiteral("count"), m_blockCount}}},
        {QStringLiteral("ramlimit"), kRamLimit},
        {QStringLiteral("logopen"), true}};
}

void WorkerDownload::sendDownload()
{
    {
        // Under way from the command on, not only from the library's start report: a retry tick
        // in between must not ask for a second job, and a pause must cancel this one.
        QMutexLocker locker(&m_lock);
        m_jobRunning = true;
    }
    extendFunc(downloadCommand());
}

void WorkerDownload::extendFunc(const QJsonObject &command)
{
    const QByteArray text = QJsonDocument(command).toJson(QJsonDocument::Compact);
    SPDLOG_INFO("[WorkerDownload] extendFunc: {}", text.toStdString());
    m_interface->extendFunc(text.constData());
}

int WorkerDownload::setLimit(qint64 bytesPerSecond)
{
    {
        QMutexLocker locker(&m_lock);
        // Samples measured under the old limit would blur the next average. With the byte count at
        // 0, the next progress report falls back on the library's own speed figure.
        m_samples.clear();
        m_previousBytes = 0;
    }
    extendFunc(QJsonObject{
        {QStringLiteral("methodId"), QStringLiteral("downloadsetoptions")},
        {QStringLiteral("options"), QJsonObject{{QStringLiteral("netlimit"), bytesPerSecond}}}});
    SPDLOG_INFO("[WorkerDownload] limit speed:{}", bytesPerSecond);
    return 0;
}

void WorkerDownload::applySpeedLimit()
{
    setLimit(playerLimit());
}

// The caller holds m_lock. No samples gives 0, which also avoids a division by zero.
qint64 WorkerDownload::averageLocked() const
{
    if (m_samples.empty())
        return 0;
    return std::accumulate(m_samples.begin(), m_samples.end(), qint64(0)) / qint64(m_samples.size());
}

// Moves the limit relative to the measured average, by a factor of 0.8 either way: at 10,000,000
// bytes per second a slow writer brings about 8,000,000, and a recovered one about 12,500,000.
// Since setLimit clears the samples, a further call does nothing until new progress has been
// measured.
void WorkerDownload::onWriteSlowLimit(bool slow)
{
    qint64 average;
    {
        QMutexLocker locker(&m_lock);
        if (m_samples.empty())
            return;
        average = averageLocked();
    }
    qint64 limit;
    if (slow) {
        if (average < kSlowLimitFloor)
            return;
        limit = qint64(float(average) * 0.8f);
    } else {
        limit = qint64(float(average) / 0.8f);
        // A raised limit must not exceed the player's own; in that case nothing is sent and the
        // present limit stays.
        if (isLimitDownloadSpeed() && playerLimit() < limit)
            return;
    }
    postMessage(WorkerCode::ReportRequest, -1,
                QStringLiteral("WorkerDownload write slow, limit speed:%1").arg(limit),
                QStringLiteral("LAUNCHER_DOWNLOAD"));
    SPDLOG_INFO("[WorkerDownload] write slow, limit speed:{}", limit);
    setLimit(limit);
}

QString WorkerDownload::takeSpeedText()
{
    QMutexLocker locker(&m_lock);
    if (m_speedTexts.empty())
        return {};
    QString text = std::move(m_speedTexts.front());
    m_speedTexts.pop_front();
    return text;
}

void WorkerDownload::setCancelRequested(bool requested)
{
    QMutexLocker locker(&m_lock);
    m_cancelRequested = requested;
}

void WorkerDownload::startRetry()
{
    {
        QMutexLocker locker(&m_lock);
        // Repeated network losses find the retry armed and leave the timer alone; restarting it
        // each time would push the next attempt further back.
        if (m_retrying)
            return;
        m_retrying = true;
    }
    if (!m_retryTimer) {
        m_retryTimer = std::make_unique<QTimer>();
        QObject::connect(m_retryTimer.get(), &QTimer::timeout, m_retryTimer.get(),
                         [this] { retryDownloadSlot(); });
    }
    // Blocks recorded as finished since the list was last written are left out, so the retried job
    // does not fetch them again.
    rebuildTaskList();
    m_retryTimer->setInterval(pipelinePeriodMs(PipelinePeriod::Retry));
    m_retryTimer->start();
}

void WorkerDownload::stopRetry()
{
    SPDLOG_INFO("[Download] neterror retry stop...");
    {
        QMutexLocker locker(&m_lock);
        m_retrying = false;
    }
    if (m_retryTimer)
        m_retryTimer->stop();
}

void WorkerDownload::retryDownloadSlot()
{
    {
        QMutexLocker locker(&m_lock);
        // The timer goes on ticking while a job is under way; such ticks pass without effect, so
        // one retry does not start a second job beside the first.
        if (m_jobRunning)
            return;
    }
    SPDLOG_INFO("[Download] neterror retry...");
    requestJob();
}

// Writes the task list anew from the download records, leaving out complete packages and finished
// blocks. The new count is stored only after the file is committed, so a failure on the way leaves
// the old list and the old count, which still belong together.
bool WorkerDownload::rebuildTaskList()
{
    LauncherConfig &cfg = *config();
    EditionSettings &settings = cfg.settings();
    const int pieces = cfg.getPackageCount();
    const QJsonArray sizes = cfg.getGameSizeList();
    const QString version = cfg.getGameVersion(true);
    const QString folder = cfg.getDownloadPath();

    QString text;
    qint64 lines = 0;
    for (int i = 0; i < pieces; ++i) {
        const QString key = QStringLiteral("download/file_%1").arg(i);
        if (settings.value(EditionSettings::Download, key + QStringLiteral("/complete")).toBool())
            continue;
        const QString tmp = folder + QStringLiteral("/vorm_%1_%2.tmp").arg(version, QString::number(i));
        // Without the temporary file the blocks recorded as finished are gone from disk. The
        // record has to go before it is read below, or those blocks would be left out of the list
        // and not fetched.
        if (!QFileInfo::exists(tmp))
            settings.remove(EditionSettings::Download, key + QStringLiteral("/finish_subs"));
        const QStringList finished =
            settings.value(EditionSettings::Download, key + QStringLiteral("/finish_subs")).toStringList();
        const QJsonValue md5s = cfg.getCheckDataMd5s(i);
        const QString report = DlTaskList::md5ListError(md5s);
        if (!report.isEmpty()) {
            SPDLOG_ERROR("{}", report.toStdString());
            postLauncherReport(edition(), QStringLiteral("LAUNCHER_ERROR"), report,
                               QStringLiteral("StateDlPrepare"), 40, QStringLiteral("Md5DataError"));
            postMessage(WorkerCode::UnknownError, -1, QStringLiteral("unkown error"));
            return false;
        }
        lines += DlTaskList::appendPiece(text, DlTaskList::pieceUrl(cfg, i), i,
                                         qint64(sizes.at(i).toDouble()), md5s.toArray(), finished);
    }
    // Takes one character off the end of the built text; when every package is complete the text
    // is empty, and chop leaves it so.
    text.chop(1);

    // QSaveFile puts the new content in place at commit, so a failed write does not leave half a
    // task list behind.
    QSaveFile file(m_taskListPath);
    if (!file.open(QIODevice::WriteOnly) || file.write(text.toLocal8Bit()) < 0 || !file.commit()) {
        postMessage(WorkerCode::FileOpenError, -1, QStringLiteral("file open fail"), m_taskListPath);
        postLauncherReport(edition(), QStringLiteral("LAUNCHER_DOWNLOAD"),
                           QStringLiteral("download configfile open fail"));
        return false;
    }
    settings.setValue(EditionSettings::Download, QStringLiteral("total_piece"), lines);
    m_blockCount = lines;
    return true;
}

void WorkerDownload::onProgress(const char *json)
{
    SPDLOG_DEBUG("onProgress:{}", json);
    QJsonObject report;
    if (!parseJsonObj(QString::fromUtf8(json), report))
        return;
    const qint64 bytes = integer(report, "bytes");
    const qint64 size = integer(report, "size");
    const qint64 now = m_nowMs();

    QMutexLocker locker(&m_lock);
    // The bytes since the last report over the time since it; the library's own figure for the
    // first report of a job.
    qint64 sample = integer(report, "speed");
    // With 10,000,000 bytes at 1,000 ms and 12,000,000 at 3,000 ms the sample is 2,000,000 * 1000
    // / 2000 = 1,000,000 bytes per second. A byte count that fell or a clock that did not advance
    // keeps the library's figure, which avoids a negative speed and a division by zero.
    if (m_previousBytes > 0 && bytes >= m_previousBytes && now > m_previousMs)
        sample = (bytes - m_previousBytes) * 1000 / (now - m_previousMs);
    if (int(m_samples.size()) >= kMaxSamples)
        m_samples.pop_front();
    m_samples.push_back(sample);
    m_previousBytes = bytes;
    m_previousMs = now;

    const qint64 average = averageLocked();
    // Beyond this test the average is at least kLowSpeed, so the division for the remaining time
    // cannot be by zero: 600 MiB left at 3 MiB per second gives 200 seconds.
    if (average < kLowSpeed)
        m_speedTexts.push_back(QStringLiteral("LOW_SPEED"));
    else
        m_speedTexts.push_back(QStringLiteral("%1/s|%2").arg(
            formatSize(quint64(average), true), formatRemainingTime((size - bytes) / average)));
}

// Sorts the library's reports by type: "task" delivers one block's data, "job" an event of the
// whole download. An error text is reported first, whatever the type, and does not end the
// handling.
void WorkerDownload::onFinish(const char *json, const void *data)
{
    SPDLOG_INFO("[Download onFinish:{}]", json);
    QJsonObject report;
    if (!parseJsonObj(QString::fromUtf8(json), report))
        return;
    const QString type = report.value(QStringLiteral("type")).toString();
    const bool finished = report.value(QStringLiteral("finished")).toBool();
    const int code = report.value(QStringLiteral("code")).toInt();
    const QString error = report.value(QStringLiteral("error")).toString();

    if (!error.isEmpty()) {
        const QString text = QStringLiteral("[Download] Error error_str:%1 error_code:%2 type:%3")
                                 .arg(error, QString::number(code), type);
        SPDLOG_ERROR("{}", text.toStdString());
        bool fresh;
        {
            QMutexLocker locker(&m_lock);
            // The same code in a row is reported once: 5, 5, 7 gives two reports. The end of a job
            // and the stop of a running one reset the memory to -1, so a later job can report the
            // same code again.
            fresh = code != m_lastErrorCode;
            m_lastErrorCode = code;
        }
        if (fresh)
            postMessage(WorkerCode::ReportRequest, -1, text, QStringLiteral("LAUNCHER_ERROR"),
                        QStringLiteral("DownloadError"));
    }

    if (type == QLatin1String("task")) {
        if (!finished)
            return;
        bool armed;
        {
            QMutexLocker locker(&m_lock);
            armed = m_retrying;
        }
        // Posted for each finished block as long as the retry is armed; stopRetry clears the flag
        // and so ends the repetition.
        if (armed)
            postMessage(WorkerCode::NetworkRetryEnded);
        appendBlock(report.value(QStringLiteral("filepath")).toString(), data,
                    integer(report, "filebytes"));
    } else if (type == QLatin1String("job")) {
        onJobEvent(report.value(QStringLiteral("filename")).toString(), finished, code);
    }
}

void WorkerDownload::appendBlock(const QString &filepath, const void *data, qint64 bytes)
{
    // The path carries three numbers: "2|5|52428800" is block 5 of piece 2 at offset 52428800,
    // which is 5 times 10 MiB. Anything that does not parse into exactly three is dropped, since
    // its data could not be placed in a file.
    const QStringList fields = filepath.split(QLatin1Char('|'));
    bool pieceOk = false, blockOk = false, offsetOk = false;
    auto block = std::make_unique<DownloadBlock>();
    if (fields.size() == 3) {
        block->piece = fields[0].toInt(&pieceOk);
        block->block = fields[1].toInt(&blockOk);
        block->offset = fields[2].toLongLong(&offsetOk);
    }
    if (!pieceOk || !blockOk || !offsetOk || bytes < 0 || (bytes > 0 && !data)) {
        SPDLOG_ERROR("[WorkerDownload] block dropped: filepath:{} bytes:{}", filepath.toStdString(),
                     bytes);
        return;
    }
    // A deep copy, so the block does not depend on the library's buffer after the callback
    // returns.
    block->data = QByteArray(static_cast<const char *>(data), int(bytes));
    QMutexLocker locker(&m_lock);
    if (!m_blocks || !m_blockLock) {
        SPDLOG_ERROR("[WorkerDownload] block {} arrived without a download state", filepath.toStdString());
        return;
    }
    // Taken while m_lock is held; code that needs both mutexes must keep this order, or two
    // threads could each wait for the other.
    QMutexLocker listLocker(m_blockLock);
    // Ownership passes to the list with release; until here the unique_ptr frees a block that is
    // turned away.
    m_blocks->append(block.release());
}

void WorkerDownload::jobRefused()
{
    // These events end the job without an end report.
    {
        QMutexLocker locker(&m_lock);
        m_jobRunning = false;
    }
    DownloadTurn::instance().release(edition());
}

// The end event closes a job: it clears the running flag, takes the cancel request and gives the
// turn back. The cancel event is merely logged, and a network loss leaves the running flag as it
// is, so retry ticks pass idly until the job has ended.
void WorkerDownload::onJobEvent(const QString &name, bool finished, int code)
{
    if (name == QLatin1String("__DOWNLOAD_START__")) {
        QMutexLocker locker(&m_lock);
        m_jobRunning = true;
    } else if (name == QLatin1String("__DOWNLOAD_END__")) {
        bool cancelled;
        {
            QMutexLocker locker(&m_lock);
            m_lastErrorCode = -1;
            m_jobRunning = false;
            cancelled = m_cancelRequested;
            m_cancelRequested = false;
        }
        SPDLOG_INFO("[Worker] WorkerDownload __DOWNLOAD_END__");
        if (cancelled)
            postMessage(WorkerCode::DownloadCancelled);
        if (code == 1)
            postMessage(WorkerCode::DownloadBadData);
        if (finished) {
            setStatus(Stopped);
            SPDLOG_INFO("[Worker] WorkerDownload success");
        }
        // The turn is given back before DownloadJobEnded is posted, so whoever acts on that
        // message no longer finds this edition holding it.
        DownloadTurn::instance().release(edition());
        postMessage(WorkerCode::DownloadJobEnded, 0,
                    finished ? QStringLiteral("1") : QStringLiteral("0"));
    } else if (name == QLatin1String("__DOWNLOAD_CANCEL__")) {
        SPDLOG_INFO("[Worker] WorkerDownload __DOWNLOAD_CANCEL__");
    } else if (name == QLatin1String("__DOWNLOAD_CONFIG_ERROR__")
               || name == QLatin1String("__DOWNLOAD_PARAMS_ERROR__")) {
        jobRefused();
        // An unreadable task list is no end of the download: it fails like bad parameters.
        postMessage(WorkerCode::DownloadParameterError, 0, QStringLiteral("DownloadError"));
    } else if (name == QLatin1String("__DOWNLOAD_NETWORK_LOST__")) {
        // Arms the download state's retry; the first block that comes after disarms it.
        postMessage(WorkerCode::NetworkError);
    } else if (name == QLatin1String("__DOWNLOAD_STORAGE_ERROR__")) {
        jobRefused();
        postMessage(WorkerCode::DiskSpaceError, 0, QStringLiteral("NoSpaceError"));
    }
}
