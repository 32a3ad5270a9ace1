#include "HeadGroup.h"

#include "ChunkPrefetch.h"

#include "ChunkCopy.h"
#include "ChunkWriter.h"
#include "FileFailure.h"
#include "PatchState.h"

#include "FilePath.h"
#include "SafePath.h"
#include "base/ErrorCollector.h"
#include "base/log/Log.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <set>

namespace fetchrelay::download {
namespace {

constexpr const char *cptbSuffix = "_cptb";

bool endsWith(const std::string &text, const std::string &suffix)
{
    return text.size() >= suffix.size()
           && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// The saved head group is inconsistent: the head phase must run again, so its flags are cleared
// before the run ends with 305.
[[noreturn]] void raiseGroupDataError(PatchStateManager &psm, const std::string &errMsg)
{
    psm.state().IsHeadDownloaded = false;
    psm.state().HasSavedHead = false;
    if (Error err = psm.flush(false))
        FR_LOG.withError(err).error("flush patch state failed");
    base::ErrorCollector.Panic(Error(errMsg), errMsg, 305);
}

} // namespace

HeadGroup::HeadGroup(ContextPtr ctx, const FileBuilderServices &services, std::string aesKey,
                     int compressMethod,
                     std::shared_ptr<downloader::QueueDownloader> queueDownloader,
                     ChunkOffsetsMap chunkIdToOldSbsOffsets,
                     std::shared_ptr<const common::SumHead> newHead,
                     std::optional<CrossFileMatchInfo> crossFileMatchInfo,
                     std::shared_ptr<const std::vector<common::Manifest>> originFiles,
                     std::string name, const std::string &path, std::string md5, std::string xxHash,
                     ChunkDownloadCond &chunkDownloadCond)
    : m_ctx(std::move(ctx))
    , m_services(services)
    , m_aesKey(std::move(aesKey))
    , m_compressMethod(compressMethod)
    , m_chunkDownloader(std::move(queueDownloader))
    , m_chunkIdToOldSbsOffsets(std::move(chunkIdToOldSbsOffsets))
    , m_new(std::move(newHead))
    , m_crossFileMatchInfo(std::move(crossFileMatchInfo))
    , m_originFiles(std::move(originFiles))
    , m_name(std::move(name))
    , m_path(getPathKey(path))
    , m_md5(std::move(md5))
    , m_xxHash(std::move(xxHash))
    , m_chunkDownloadCond(chunkDownloadCond)
{
    if (!m_new->Chunks.empty() && endsWith(m_new->Chunks.front().Url, cptbSuffix)
        && m_compressMethod != 1) {
        FR_LOG.info("[build] find compatible url and compressMethod is not gzip, set to gzip：",
                    m_path, ", url:", m_new->Chunks.front().Url);
        m_compressMethod = 1;
    }
}

HeadGroup HeadGroup::fromRecord(ContextPtr ctx, const FileBuilderServices &services,
                                const HeadGroupBrief &record, const common::Manifest &entry,
                                std::string aesKey,
                                std::shared_ptr<downloader::QueueDownloader> queueDownloader,
                                std::shared_ptr<const std::vector<common::Manifest>> originFiles,
                                ChunkDownloadCond &chunkDownloadCond)
{
    return HeadGroup(std::move(ctx), services, std::move(aesKey), entry.CompressMethod,
                     std::move(queueDownloader), record.ChunkIdToOldSbsOffsets,
                     toSumHead(record.New), record.CrossFileMatchInfo, std::move(originFiles),
                     entry.Name, record.New.Path, record.Md5, entry.XXHash, chunkDownloadCond);
}

void HeadGroup::Close()
{
    m_new.reset();
    m_chunkIdToOldSbsOffsets.clear();
}

bool HeadGroup::DownloadFullFile()
{
    int retryTime = 0;
    int deviceRetryTime = 0;
    while (true) {
        if (m_new->Sums.empty()) {
            handleEmptyFile();
            Close();
            return true;
        }
        const std::int64_t flushedSize = checkIsContinue();
        const ChunkPlan plan = groupByChunkSum(flushedSize);

        bool needCopy = false;
        for (const std::string &chunkId : plan.chunkIds)
            needCopy = needCopy || m_chunkIdToOldSbsOffsets.count(chunkId) != 0;
        bool downloadAll = false;
        if (retryTime > 0 || deviceRetryTime >= deviceRetryDownloadAll) {
            FR_LOG.errorf("retry time is {}, device retry time is {}, try download all chunks: {}",
                          retryTime, deviceRetryTime, m_path);
            needCopy = false;
            downloadAll = true;
        }

        const Error err = download(flushedSize, plan, needCopy, mapChunks(), downloadAll);
        if (!err)
            break;
        if (m_ctx->done()) {
            FR_LOG.info("download full file canceled:", m_path, ", err:", err);
            Close();
            return false;
        }
        if (common::IsDeviceErrorWithLevel(err).isDeviceError) {
            if (++deviceRetryTime > deviceRetryLimit)
                panicFileError(m_services.settings, err, "device error retry exhausted", m_path, "",
                               201);
            FR_LOG.withError(err).warnf(
                "[head-group] device error on file build, retry {}/5, path: {}", deviceRetryTime,
                m_path);
            continue;
        }
        m_services.psm->DeleteDownloadingFile2Offset(m_path);
        m_services.psm->DeleteDownloadedFile(m_path);
        ++retryTime;
        FR_LOG.withError(err).errorf("download failed, start retry: {}, retry time: {}\n", m_path,
                                     retryTime);
    }
    Close();
    return !m_ctx->done();
}

std::int64_t HeadGroup::checkIsContinue() const
{
    const std::optional<std::int64_t> offset = m_services.psm->LoadDownloadingFile2Offset(m_path);
    if (!offset || *offset <= 0)
        return 0;
    // A saved offset holds only with the stage file it describes. A file moved into the game
    // folder before its "downloaded" mark was saved, or a stage folder lost meanwhile, is built
    // again from its start.
    const Result<std::string> stageFile = common::SafeJoin(m_services.stagePath, m_path);
    if (stageFile.ok()) {
        const Result<common::FileInfo> info = m_services.ops.fs().stat(stageFile.value());
        if (!info.ok() && common::IsNotExist(info.error())) {
            FR_LOG.warn("[head-group] stage file missing, build from the start:", stageFile.value(),
                        ", saved offset:", *offset);
            m_services.psm->RecordDownloadingFile2Offset(m_path, 0);
            return 0;
        }
    }
    return *offset;
}

HeadGroup::ChunkPlan HeadGroup::groupByChunkSum(std::int64_t flushedSize) const
{
    ChunkPlan plan;
    bool started = false;
    std::set<std::string> added;
    const std::vector<common::SumBuf> &sums = m_new->Sums;
    for (std::size_t i = 0; i < sums.size(); ++i) {
        const common::SumBuf &sb = sums[i];
        plan.chunkId2Sbs[sb.ChunkId].push_back(sb);
        plan.chunkId2SbsIndex[sb.ChunkId].push_back(int(i));
        plan.fileSize += sb.Len;
        if (flushedSize > 0 && sb.Offset + sb.Len <= flushedSize)
            continue;
        if (!started) {
            started = true;
            plan.minSumIndex = int(i);
        }
        if (added.insert(sb.ChunkId).second)
            plan.chunkIds.push_back(sb.ChunkId);
    }
    // Every block is on disk already: the builder starts past the last one.
    if (!started)
        plan.minSumIndex = int(sums.size());
    return plan;
}

std::map<std::string, const common::SumChunk *> HeadGroup::mapChunks() const
{
    std::map<std::string, const common::SumChunk *> chunkId2chunk;
    for (const common::SumChunk &chunk : m_new->Chunks)
        chunkId2chunk.emplace(chunk.ChunkId, &chunk);
    for (const common::SumBuf &sb : m_new->Sums) {
        if (chunkId2chunk.count(sb.ChunkId) != 0)
            continue;
        std::string ids;
        for (const auto &entry : chunkId2chunk)
            ids += (ids.empty() ? "" : " ") + entry.first;
        FR_LOG.errorf("chunk not found: {}, {}\n", sb.ChunkId, m_path);
        FR_LOG.errorf("chunk map: map[{}]\n", ids);
        FR_LOG.errorf("head info, sum len: {}, chunk len: {}\n", m_new->Sums.size(),
                      m_new->Chunks.size());
        raiseGroupDataError(*m_services.psm,
                            fmt::format("head group of {} names chunk {} missing from its head",
                                        m_path, sb.ChunkId));
    }
    return chunkId2chunk;
}

Error HeadGroup::download(std::int64_t flushedSize, const ChunkPlan &plan, bool needCopy,
                          const std::map<std::string, const common::SumChunk *> &chunkId2chunk,
                          bool downloadAll)
{
    const std::vector<common::SumBuf> &sums = m_new->Sums;
    const std::int64_t minSumOffset = std::size_t(plan.minSumIndex) < sums.size()
                                          ? sums[std::size_t(plan.minSumIndex)].Offset
                                          : flushedSize;
    FR_LOG.info("start build:", m_path,
                fmt::format(", flushed size: {}/{}, ", flushedSize, plan.fileSize),
                "min sum offset:", minSumOffset, ", min sum idx:", plan.minSumIndex,
                ", left chunk count:", plan.chunkIds.size(),
                ", chunk map len:", chunkId2chunk.size(), ", cross file map len:",
                m_crossFileMatchInfo ? m_crossFileMatchInfo->MatchResult.size() : 0);
    if (!plan.chunkIds.empty())
        flushedSize = minSumOffset;

    Result<std::shared_ptr<FileBuilder>> built = FileBuilder::NewFileBuilder(
        m_ctx, m_services, plan.fileSize, flushedSize, m_name, m_path, m_md5, m_xxHash,
        int(plan.chunkIds.size()), int(sums.size()), plan.minSumIndex);
    if (!built.ok())
        return built.error();
    const std::shared_ptr<FileBuilder> fb = built.value();

    // The copy step holds the installed files open until it closes (also on an early return).
    std::unique_ptr<ChunkCopyV2> chunkCopy;
    bool oldFileOpen = false;
    if (needCopy) {
        chunkCopy = std::make_unique<ChunkCopyV2>(m_ctx, m_services.settings, m_chunkDownloader,
                                                  m_aesKey, m_compressMethod, m_crossFileMatchInfo,
                                                  *m_originFiles, m_services.gamePath);
        if (Error err = chunkCopy->OpenOldFile(m_name))
            FR_LOG.withError(err).error("open old file failed:", m_path);
        else
            oldFileOpen = true;
    }
    struct CloseReader
    {
        ChunkCopyV2 *copy;
        ~CloseReader()
        {
            if (copy) {
                FR_LOG.info("defer close file reader:", copy->path());
                copy->Close();
            }
        }
    } closeReader{chunkCopy.get()};

    ChunkRead chunkRead(m_ctx, m_chunkDownloader, m_aesKey, m_compressMethod, m_services.chunkRoot);
    const int window = 2 * m_chunkDownloader->worker();
    const std::string &queueName = m_chunkDownloader->NameWithId();
    static const std::vector<std::int64_t> noOldOffsets;
    for (std::size_t i = 0; i < plan.chunkIds.size() && !m_ctx->done(); ++i) {
        const std::string &chunkId = plan.chunkIds[i];
        const common::SumChunk &chunk = *chunkId2chunk.at(chunkId);
        const auto old = m_chunkIdToOldSbsOffsets.find(chunkId);
        const bool toDownload = old == m_chunkIdToOldSbsOffsets.end();
        auto writer = std::make_shared<ChunkWriter>(
            m_ctx, m_services.settings, chunkId, std::int32_t(chunk.DecompressSize), chunk.Url, fb,
            int(i), plan.chunkId2Sbs.at(chunkId), plan.chunkId2SbsIndex.at(chunkId),
            toDownload ? noOldOffsets : old->second);

        FR_LOG.infof("[{}] wait, path: {}, {}, {}, window len: {}\n", queueName, m_path, i, chunkId,
                     window);
        fb->waitForChunkComplete(int(i), window);
        FR_LOG.infof("[{}] build handle, path: {}, {}, {}, window len: {}\n", queueName, m_path, i,
                     chunkId, window);

        if (downloadAll || m_services.settings.DirectBuildMode.load()) {
            if (!writeFetchedAhead(writer))
                queueChunk(writer, chunk.ChunkSize);
        } else if (toDownload) {
            if (waitForChunkDownload(chunkId))
                chunkRead.ReadChunk(writer);
        } else if (oldFileOpen) {
            if (Error err = chunkCopy->CopySame(writer)) {
                FR_LOG.withError(err).error("copy chunk canceled or failed:", m_path, chunkId);
                return err;
            }
        } else {
            FR_LOG.error("open old file error, direct download chunk:", m_path, chunkId);
            queueChunk(writer, chunk.ChunkSize);
        }
    }
    if (plan.chunkIds.empty()) {
        if (Error err = fb->setChunkCompleteWithZeroChunks())
            return err;
    }
    if (chunkCopy) {
        FR_LOG.info("close file reader:", chunkCopy->path());
        chunkCopy->Close();
    }
    if (Error err = fb->WaitingForClose()) {
        FR_LOG.withError(err).error("fb waiting for close failed:", m_path);
        return err;
    }
    return {};
}

bool HeadGroup::waitForChunkDownload(const std::string &chunkId)
{
    // A cancelled run wakes the wait even when no chunk download is running any more.
    const CancelRegistration wake = m_ctx->onCancel([this] {
        std::lock_guard<std::mutex> guard(m_chunkDownloadCond.mutex);
        m_chunkDownloadCond.cond.notify_all();
    });
    std::unique_lock<std::mutex> lock(m_chunkDownloadCond.mutex);
    const patchState &state = m_services.psm->state();
    m_chunkDownloadCond.cond.wait(lock, [&] {
        return m_services.psm->IsChunkDownloaded(chunkId) || state.IsAllChunkDownloaded.load()
               || m_ctx->done();
    });
    return !m_ctx->done();
}

bool HeadGroup::writeFetchedAhead(const std::shared_ptr<ChunkWriter> &writer)
{
    if (!m_services.prefetch)
        return false;
    const std::optional<std::string> bytes = m_services.prefetch->take(writer->ChunkId);
    if (!bytes)
        return false;
    writer->Reset();
    Error err = writer->Write(bytes->data(), bytes->size());
    if (!err)
        err = writer->Close();
    if (!err)
        return true;
    FR_LOG.withError(err).error("chunk fetched ahead not taken, download:", m_path,
                                writer->ChunkId);
    return false;
}

void HeadGroup::queueChunk(const std::shared_ptr<ChunkWriter> &writer, std::int64_t chunkSize)
{
    m_chunkDownloader->AddDownloadQueue(m_ctx, writer->Url, writer->ChunkId, m_path, chunkSize,
                                        m_aesKey, m_compressMethod, writer);
}

void HeadGroup::handleEmptyFile()
{
    FR_LOG.info("start empty file download:", m_path);
    const auto join = [this](const std::string &folder) {
        Result<std::string> joined = common::SafeJoin(folder, m_name);
        if (!joined.ok())
            panicFileError(m_services.settings, joined.error(), "create empty download file",
                           m_name, "", 201);
        return joined.value();
    };
    const std::string stageFile = join(m_services.stagePath);
    const std::string gameFile = join(m_services.gamePath);
    common::FileOperator &ops = m_services.ops;

    const std::string dir = filepath::Dir(stageFile);
    if (Error err = ops.MakeGameDirectory(dir))
        FR_LOG.withError(err).error("failed to create dir when init empty file:", dir);
    FR_LOG.info("init empty file create dir:", dir);

    Result<File> created = ops.OpenFileAutoCreate(stageFile, O_RDWR | O_TRUNC, 0666);
    if (!created.ok())
        panicFileError(m_services.settings, created.error(), "create empty download file",
                       stageFile, "", 201);
    panicFileError(m_services.settings, created.value().close(), "close empty download file",
                   stageFile, "", 203);
    if (::truncate(stageFile.c_str(), 0) != 0)
        panicFileError(m_services.settings, Error::fromErrno("truncate", stageFile, errno),
                       "truncate empty download file", stageFile, "", 203);

    if (Error err = ops.RenameFile(stageFile, gameFile)) {
        if (common::IsNotExist(err))
            FR_LOG.withError(err).error("may be not write move, skip to move files", stageFile);
        panicFileError(m_services.settings, err, "move empty download file", stageFile, gameFile,
                       205);
    }
    m_services.psm->DeleteDownloadingFile2Offset(m_path);
    m_services.psm->StoreDownloadedFile(m_path, true);
    FR_LOG.info("create empty file success:", m_path);
}

} // namespace fetchrelay::download
