/*
 * Stores one chunk's stream in its own file under the chunk root and counts the progress as it
 * goes. The factory prepares folder and file; Reset() then places the file position and builds the
 * buffered writer that Write() needs, so it comes before the first Write(). Close() flushes the
 * buffer and hands the open file to ChunkFileSync, which marks the chunk downloaded later.
 * Progress lives in the patch state by chunk id, so a new attempt or a new writer goes on counting
 * where the last one stopped.
 */
#include "ChunkDownload.h"
#include "ChunkFileSync.h"
#include "ChunkFiles.h"
#include "DownloadState.h"
#include "FileFailure.h"
#include "PatchState.h"

#include "FileOperate.h"
#include "base/log/Log.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace fetchrelay::download {
namespace {

// One first try plus three recreations, which is the 3 in the log text below.
constexpr int kOpenAttempts = 4;

} // namespace

ChunkDownloadWriter::ChunkDownloadWriter(const ContextPtr &ctx,
                                         const ChunkDownloadServices &services,
                                         ChunkFileSync &sync)
    : m_ctx(ctx)
    , m_services(services)
    , m_sync(sync)
{}

ChunkDownloadWriter::~ChunkDownloadWriter()
{
    freeBuffer();
}

std::shared_ptr<ChunkDownloadWriter> ChunkDownloadWriter::NewChunkDownloadWriter(
    const ContextPtr &ctx, const ChunkDownloadServices &services, ChunkFileSync &sync,
    const std::string &filePath, const std::string &chunkId, std::int64_t downloadSize,
    std::int64_t stageSize, std::int64_t startOffset)
{
    std::shared_ptr<ChunkDownloadWriter> w(new ChunkDownloadWriter(ctx, services, sync));
    w->chunkId = chunkId;
    w->filepath = filePath;
    // The folder name does not depend on this: getChunkDirPath() turns the separators itself.
    std::replace(w->filepath.begin(), w->filepath.end(), '/', '\\');
    w->chunkDownloadSize = downloadSize;
    w->chunkStageSize = stageSize;
    // Turns bytes of the file into download bytes: with 1000 to download and 4000 in the file the
    // ratio is 0.25, so 2000 bytes written count as 500.
    w->chunkStageToDownloadRatio = float(downloadSize) / float(stageSize);
    w->startChunkOffset = startOffset;

    const std::string dir = getChunkDirPath(services.chunkRoot, filePath);
    // The folder has to exist first, as O_CREAT makes the file but no parent folders.
    panicFileError(services.settings, common::MakeGameDirectory(dir), "create chunk dir", dir, "",
                   206);
    Result<std::string> chunkPath = getChunkPath(services.chunkRoot, filePath, chunkId);
    panicFileError(services.settings, chunkPath.ok() ? Error() : chunkPath.error(),
                   "open chunk file after truncate", dir + "/" + chunkId, "", 203);
    w->chunkPath = chunkPath.value();
    w->openChunkFile();
    FR_LOG.info("start open and download chunk file:", w->chunkPath);
    return w;
}

// Tries again only for device errors of level 2. The damaged file is removed in between, so that
// the next round creates it anew; any other error, or the last attempt, goes straight to
// panicFileError.
void ChunkDownloadWriter::openChunkFile()
{
    Error err;
    for (int attempt = 1; attempt <= kOpenAttempts; ++attempt) {
        err = createChunkFile();
        if (!err) {
            Result<File> opened = common::OpenFileAutoCreate(chunkPath, O_RDWR | O_CLOEXEC, 0777);
            if (opened.ok()) {
                nf = std::move(opened.value());
                return;
            }
            err = opened.error();
        }
        const common::DeviceError device = common::IsDeviceErrorWithLevel(err);
        if (!device.isDeviceError || device.level != 2 || attempt == kOpenAttempts)
            break;
        FR_LOG.warnf("[chunk-download] chunk file corrupted ({}), deleted and recreating "
                     "({}/3): {}",
                     device.name, attempt, chunkPath);
        common::fileOperator().fs().remove(chunkPath);
    }
    panicFileError(m_services.settings, err, "open chunk file after truncate", chunkPath, "", 203);
}

// Gives a missing chunk file its full length and leaves an existing one as it is, so bytes from an
// earlier run survive. A stat error other than "not found" is passed over here; the open that
// follows reports it.
Error ChunkDownloadWriter::createChunkFile()
{
    common::FileSystem &fs = common::fileOperator().fs();
    Result<common::FileInfo> info = fs.stat(chunkPath);
    if (info.ok() || !common::IsNotExist(info.error()))
        return {};
    Result<File> created = fs.open(chunkPath, O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (!created.ok())
        return Error::wrap("create chunk file: " + created.error().text(), created.error());
    if (Error err = created.value().close())
        return Error::wrap("close chunk file after create: " + err.text(), err);
    // The new file is stretched to its final size at once and reads as zeros where nothing was
    // written. Its length therefore says nothing about how much of the chunk has arrived.
    if (::truncate(chunkPath.c_str(), off_t(chunkStageSize)) != 0) {
        const Error err = Error::fromErrno("truncate", chunkPath, errno);
        return Error::wrap("truncate chunk file: " + err.text(), err);
    }
    return {};
}

// Begins an attempt at startChunkOffset. The write position goes back, the counted progress does
// not: it is loaded from the patch state, so bytes fetched a second time are not counted twice.
void ChunkDownloadWriter::Reset()
{
    chunkOffset = startChunkOffset;
    currentPatchOffset = m_services.psm->state().DownloadingChunk2Offset.Load(chunkId).value_or(0);
    // The descriptor still stands where the previous attempt stopped writing.
    if (::lseek(nf.fd(), off_t(startChunkOffset), SEEK_SET) < 0)
        panicFileError(m_services.settings, Error::fromErrno("seek", chunkPath, errno),
                       "seek chunk file", chunkPath, "", 203);
    freeBuffer();
    m_fileWriter = std::make_unique<io::FileWriter>(nf);
    nfWriter = std::make_unique<reuse_bufio::Writer>(
        m_fileWriter.get(),
        reuse_bufio::Writer::sizeFor(chunkDownloadBufferSize, chunkStageSize - startChunkOffset));
}

void ChunkDownloadWriter::freeBuffer()
{
    // nfWriter writes through a raw pointer to m_fileWriter, so it has to go first. The null check
    // lets Close(), Reset() and the destructor all call this in turn.
    if (nfWriter)
        nfWriter->Free();
    nfWriter.reset();
    m_fileWriter.reset();
}

Error ChunkDownloadWriter::Write(const char *data, std::size_t len)
{
    Error err;
    const std::size_t n = nfWriter->write(data, len, err);
    if (err)
        return err;
    chunkOffset += std::int64_t(n);
    const auto progress = std::int64_t(float(chunkOffset) * chunkStageToDownloadRatio);
    // Counts only what lies beyond the highest progress so far. With 500 stored and a ratio of
    // 0.25, an attempt from offset 0 adds nothing until it has passed byte 2000; at 2004 the
    // progress is 501 and one byte is added.
    if (progress > currentPatchOffset) {
        m_services.downloadState.ByteCurrentDownloaded += progress - currentPatchOffset;
        m_services.psm->state().DownloadingChunk2Offset.Store(chunkId, progress);
        currentPatchOffset = progress;
    }
    return {};
}

// A failed flush returns before the handover, so the file stays with this writer and Reset() can
// start another attempt. Success means handed over, not yet durable.
Error ChunkDownloadWriter::Close()
{
    FR_LOG.info("close chunk download writer:", chunkPath);
    if (nfWriter && nf.isOpen()) {
        if (Error err = nfWriter->Flush())
            return err;
        // The write-back starts now, so that the sync finds little left to write.
        if (::sync_file_range(nf.fd(), 0, 0, SYNC_FILE_RANGE_WRITE) != 0)
            FR_DEBUG_LOG.debug("[chunk-download] sync_file_range failed:", chunkPath, errno);
    }
    // The buffered writer was built on nf and has to be gone before nf is moved away.
    freeBuffer();
    // currentPatchOffset goes along as the count so far; finish() adds what float rounding left
    // uncounted.
    m_sync.add({std::move(nf), chunkId, chunkDownloadSize, currentPatchOffset});
    return {};
}

} // namespace fetchrelay::download
