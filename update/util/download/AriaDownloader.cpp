/*
 * Drives an aria2c child through asynchronous XML-RPC calls, so the work runs in reply callbacks
 * and timers. Control goes from start through the version query to the first submission; addedUri
 * starts the poll timer once the expected gids are in, and telledStatus then decides on each reply
 * whether to report progress, submit failed links again or finish. The maps keyed by gid describe
 * single attempts, while the error maps are keyed by URL and outlive an attempt. Decisions rest on
 * comparing set sizes with the number of links sent, so a change to one of these counters affects
 * start, retry and completion alike.
 */
#include "AriaDownloader.h"

#include "File.h"
#include "SizeText.h"
#include "XmlRpcClient.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include <spdlog/spdlog.h>

#include <numeric>

namespace update {
namespace {

constexpr int kVersionRetryMs = 200;
constexpr int kFirstSubmissionMs = 600;
constexpr int kMaxVersionQueries = 10;
constexpr int kMaxLinkFailures = 50;
constexpr int kMaxStatusFailures = 200;
// Stands in for a URL when the request parameters hold none or a gid is unknown.
const QString kNotValid = QStringLiteral("not valid");
// A local marker written into m_statusByGid over aria2's own "error"; aria2 itself never reports
// this status.
const QString kRetry = QStringLiteral("retry");
const QString kXmlRpcError = QStringLiteral("Downloader Error In Xmlrpc Call");

std::string text(const QString &value)
{
    return value.toStdString();
}

// aria2 sends its numbers as strings, hence the detour through toString. A missing or unparsable
// field gives 0.
qint64 number(const QVariantMap &record, const char *key)
{
    return record.value(QLatin1String(key)).toString().toLongLong();
}

} // namespace

AriaDownloader::AriaDownloader(DownloadLinks links, int port, QObject *parent, AriaLaunch launch)
    : QObject(parent)
    , m_rpc(new platform::XmlRpcClient(QUrl(QStringLiteral("http://127.0.0.1:%1/rpc").arg(port)),
                                       this))
    , m_downloadLinks(std::move(links))
    , m_rpcPort(port)
    , m_launch(std::move(launch))
{
    // Only the interval is set here; the timer stays idle until addedUri has the expected gids.
    m_progressTimer.setInterval(int(m_launch.pollInterval.count()));
    connect(&m_progressTimer, &QTimer::timeout, this, &AriaDownloader::updateProgress);
    if (m_launch.program.isEmpty())
        m_launch.program = QDir(QCoreApplication::applicationDirPath())
                               .absoluteFilePath(QStringLiteral("aria2c"));
}

AriaDownloader::~AriaDownloader() = default;

QString AriaDownloader::defaultDownloadFolder() const
{
    return Util::File::writeLocation(Util::File::kDownload);
}

// The order matters: the RPC client takes the secret and buildArguments the path from
// m_secretFile, so the file is written before both. The started signal is connected before the
// process starts so that it cannot be missed.
bool AriaDownloader::start(bool batch)
{
    m_batchMode = batch;
    m_state = Running;
    if (!m_secretFile.write(m_rpcPort))
        SPDLOG_ERROR("[{}]aria2 secret file cannot be written", m_gameId);
    m_rpc->setSecret(m_secretFile.secret());
    const QStringList arguments = buildArguments();
    m_process = new QProcess(this);
    // A started process has not necessarily opened its RPC port yet: submit once it answers.
    connect(m_process, &QProcess::started, this, &AriaDownloader::requestVersion);
    m_process->setStandardOutputFile(QProcess::nullDevice());
    m_process->start(m_launch.program, arguments, QIODevice::ReadWrite);
    // Qt reports a failed exec after the fork: no process id means no start within the bound.
    if (m_process->waitForStarted(int(m_launch.startBound.count())) && m_process->processId() > 0) {
        SPDLOG_INFO("start succ");
        return true;
    }
    SPDLOG_INFO("start fail restart");
    // The detached process is not tied to m_process, so no started signal will come from it and
    // the version query has to be sent from here.
    QProcess::startDetached(m_launch.program, arguments);
    requestVersion();
    return true;
}

QStringList AriaDownloader::buildArguments() const
{
    // The secret reaches aria2 through the configuration file and so stays out of the process
    // list. Renaming is off and overwriting on, so that a link submitted again lands on the same
    // file name instead of a numbered copy.
    QStringList arguments{
        QStringLiteral("--check-certificate=true"),
        QStringLiteral("--enable-rpc=true"),
        QStringLiteral("--rpc-listen-port=%1").arg(m_rpcPort),
        QStringLiteral("--max-concurrent-downloads=%1").arg(m_maxConcurrentDownloads),
        QStringLiteral("--max-connection-per-server=%1").arg(m_maxConnectionPerServer),
        QStringLiteral("--async-dns=false"),
        QStringLiteral("--continue"),
        QStringLiteral("--file-allocation=trunc"),
        QStringLiteral("--auto-save-interval=0"),
        QStringLiteral("--auto-file-renaming=false"),
        QStringLiteral("--allow-overwrite=true"),
        QStringLiteral("--connect-timeout=120"),
        QStringLiteral("--max-tries=10"),
        QStringLiteral("--retry-wait=5"),
        QStringLiteral("--timeout=120"),
        QStringLiteral("--rpc-max-request-size=100M"),
        QStringLiteral("--stop-with-process=%1").arg(QCoreApplication::applicationPid()),
        QStringLiteral("--user-agent=aria2/1.36.0ZorvaGame"),
        QStringLiteral("--conf-path=%1").arg(m_secretFile.path()),
    };
    const QString bundle = Aria2StartFiles::caBundle();
    // Without a bundle the option is left out, and aria2 falls back on its own default for
    // certificates.
    if (!bundle.isEmpty())
        arguments << QStringLiteral("--ca-certificate=%1").arg(bundle);
    return arguments;
}

// ---- Start-up ----

void AriaDownloader::ariaStarted()
{
    // Passing this as the timer's context drops the pending submission if the object is destroyed
    // during the delay.
    QTimer::singleShot(kFirstSubmissionMs, this, [this] {
        if (m_batchMode)
            doDownloadPartly();
        else
            downloadAll();
    });
}

void AriaDownloader::requestVersion()
{
    m_rpc->call(
        QStringLiteral("aria2.getVersion"), {}, this,
        [this](QVariant &resp) { telledVersion(resp); },
        [this](int code, const QString &message, const QString &) {
            tellVersionFailed(code, message);
        },
        QStringLiteral("-1"));
    ++m_versionQueries;
}

void AriaDownloader::telledVersion(QVariant &resp)
{
    answered();
    SPDLOG_INFO("aria2c version is {}",
                text(resp.toMap().value(QStringLiteral("version")).toString()));
    ariaStarted();
}

// Retries 200 ms after each failure. After the tenth query fails, the links are submitted
// regardless: aria2 gets at least 10 * 200 + 600 = 2600 ms from the first failure before the first
// addUri call.
void AriaDownloader::tellVersionFailed(int, const QString &message)
{
    SPDLOG_INFO("aria2c version query failed message: {}, count {}", text(message),
                m_versionQueries);
    QTimer::singleShot(kVersionRetryMs, this, [this] {
        if (m_versionQueries >= kMaxVersionQueries)
            ariaStarted();
        else
            requestVersion();
    });
}

// ---- Requests ----

void AriaDownloader::answered()
{
    // aria2 read its configuration when it started: the secret is needed no longer on disk.
    m_secretFile.remove();
}

// Builds the two parameters of addUri in their fixed positions: the URI list, then the options.
// retryCheckErrorLinks relies on the list being element 0. With the checksum set, aria2 verifies
// the finished file itself and reports a mismatch as a failed transfer.
QVariantList AriaDownloader::addUriParams(const DownloadLink &link) const
{
    QVariantMap options{{QStringLiteral("dir"), getDecoratePath(link)}};
    if (isMd5CheckEnabled())
        options.insert(QStringLiteral("checksum"),
                       QStringLiteral("md5=%1").arg(QString::fromStdString(link.md5)));
    return {QVariantList{QString::fromStdString(link.url)}, options};
}

void AriaDownloader::requestAddUri(const QVariantList &params)
{
    const QVariantList urls = params.value(0).toList();
    const QString url = !urls.isEmpty() && urls.first().userType() == QMetaType::QString
                            ? urls.first().toString()
                            : kNotValid;
    // The reply holds only the new gid, so the URL travels in the callbacks; addedUri uses it to
    // link the two.
    m_rpc->call(
        QStringLiteral("aria2.addUri"), params, this,
        [this, url](QVariant &resp) { addedUri(resp, url); },
        [this, url](int code, const QString &message, const QString &) {
            downloadErrorHappened(code, message, url);
        },
        QStringLiteral("default"));
}

// Asks only for the fields that are read here. The gid doubles as the call's tag, because a failed
// call returns no record and the tag is then the only way to tell which transfer it concerned.
void AriaDownloader::requestTellStatus(const QString &gid)
{
    const QVariantList params{
        gid, QStringList{QStringLiteral("gid"), QStringLiteral("status"),
                         QStringLiteral("downloadSpeed"), QStringLiteral("totalLength"),
                         QStringLiteral("completedLength"), QStringLiteral("errorCode"),
                         QStringLiteral("errorMessage")}};
    m_rpc->call(
        QStringLiteral("aria2.tellStatus"), params, this,
        [this](QVariant &resp) { telledStatus(resp); },
        [this](int code, const QString &message, const QString &tag) {
            tellStatusFailed(code, message, tag);
        },
        gid);
}

void AriaDownloader::requestForceRemove(const QString &gid)
{
    m_rpc->call(
        QStringLiteral("aria2.forceRemove"), {gid}, this,
        [this](QVariant &resp) { onDownloadRemove(resp); },
        [this](int code, const QString &message, const QString &tag) {
            onDownloadRemoveError(code, message, tag);
        },
        gid);
}

// Success and failure both end in onExit, so the process is killed and sigExit emitted even if
// aria2 refuses the call.
void AriaDownloader::requestForceShutdown()
{
    m_rpc->call(
        QStringLiteral("aria2.forceShutdown"), {}, this, [this](QVariant &) { onShutdown(); },
        [this](int code, const QString &message, const QString &) {
            onShutdownError(code, message);
        },
        QStringLiteral("default"));
}

// ---- Submission ----

void AriaDownloader::download(const DownloadLinks &links)
{
    m_downloadLinks = links;
    downloadAll();
}

// The links stay in m_downloadLinks: outside batch mode its size is the number of gids addedUri
// waits for.
void AriaDownloader::downloadAll()
{
    for (const DownloadLink &link : qAsConst(m_downloadLinks))
        requestAddUri(addUriParams(link));
}

void AriaDownloader::doDownloadPartly()
{
    // With nothing to submit no gid would ever arrive to start the polling, so completion is
    // announced directly.
    if (m_downloadLinks.isEmpty()) {
        m_progressTimer.stop();
        m_state = Complete;
        emit downloadComplete(m_gameId);
        killAria();
        return;
    }
    int taken = 0;
    // Sends twice what aria2 runs at once, so its own queue holds spare work while replies are
    // under way. With 100 links and 20 concurrent downloads, 40 go out now and 60 wait for
    // sendNextLink.
    while (!m_downloadLinks.isEmpty() && taken < 2 * m_maxConcurrentDownloads) {
        const auto first = m_downloadLinks.begin();
        requestAddUri(addUriParams(first.value()));
        // The link is kept in m_activeLinks for a later retry, and copied before erase invalidates
        // the iterator.
        m_activeLinks.insert(first.key(), first.value());
        m_downloadLinks.erase(first);
        ++taken;
    }
    m_linksSent += taken;
}

// Called once per settled gid, which keeps the number of open transfers level until the queue is
// empty. Raising m_linksSent makes telledStatus hold back until the new transfer has reported.
void AriaDownloader::sendNextLink()
{
    if (m_downloadLinks.isEmpty())
        return;
    const auto first = m_downloadLinks.begin();
    const DownloadLink link = first.value();
    ++m_linksSent;
    m_activeLinks.insert(first.key(), link);
    m_downloadLinks.erase(first);
    requestAddUri(addUriParams(link));
}

// Gives aria2's target folder, without the file name. With the download path "/games" and the link
// path "data/a.pak" the result is "/games/data"; no name is sent along, so aria2 chooses it.
QString AriaDownloader::getDecoratePath(const DownloadLink &link) const
{
    if (m_downloadPath.isEmpty())
        return defaultDownloadFolder();
    if (link.path.empty())
        return m_downloadPath;
    return QFileInfo(QDir::toNativeSeparators(m_downloadPath + QLatin1Char('/')
                                              + QString::fromStdString(link.path)))
        .path();
}

void AriaDownloader::addedUri(QVariant &resp, const QString &url)
{
    answered();
    const QString gid = resp.toString();
    m_gidList.insert(gid);
    m_urlByGid.insert(gid, url);
    const int expected = m_batchMode ? m_linksSent : m_downloadLinks.size();
    // Polling waits for the whole first batch, for example 40 gids for 40 links sent. Gids added
    // later find the timer active and simply join the next poll, so started is not emitted again
    // for them.
    if (!m_progressTimer.isActive() && expected == m_gidList.size()) {
        m_progressTimer.start();
        emit started();
    }
}

void AriaDownloader::downloadErrorHappened(int error, const QString &message, const QString &url)
{
    SPDLOG_ERROR("[{}]Aria Error: {}, - {}", m_gameId, error, text(message));
    SPDLOG_ERROR("[{}]Aria error on {}", m_gameId, text(url));
    emit errorHappened(m_gameId, ErrorCode::XmlRpcCall, kXmlRpcError, url);
    requestForceShutdown();
    m_lastErrorCode = ErrorCode::XmlRpcCall;
    emit sigExit(ErrorCode::XmlRpcCall, {}, m_gameId, m_gameContentId);
}

// ---- Polling ----

void AriaDownloader::updateProgress()
{
    // Settled gids remain in m_gidList, since addedUri compares its size, and are filtered out
    // here instead.
    for (const QString &gid : qAsConst(m_gidList)) {
        if (!m_settledGids.contains(gid))
            requestTellStatus(gid);
    }
}

void AriaDownloader::telledStatus(QVariant &resp)
{
    answered();
    // Replies to polls sent before the end can still arrive; dropping them keeps completion or
    // failure from being handled twice.
    if (m_state == Complete || m_state == Failed) {
        SPDLOG_WARN("[{}]Aria download finished: {}", m_gameId, m_state);
        return;
    }
    const QVariantMap record = resp.toMap();
    // A late reply for a settled gid would put it back into m_statusByGid and m_speeds.
    if (m_settledGids.contains(record.value(QStringLiteral("gid")).toString()))
        return;
    // Must come before checkErrorStatus, which replaces the recorded "error" with the retry
    // marker.
    recordStatus(record);
    if (checkErrorStatus(record) || m_state == Paused)
        return;
    const int expected = m_batchMode ? m_linksSent : m_downloadLinks.size();
    // m_totalLengths keeps an entry for each gid that has reported, so this waits until all sent
    // links have done so. After a 41st link goes out, the sizes are 40 and 41, and nothing is
    // decided until its first status arrives.
    if (m_totalLengths.size() != expected)
        return;
    // checkForComplete also settles transfers and sends new links, so it has to stay on the left
    // of the || to run each time.
    if (!checkForComplete() || m_settledGids.size() != m_linksSent) {
        processProgress();
    } else if (!m_errorCounts.isEmpty()) {
        // Failed links wait until the whole round has settled. If 3 of 100 failed, m_linksSent
        // rises to 103, and completion then needs 103 settled gids.
        retryCheckErrorLinks();
        processProgress();
    } else {
        finishDownload();
    }
}

void AriaDownloader::recordStatus(const QVariantMap &record)
{
    // The failure limit is meant for an unbroken run, so a recorded status starts the count
    // afresh.
    m_statusFailures = 0;
    const QString gid = record.value(QStringLiteral("gid")).toString();
    m_totalLengths.insert(gid, number(record, "totalLength"));
    m_completedLengths.insert(gid, number(record, "completedLength"));
    m_speeds.insert(gid, number(record, "downloadSpeed"));
    m_statusByGid.insert(gid, record.value(QStringLiteral("status")).toString());
}

// Returns true only when the engine has given up. A failure that can be retried returns false, so
// that telledStatus goes on to checkForComplete, which settles the marked gid.
bool AriaDownloader::checkErrorStatus(const QVariantMap &record)
{
    const QString gid = record.value(QStringLiteral("gid")).toString();
    const QString url = m_urlByGid.value(gid, kNotValid);
    const QString status = record.value(QStringLiteral("status")).toString();
    if (status == QLatin1String("complete")) {
        // A success wipes the URL's earlier failures, which takes it out of both the next retry
        // round and the folder list of onExit.
        m_errorCounts.remove(url);
        return false;
    }
    if (status != QLatin1String("error"))
        return false;
    m_lastErrorCode = int(number(record, "errorCode"));
    bool fatal = false;
    switch (m_lastErrorCode) {
    case 1:
        SPDLOG_ERROR("[{}]Unknown Error: {}", m_gameId, text(url));
        break;
    case 2:
        SPDLOG_ERROR("[{}]Download Timeout: {}", m_gameId, text(url));
        break;
    case 9:
        SPDLOG_ERROR("[{}]Download Disk Error", m_gameId);
        // A disk or folder problem is local, so a further attempt would meet it again; it ends the
        // run at once.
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
        int &count = m_errorCounts[url];
        // The same failed attempt may be polled more than once before it is settled. The flag lets
        // it count once, until retryCheckErrorLinks clears it; the 50th counted failure of one URL
        // is fatal.
        if (!m_erroringUrls.value(url)) {
            ++count;
            m_erroringUrls.insert(url, true);
            if (m_lastErrorCode == 32)
                SPDLOG_WARN("[{}]Download Check Md5 ERROR: {}", m_gameId, text(url));
        }
        SPDLOG_WARN("[{}]DownloadERROR: {}", m_gameId, m_lastErrorCode);
        m_statusByGid.insert(gid, kRetry);
        requestForceRemove(gid);
        fatal = count >= kMaxLinkFailures;
    }
    if (!fatal)
        return false;
    m_state = Failed;
    m_progressTimer.stop();
    requestForceShutdown();
    return true;
}

bool AriaDownloader::checkForComplete()
{
    // Read before the loop can drain the queue, so a pass that sends the last link still returns
    // false.
    bool done = m_downloadLinks.isEmpty();
    for (auto it = m_statusByGid.begin(); it != m_statusByGid.end();) {
        const QString gid = it.key();
        const QString status = it.value();
        if (status != kRetry && status != QLatin1String("complete")) {
            done = false;
            ++it;
            continue;
        }
        if (status == kRetry) {
            // The attempt's partial bytes leave the sum because the retry reports its own. The
            // total stays in m_totalLengths, whose size telledStatus compares, and m_retriedGids
            // marks it for exclusion.
            m_completedLengths.remove(gid);
            m_retriedGids.insert(gid);
        }
        m_settledGids.insert(gid);
        m_speeds.remove(gid);
        if (!m_advancedGids.contains(gid)) {
            m_advancedGids.insert(gid);
            sendNextLink();
        }
        it = m_statusByGid.erase(it);
    }
    return done;
}

// Needs at least one entry in m_errorCounts, which telledStatus checks, because first() is read.
// The counts are kept, so failures add up over the rounds. The lookup works only if the links' map
// keys equal their URLs, as m_errorCounts is keyed by URL.
void AriaDownloader::retryCheckErrorLinks()
{
    SPDLOG_WARN("[{}]Check Error: {},Retries {} times", m_gameId, m_errorCounts.size(),
                m_errorCounts.first());
    for (auto it = m_errorCounts.cbegin(); it != m_errorCounts.cend(); ++it) {
        const DownloadLink link = m_activeLinks.value(it.key());
        ++m_linksSent;
        m_erroringUrls.insert(it.key(), false);
        QVariantList params = addUriParams(link);
        params[0] = QVariantList{it.key()};
        requestAddUri(params);
    }
}

void AriaDownloader::processProgress()
{
    const qint64 completed
        = std::accumulate(m_completedLengths.cbegin(), m_completedLengths.cend(), qint64(0));
    qint64 total = 0;
    for (auto it = m_totalLengths.cbegin(); it != m_totalLengths.cend(); ++it) {
        // A retried attempt's bytes were dropped from the completed sum; so is its total.
        if (!m_retriedGids.contains(it.key()))
            total += it.value();
    }
    if (m_batchMode) {
        // Links not yet sent count with their announced size, so the percentage does not fall back
        // as they start: 30 bytes done of 40 submitted, with 60 pending, gives 30 percent. A size
        // of 0 adds nothing.
        for (const DownloadLink &link : qAsConst(m_downloadLinks))
            total += link.size;
    }
    if (total < completed) {
        SPDLOG_ERROR("[{}]Aria download statistic error:  {}/{}", m_gameId, completed, total);
        return;
    }
    // Integer division rounds down, so 100 appears only when all bytes are in; a total of 0, as
    // before sizes are known, gives 0 instead of a division by zero.
    const int percent = total == 0 ? 0 : int(completed * 100 / total);
    const qint64 speed = std::accumulate(m_speeds.cbegin(), m_speeds.cend(), qint64(0));
    emit downloadProgress(m_gameId, percent, Util::formatSize(completed, 2),
                          Util::formatSize(total, 2),
                          QStringLiteral("%1 MB/s").arg(double(speed) / (1024 * 1024), 0, 'f', 2));
}

void AriaDownloader::finishDownload()
{
    m_progressTimer.stop();
    // Set before the signal and the kill, so that status replies still arriving are ignored by
    // telledStatus.
    m_state = Complete;
    emit downloadComplete(m_gameId);
    killAria();
}

void AriaDownloader::tellStatusFailed(int error, const QString &message, const QString &gid)
{
    ++m_statusFailures;
    const QString url = urlOf(gid, kNotValid);
    SPDLOG_WARN("[{}]Aria tellStatus Failed: {}, - {}, error count {}/{}, url: {}", m_gameId, error,
                text(message), m_statusFailures, kMaxStatusFailures, text(url));
    // Failures count per request, not per poll: with 40 open transfers all failing, five polls
    // reach 200 and the sixth raises the error. Polling itself continues.
    if (m_statusFailures > kMaxStatusFailures)
        emit errorHappened(m_gameId, ErrorCode::XmlRpcCall, kXmlRpcError, url);
}

// ---- Removal and shutdown ----

void AriaDownloader::onDownloadRemove(QVariant &resp)
{
    answered();
    SPDLOG_INFO("[{}]Aria Remove: {}", m_gameId,
                text(urlOf(resp.toString(), QStringLiteral("default"))));
}

void AriaDownloader::onDownloadRemoveError(int error, const QString &message, const QString &gid)
{
    SPDLOG_WARN("[{}]Aria Remove Failed: {}, - {}, url: {}", m_gameId, error, text(message),
                text(urlOf(gid, QStringLiteral("default"))));
}

void AriaDownloader::onShutdown()
{
    SPDLOG_ERROR("[{}]Aria Shutdown Success", m_gameId);
    onExit();
}

void AriaDownloader::onShutdownError(int error, const QString &message)
{
    SPDLOG_ERROR("[{}]Aria Shutdown Failed: {}, - {}", m_gameId, error, text(message));
    onExit();
}

void AriaDownloader::onExit()
{
    QStringList collector;
    // Only URLs still failing are left in m_errorCounts. A folder appears once for each such link,
    // so it can be listed repeatedly.
    for (auto it = m_errorCounts.cbegin(); it != m_errorCounts.cend(); ++it)
        collector << getDecoratePath(m_activeLinks.value(it.key()));
    killAria();
    emit sigExit(m_lastErrorCode, collector, m_gameId, m_gameContentId);
}

// Can be called repeatedly: a process that never ran or has ended is skipped. The secret file is
// removed here too, for the case that aria2 never answered. waitForFinished blocks the calling
// thread, by Qt's default for at most 30 seconds.
void AriaDownloader::killAria()
{
    m_secretFile.remove();
    if (m_process && m_process->state() != QProcess::NotRunning) {
        m_process->kill();
        m_process->waitForFinished();
    }
}

QString AriaDownloader::urlOf(const QString &gid, const QString &unknown) const
{
    return m_urlByGid.value(gid, unknown);
}

} // namespace update
