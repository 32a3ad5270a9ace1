/*
 * Drives the process from its arguments to its end: main() calls run(), which calls startUp(),
 * which opens the channel, builds the command, registers the two forwarders, queues the first
 * download and then stays in the receive loop. Errors met before the channel is up gather in
 * m_errorsBeforeSetup and are sent once it is. Background tasks wait on the shared m_process
 * context and are counted by m_tasks, so cancelling the one and waiting for the other ends them.
 * Client commands and the heartbeat task reach a download through requests to m_eventHandler.
 * Stopped carries a stop up the call stack to main().
 */
#include "Entry.h"

#include "DiskLayer.h"
#include "Setup.h"
#include "ShellServices.h"
#include "base/ErrorCollector.h"
#include "base/File.h"
#include "base/log/Log.h"
#include "base/log/Setup.h"
#include "base/task/Go.h"
#include "base/task/Process.h"
#include "env/Env.h"
#include "utils/stdprint/StdPrint.h"

#include <QString>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>

namespace fetchrelay::cmd {
namespace {

// With kReportGap between them, 600 reports keep a failed process alive and reporting for about
// ten minutes.
constexpr int kSetupReports = 600;
constexpr std::int64_t kPauseWaitLimitSeconds = 10;
constexpr auto kPausePoll = std::chrono::milliseconds(10);
constexpr auto kReportGap = std::chrono::seconds(1);

// The qualified name in the body matters: a plain services() would find this function again and
// recurse without end.
download::ShellServices &services()
{
    return download::services();
}

// "%s not exists", "check %s err(%s)" or "%s exists" for the drive that holds `path`.
std::string describeDrive(const std::string &path)
{
    const std::string drive
        = platform::DiskLayer::instance()->driveOf(QString::fromStdString(path)).toStdString();
    struct stat st
    {
    };
    // errno holds the cause only until the next library call, so it is read directly after the
    // failed stat.
    if (::stat(drive.c_str(), &st) == 0)
        return drive + " exists";
    if (errno == ENOENT)
        return drive + " not exists";
    return fmt::format("check {} err({})", drive, Error::fromErrno("stat", drive, errno));
}

} // namespace

// Both heartbeat times start at the present, so their difference starts near zero and no time-out
// can fire before beats have gone out unanswered.
Entry::Entry(std::vector<std::string> args, Clock &clock, Engine &engine, std::string ipcToken)
    : m_args(std::move(args))
    , m_clock(clock)
    , m_engine(engine)
    , m_channel(clock, std::move(ipcToken))
    , m_lastSendHeartBeatTime(clock.unixSeconds())
    , m_lastReceiveHeartBeatTime(clock.unixSeconds())
{
    std::tie(m_process, m_stopProcess) = WithCancel(Context::background());
}

// The tasks use this object's members, so they must have finished before the members are
// destroyed. Cancelling comes first, because wait() would otherwise block on loops that run until
// m_process is cancelled.
Entry::~Entry()
{
    stop();
    m_tasks.wait();
}

// Can run twice, once from the owner and again from the destructor.
void Entry::stop()
{
    m_stopProcess();
    base::ErrorCollector.failureQueue()->close();
}

// Turns an interrupted sleep into Stopped, so callers on the main path need no check of their own.
void Entry::sleepOrStop(Duration delay)
{
    if (!m_clock.sleepFor(m_process, delay))
        throw Stopped{};
}

void Entry::main()
{
    try {
        run();
    } catch (const Stopped &) {
    } catch (const ProcessExit &) {
    }
}

void Entry::run()
{
    stdprint::SetEnabled(false);
    // The log hooks are set before startUp(), which writes the first log lines. An empty service
    // leaves the log's own function in place.
    if (services().SetPermissionFixEnabled)
        services().SetPermissionFixEnabled(true);
    if (services().OpenFileAutoCreate)
        log::OpenFunc = services().OpenFileAutoCreate;
    if (services().RenameFile)
        log::RenameFunc = services().RenameFile;

    // Declared outside the try block so that the handler below knows which channel ends were
    // opened and have to be closed.
    bool publisherUp = false;
    bool subscriberUp = false;
    try {
        startUp(publisherUp, subscriberUp);
    } catch (const Stopped &) {
        // Stopped is also how a normal run ends, so it and ProcessExit must pass before the
        // general handler, which would report them as set-up failures.
        throw;
    } catch (const ProcessExit &) {
        throw;
    } catch (...) {
        // The entry unwinds: the registered steps in reverse order, then the set-up guard.
        const std::string failure = base::currentFailureText();
        if (subscriberUp)
            m_channel.closeSubscriber();
        if (publisherUp) {
            m_channel.sendQuitMessage();
            m_channel.closePublisher();
        }
        // After this the list cannot be empty, so the call below does not return quietly: it
        // reports and then exits, or throws Stopped.
        m_errorsBeforeSetup.push_back(fmt::format("unknown errror in setup: {}", failure));
        checkSetupErrorAndReport();
    }
}

// The order carries the rules: channel before error report, report before Init(), Init() before
// the callbacks, callbacks before the first download request. It has no normal return; the receive
// loop ends in Stopped.
void Entry::startUp(bool &publisherUp, bool &subscriberUp)
{
    // Past this check m_args holds at least two entries, which Init() relies on when it skips the
    // program name.
    if (m_args.size() <= 1) {
        stdprint::SetEnabled(true);
        stdprint::Println("");
        stdprint::Println("Version: ", Version);
        stdprint::Println("OS: ", "windows");
        stdprint::Println("ARCH: ", "amd64");
        Process::exit(0);
    }

    CmdLine cmdLine(m_args, m_errorsBeforeSetup);
    const CmdOption options = cmdLine.parseCmdOption();
    // Kept for the set-up report, which examines the disk and process lock of this path.
    m_currentPath = options.path;

    try {
        download::SetupEnv(options.env, options.oversea == 1, options.contentId, options.path,
                           false);
    } catch (const ProcessExit &) {
        throw;
    } catch (...) {
        // Start-up goes on after this failure, since the client can be told only when the
        // publisher exists.
        m_errorsBeforeSetup.push_back(
            fmt::format("[setup env] error: {}\n", base::currentFailureText()));
    }

    FR_LOG.info("init log success");
    FR_LOG.info("Version:", Version, ", OS:", "windows", ", ARCH:", "amd64");
    // A bad version is only logged and does not join the set-up errors. "1.0.2.9.7" has five digit
    // segments and passes.
    if (const Error err = checkVersionFormat(Version))
        FR_LOG.withError(err).error(
            "[version] invalid downloader version format, must be 4 or 5 pure-digit segments");

    FR_LOG.info("parse cmd success");
    const std::string contentIdText = std::to_string(options.contentId);
    if (!m_channel.initPublisher(contentIdText, options.publishPort, options.pubAddr, m_process))
        throw Stopped{};
    publisherUp = true;
    if (!m_channel.initSubscriber(contentIdText, options.subPort, options.subAddr, m_process))
        throw Stopped{};
    subscriberUp = true;

    // Returns only when no error was collected, so no command is built from options that failed to
    // parse.
    checkSetupErrorAndReport();

    LimitRate(options.rateLimit);
    SetDownloadIsSSD(options.isSSD);
    Init(options);
    InitTallyo(options);
    const SendFunction send = [this](int code, const std::string &data) {
        m_channel.sendMsg(code, data);
    };
    ProgressCallback(send);
    ExceptionCallback(send);

    FR_LOG.info("receive download command");
    // The first download starts without a client message and takes the same queue as a later
    // Download() command.
    m_eventHandler->putDownload();

    startHeartBeatRoutine();
    FR_LOG.info("Start Waiting For IPC Message ...");
    while (m_channel.receiveAndHandleMsg(contentIdText, *this, m_process)) {
    }
    throw Stopped{};
}

// Builds the command, then the handler that keeps a reference to it. m_initWait is released as
// soon as m_cmd is set, because the progress task waits on it before using m_cmd.
void Entry::Init(const CmdOption &o)
{
    m_initWait.add();
    FR_LOG.info("init download, game id:", o.gameId, ", content id:", o.contentId,
                ", path:", o.path, ", env:", o.env, ", oversea:", o.oversea,
                ", target version:", o.targetVersion, ", origin version:", o.originVersion,
                ", repair mode:", o.isRepairMode);
    CmdInit init;
    init.gameId = o.gameId;
    init.contentId = o.contentId;
    init.path = o.path;
    init.env = o.env;
    // Only 1 counts as true for the integer flags; 0, 2 or a malformed value read as 0 all give
    // false.
    init.oversea = o.oversea == 1;
    init.targetVersion = o.targetVersion;
    init.originVersion = o.originVersion;
    init.targetDLCs = o.targetDLCs;
    init.originDLCs = o.originDLCs;
    init.isRepairMode = o.isRepairMode == 1;
    init.repairListPath = o.repairListPath;
    init.deviceId = o.deviceId;
    init.appVersion = o.appVersion;
    init.secKeyPath = o.secKeyPath;
    init.version = Version;
    init.args.assign(m_args.begin() + 1, m_args.end());
    m_cmd = m_engine.NewCmd(init);
    m_initWait.done();
    m_eventHandler = std::make_unique<EventHandler>(m_clock, *m_cmd, m_process, m_tasks);
    m_eventHandler->start();
}

void Entry::InitTallyo(const CmdOption &o)
{
    // Runs as a task, so start-up does not wait for it. The options are captured by value because
    // the task may outlive the caller's copy.
    goRecover(
        "init tallyo", "Recovered from panic in init tallyo:",
        [this, o] {
            FR_LOG.info("[tallyo] start init");
            download::TallyoOptions t;
            t.appKey = env::GetTallyoAppKey(o.oversea == 1);
            t.deviceId = o.deviceId;
            t.sysVer = o.sysVersion;
            t.isSSD = o.isSSD == 1;
            t.uid = o.uid;
            t.appVer = o.appVersion;
            t.channel = o.channel;
            t.subChannel = o.subChannel;
            t.locale = o.locale;
            t.macAddr = o.macAddress;
            t.delay = 60;
            t.gameId = o.gameId;
            t.contentId = o.contentId;
            t.originVersion = o.originVersion;
            t.targetVersion = o.targetVersion;
            t.oversea = o.oversea == 1;
            if (const Error err = services().InitTallyo(m_process, t)) {
                FR_LOG.errorf("[tallyo] init failed: {}", err);
                // Leaving here keeps LogEvent from being called after a failed initialisation.
                return;
            }
            services().LogEvent("fetchrelay_up", nlohmann::json::object(), false);
        },
        &m_tasks);
}

void Entry::ProgressCallback(SendFunction send)
{
    // The first run is started right after this: a state it sets before the forwarder is
    // registered would never reach the client, so this returns once the forwarder is in place.
    const auto registered = std::make_shared<WaitGroup>();
    // Counted before the task starts; otherwise the wait below could find zero and return too
    // early. The group is shared because the task may still be inside done() when this function
    // returns.
    registered->add();
    goRecover(
        "progress", "Recovered from panic in progress callback:",
        [this, send, registered] {
            // The destructor signals even when InitCallback throws. Without it start-up would hang
            // in registered->wait().
            struct Registered
            {
                WaitGroup &group;
                ~Registered() { group.done(); }
            } done{*registered};
            m_initWait.wait();
            m_cmd->InitCallback(send);
        },
        &m_tasks);
    registered->wait();
}

void Entry::ExceptionCallback(SendFunction send)
{
    // Made before the first run can start, so that no failure of it reaches only the log.
    const std::shared_ptr<base::FailureQueue> queue = base::ErrorCollector.failureQueue();
    goRecover(
        "failures", "Recovered from panic in exception callback:",
        [this, queue, send] {
            // Each failure is sent under its own code; the task ends when pop returns nothing.
            while (const std::optional<base::Exception> failure = queue->pop(m_process))
                send(failure->Code, failure->Msg);
        },
        &m_tasks);
}

void Entry::startHeartBeatRoutine()
{
    go(
        "heartbeat",
        [this] {
            FR_LOG.info("start heartbeat routine");
            // The next beat is counted from the previous due time, not from the end of the work,
            // so sending time does not add up to a drift.
            TimePoint next = m_clock.now() + heartbeatGap;
            while (m_clock.sleepFor(m_process, next - m_clock.now())) {
                next += heartbeatGap;
                const std::int64_t lastSend = m_lastSendHeartBeatTime;
                const std::int64_t lastReceive = m_lastReceiveHeartBeatTime;
                // Suppose both times are 0 and the client never answers. Beats go out at 5, 10,
                // 15, 20 and 25 seconds. At 25 the last send is 20, and 20 > 20 is false; at 30 it
                // is 25, so the time-out fires.
                if (lastSend - lastReceive > heartbeatWaitSeconds) {
                    FR_LOG.infof("detect heartbeat timeout, has wait for {} seconds\n",
                                 heartbeatWaitSeconds);
                    FR_LOG.info("last send heartbeat time:", lastSend);
                    FR_LOG.info("last receive heartbeat time:", lastReceive);
                    FR_LOG.info("try pause and exiting...");
                    // False means the entry is being stopped, so the task just ends and must not
                    // exit the process.
                    if (!PauseAndWait())
                        return;
                    FR_LOG.info("heartbeat timout, exit");
                    Process::exit(1);
                }
                m_channel.sendMsg(heartbeatCode, "heartbeat");
                const std::int64_t now = m_clock.unixSeconds();
                FR_LOG.info("send heartbeat:", now);
                m_lastSendHeartBeatTime = now;
            }
        },
        &m_tasks);
}

// Queues a pause and polls the command until it is idle. True also covers giving up after the
// limit, so callers go on to exit even if the run is still active.
bool Entry::PauseAndWait()
{
    FR_LOG.info("start pause and wait");
    m_eventHandler->putPause();
    const std::int64_t start = m_clock.unixSeconds();
    while (m_cmd->IsDownloading() || m_cmd->IsPausing()) {
        // The clock gives whole seconds, so the test first holds at a difference of 11, which is
        // more than 10 seconds of real time.
        if (m_clock.unixSeconds() - start > kPauseWaitLimitSeconds) {
            FR_LOG.info("check pause state timeout，10 seconds passed");
            return true;
        }
        if (!m_clock.sleepFor(m_process, kPausePoll))
            return false;
    }
    FR_LOG.info("check pause complete, current not downloading or pausing");
    return true;
}

// Serves both the start-up option and the client's message. Text that does not parse is logged and
// leaves the current limit unchanged.
void Entry::LimitRate(const std::string &limit)
{
    FR_LOG.info("limit rate, limit:", limit);
    const Result<std::int64_t> bytesPerSecond = parseDecimal(limit);
    if (!bytesPerSecond.ok()) {
        FR_LOG.withError(bytesPerSecond.error()).error("parse rate limit failed:", limit);
        return;
    }
    services().SetGlobalRateLimit(bytesPerSecond.value());
}

void Entry::SetDownloadIsSSD(std::int64_t isSSD)
{
    FR_LOG.info("set is ssd:", isSSD);
    m_engine.SetDownloadIsSSD(isSSD == 1);
}

void Entry::checkSetupErrorAndReport()
{
    if (m_errorsBeforeSetup.empty())
        return;
    std::string joined;
    for (const std::string &error : m_errorsBeforeSetup)
        joined += (joined.empty() ? "" : " || ") + error;
    // The whole message is rebuilt for each report, so lock and disk details are current each
    // time.
    for (int report = 0; report < kSetupReports; ++report) {
        sendErrorsBeforeSetup(m_currentPath);
        FR_LOG.error("setup error:", joined);
        rawLog(fmt::format("setup env failed, {}\n", log::goList(m_errorsBeforeSetup)));
        sleepOrStop(kReportGap);
    }
    Process::exit(1);
}

void Entry::sendErrorsBeforeSetup(const std::string &path)
{
    // Lives outside the try block so that the handler can still send the part gathered before an
    // exception.
    std::string message;
    try {
        for (const std::string &error : m_errorsBeforeSetup)
            message += (message.empty() ? "" : " || ") + error;
        const std::string lockText = services().CheckProcessLock({path}).second;
        const download::DiskSize disk = services().GetDiskSize(path);
        // The error is tested first because a failed query can carry a free size of 0, which would
        // look like a full disk. With 1,048,575 bytes free, code 206 replaces the whole error
        // list.
        if (!disk.err && disk.free < minAvailableSize) {
            m_channel.sendMsg(206, download::GetDiskFullMsg(std::int64_t(minAvailableSize)));
            return;
        }
        const std::string diskText
            = fmt::format("{{Path: {}, Disk Size: {}, AvailableSize: {}, Drive: {}, Error: {}}}",
                          path, disk.total, disk.free, describeDrive(path), disk.err);
        message += " || " + lockText + " || " + diskText + " || "
                   + fmt::format("{{Arguments: {}}}", log::goList(m_args));
        rawLog(fmt::format("send msg: {}\n", message));
        m_channel.sendMsg(101, message);
    } catch (const std::exception &e) {
        m_channel.sendMsg(101, message + " "
                                   + fmt::format("unknown error in send error msg: {}", e.what()));
    }
}

void Entry::rawLog(const std::string &text)
{
    // The name is relative, so the file lands in the working directory; O_APPEND keeps earlier
    // entries.
    Result<File> file = File::open("packferRaw.log", O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (!file.ok()) {
        FR_LOG.withError(file.error()).error("open raw log file failed");
        return;
    }
    if (const Error err = file.value().write(text + "\n"))
        FR_LOG.withError(err).error("write raw log file failed:", text);
}

void Entry::Pause()
{
    FR_LOG.info("receive pause command");
    m_eventHandler->putPause();
}

// The request has no effect if another download request is waiting or a run is active when it is
// taken.
void Entry::Download()
{
    FR_LOG.info("receive download command");
    m_eventHandler->putDownload();
}

void Entry::Cancel()
{
    FR_LOG.info("receive cancel command, try pause and exit");
    // This runs within the receive loop, so Stopped can unwind to main(); the heartbeat task
    // returns instead.
    if (!PauseAndWait())
        throw Stopped{};
    FR_LOG.info("download cancel, exit");
    Process::exit(0);
}

void Entry::ReceiveHeartBeat()
{
    const std::int64_t now = m_clock.unixSeconds();
    m_lastReceiveHeartBeatTime = now;
    FR_LOG.info("receive heartbeat, time:", now);
}

void Entry::HandleRateLimitMsg(const std::string &limit)
{
    FR_LOG.info("receive rate limit command");
    LimitRate(limit);
}

} // namespace fetchrelay::cmd
