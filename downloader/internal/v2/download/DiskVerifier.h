// The disk verifier: while files are built, it reads every finished file back from disk past the
// file cache and compares its XXH64 with the target manifest. A file that differs loses its build
// state and its head group goes back to the manager for a rebuild (a fourth mismatch of one file
// ends the run with 207); a file that cannot be read is reported once and left alone. The phase
// ends when nothing is left to verify and every file was downloaded.
#pragma once

#include "ConcurrentMap.h"
#include "EngineFiles.h"

#include "Manifest.h"

#include "base/task/BoundedQueue.h"
#include "base/task/Clock.h"
#include "base/task/Context.h"
#include "base/task/WaitGroup.h"

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace platform {
class AlignedBuffer;
}

namespace fetchrelay::download {

class DownloadState;
class PatchStateManager;
struct HeadGroupBrief;

// What the verifier needs of the head grouper: the saved head group of one file.
class HeadGroupReader
{
public:
    virtual ~HeadGroupReader() = default;
    virtual Result<std::shared_ptr<HeadGroupBrief>> ReadSingleHeadGroup(const std::string &path)
        = 0;
};

using HeadGroupQueue = BoundedQueue<std::shared_ptr<HeadGroupBrief>>;

// Reading workers.
constexpr int VerifyWorkerNum = 2;

class DiskVerifier
{
public:
    // `pathToDLManifest` maps manifest names ("/" separators) to the target's entries and
    // outlives the verifier; files are looked for in `stagePath`, then in `gamePath`.
    DiskVerifier(ContextPtr ctx, std::shared_ptr<PatchStateManager> psm,
                 DownloadState &downloadState, const ManifestIndex &pathToDLManifest,
                 HeadGroupReader &headGrouper, std::string stagePath, std::string gamePath,
                 Clock &clock = Clock::real());
    ~DiskVerifier();

    // The whole verification; returns when every task it started has ended. Files to rebuild go
    // to `retryGroupChan`, which is closed at the end.
    void startVerify(const std::shared_ptr<HeadGroupQueue> &retryGroupChan);

    bool IsFileVerifying(const std::string &path) const;

private:
    struct verifyTask
    {
        std::string path; // the patch-state key
        std::string xxHash;
    };
    struct verifyResult
    {
        std::string path;
        bool ok = false;
        Error err;
        std::string reason;
    };
    using TaskQueue = BoundedQueue<verifyTask>;
    using ResultQueue = BoundedQueue<verifyResult>;

    // (task or none, finished)
    std::pair<std::optional<verifyTask>, bool> getNextVerifyTask();
    void startVerifyWorkers(TaskQueue &taskChan, ResultQueue &resultChan);
    void verifyWorker(int i, TaskQueue &taskChan, ResultQueue &resultChan);
    // The result of one file; none when the run was cancelled meanwhile.
    std::optional<verifyResult> verifyFile(const verifyTask &task, const std::string &name,
                                           platform::AlignedBuffer &buffer);
    void startHandleVerifyResultWorker(ResultQueue &resultChan, HeadGroupQueue &retryGroupChan);
    // False when the handler must end (the run was cancelled).
    bool handleResult(const verifyResult &result, HeadGroupQueue &retryGroupChan);
    int recordRetry(const std::string &path);

    ContextPtr m_ctx;
    std::shared_ptr<PatchStateManager> m_psm;
    DownloadState &m_downloadState;
    const ManifestIndex &m_pathToDLManifest;
    HeadGroupReader &m_headGrouper;
    const std::string m_stagePath;
    const std::string m_gamePath;
    Clock &m_clock;
    ConcurrentMap<std::string, bool> currentVerifyingFile;
    std::mutex retryRecordLock;
    std::map<std::string, int> retryRecord;
    WaitGroup m_tasks;
};

} // namespace fetchrelay::download
