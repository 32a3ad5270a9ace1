#include "FileBuilder.h"

#include "ChunkFiles.h"
#include "DownloadState.h"
#include "FileFailure.h"
#include "PatchState.h"
#include "StageSync.h"
#include "SumData.h"

#include "BytesPool.h"
#include "FilePath.h"
#include "RecordHash.h"
#include "SafePath.h"
#include "base/ErrorCollector.h"
#include "base/log/Log.h"
#include "base/task/Go.h"

#include <openssl/evp.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>

namespace fetchrelay::download {
namespace {

// The resumed prefix is hashed again in steps of this size.
constexpr std::size_t continueReadStep = 1048576;
// Built files up to this size have their state saved with the next periodic save.
constexpr std::int64_t immediateFlushSize = 5242880;
// The most the write buffer of a file of several chunks holds, whatever the configured size. The
// buffer goes into the file whenever a chunk is complete anyway, so a larger one saves no writes
// that matter, while every such file being built would keep up to a chunk of it in memory. A file
// of one chunk keeps a buffer of its size: it is written once, at its end, and needs no sync
// behind its writes.
constexpr std::int64_t largestWriteBuffer = 262144;

std::string withBackslashes(std::string text)
{
    std::replace(text.begin(), text.end(), '/', '\\');
    return text;
}

// Forces the file's data (not its times) to disk.
Error syncData(const File &file)
{
    if (::fdatasync(file.fd()) != 0)
        return Error::fromErrno("sync", file.path(), errno);
    return {};
}

} // namespace

// The running whole-file digest: XXH64 when the manifest gives one, else MD5.
class FileBuilder::Digest
{
public:
    explicit Digest(bool useXXH)
    {
        if (!useXXH) {
            m_md5.reset(EVP_MD_CTX_new());
            EVP_DigestInit_ex(m_md5.get(), EVP_md5(), nullptr);
        }
    }
    void update(std::string_view bytes)
    {
        if (m_md5)
            EVP_DigestUpdate(m_md5.get(), bytes.data(), bytes.size());
        else
            m_xxh.write(bytes);
    }
    std::string hex() const
    {
        if (!m_md5)
            return m_xxh.hex();
        std::unique_ptr<EVP_MD_CTX, CtxFree> copy(EVP_MD_CTX_new());
        EVP_MD_CTX_copy_ex(copy.get(), m_md5.get());
        unsigned char digest[EVP_MAX_MD_SIZE];
        unsigned int length = 0;
        EVP_DigestFinal_ex(copy.get(), digest, &length);
        static const char digits[] = "0123456789abcdef";
        std::string text;
        for (unsigned int i = 0; i < length; ++i) {
            text += digits[digest[i] >> 4];
            text += digits[digest[i] & 15];
        }
        return text;
    }

private:
    struct CtxFree
    {
        void operator()(EVP_MD_CTX *ctx) const { EVP_MD_CTX_free(ctx); }
    };
    common::RecordHasher m_xxh;
    std::unique_ptr<EVP_MD_CTX, CtxFree> m_md5;
};

Result<std::shared_ptr<FileBuilder>>
FileBuilder::NewFileBuilder(const ContextPtr &ctx, const FileBuilderServices &services,
                            std::int64_t filesize, std::int64_t flushedSize,
                            const std::string &name, const std::string &path, std::string fileMd5,
                            std::string fileXXHash, int chunkCount, int sumCount, int minSumIndex)
{
    std::shared_ptr<FileBuilder> fb(new FileBuilder(
        ctx, services, filesize, withBackslashes(name), withBackslashes(path), std::move(fileMd5),
        std::move(fileXXHash), chunkCount, sumCount, minSumIndex));
    if (Error err = fb->init(flushedSize))
        return err;
    return fb;
}

FileBuilder::FileBuilder(const ContextPtr &ctx, const FileBuilderServices &services,
                         std::int64_t filesize, std::string name, std::string path,
                         std::string fileMd5, std::string fileXXHash, int chunkCount, int sumCount,
                         int minSumIndex)
    : m_ctx(ctx)
    , m_services(services)
    , m_tuning(services.settings.tuning())
    , m_filesize(filesize)
    , m_name(std::move(name))
    , m_path(std::move(path))
    , m_checkMd5(std::move(fileMd5))
    , m_checkXXH(std::move(fileXXHash))
    , m_useXXH(!m_checkXXH.empty())
    , m_chunkCount(chunkCount)
    , m_sumCount(sumCount)
    , m_minSumIndex(minSumIndex)
{}

FileBuilder::~FileBuilder()
{
    m_closeSignalled = true;
    stopCancelWatch();
    m_tasks.wait();
}

Error FileBuilder::init(std::int64_t flushedSize)
{
    // Names from the manifest and the head become paths only inside their folders.
    for (auto [target, folder, name] : {std::tuple{&m_nPath, &m_services.stagePath, &m_path},
                                        std::tuple{&m_stageTarget, &m_services.stagePath, &m_name},
                                        std::tuple{&m_gameTarget, &m_services.gamePath, &m_name}}) {
        Result<std::string> joined = common::SafeJoin(*folder, *name);
        if (!joined.ok())
            panicFileError(m_services.settings, joined.error(), "create downloading file", *name,
                           "", 201);
        *target = joined.value();
    }
    m_digest = std::make_unique<Digest>(m_useXXH);

    if (Result<common::FileInfo> info = m_services.ops.fs().stat(m_nPath); !info.ok()) {
        if (common::IsNotExist(info.error()))
            createStageFile();
        else
            FR_LOG.withError(info.error()).error("[fb] failed to stat downloading file:", m_nPath);
    }
    if (Error err = openStageFile())
        return err;

    if (flushedSize > 0) {
        FR_LOG.infof("[fb] continue download start hash recalc, path: {}, flushed: {}/{}", m_nPath,
                     flushedSize, m_filesize);
        const auto start = std::chrono::steady_clock::now();
        if (Error err = continueDownload(flushedSize))
            return err;
        const double elapsed
            = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        FR_LOG.infof("[fb] continue download done, path: {}, offset: {}/{}, sum idx: {}/{}, "
                     "elapsed: {}s",
                     m_nPath, flushedSize, m_filesize, m_minSumIndex, m_sumCount, elapsed);
    }
    decideBufferSize(flushedSize);

    m_completeChunk.assign(std::size_t(std::max(m_chunkCount, 0)), false);
    m_incompleteChunks = std::max(m_chunkCount, 0);
    m_successChunkIndexes.reserve(m_completeChunk.size());
    m_sumData.resize(std::size_t(std::max(m_sumCount, 0)));
    m_flushSumIndex = m_minSumIndex;
    m_flushSumIndexSafe = m_minSumIndex;
    m_fOffset = flushedSize;
    m_durableStart = flushedSize;

    std::lock_guard<std::mutex> lock(m_cancelWatchMutex);
    m_cancelWatch = m_ctx->onCancel([this] {
        if (m_closeSignalled)
            return;
        try {
            go(
                "fb-monitor", [this] { runCancelMonitor(); }, &m_tasks);
        } catch (const std::exception &e) {
            FR_LOG.withError(Error(e.what())).error("[fb] cancel monitor not started:", m_path);
        }
    });
    return {};
}

void FileBuilder::createStageFile()
{
    const std::string dir = filepath::Dir(m_nPath);
    if (Error err = m_services.ops.MakeGameDirectory(dir))
        FR_LOG.withError(err).error("[fb] failed to create dir when init:", dir);
    FR_LOG.info("[fb] init create dir:", dir);

    Result<File> created = m_services.ops.OpenFileAutoCreate(m_nPath, O_RDWR | O_TRUNC, 0755);
    if (!created.ok())
        panicFileError(m_services.settings, created.error(), "create downloading file", m_nPath, "",
                       206);
    panicFileError(m_services.settings, created.value().close(), "close downloading file", m_nPath,
                   "", 203);
    if (::truncate(m_nPath.c_str(), m_filesize) != 0)
        panicFileError(m_services.settings, Error::fromErrno("truncate", m_nPath, errno),
                       "truncate downloading file", m_nPath, "", 206);
    // A new stage file holds nothing yet, whatever offset was saved for an earlier one.
    m_services.psm->RecordDownloadingFile2Offset(m_path, 0);
}

Error FileBuilder::openStageFile()
{
    Result<File> opened = m_services.ops.OpenFileAutoCreate(m_nPath, O_RDWR, 0755);
    if (opened.ok()) {
        m_nf = std::move(opened.value());
        return {};
    }
    const Error &err = opened.error();
    const common::DeviceError device = common::IsDeviceErrorWithLevel(err);
    if (device.isDeviceError && device.level == 2) {
        FR_LOG.warnf("[file-op] downloading file open failed with recoverable device error ({}), "
                     "cleaned: {}",
                     device.name, m_nPath);
        cleanStageFile();
        return Error::wrap(
            fmt::format("open downloading file after truncate: path={}: {}", m_nPath, err), err);
    }
    panicFileError(m_services.settings, err, "open downloading file after truncate", m_nPath, "",
                   203);
    return err;
}

Error FileBuilder::continueDownload(std::int64_t flushedSize)
{
    const std::unique_ptr<char[]> buffer(new char[continueReadStep]);
    std::int64_t done = 0;
    while (done < flushedSize) {
        if (m_ctx->done()) {
            FR_LOG.info("continue download canceled:", m_nPath);
            return {};
        }
        const std::size_t step = std::size_t(
            std::min<std::int64_t>(std::int64_t(continueReadStep), flushedSize - done));
        const ssize_t n = ::read(m_nf.fd(), buffer.get(), step);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            const Error err = Error::fromErrno("read", m_nPath, errno);
            const common::DeviceError device = common::IsDeviceErrorWithLevel(err);
            if (device.isDeviceError && device.level == 2) {
                FR_LOG.warnf("[file-op] downloading file corrupted during continue-download ({}), "
                             "cleaned: {}",
                             device.name, m_nPath);
                m_nf.close();
                cleanStageFile();
                return Error::wrap(
                    fmt::format("continue download copy n: path={}: {}", m_nPath, err), err);
            }
            panicFileError(m_services.settings, err, "continue download copy n", m_nPath, "", 203);
        }
        if (n == 0)
            break; // the file is shorter: the digest misses bytes and the final check fails
        m_digest->update(std::string_view(buffer.get(), std::size_t(n)));
        done += n;
    }
    FR_DEBUG_LOG.debug(m_nPath, "seek to,", flushedSize);
    if (::lseek(m_nf.fd(), flushedSize, SEEK_SET) < 0)
        panicFileError(m_services.settings, Error::fromErrno("seek", m_nPath, errno),
                       "continue download seek", m_nPath, "", 202);
    return {};
}

void FileBuilder::decideBufferSize(std::int64_t flushedSize)
{
    const std::vector<std::int64_t> &sizes = m_tuning->flushBufferSizes;
    std::int64_t size = sizes.back();
    for (std::int64_t candidate : sizes) {
        if (candidate >= m_filesize - flushedSize) {
            size = candidate;
            break;
        }
    }
    if (m_chunkCount > 1)
        size = std::min(size, largestWriteBuffer);
    m_fileWriter = std::make_unique<io::FileWriter>(m_nf);
    m_nfWriter = std::make_unique<reuse_bufio::Writer>(
        m_fileWriter.get(), reuse_bufio::Writer::sizeFor(size, m_filesize - flushedSize));
}

void FileBuilder::cleanStageFile()
{
    if (Error err = m_services.ops.Remove(m_nPath); err && !common::IsNotExist(err))
        FR_LOG.withError(err).error("[fb] failed to remove downloading file:", m_nPath);
    m_services.psm->DeleteDownloadingFile2Offset(m_path);
    m_services.psm->DeleteDownloadedFile(m_path);
}

SumData *FileBuilder::GetSum(std::int32_t sumIndex, std::int64_t offset, std::int64_t length)
{
    if (m_isClosed || sumIndex < 0 || sumIndex >= m_sumCount)
        return nullptr;
    {
        std::shared_lock<std::shared_mutex> read(m_writeLock);
        const Slot &slot = m_sumData[std::size_t(sumIndex)];
        if (slot.sum && !slot.released)
            return slot.sum.get();
    }

    utils::Bytes bytes;
    utils::BytePool *pool = nullptr;
    if (m_services.settings.DirectBuildMode) {
        bytes.reserve(std::size_t(length));
    } else {
        pool = &utils::BytesPool();
        bytes = pool->Get(int(length));
    }
    std::unique_ptr<SumData> sum = newSumData(sumIndex, offset, length, std::move(bytes), pool);

    std::unique_lock<std::shared_mutex> write(m_writeLock);
    Slot &slot = m_sumData[std::size_t(sumIndex)];
    if (slot.sum && !slot.released)
        return slot.sum.get(); // another writer made it meanwhile
    if (slot.sum)
        m_retired.push_back(std::move(slot.sum));
    slot = Slot{std::move(sum)};
    if (sumIndex >= m_flushSumIndexSafe) {
        const std::int64_t waiting = m_waitWriteSumLen += length;
        std::int64_t highest = m_maxWaitWriteSumLen;
        while (waiting > highest && !m_maxWaitWriteSumLen.compare_exchange_weak(highest, waiting)) {
        }
    }
    // A buffer made for a block already on disk is released with the next flush.
    if (sumIndex < m_clearSumIndex)
        m_clearSumIndex = sumIndex;
    return slot.sum.get();
}

void FileBuilder::clearSumData(int untilIndex)
{
    for (; m_clearSumIndex < untilIndex; ++m_clearSumIndex) {
        Slot &slot = m_sumData[std::size_t(m_clearSumIndex)];
        if (!slot.sum || slot.released)
            continue;
        if (slot.written) {
            slot.sum->Reset();
            slot.released = true;
        } else {
            m_retired.push_back(std::move(slot.sum));
            slot = Slot{};
        }
    }
}

Error FileBuilder::BatchFlush(bool waitLock, bool setLastFlush)
{
    if (!setLastFlush) {
        std::shared_lock<std::shared_mutex> read(m_writeLock);
        const int next = m_flushSumIndexSafe;
        if (next < m_sumCount) {
            const Slot &slot = m_sumData[std::size_t(next)];
            if (!slot.sum || slot.released)
                return {};
        }
    }
    std::unique_lock<std::mutex> flush(m_flushLock, std::defer_lock);
    if (waitLock)
        flush.lock();
    else if (!flush.try_lock())
        return {};

    Error err;
    if (m_isClosed) {
        FR_LOG.info("batch flush canceled, file builder is closed", m_path);
    } else if (m_lastBatchFlush) {
        FR_LOG.info("already set last batch flush, file builder flush canceled", m_path);
    } else {
        bool reachedFile = false;
        while (m_flushSumIndex < m_sumCount && !err) {
            SumData *sum = nullptr;
            {
                std::shared_lock<std::shared_mutex> read(m_writeLock);
                const Slot &slot = m_sumData[std::size_t(m_flushSumIndex)];
                if (slot.sum && !slot.released)
                    sum = slot.sum.get();
            }
            // The slot at the write position is released only under the flush lock: `sum`
            // stays valid.
            if (!sum || !sum->checksumPass() || !sum->isEnd())
                break;
            const std::string_view bytes = sum->bytes();
            if (std::size_t(m_nfWriter->Available()) < bytes.size())
                reachedFile = true;
            m_nfWriter->write(bytes.data(), bytes.size(), err);
            if (err)
                break;
            m_digest->update(bytes);
            m_services.downloadState.stageRate.Add(std::int64_t(bytes.size()));
            m_fOffset += std::int64_t(bytes.size());
            m_waitWriteSumLen -= std::int64_t(bytes.size());
            std::unique_lock<std::shared_mutex> write(m_writeLock);
            m_sumData[std::size_t(m_flushSumIndex)].written = true;
            m_flushSumIndexSafe = ++m_flushSumIndex;
            clearSumData(m_flushSumIndex);
        }
        if (!err && setLastFlush)
            err = m_nfWriter->Flush();
        else if (!err && reachedFile)
            syncBehind();
    }
    if (setLastFlush)
        m_lastBatchFlush = true;
    return err;
}

Error FileBuilder::setChunkComplete(int chunkIndex)
{
    std::lock_guard<std::mutex> lock(m_chunkMutex);
    struct Broadcast
    {
        std::condition_variable &cond;
        ~Broadcast() { cond.notify_all(); }
    } broadcast{m_chunkCond};

    FR_LOG.info("[fb] set chunk complete:", m_path, ", chunk index:", chunkIndex);
    if (chunkIndex >= 0 && chunkIndex < int(m_completeChunk.size())
        && !m_completeChunk[std::size_t(chunkIndex)]) {
        m_completeChunk[std::size_t(chunkIndex)] = true;
        --m_incompleteChunks;
    }
    m_successChunkIndexes.push_back(chunkIndex);
    if (m_incompleteChunks > 0) {
        writeThrough();
        return {};
    }
    FR_LOG.info("all chunk download complete, try to close file builder and check file hash:",
                m_path);
    // The last chunk's writer runs on a fetch thread: the disk sync is left to the file's build
    // task, which waits for the close anyway.
    panicFileError(m_services.settings, close(true, true, true),
                   "close file builder in chunk complete", m_nPath, "", 206);
    return {};
}

Error FileBuilder::setChunkCompleteWithZeroChunks()
{
    std::lock_guard<std::mutex> lock(m_chunkMutex);
    FR_LOG.info("all chunk download complete (0 chunks), try to close file builder and check "
                "file hash:",
                m_path);
    panicFileError(m_services.settings, Close(true),
                   "close file builder in chunk complete (0 chunks)", m_nPath, "", 206);
    return {};
}

void FileBuilder::waitForChunkComplete(int chunkIndex, int windowLen)
{
    const int w = chunkIndex - windowLen;
    if (w < 0)
        return;
    if (w >= chunkIndex) {
        FR_LOG.error("wait chunk window invalid:", m_path, ", chunk index:", chunkIndex,
                     ", window len:", windowLen);
        return;
    }
    std::unique_lock<std::mutex> lock(m_chunkMutex);
    while (w < int(m_completeChunk.size()) && !m_completeChunk[std::size_t(w)]) {
        if (m_ctx->done()) {
            FR_LOG.info("file builder wait chunk canceled, ctx done:", m_path);
            return;
        }
        if (m_isClosed) {
            FR_LOG.info("file builder wait chunk canceled, fb closed:", m_path);
            return;
        }
        m_chunkCond.wait(lock);
    }
}

Error FileBuilder::Close(bool checkHash)
{
    return close(checkHash, true, false);
}

Error FileBuilder::close(bool checkHash, bool releaseFinishOnClose, bool leaveSyncToWait)
{
    std::lock_guard<std::mutex> lock(m_closeLock);
    if (m_isClosed)
        return {};
    Error err = closeLocked(checkHash, releaseFinishOnClose, leaveSyncToWait);
    if (err)
        closeResource();
    return err;
}

Error FileBuilder::closeLocked(bool withHashCheck, bool releaseFinishOnClose, bool leaveSyncToWait)
{
    if (Error err = BatchFlush(true, true))
        return err;
    std::lock_guard<std::mutex> flush(m_flushLock);
    // The close makes the last sync and records the end itself.
    if (m_stageSync)
        m_stageSync->stop();
    struct Finish
    {
        FileBuilder *fb;
        ~Finish()
        {
            if (fb)
                fb->releaseFinish();
        }
    } finish{releaseFinishOnClose ? this : nullptr};

    m_closeSignalled = true;
    stopCancelWatch();
    {
        std::unique_lock<std::shared_mutex> write(m_writeLock);
        clearSumData(m_sumCount);
    }
    if (withHashCheck)
        checkHash();
    if (m_nfWriter) {
        if (Error err = m_nfWriter->Flush())
            return err;
        m_nfWriter->Free();
        m_nfWriter.reset();
    }
    if (leaveSyncToWait) {
        // Every byte is written; WaitingForClose forces them to disk, records the offset and
        // closes the file.
        m_syncLeftToWait = true;
    } else {
        if (Error err = syncData(m_nf))
            return err;
        m_services.psm->RecordDownloadingFile2Offset(m_path, m_fOffset);
        closeFile();
    }
    m_isClosed = true;
    return {};
}

void FileBuilder::writeThrough()
{
    // The chunk's last blocks may have met another writer's flush: they are written first.
    Error err = BatchFlush(true, false);
    if (!err) {
        std::lock_guard<std::mutex> flush(m_flushLock);
        if (m_isClosed || m_lastBatchFlush || !m_nfWriter || m_nfWriter->Buffered() == 0)
            return;
        if (!(err = m_nfWriter->Flush())) {
            syncBehind();
            return;
        }
    }
    raiseWriteOutFailure(m_services.settings, *this, err);
}

void FileBuilder::syncBehind()
{
    if (!m_stageSync) {
        m_stageSync = std::make_unique<StageSync>(
            m_nf, m_durableStart, [psm = m_services.psm, path = m_path](std::int64_t end) {
                psm->RecordDownloadingFile2Offset(path, end);
            });
    }
    m_stageSync->written(m_fOffset - m_nfWriter->Buffered());
}

void FileBuilder::closeFile()
{
    if (Error err = m_nf.close())
        base::ErrorCollector.Panic(err, fmt::format("failed to close file: {}", m_nPath), 203);
}

void FileBuilder::finishSyncLeftToWait()
{
    if (!m_syncLeftToWait)
        return;
    m_syncLeftToWait = false;
    Error err = syncData(m_nf);
    if (!err) {
        {
            // A cancel monitor that ran after the close may have removed the file and its entries.
            std::lock_guard<std::mutex> lock(m_chunkMutex);
            if (!m_stageCleaned)
                m_services.psm->RecordDownloadingFile2Offset(m_path, m_fOffset);
        }
        closeFile();
        return;
    }
    closeResource();
    panicFileError(m_services.settings, err, "close file builder in chunk complete", m_nPath, "",
                   206);
}

// Called with the chunk mutex held (through setChunkComplete or the zero-chunk close).
void FileBuilder::checkHash()
{
    const std::string computed = m_digest->hex();
    const char *hashName = m_useXXH ? "xxh" : "md5";
    const std::string &expected = m_useXXH ? m_checkXXH : m_checkMd5;
    if (computed == expected) {
        m_checkHashSuccess = true;
        FR_LOG.infof("check {} success: {}, bufferlen: {}, maxWaitWriteLen: {}, "
                     "chunkSuccessOrder: {}",
                     hashName, m_path, m_waitWriteSumLen.load(), m_maxWaitWriteSumLen.load(),
                     log::goList(m_successChunkIndexes));
        return;
    }
    FR_LOG.errorf("file {} not match: {}, sum index: {}, sum count: {}, offset: {}, filesize: {}, "
                  "bufferlen: {}",
                  hashName, m_path, m_flushSumIndex, m_sumCount, m_fOffset, m_filesize,
                  m_waitWriteSumLen.load());
    m_services.downloadState.reportFileMd5VerifyFailed(m_path, computed, expected, m_filesize,
                                                       m_fOffset);
}

void FileBuilder::closeResource()
{
    if (Error err = m_nf.close())
        FR_LOG.withError(err).errorf("failed to close file in closeResource: {}", m_nPath);
}

void FileBuilder::releaseFinish()
{
    std::lock_guard<std::mutex> lock(m_finishMutex);
    m_finished = true;
    m_finishCond.notify_all();
}

Error FileBuilder::WaitingForClose()
{
    {
        std::unique_lock<std::mutex> lock(m_finishMutex);
        m_finishCond.wait(lock, [this] { return m_finished; });
    }
    finishSyncLeftToWait();
    if (m_ctx->done()) {
        FR_LOG.info("file builder wait close canceled:", m_path);
        return {};
    }
    if (!m_checkHashSuccess) {
        if (m_flushSumIndexSafe != m_sumCount)
            FR_LOG.error("flush sum idx wrong", m_path, "flushSumIndex, pieceCount",
                         m_flushSumIndexSafe.load(), m_sumCount);
        return Error("downloaded file hash not match");
    }
    moveToGame();
    m_services.psm->DeleteDownloadingFile2Offset(m_path);
    m_services.psm->StoreDownloadedFile(m_path, true);
    saveState();

    const std::string chunkDir = getChunkDirPath(m_services.chunkRoot, m_path);
    FR_LOG.info("build set complete state, try remove chunk dir:", m_path, chunkDir);
    if (Error err = m_services.ops.RemoveAll(chunkDir); err && !common::IsNotExist(err))
        FR_LOG.withError(err).error("failed to remove chunk dir:", chunkDir);
    return {};
}

void FileBuilder::moveToGame()
{
    common::FileSystem &fs = m_services.ops.fs();
    const std::string &source = m_stageTarget;
    const std::string &target = m_gameTarget;
    if (Result<common::FileInfo> info = fs.stat(source); info.ok())
        FR_LOG.info("[build-check] before rename, file exists:", source,
                    ", size:", info.value().size);
    else
        FR_LOG.withError(info.error())
            .error("[build-check] before rename, failed to stat file:", source);

    const Error err = m_services.ops.RenameFile(source, target);
    if (!err) {
        FR_LOG.info("build complete, rename file success:", source, "->", target);
        Result<common::FileInfo> after = fs.stat(source);
        if (after.ok())
            FR_LOG.error("[build-check] after rename, file exists:", source,
                         ", size:", after.value().size);
        else if (common::IsNotExist(after.error()))
            FR_LOG.info("[build-check] after rename, file not exists:", source);
        else
            FR_LOG.withError(after.error())
                .error("[build-check] after rename, failed to stat file:", source);
        return;
    }
    if (common::IsNotExist(err)) {
        FR_LOG.withError(err).error("may be not write move, skip to move files", m_nPath);
        return;
    }
    FR_LOG.withError(err).error("rename file failed, maybe locked by other process, delete origin "
                                "file",
                                target);
    Result<common::FileInfo> existing = fs.stat(target);
    if (!existing.ok()) {
        FR_LOG.withError(existing.error()).error("failed to stat file:", target);
    } else if (existing.value().isDir) {
        FR_LOG.info("skip delete origin file, because it is directory:", target);
        return;
    }
    // The built file stays in the stage folder; the final move places it.
    if (Error removeErr = m_services.ops.Remove(target);
        removeErr && !common::IsNotExist(removeErr))
        panicFileError(m_services.settings, removeErr, "move download file remove", source, target,
                       205);
}

void FileBuilder::saveState()
{
    std::shared_ptr<PatchStateManager> psm = m_services.psm;
    if (m_filesize <= immediateFlushSize) {
        FR_LOG.info("register flush:", m_path);
        psm->registerFlush();
        return;
    }
    FR_LOG.info("immediately flush:", m_path);
    go(
        "fb-flush",
        [psm, path = m_path] {
            if (Error err = psm->flush(false))
                FR_LOG.withError(err).error("failed to flush patch state in file build:", path);
        },
        &m_tasks);
}

void FileBuilder::stopCancelWatch()
{
    std::lock_guard<std::mutex> lock(m_cancelWatchMutex);
    m_cancelWatch.reset();
}

void FileBuilder::runCancelMonitor()
{
    if (m_closeSignalled)
        return;
    std::lock_guard<std::mutex> lock(m_chunkMutex);
    // The waiters go on once the stage file is settled (whatever the close met: the run is
    // cancelled, so they only return).
    struct Wake
    {
        FileBuilder &fb;
        ~Wake()
        {
            fb.releaseFinish();
            fb.m_chunkCond.notify_all();
        }
    } wake{*this};

    if (Error err = close(false, false, false))
        FR_LOG.withError(err).errorf("close file builder failed in monitor cancel: {}", m_path);
    if (m_deviceErrorMarked) {
        FR_LOG.warnf("[fb] device error detected after close, cleaning file and state: {}",
                     m_nPath);
        cleanStageFile();
        m_stageCleaned = true;
    }
    FR_LOG.info("file build canceled:", m_path);
}

} // namespace fetchrelay::download
