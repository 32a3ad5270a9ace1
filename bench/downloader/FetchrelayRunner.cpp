/*
 * Starts one fetchrelay per run, waits for its state 8, stops it and collects the figures. The
 * process started is the bench's own executable in its measuring mode, which runs fetchrelay as a
 * child and leaves the memory and thread figures in a file. The wrapper writes that file only
 * after its child has ended, so the cancel command and the wait for the exit come before the
 * reading. The requests are cut from nginx's log by the size noted before the start.
 */
#include "FetchrelayRunner.h"

#include "MeasuredProcess.h"

#include "DevServer.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>

#include <chrono>
#include <optional>

using namespace std::chrono_literals;

namespace {

constexpr auto kRunLimit = std::chrono::minutes(30);
constexpr int kCancelCommand = 3;
constexpr int kStateDone = 8;

// Codes 100 to 399 count as failures; state codes such as 8 lie below that range.
bool hasFailure(const std::vector<relayclient::Message> &messages)
{
    for (const auto &message : messages) {
        if (message.code() >= 100 && message.code() < 400)
            return true;
    }
    return false;
}

// A program (with options) to run fetchrelay under, e.g. DOWNLOADER_BENCH_WRAP=/usr/bin/heaptrack;
// the bench's --keep keeps its files, written in the work folder's home. The figures of such a run
// measure that program too.
QStringList profilerPrefix()
{
    // With the variable unset the list is empty, and fetchrelay runs directly under the wrapper.
    return qEnvironmentVariable("DOWNLOADER_BENCH_WRAP")
        .split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

} // namespace

FetchrelayRunner::FetchrelayRunner(DevServer &server, const Nginx &nginx, const QString &scratch,
                                   const QString &program)
    : m_server(server)
    , m_nginx(nginx)
    , m_scratch(scratch)
    , m_program(program)
{}

FetchrelayOutcome FetchrelayRunner::run(int contentId, const QString &folder,
                                        const QString &target, const QString &origin, bool verify)
{
    DevServer::ServiceSwitches switches;
    switches.diskVerifyOpen = verify;
    // Set before the process starts, so that the choice holds for the whole run.
    m_server.setServiceSwitches(contentId, switches);

    relayclient::LaunchOptions options;
    options.gameId = contentId;
    options.contentId = contentId;
    options.path = folder;
    options.env = QStringLiteral("live");
    options.targetVersion = target;
    options.originVersion = origin;
    options.isSSD = 1;

    const QString rssFile = m_scratch + QStringLiteral("/fetchrelay.rss");
    // readMeasured gives zeros for a missing file, so a run that writes none cannot report the
    // figures of the run before it.
    QFile::remove(rssFile);
    const qint64 logOffset = m_nginx.logSize();
    relayclient::RelayClient client;
    // The wrapper takes whatever follows its two file names as the program and its arguments, so a
    // profiler only has to stand in front of fetchrelay.
    const QStringList arguments = QStringList{QString::fromLatin1(kMeasureChildSwitch), rssFile,
                                              m_scratch + QStringLiteral("/fetchrelay.out")}
                                  + profilerPrefix() + QStringList{m_program}
                                  + client.signedArguments(options);
    // Durations come from the steady clock, which does not jump when the system time is set; the
    // epoch time only places the run among the log's entries.
    const auto start = std::chrono::steady_clock::now();
    const double startedAt
        = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    std::unique_ptr<QProcess> process =
        client.start(QCoreApplication::applicationFilePath(), arguments);
    FetchrelayOutcome outcome;
    outcome.startedAt = startedAt;
    if (!process) {
        outcome.error = QStringLiteral("fetchrelay did not start");
        return outcome;
    }

    std::optional<relayclient::Message> done;
    while (!done) {
        // Each round waits up to 500 ms for the message first, so the checks below do not keep the
        // CPU busy, and a message already there wins over an exit or a failure.
        done = client.waitForCode(kStateDone, 500ms);
        if (done)
            break;
        if (process->waitForFinished(0)) {
            outcome.error = QStringLiteral("fetchrelay ended before state 8 (exit %1)")
                                .arg(process->exitCode());
            break;
        }
        if (hasFailure(client.messages())) {
            outcome.error = QStringLiteral("fetchrelay reported a failure");
            break;
        }
        if (std::chrono::steady_clock::now() - start > kRunLimit) {
            outcome.error = QStringLiteral("no state 8 within 30 minutes");
            break;
        }
    }
    // Counted to the message's own arrival time, not to the moment this loop noticed it.
    if (done)
        outcome.seconds = std::chrono::duration<double>(done->arrival - start).count();

    // Sent after a failure or a timeout as well, so a process that was started is ended here on
    // every path. A wrapper killed while it still waits takes its child with it and writes no
    // file, so the memory and thread figures are then 0.
    client.sendCommand(contentId, kCancelCommand);
    if (!process->waitForFinished(60000)) {
        process->kill();
        process->waitForFinished();
        if (outcome.error.isEmpty())
            outcome.error = QStringLiteral("fetchrelay did not end on the cancel command");
    }
    const Measured measured = readMeasured(rssFile);
    outcome.maxRssKiB = measured.maxRssKiB;
    outcome.peakThreads = measured.peakThreads;
    outcome.requests = m_nginx.entriesSince(logOffset);
    return outcome;
}
