#include "DiskVerifier.h"

#include "DownloadState.h"
#include "PatchState.h"

#include "FileOperate.h"
#include "SafePath.h"
#include "UncachedRead.h"
#include "base/ErrorCollector.h"
#include "base/log/Log.h"
#include "base/task/Go.h"
#include "base/task/Ticker.h"
#include "tallyo/Tallyo.h"

#include <fmt/format.h>
#include <xxhash.h>

#include <algorithm>

namespace fetchrelay::download {
namespace {

constexpr std::size_t kVerifyBlockSize = 1048576;
constexpr std::size_t kTaskQueueSize = 10;
constexpr std::size_t kResultQueueSize = 200;
constexpr auto kWakePeriod = std::chrono::seconds(5);
constexpr int kMaxRebuilds = 3;

struct XxhStateFree
{
    void operator()(XXH64_state_t *state) const { XXH64_freeState(state); }
};

// Closes a queue on every way out of a task, an unwinding failure included.
template<class Queue>
struct CloseOnExit
{
    Queue &queue;
    const char *line;
    ~CloseOnExit()
    {
        queue.close();
        FR_LOG.info(line);
    }
};

// The verifier's two wake-ups of the file wait, without a thread: a tick every 5 seconds on the
// clock, and the end of the monitors' context (a pause, or the verification's own end). Both stop
// with that context, or when the monitors go.
class WakeMonitors
{
public:
    WakeMonitors(Clock &clock, const ContextPtr &monitorCtx, PatchStateManager &psm)
        : m_psm(psm)
        , m_cron(clock, kWakePeriod, [&psm] {
            psm.NotifyNeedVerifyFile();
            FR_LOG.info("[verify] wake cron");
        })
    {
        FR_LOG.info("[verify] start cron wake monitor");
        FR_LOG.info("[verify] start pause monitor");
        // Runs at once when the context already ended.
        m_ended = monitorCtx->onCancel([this] { stop(); });
    }
    ~WakeMonitors()
    {
        m_ended.reset();
        stop();
    }
    WakeMonitors(const WakeMonitors &) = delete;
    WakeMonitors &operator=(const WakeMonitors &) = delete;

private:
    void stop()
    {
        if (!m_cron.stop())
            return;
        FR_LOG.info("[verify] stop cron monitor");
        FR_LOG.info("[verify] stop pause monitor");
        m_psm.NotifyNeedVerifyFile();
    }

    PatchStateManager &m_psm;
    Ticker m_cron;
    CancelRegistration m_ended;
};

} // namespace

DiskVerifier::DiskVerifier(ContextPtr ctx, std::shared_ptr<PatchStateManager> psm,
                           DownloadState &downloadState,
                           const ManifestIndex &pathToDLManifest,
                           HeadGroupReader &headGrouper, std::string stagePath,
                           std::string gamePath, Clock &clock)
    : m_ctx(std::move(ctx))
    , m_psm(std::move(psm))
    , m_downloadState(downloadState)
    , m_pathToDLManifest(pathToDLManifest)
    , m_headGrouper(headGrouper)
    , m_stagePath(std::move(stagePath))
    , m_gamePath(std::move(gamePath))
    , m_clock(clock)
{}

DiskVerifier::~DiskVerifier()
{
    m_tasks.wait();
}

bool DiskVerifier::IsFileVerifying(const std::string &path) const
{
    return currentVerifyingFile.Contains(path);
}

void DiskVerifier::startVerify(const std::shared_ptr<HeadGroupQueue> &retryGroupChan)
{
    TaskQueue taskChan(kTaskQueueSize);
    ResultQueue resultChan(kResultQueueSize);
    // The wake-up monitors serve this loop only, and end with it.
    auto [monitorCtx, stopMonitors] = WithCancel(m_ctx);
    go(
        "verify-workers", [&] { startVerifyWorkers(taskChan, resultChan); }, &m_tasks);
    go(
        "verify-results", [&] { startHandleVerifyResultWorker(resultChan, *retryGroupChan); },
        &m_tasks);
    const WakeMonitors monitors(m_clock, monitorCtx, *m_psm);

    {
        CloseOnExit<TaskQueue> closeTasks{taskChan, "[verify] close task chan"};
        bool stopped = false;
        while (!stopped && !m_ctx->done()) {
            auto [task, finished] = getNextVerifyTask();
            FR_LOG.infof("[verify] try get next task, task: {}, isFinished: {}",
                         task ? fmt::format("{{{} {}}}", task->path, task->xxHash) : "<nil>",
                         finished);
            if (finished) {
                FR_LOG.info("[verify] all file finish, exit verify");
                stopped = true;
            } else if (!task) {
                m_psm->WaitForNeedVerifyFile(m_ctx);
            } else {
                currentVerifyingFile.Store(task->path, true);
                const verifyTask sent = *task;
                if (!taskChan.push(m_ctx, std::move(*task))) {
                    FR_LOG.info("[verify] stop verify, verify canceled");
                    stopped = true;
                } else {
                    FR_LOG.info("[verify] send task:", sent.path, ", xxhash:", sent.xxHash);
                }
            }
        }
        if (!stopped)
            FR_LOG.info("[verify] stop verify, verify canceled (at begin)");
    }
    stopMonitors();
    m_tasks.wait();
}

std::pair<std::optional<DiskVerifier::verifyTask>, bool> DiskVerifier::getNextVerifyTask()
{
    // Read before the files to verify: a file marked built is listed to verify first, and a
    // rebuild unmarks it first, so a file rebuilt meanwhile is never missed.
    const bool allDownloaded = m_downloadState.IsAllFileDownloaded();
    int visited = 0;
    for (const auto &[path, value] : m_psm->state().NeedVerifyFile.copy()) {
        ++visited;
        if (IsFileVerifying(path) || !m_psm->IsFileDownloaded(path))
            continue;
        std::string name = path;
        std::replace(name.begin(), name.end(), '\\', '/');
        const auto entry = m_pathToDLManifest.find(name);
        if (entry == m_pathToDLManifest.end()) {
            FR_LOG.error("[verify] not found manifest when verify:", path);
            continue;
        }
        return {verifyTask{path, entry->second->XXHash}, false};
    }
    if (allDownloaded && visited == 0) {
        FR_LOG.info(
            "[verify] all file finish, downloaded count:", m_downloadState.GetDownloadedFileCount(),
            ", path count:", m_pathToDLManifest.size(), ", need verify count:", visited);
        return {std::nullopt, true};
    }
    return {std::nullopt, false};
}

void DiskVerifier::startVerifyWorkers(TaskQueue &taskChan, ResultQueue &resultChan)
{
    CloseOnExit<ResultQueue> closeResults{resultChan, "[verify] close verify result chan"};
    WaitGroup workers;
    for (int i = 0; i < VerifyWorkerNum; ++i)
        go(
            fmt::format("verify-worker{}", i), [&, i] { verifyWorker(i, taskChan, resultChan); },
            &workers);
    workers.wait();
}

void DiskVerifier::verifyWorker(int i, TaskQueue &taskChan, ResultQueue &resultChan)
{
    FR_LOG.info("[verify] start verify worker:", i);
    const std::string name = fmt::format("verify-worker-{}", i);
    platform::AlignedBuffer buffer(kVerifyBlockSize);
    while (std::optional<verifyTask> task = taskChan.pop(m_ctx)) {
        FR_LOG.info("[verify] start verify path:", task->path, ", xxHash:", task->xxHash,
                    ", worker:", name);
        std::optional<verifyResult> result = verifyFile(*task, name, buffer);
        if (!result)
            return;
        resultChan.push(m_ctx, std::move(*result));
    }
    FR_LOG.info("[verify] stop verify worker:", i);
}

std::optional<DiskVerifier::verifyResult> DiskVerifier::verifyFile(const verifyTask &task,
                                                                   const std::string &name,
                                                                   platform::AlignedBuffer &buffer)
{
    if (task.xxHash.empty())
        return verifyResult{task.path, true, {}, "verify xxhash is empty"};

    Result<std::string> stagedPath = common::SafeJoin(m_stagePath, task.path);
    std::string checkPath;
    if (stagedPath.ok()) {
        checkPath = stagedPath.value();
        Result<common::FileInfo> info = common::fileOperator().fs().stat(checkPath);
        if (!info.ok() && common::IsNotExist(info.error()))
            checkPath = common::SafeJoin(m_gamePath, task.path).value();
        else if (!info.ok())
            stagedPath = info.error();
    }
    if (!stagedPath.ok()) {
        FR_LOG.withError(stagedPath.error())
            .error("[verify] verify error, stat file:", m_stagePath + "/" + task.path);
        return verifyResult{task.path, false, stagedPath.error(), "stat file error"};
    }

    FR_LOG.info("[verify] start verify, open check path:", checkPath, ", worker:", name);
    int sysErr = 0;
    std::unique_ptr<platform::UncachedFile> file = platform::UncachedFile::open(checkPath, sysErr);
    if (!file) {
        const Error err = Error::fromErrno("open", checkPath, sysErr);
        FR_LOG.withError(err).error("[verify] verify error, open file:", checkPath);
        return verifyResult{task.path, false, err, "open file error"};
    }

    FR_LOG.info("[verify] start read file:", checkPath, ", using block size:", kVerifyBlockSize);
    const TimePoint start = m_clock.now();
    std::unique_ptr<XXH64_state_t, XxhStateFree> digest(XXH64_createState());
    XXH64_reset(digest.get(), 0);
    Error readErr;
    for (;;) {
        if (m_ctx->done()) {
            FR_LOG.info("[verify] stop verify worker, verify canceled:", name,
                        ", path:", task.path);
            return std::nullopt;
        }
        const std::int64_t n = file->read(buffer, sysErr);
        if (n < 0) {
            readErr = Error::fromErrno("read", checkPath, sysErr);
            break;
        }
        XXH64_update(digest.get(), buffer.data(), std::size_t(n));
        if (std::size_t(n) < buffer.size())
            break;
    }
    if (const int closeErr = file->close())
        FR_LOG.withError(Error::fromErrno("close", checkPath, closeErr))
            .error("close file error when verify");

    if (readErr) {
        FR_LOG.withError(readErr).error("[verify] verify error, read file:", checkPath);
        return verifyResult{task.path, false, readErr, "read file error"};
    }
    const std::string actual = fmt::format("{:016x}", XXH64_digest(digest.get()));
    const bool ok = actual == task.xxHash;
    FR_LOG.info(
        "[verify] verify", ok ? "success" : "failed", ", path:", task.path,
        ", xxHash:", task.xxHash, ", resultHash:", actual, ", time usage:",
        fmt::format("{:.3f}s", std::chrono::duration<double>(m_clock.now() - start).count()));
    if (ok)
        return verifyResult{task.path, true, {}, ""};
    return verifyResult{
        task.path,
        false,
        {},
        fmt::format("hash not match, expected: {}, actual: {}", task.xxHash, actual)};
}

void DiskVerifier::startHandleVerifyResultWorker(ResultQueue &resultChan,
                                                 HeadGroupQueue &retryGroupChan)
{
    CloseOnExit<HeadGroupQueue> closeRetries{retryGroupChan, "[verify] close head group chan"};
    FR_LOG.info("[verify] start handle verify result worker");
    while (std::optional<verifyResult> result = resultChan.pop(m_ctx)) {
        const bool goOn = handleResult(*result, retryGroupChan);
        currentVerifyingFile.Delete(result->path);
        // The task loop passes over a file while it is being verified: a rebuild that marked it
        // again meanwhile must be looked at now.
        m_psm->NotifyNeedVerifyFile();
        if (!goOn)
            return;
    }
}

bool DiskVerifier::handleResult(const verifyResult &result, HeadGroupQueue &retryGroupChan)
{
    const std::string &path = result.path;
    if (result.ok) {
        m_psm->DeleteNeedVerifyFile(path);
        m_psm->NotifyNeedVerifyFile();
        FR_LOG.info("[verify] handle verify success:", path, result.reason);
        return true;
    }
    // A file that could not be read was not verified: it is rebuilt like a changed one.
    if (result.err) {
        FR_LOG.withError(result.err)
            .error("[verify] handle verify file error:", path, ", reason:", result.reason);
        tallyo::LogEvent("fetchrelay_verify_error",
                         {{"output", fmt::format("path: {}, reason: {}, err: {}", path,
                                                 result.reason, result.err)}},
                         false);
    } else {
        FR_LOG.error("[verify] handle verify hash not match:", path, ", reason:", result.reason);
        tallyo::LogEvent("fetchrelay_verify_hash_not_match",
                         {{"output", fmt::format("path: {}, reason: {}", path, result.reason)}},
                         false);
    }
    // Build state first, so that the phase cannot look finished meanwhile.
    m_psm->DeleteDownloadingFile2Offset(path);
    m_psm->DeleteDownloadedFile(path);
    m_psm->DeleteNeedVerifyFile(path);

    Result<std::shared_ptr<HeadGroupBrief>> group = m_headGrouper.ReadSingleHeadGroup(path);
    if (!group.ok()) {
        if (m_ctx->done()) {
            FR_LOG.info("[verify] handle result canceled");
            return false;
        }
        FR_LOG.withError(group.error()).error("[verify] read head group error:", path);
        base::ErrorCollector.Panic(group.error(),
                                   "read single head group error: " + group.error().text(), 207);
    }
    if (recordRetry(path) > kMaxRebuilds) {
        const std::string msg = fmt::format("[verify] retry too many times: {}", path);
        FR_LOG.error(msg);
        base::ErrorCollector.Panic(Error(msg), msg, 207);
    }
    if (!retryGroupChan.push(m_ctx, group.value())) {
        FR_LOG.info("[verify] handle result canceled");
        return false;
    }
    FR_LOG.info("[verify] retry send head group to chan:", path);
    return true;
}

int DiskVerifier::recordRetry(const std::string &path)
{
    std::lock_guard<std::mutex> lock(retryRecordLock);
    return ++retryRecord[path];
}

} // namespace fetchrelay::download
