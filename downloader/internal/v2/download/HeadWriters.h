// The writers of the head phase: each receives one fetched checksum index (a file's new or old
// head) or cross-file match index, checks its size and digest, decodes it and hands the result to
// the head grouper's input queue.
#pragma once

#include "QueueDownloader.h"
#include "SumHead.h"

#include "base/task/BoundedQueue.h"
#include "base/task/Context.h"

#include <cstdint>
#include <memory>
#include <string>

namespace fetchrelay::download {

class DownloadState;

enum HeadType : int {
    HeadTypeNew = 0,       // head of a new file
    HeadTypeUpdateNew = 1, // new head of a changed file
    HeadTypeUpdateOld = 2, // old head of a changed file (the installed version's)
    HeadTypeCrossFile = 3, // cross-file match index
};

// One decoded part of a file, from a writer to the grouper.
struct HeadInfo
{
    std::string Path; // the file's manifest name
    std::shared_ptr<common::SumHead> Head;
    std::shared_ptr<common::CrossFileMatchIndex> CrossFileIndex;
    bool HasOld = false;
    bool HasCrossFileIndex = false;
    std::string Md5;
    int HeadType = HeadTypeNew;
    std::int64_t PbSize = 0;
};

using HeadInfoQueue = BoundedQueue<HeadInfo>;

// Share of a head's bytes that the head phase's progress counts.
constexpr double fakeHeadSizeRatio = 0.48;

class HeadWriter final : public downloader::DownloadWriter
{
public:
    // A writer for the head of `path` (its manifest name), `pbSize` bytes long, whose file has
    // `stageSize` bytes; `indexXXHash` may be empty (no digest check).
    HeadWriter(ContextPtr ctx, std::string path, std::int64_t pbSize, std::int64_t stageSize,
               std::string indexXXHash, std::string md5, int headType, bool hasCrossFileIndex,
               bool hasOld, DownloadState &downloadState,
               std::shared_ptr<HeadInfoQueue> writeHeadChan);

    // Copies what still fits; surplus bytes are dropped.
    Error Write(const char *data, std::size_t len) override;
    void Reset() override { copied = 0; }
    // Checks, decodes and sends the head. A head whose blocks name a chunk that its chunk list
    // lacks, or whose chunk id is not a plain file name, is refused with coded failure 305.
    Error Close() override;

private:
    void checkChunkIds(const common::SumHead &head) const;

    ContextPtr m_ctx;
    std::string buffer;
    std::int64_t copied = 0;
    const std::string path;
    const std::int64_t stageSize;
    const std::string indexXXHash;
    const std::string md5;
    const int headType;
    const bool hasCrossFileIndex;
    const bool hasOld;
    DownloadState &m_downloadState;
    std::shared_ptr<HeadInfoQueue> writeHeadChan;
};

class CrossFileIndexWriter final : public downloader::DownloadWriter
{
public:
    // A writer for the cross-file index of `path`, `pbSize` bytes long; `xxh` may be empty.
    CrossFileIndexWriter(ContextPtr ctx, std::string path, std::int64_t pbSize, std::string xxh,
                         bool hasOld, std::shared_ptr<HeadInfoQueue> writeHeadChan);

    Error Write(const char *data, std::size_t len) override;
    void Reset() override { copied = 0; }
    Error Close() override;

private:
    ContextPtr m_ctx;
    std::string buffer;
    std::int64_t copied = 0;
    const std::string path;
    const std::string xxh;
    const bool hasOld;
    std::shared_ptr<HeadInfoQueue> writeHeadChan;
};

} // namespace fetchrelay::download
