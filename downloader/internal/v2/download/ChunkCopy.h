// The block copy of one file build: rebuilds a chunk's plain bytes from blocks of the installed
// files (the old version of the same file, or other files through the cross-file matches) and
// feeds them to the chunk's writer, which checks every block against the new index. Whatever
// cannot be copied (a missing, unreadable or changed installed file, a block with no known
// source) is fetched instead, with the same writer, on the build worker's fetch pool.
#pragma once

#include "ChunkWriter.h"
#include "EngineSettings.h"
#include "HeadGroupRecords.h"

#include "Checksum.h"
#include "Io.h"
#include "Manifest.h"
#include "QueueDownloader.h"
#include "base/File.h"
#include "base/task/Context.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace fetchrelay::download {

// The read window over an installed file is this size, rounded up to a multiple of 128 KiB, and
// never more than the file.
constexpr std::int64_t chunkCopyReadSize = 131072;

class ChunkCopyV2
{
public:
    // Makes the reader over an installed file once it is open; tests put readers with chosen
    // failures in its place.
    using ReaderFactory = std::function<std::unique_ptr<io::ReadSeekCloser>(File file)>;

    // `originFiles` is the installed version's file list that the cross-file matches index;
    // installed files are looked for under `gamePath`.
    ChunkCopyV2(ContextPtr ctx, const EngineSettings &settings,
                std::shared_ptr<downloader::QueueDownloader> fixQueueDownloader,
                std::string aesKey, int compressMethod,
                std::optional<CrossFileMatchInfo> crossFileMatchInfo,
                std::vector<common::Manifest> originFiles, std::string gamePath,
                ReaderFactory readerFactory = {});
    ~ChunkCopyV2();
    ChunkCopyV2(const ChunkCopyV2 &) = delete;
    ChunkCopyV2 &operator=(const ChunkCopyV2 &) = delete;

    // Opens the old version of `currentPath` (manifest name) and every installed file the
    // cross-file matches name. Never fails: a file that cannot be opened has no reader.
    Error OpenOldFile(const std::string &currentPath);
    // Copies the writer's chunk into it and closes it, or queues a fetch of the chunk. An error
    // only when the run was cancelled; a read refused because another process holds the file is
    // coded failure 201.
    Error CopySame(const std::shared_ptr<ChunkWriter> &writer);
    // Closes every reader; never fails.
    Error Close();
    // A reader over one installed file. A missing, device-failing or inaccessible file is the
    // returned error; other failures are coded file failures (202 on its information, 201 on
    // opening).
    Result<std::unique_ptr<common::MapStruct>> InitFileReader(const std::string &path);

    // The old version of the file being built.
    const std::string &path() const { return Path; }

private:
    void addChunkToDownloadQueue(const std::shared_ptr<ChunkWriter> &writer,
                                 const std::string &builderPath);

    ContextPtr m_ctx;
    const EngineSettings &m_settings;
    std::shared_ptr<downloader::QueueDownloader> fixQueueDownloader;
    const std::string aesKey;
    const int compressMethod;
    const std::optional<CrossFileMatchInfo> crossFileMatchInfo;
    const std::vector<common::Manifest> originFiles;
    const std::string m_gamePath;
    ReaderFactory m_readerFactory;
    struct OldFile
    {
        std::string path;
        std::unique_ptr<common::MapStruct> ms; // null: could not be opened
    };
    // -1: the old version of the file; else an index into originFiles.
    std::map<std::int32_t, OldFile> msMap;
    std::string Path;
};

} // namespace fetchrelay::download
