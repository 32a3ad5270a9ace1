#include "ChunkCopy.h"

#include "FileFailure.h"

#include "FileOperate.h"
#include "SafePath.h"
#include "base/ErrorCollector.h"
#include "base/log/Log.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <set>

namespace fetchrelay::download {
namespace {

// Reads an open installed file.
class FileReader final : public io::ReadSeekCloser
{
public:
    explicit FileReader(File file)
        : m_file(std::move(file))
    {}

    std::size_t read(char *buf, std::size_t len, Error &err) override
    {
        ssize_t n;
        do {
            n = ::read(m_file.fd(), buf, len);
        } while (n < 0 && errno == EINTR);
        if (n < 0) {
            err = Error::fromErrno("read", m_file.path(), errno);
            return 0;
        }
        if (n == 0 && len > 0)
            err = io::eof();
        return std::size_t(n);
    }
    Error seek(std::int64_t offset) override
    {
        if (::lseek(m_file.fd(), off_t(offset), SEEK_SET) < 0)
            return Error::fromErrno("seek", m_file.path(), errno);
        return {};
    }
    Error close() override { return m_file.close(); }

private:
    File m_file;
};

// One block to copy: where it goes in the chunk and where it lies in its installed file.
struct sbsGroupV2
{
    std::int64_t nChunkOffset = 0;
    std::int64_t oOffset = 0;
    std::int64_t Len = 0;
};

// Logs an installed file that is missing, fails on its device or is not accessible: the chunks
// that need it are fetched. False for any other failure.
bool isFallbackError(const Error &err, const char *step, const std::string &path)
{
    if (common::IsNotExist(err))
        return true;
    if (const common::DeviceError dev = common::IsDeviceErrorWithLevel(err); dev.isDeviceError) {
        FR_LOG.withError(err).error(fmt::format("[copy] device error ({}) on {} old game file, "
                                                "fallback to CDN:",
                                                dev.name, step),
                                    path);
        return true;
    }
    if (common::isPermissionError(err)) {
        FR_LOG.withError(err).error(
            fmt::format("[copy] access denied on {} old game file, fallback to CDN:", step), path);
        return true;
    }
    return false;
}

} // namespace

ChunkCopyV2::ChunkCopyV2(ContextPtr ctx, const EngineSettings &settings,
                         std::shared_ptr<downloader::QueueDownloader> fixQueueDownloader,
                         std::string aesKey, int compressMethod,
                         std::optional<CrossFileMatchInfo> crossFileMatchInfo,
                         std::vector<common::Manifest> originFiles, std::string gamePath,
                         ReaderFactory readerFactory)
    : m_ctx(std::move(ctx))
    , m_settings(settings)
    , fixQueueDownloader(std::move(fixQueueDownloader))
    , aesKey(std::move(aesKey))
    , compressMethod(compressMethod)
    , crossFileMatchInfo(std::move(crossFileMatchInfo))
    , originFiles(std::move(originFiles))
    , m_gamePath(std::move(gamePath))
    , m_readerFactory(std::move(readerFactory))
{
    if (!m_readerFactory)
        m_readerFactory = [](File file) { return std::make_unique<FileReader>(std::move(file)); };
}

ChunkCopyV2::~ChunkCopyV2()
{
    Close();
}

Error ChunkCopyV2::OpenOldFile(const std::string &currentPath)
{
    std::set<std::int32_t> sources;
    if (crossFileMatchInfo) {
        for (const auto &[index, position] : crossFileMatchInfo->MatchResult)
            sources.insert(position.FileIndex);
    }

    // Opens one installed file under the game folder.
    const auto open = [this](const std::string &name, OldFile &file) -> Error {
        Result<std::string> path = common::SafeJoin(m_gamePath, name);
        file.path = path.ok() ? path.value() : name;
        if (!path.ok())
            return path.error();
        Result<std::unique_ptr<common::MapStruct>> ms = InitFileReader(path.value());
        if (!ms.ok())
            return ms.error();
        file.ms = std::move(ms.value());
        return {};
    };

    OldFile &same = msMap[-1];
    const Error sameErr = open(currentPath, same);
    Path = same.path;
    if (sameErr)
        FR_LOG.withError(sameErr).info("[copy] can't find old same file:", currentPath);
    else
        FR_LOG.info("[copy] open same file:", Path);

    for (std::int32_t index : sources) {
        if (index < 0 || std::size_t(index) >= originFiles.size()) {
            FR_LOG.error("[copy] can't find file index:", index, ", total:", originFiles.size());
            continue;
        }
        const std::string &name = originFiles[std::size_t(index)].Name;
        if (name.empty()) {
            FR_LOG.error("[copy] file name is empty:", index);
            continue;
        }
        OldFile &cross = msMap[index];
        if (Error err = open(name, cross))
            FR_LOG.withError(err).error("[copy] can't find old cross file:", cross.path,
                                        ", current path:", currentPath);
        else
            FR_LOG.info("[copy] open cross file:", cross.path, Path);
    }
    return {};
}

Result<std::unique_ptr<common::MapStruct>> ChunkCopyV2::InitFileReader(const std::string &path)
{
    Result<common::FileInfo> info = common::fileOperator().fs().stat(path);
    if (!info.ok()) {
        FR_LOG.withError(info.error()).error("copy start, can't get file info:", path);
        if (isFallbackError(info.error(), "stat", path))
            return info.error();
        panicFileError(m_settings, info.error(), "stat old game file", path, "", 202);
    }
    const common::FileInfo &fi = info.value();
    FR_LOG.info("copy start:", fi.name, ", file size:", fi.size, ", modify time:", fi.modTime,
                "detail file info:", fi.isDir ? "dir" : "file", fi.mode);

    Result<File> file = common::OpenReadFile(path);
    if (!file.ok()) {
        if (isFallbackError(file.error(), "open", path))
            return file.error();
        panicFileError(m_settings, file.error(), "open old game file", path, "", 201);
    }
    const std::int64_t window
        = std::min(fi.size, (chunkCopyReadSize + 131071) / 131072 * 131072);
    return std::make_unique<common::MapStruct>(path, fi.size,
                                               m_readerFactory(std::move(file.value())), window);
}

Error ChunkCopyV2::CopySame(const std::shared_ptr<ChunkWriter> &writer)
{
    const std::string builderPath = writer->builder() ? writer->builder()->path() : std::string();
    const std::string &chunkId = writer->ChunkId;
    const std::vector<common::SumBuf> &sbs = writer->Sbs();

    std::map<std::int32_t, std::vector<sbsGroupV2>> groups;
    for (std::size_t i = 0; i < sbs.size(); ++i) {
        std::int32_t source = -1;
        std::int64_t oldOffset = i < writer->oldSbsOffsets().size() ? writer->oldSbsOffsets()[i]
                                                                     : -1;
        if (oldOffset == -1) {
            std::optional<MatchSumPositionRecord> match;
            if (crossFileMatchInfo && i < writer->fileSbsIndexes().size()) {
                const auto it = crossFileMatchInfo->MatchResult.find(writer->fileSbsIndexes()[i]);
                if (it != crossFileMatchInfo->MatchResult.end())
                    match = it->second;
            }
            if (!match) {
                FR_LOG.error("no source for copied block, add to download queue:", Path,
                             ", block:", i, ", chunk id:", chunkId);
                addChunkToDownloadQueue(writer, builderPath);
                return {};
            }
            oldOffset = match->Offset;
            source = match->FileIndex;
        }
        groups[source].push_back(sbsGroupV2{sbs[i].ChunkOffset, oldOffset, sbs[i].Len});
    }
    for (auto &[source, blocks] : groups)
        std::sort(blocks.begin(), blocks.end(),
                  [](const sbsGroupV2 &a, const sbsGroupV2 &b) { return a.oOffset < b.oOffset; });

    std::string buffer(std::size_t(std::max(writer->DecompressSize, 0)), '\0');
    writer->Reset();
    for (const auto &[source, blocks] : groups) {
        const auto reader = msMap.find(source);
        for (const sbsGroupV2 &block : blocks) {
            if (m_ctx->done())
                return Error("chunk copy canceled");
            if (reader == msMap.end() || !reader->second.ms) {
                FR_LOG.error("ms is null when copy chunk, add to download queue:", Path,
                             ", file idx:", source, ", chunk id:", chunkId);
                addChunkToDownloadQueue(writer, builderPath);
                return {};
            }
            const common::PtrResult read
                = reader->second.ms->ptr(block.oOffset, std::int32_t(block.Len), false);
            if (read.err) {
                if (common::isProcessLockError(read.err))
                    base::ErrorCollector.Panic(
                        read.err,
                        fmt::format("file is locked by another process when copy, path: {}, src "
                                    "path: {}, chunk id: {}, error: {}",
                                    Path, reader->second.path, chunkId, read.err.text()),
                        201);
                FR_LOG.withError(read.err)
                    .error("copy same error, add to download queue:", Path, ", src:",
                           reader->second.path, ", file idx:", source, ", chunk id:", chunkId);
                addChunkToDownloadQueue(writer, builderPath);
                return {};
            }
            if (block.nChunkOffset >= 0 && std::size_t(block.nChunkOffset) < buffer.size()) {
                const std::string_view bytes = read.bytes();
                const std::size_t n = std::min(bytes.size(),
                                               buffer.size() - std::size_t(block.nChunkOffset));
                std::memcpy(buffer.data() + block.nChunkOffset, bytes.data(), n);
            }
        }
    }

    for (const common::SumBuf &sb : sbs) {
        const std::size_t at = std::min(std::size_t(std::max<std::int64_t>(sb.ChunkOffset, 0)),
                                        buffer.size());
        const std::size_t len = std::min(std::size_t(std::max<std::int64_t>(sb.Len, 0)),
                                         buffer.size() - at);
        if (Error err = writer->Write(buffer.data() + at, len)) {
            if (m_ctx->done()) {
                FR_LOG.info("chunk copy write canceled:", builderPath, chunkId);
                return Error("chunk copy write canceled");
            }
            FR_LOG.withError(err).error("chunk copy wrong, try download:", builderPath, chunkId);
            addChunkToDownloadQueue(writer, builderPath);
            return {};
        }
    }
    if (Error err = writer->Close()) {
        if (m_ctx->done()) {
            FR_LOG.info("chunk copy writer close canceled:", builderPath, chunkId);
            return Error("chunk copy writer close canceled");
        }
        FR_LOG.withError(err).error("chunk copy writer close error, add to download queue:",
                                    builderPath, chunkId);
        addChunkToDownloadQueue(writer, builderPath);
    }
    return {};
}

void ChunkCopyV2::addChunkToDownloadQueue(const std::shared_ptr<ChunkWriter> &writer,
                                          const std::string &builderPath)
{
    fixQueueDownloader->AddDownloadQueue(m_ctx, writer->Url, writer->ChunkId, builderPath, 0,
                                         aesKey, compressMethod, writer);
}

Error ChunkCopyV2::Close()
{
    if (msMap.empty())
        return {};
    FR_LOG.info("close copy file for:", Path);
    for (auto &[index, file] : msMap) {
        if (!file.ms)
            continue;
        if (Error err = file.ms->Close())
            FR_LOG.withError(err).error("failed to close map file:", index);
    }
    msMap.clear();
    return {};
}

} // namespace fetchrelay::download
