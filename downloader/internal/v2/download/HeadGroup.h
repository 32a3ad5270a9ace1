// The build of one file of the target version from its head group: the file's chunks are walked
// in block order and each is either read back from the chunk store once the chunk download queue
// stored it, copied from installed files, or fetched directly, its blocks always going to the
// file's builder, which writes, checks and moves the file into place. The build resumes a file
// an earlier run left half built, retries failed attempts and creates empty files.
#pragma once

#include "ChunkDownload.h"
#include "ChunkWriter.h"
#include "FileBuilder.h"
#include "HeadGroupRecords.h"

#include "Manifest.h"
#include "QueueDownloader.h"
#include "SumHead.h"
#include "base/task/Context.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace fetchrelay::download {

// Device errors on one file after which every attempt fetches all chunks directly, and the most
// that one file may meet before the run ends with 201.
constexpr int deviceRetryDownloadAll = 3;
constexpr int deviceRetryLimit = 5;

class HeadGroup
{
public:
    // The build of the file `name` (manifest name) whose head path is `path`. `newHead` is the
    // file's new head, `chunkIdToOldSbsOffsets` names the chunks that are copied, `originFiles`
    // is the installed version's file list that the cross-file matches index, `md5` the record's
    // whole-file MD5 and `xxHash` the manifest entry's XXH64. Chunks are fetched on
    // `queueDownloader`; `chunkDownloadCond` is the chunk download queue's signal.
    HeadGroup(ContextPtr ctx, const FileBuilderServices &services, std::string aesKey,
              int compressMethod, std::shared_ptr<downloader::QueueDownloader> queueDownloader,
              ChunkOffsetsMap chunkIdToOldSbsOffsets,
              std::shared_ptr<const common::SumHead> newHead,
              std::optional<CrossFileMatchInfo> crossFileMatchInfo,
              std::shared_ptr<const std::vector<common::Manifest>> originFiles, std::string name,
              const std::string &path, std::string md5, std::string xxHash,
              ChunkDownloadCond &chunkDownloadCond);

    // The build of the file of a saved head group; `entry` is the target manifest's entry of its
    // head path, `aesKey` the file's chunk key.
    static HeadGroup fromRecord(ContextPtr ctx, const FileBuilderServices &services,
                                const HeadGroupBrief &record, const common::Manifest &entry,
                                std::string aesKey,
                                std::shared_ptr<downloader::QueueDownloader> queueDownloader,
                                std::shared_ptr<const std::vector<common::Manifest>> originFiles,
                                ChunkDownloadCond &chunkDownloadCond);

    // Builds the file (or creates it empty); true unless the run was cancelled. Ordinary failures
    // are retried from the file's start with every chunk fetched; device errors keep the stored
    // offset, and more than five end the run with 201. A head whose blocks name a chunk its list
    // lacks ends the run with 305.
    bool DownloadFullFile();
    // Drops the head and the chunk map.
    void Close();

    const std::string &path() const { return m_path; }
    int compressMethod() const { return m_compressMethod; }

private:
    // The chunks still to build, in order of first use by the blocks past the resume point.
    struct ChunkPlan
    {
        std::map<std::string, std::vector<common::SumBuf>> chunkId2Sbs;
        std::map<std::string, std::vector<int>> chunkId2SbsIndex;
        std::vector<std::string> chunkIds;
        std::int64_t fileSize = 0;
        int minSumIndex = 0;
    };

    void handleEmptyFile();
    std::int64_t checkIsContinue() const;
    ChunkPlan groupByChunkSum(std::int64_t flushedSize) const;
    std::map<std::string, const common::SumChunk *> mapChunks() const;
    Error download(std::int64_t flushedSize, const ChunkPlan &plan, bool needCopy,
                   const std::map<std::string, const common::SumChunk *> &chunkId2chunk,
                   bool downloadAll);
    // Waits until the chunk is in the chunk store; false when the run was cancelled first.
    bool waitForChunkDownload(const std::string &chunkId);
    // Feeds the chunk from the bytes fetched ahead, when there are such; false otherwise.
    bool writeFetchedAhead(const std::shared_ptr<ChunkWriter> &writer);
    void queueChunk(const std::shared_ptr<ChunkWriter> &writer, std::int64_t chunkSize);

    ContextPtr m_ctx;
    const FileBuilderServices m_services;
    const std::string m_aesKey;
    int m_compressMethod;
    std::shared_ptr<downloader::QueueDownloader> m_chunkDownloader;
    ChunkOffsetsMap m_chunkIdToOldSbsOffsets;
    std::shared_ptr<const common::SumHead> m_new;
    const std::optional<CrossFileMatchInfo> m_crossFileMatchInfo;
    const std::shared_ptr<const std::vector<common::Manifest>> m_originFiles;
    const std::string m_name;
    const std::string m_path;
    const std::string m_md5;
    const std::string m_xxHash;
    ChunkDownloadCond &m_chunkDownloadCond;
};

} // namespace fetchrelay::download
