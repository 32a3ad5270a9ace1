// The resumable progress of one download job: finished and partly built files, downloaded and
// partly downloaded chunks, files waiting for verification, the phase flags and the byte totals.
// The manager keeps it in memory for every task of a run, saves it to the job's patch file every
// ten seconds and on request (each save read back and checked), loads it at the start of each
// run and deletes the file when the job has finished.
//
// Between two saves the progress that a kill must not lose (a built file's bytes on disk, a
// file built, a chunk downloaded) is appended to the patch file as it happens: further records
// after the saved one that hold only the entries they change. A reader applies them in order on
// top of the saved record; a save rewrites the file with one record again.
#pragma once

#include "ConcurrentMap.h"
#include "EngineSettings.h"
#include "StateStream.h"

#include "base/task/BoundedQueue.h"
#include "base/task/Clock.h"
#include "base/task/Context.h"
#include "base/task/WaitGroup.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace fetchrelay::download {

class DownloadState;

using StringInt64Map = std::map<std::string, std::int64_t>;
using StringBoolMap = std::map<std::string, bool>;

// The saved record: one per patch file.
#define PATCH_STATE_RESP_FIELDS(F, L)                                                              \
    F(StringInt64Map, DownloadingFile2Offset)                                                      \
    F(StringBoolMap, DownloadedFile)                                                               \
    F(StringInt64Map, DownloadingChunk2Offset)                                                     \
    F(StringInt64Map, DownloadedChunk)                                                             \
    F(StringBoolMap, NeedVerifyFile)                                                               \
    F(bool, HasSavedHead)                                                                          \
    F(bool, IsHeadDownloaded)                                                                      \
    F(bool, IsAllChunkDownloaded)                                                                  \
    F(std::int64_t, ByteDownloaded)                                                                \
    F(std::int64_t, ByteToDownload)                                                                \
    F(std::int64_t, ByteToCopy)

struct patchStateResp
{
    FR_STATE_RECORD(patchStateResp, PATCH_STATE_RESP_FIELDS)
};

// The state in memory. Keys of the file maps are file keys (getPathKey); chunk ids are used
// as they are.
struct patchState
{
    ConcurrentMap<std::string, std::int64_t> DownloadingFile2Offset;
    ConcurrentMap<std::string, bool> DownloadedFile;
    ConcurrentMap<std::string, std::int64_t> DownloadingChunk2Offset;
    ConcurrentMap<std::string, std::int64_t> DownloadedChunk;
    ConcurrentMap<std::string, bool> NeedVerifyFile;
    std::atomic<bool> HasSavedHead{false};
    std::atomic<bool> IsHeadDownloaded{false};
    std::atomic<bool> IsAllChunkDownloaded{false};
    std::atomic<std::int64_t> ByteDownloaded{0};
    std::atomic<std::int64_t> ByteToDownload{0};
    std::atomic<std::int64_t> ByteToCopy{0};
};

void loadFromPatchStateResp(const patchStateResp &record, patchState &state);
patchStateResp dumpPatchStateResp(const patchState &state);

// Applies a progress record appended after the saved one: its offsets and downloaded chunks are
// taken; a file marked built loses its building offset, a file marked false is no longer built;
// a downloaded chunk loses its partial offset. Its flags and totals are not used.
void applyPatchProgress(const patchStateResp &progress, patchStateResp &record);

// The patch state in `file` as a run loads it: the saved record with the progress appended after
// it. An empty file gives an empty record; a damaged saved record is the decode error. A cut or
// damaged progress record ends the progress read (what follows is not trusted).
Result<patchStateResp> readPatchState(File &file);

// A file's key: its path relative to the game folder with every "/" turned into "\".
std::string getPathKey(const std::string &path);

class PatchStateManager : public std::enable_shared_from_this<PatchStateManager>
{
public:
    // What a manager needs of the process.
    struct Services
    {
        DownloadState &downloadState;
        const EngineSettings &settings;
        Clock &clock;
        // The app id under which a damaged patch file is reported to the service.
        std::int64_t reportAppId = 0;
    };

    // Loads (or creates) the patch file at `patchFilePath` and starts the periodic saver, which
    // stops when `ctx`, the run's context, ends; the owner's close() then makes the final save,
    // after the run's tasks stored what they reached. `manifestFileCount` is only logged. An
    // unopenable file is the file failure "open patch file" (201); an undecodable one is
    // reported to the service with code 101 and the job starts from what was decoded.
    static std::shared_ptr<PatchStateManager> newPatchStateManager(const ContextPtr &ctx,
                                                                   const Services &services,
                                                                   const std::string &patchFilePath,
                                                                   std::size_t manifestFileCount);
    ~PatchStateManager();
    PatchStateManager(const PatchStateManager &) = delete;
    PatchStateManager &operator=(const PatchStateManager &) = delete;

    // Saves now; with `tryLock` nothing happens while another save runs. The error of the last
    // failing file step; a read-back mismatch five times over ends quietly.
    Error flush(bool tryLock);
    // Asks for a save at the saver's next tick; pending requests merge into one.
    void registerFlush();
    // The final save; stops the saver. A second call does nothing.
    void close();
    // close(), then deletes the patch file.
    void closeAndClean();

    bool IsFileDownloaded(const std::string &path) const;
    std::optional<bool> LoadDownloadedFile(const std::string &path) const;
    void StoreDownloadedFile(const std::string &path, bool value);
    void DeleteDownloadedFile(const std::string &path);
    std::optional<std::int64_t> LoadDownloadingFile2Offset(const std::string &path) const;
    void StoreDownloadingFile2Offset(const std::string &path, std::int64_t value);
    // Stores the offset up to which a file's bytes are on disk and appends it to the file.
    void RecordDownloadingFile2Offset(const std::string &path, std::int64_t value);
    // Stores a chunk as downloaded (its partial offset goes) and appends it to the file.
    void RecordDownloadedChunk(const std::string &chunkId, std::int64_t size);
    void DeleteDownloadingFile2Offset(const std::string &path);
    int GetDownloadedFileCount() const { return downloadedFileCount.load(); }

    bool IsChunkDownloaded(const std::string &chunkId) const;

    // `key` as stored (no conversion).
    void DeleteNeedVerifyFile(const std::string &key);
    void NotifyNeedVerifyFile();
    // Waits for a wake-up; false when `ctx` ended first.
    bool WaitForNeedVerifyFile(const ContextPtr &ctx);

    // The state itself: chunk writers and the manager use its chunk maps, flags and totals.
    patchState &state() { return m_state; }
    const patchState &state() const { return m_state; }
    const std::string &patchFilePath() const { return m_patchFilePath; }

    // One save attempt and its read-back check. The progress appended since the save's copy was
    // taken is appended again to the new file.
    Result<bool> doFlush(const patchStateResp &record, const std::string &hash);
    bool isSaveStateValid(const std::string &path, const std::string &hash);

private:
    PatchStateManager(const ContextPtr &ctx, const Services &services, std::string patchFilePath);
    void load(std::size_t manifestFileCount);
    // The periodic saver, until the run's context ends or close().
    void runSaver();
    Error flushLocked();
    // Appends `progress` to the patch file (and keeps it for the new file while a save runs).
    // A failure is logged: the next save holds the progress anyway.
    void appendProgress(const patchStateResp &progress);
    Error appendTo(const std::string &path, const std::vector<patchStateResp> &records);

    ContextPtr m_ctx;
    Services m_services;
    patchState m_state;
    std::set<std::string> downloadedFileSync;
    std::atomic<int> downloadedFileCount{0};
    std::mutex downloadedFileLock;
    std::string m_patchFilePath;
    std::mutex lock;
    ContextPtr m_saverCtx;
    CancelFunc cronFlushDone;
    // A pending save request; requests before the next tick merge into one.
    std::atomic<bool> registerFlushChan{false};
    bool isClosed = true;
    // Set under `lock` by the final save: no save writes after it. Both marks are cleared once
    // the file was loaded.
    bool m_savesEnded = true;
    // Guards the appends and the move of a save over the file. While a save runs (from its
    // copy of the state to its move) the progress appended is also kept here.
    std::mutex m_appendLock;
    bool m_collecting = false;
    std::vector<patchStateResp> m_sinceCopy;
    std::mutex closeLock;
    BoundedQueue<bool> verifyFileNotifyChan{1};
    WaitGroup m_tasks;
};

// The files a job's saved patch state at `patchPath` names as built (and so moved into the game
// folder, or about to be) or as being built, each once, with "/" separators. None when the file is
// missing; a file that cannot be read is logged and names none.
std::vector<std::string> filesBuiltOrBuilding(const std::string &patchPath);

} // namespace fetchrelay::download
