// The head grouper of one download run. Its grouping task collects the decoded parts of each file
// (new head, old head, cross-file index) in any order of arrival, decides per chunk of the new
// head whether it is downloaded or rebuilt from blocks already on disk, and appends the file's
// head group and chunk group to the two saved files. A stash limit on the encoded heads in flight
// bounds its memory. The saved files carry a run that stops in the head phase over to the next
// one, and feed the later phases, which read them back record by record and check every record.
#pragma once

#include "DiskVerifier.h"
#include "EngineFiles.h"
#include "EngineSettings.h"
#include "HeadGroupRecords.h"
#include "HeadWriters.h"

#include "Manifest.h"
#include "SumHead.h"
#include "base/File.h"
#include "base/task/BoundedQueue.h"
#include "base/task/Context.h"
#include "base/task/WaitGroup.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace fetchrelay::download {

class PatchStateManager;

using ChunkGroupQueue = BoundedQueue<std::shared_ptr<FileChunkGroup>>;

// Capacity of the grouper's input queue, and the stash limit of encoded head bytes that the head
// step waits for before it queues the next file.
constexpr std::size_t headInfoQueueCapacity = 1000;
constexpr std::int64_t headStashLimit = 44040192;

// What grouping decided for one file.
struct PreHandledGroup
{
    std::int64_t downloadSize = 0;
    std::int64_t copySize = 0;
    // For each chunk to copy, the old offset of each block (-1: from another installed file).
    ChunkOffsetsMap chunkIdToOldSbsOffsets;
    // In order of first use by the blocks.
    std::vector<common::SumChunk> needDownloadChunks;
    // The cross-file matches from usable sources, with local file indexes; none without an index.
    std::optional<MatchResultMap> crossFileMatchResult;
};

class HeadGrouper final : public HeadGroupReader
{
public:
    // The grouper of a run on `ctx`. `filename` and `chunkFilename` are the saved files; the maps
    // are keyed by manifest name ("/" separators): the target's entries of the files being
    // fetched, the installed entries, the installed files' indexes in the copy step's list and
    // the compress methods. They are the run's and outlive the grouper.
    HeadGrouper(ContextPtr ctx, const EngineSettings &settings,
                std::shared_ptr<PatchStateManager> psm, std::string filename,
                std::string chunkFilename, const ManifestIndex &pathToDLManifest,
                const ManifestIndex &pathToOldManifest,
                const std::map<std::string, std::int32_t> &pathToOldFileIndex,
                const std::map<std::string, int> &pathToCompressMethod);
    // Stops the grouping task and waits for it.
    ~HeadGrouper() override;
    HeadGrouper(const HeadGrouper &) = delete;
    HeadGrouper &operator=(const HeadGrouper &) = delete;

    // The input queue the writers send to.
    const std::shared_ptr<HeadInfoQueue> &writeHeadChan() const { return m_writeHeadChan; }

    // Prepares the saved files (a failure is coded failure 201) and, for a non-empty list of
    // manifest names, starts the grouping task.
    void startGroup(const std::vector<std::string> &targetPathList);
    // Called by the grouping task with each file's chunk group once both records are saved;
    // set before startGroup. It must not block.
    void setGroupedListener(std::function<void(const FileChunkGroup &)> listener)
    {
        m_groupedListener = std::move(listener);
    }
    void incStashGroupCount(std::int64_t cnt);
    // Waits while the stash holds `cnt` bytes or more; returns at once when the run is cancelled.
    void waitUtilStashGroupSmallThan(std::int64_t cnt);
    void cancelGroup();
    // Ends the input, waits for the grouping task and closes the saved files.
    void closeAndWaitForGroup();
    void close();

    // After closeAndWaitForGroup: the names not grouped (empty when the phase is complete) and
    // the totals.
    std::set<std::string> targetSaveHeadGroup() const { return m_targetSaveHeadGroup; }
    std::int64_t totalDownloadSize() const { return m_totalDownloadSize.load(); }
    std::int64_t totalCopySize() const { return m_totalCopySize.load(); }

    // Decides download or copy for each chunk of `newH`; `oldH` and `crossFileIndex` may be null.
    PreHandledGroup preHandleHeadGroup(const std::shared_ptr<common::SumHead> &oldH,
                                       const std::shared_ptr<common::SumHead> &newH,
                                       const common::CrossFileMatchIndex *crossFileIndex) const;

    // Replaces both saved files by empty streams, once per grouper.
    Error InitFileOperator();
    // Carries the records of an earlier run over into fresh files; the manifest names of the
    // files carried over. When nothing could be carried over, the head-phase flags are cleared
    // and both files are left empty.
    std::set<std::string> handlePreSavedHead();
    void setHasSavedHeadFlag();
    void resetHeadDownloadInfo();
    // Clears the head-phase flags, then raises coded failure 305 with `errMsg`.
    [[noreturn]] void handleGroupDataError(const Error &err, const std::string &errMsg);

    // Each sends every checked record to the queue and closes it at the end. A damaged or
    // inconsistent file raises coded failure 305 (201 and 202 when it cannot be opened or read
    // from its start).
    void ReadHeadGroups(const std::shared_ptr<HeadGroupQueue> &headGroupChan);
    void ReadChunkGroups(const std::shared_ptr<ChunkGroupQueue> &chunkGroupChan);
    // The head group of the file `path` (manifest name or file key).
    Result<std::shared_ptr<HeadGroupBrief>> ReadSingleHeadGroup(const std::string &path) override;

private:
    struct HeadGroupPre
    {
        std::shared_ptr<common::SumHead> Old;
        std::shared_ptr<common::SumHead> New;
        std::shared_ptr<common::CrossFileMatchIndex> CrossFileIndex;
        bool HasOld = false;
        bool HasCrossFileIndex = false;
        std::string Md5;
        std::int64_t NewPbSize = 0;
    };
    template<class R>
    struct ReadTexts;

    void groupRoutine();
    void handleHeadInfo(HeadInfo info);
    void groupFile(const std::string &path, const HeadGroupPre &pre);
    // Truncates both saved files to new empty streams.
    Error emptyFiles();
    template<class R>
    Result<std::set<std::string>> refreshGobFile(const std::string &src, File &target);
    template<class R>
    void readGroups(const std::string &path, BoundedQueue<std::shared_ptr<R>> &chan);
    template<class R>
    void checkRecord(const R &record, const char *kind, const std::string &hashErrorText);
    void checkPathValid(const std::string &path, const char *msg);
    void checkHeadCount(std::size_t count, const char *msg);

    ContextPtr m_ctx;
    const EngineSettings &m_settings;
    std::shared_ptr<PatchStateManager> m_psm;
    const std::string filename;
    const std::string chunkFilename;
    File writeFile;
    File chunkWriteFile;
    bool hasInitFileOperator = false;
    const ManifestIndex &pathToDLManifest;
    const ManifestIndex &pathToOldManifest;
    const std::map<std::string, std::int32_t> &pathToOldFileIndex;
    const std::map<std::string, int> &pathToCompressMethod;
    std::shared_ptr<HeadInfoQueue> m_writeHeadChan;

    // The readers of the saved files reset them when they meet damage.
    std::atomic<std::int64_t> m_totalDownloadSize{0};
    std::atomic<std::int64_t> m_totalCopySize{0};
    // Written by the caller before the grouping task starts and by that task alone until it
    // ended; read by the caller after closeAndWaitForGroup.
    std::set<std::string> m_targetSaveHeadGroup;
    std::map<std::string, HeadGroupPre> stashHeadGroup;
    int m_receivedCount = 0;

    std::mutex m_stashMutex;
    std::condition_variable waitStashGroupCond;
    std::int64_t stashGroupCount = 0;

    std::mutex closeLock;
    bool isClosed = false;
    WaitGroup groupWG;
    std::function<void(const FileChunkGroup &)> m_groupedListener;
};

} // namespace fetchrelay::download
