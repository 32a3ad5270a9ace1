/*
 * Streams a stored chunk file through its ChunkWriter, which checks each block, and falls back to
 * a download with the same writer when that does not work out. ReadChunk() ends in one of three
 * ways: the writer closed successfully, the context was cancelled, or the chunk went to the fetch
 * queue. The writer must still have its builder on entry, since the file path comes from it.
 */
#include "ChunkFiles.h"
#include "ChunkWriter.h"

#include "BytesPool.h"
#include "Io.h"
#include "base/log/Log.h"

#include <algorithm>

namespace fetchrelay::download {

ChunkRead::ChunkRead(ContextPtr ctx,
                     std::shared_ptr<downloader::QueueDownloader> fixQueueDownloader,
                     std::string aesKey, int compressMethod, std::string chunkRoot)
    : m_ctx(std::move(ctx))
    , m_fixQueueDownloader(std::move(fixQueueDownloader))
    , m_aesKey(std::move(aesKey))
    , m_compressMethod(compressMethod)
    , m_chunkRoot(std::move(chunkRoot))
{}

void ChunkRead::ReadChunk(const std::shared_ptr<ChunkWriter> &writer)
{
    // Copied, because a successful or cancelled Close() drops the builder, and the path is still
    // logged after that.
    const std::string path = writer->builder()->path();
    const std::string &chunkId = writer->ChunkId;
    Result<std::string> chunkPath = getChunkPath(m_chunkRoot, path, chunkId);
    // A refused chunk id becomes an open error and takes the same way out as a missing file.
    Result<std::unique_ptr<io::OsFile>> file
        = chunkPath.ok() ? io::OsFile::open(chunkPath.value())
                         : Result<std::unique_ptr<io::OsFile>>(chunkPath.error());
    if (!file.ok()) {
        FR_LOG.withError(file.error())
            .error("open read chunk file error, try download:", path, chunkId);
        addChunkToDownloadQueue(writer);
        return;
    }

    // Sized to the chunk where that is smaller: a chunk of 1048576 bytes gets a buffer of that
    // size instead of 5253120. At least one byte stays, so an empty chunk can still read up to its
    // end.
    utils::Bytes buffer = utils::BytesPool().Get(int(ChunkReadBufferSize));
    // A chunk file is as long as the chunk: a smaller buffer reads it whole all the same.
    buffer.resize(std::min<std::size_t>(ChunkReadBufferSize,
                                        std::size_t(std::max(writer->DecompressSize, 1))));
    // The builder may have written out more blocks since the writer was made; a new pass picks up
    // its current index.
    writer->Reset();
    bool complete = false;
    bool canceled = false;
    for (;;) {
        if (m_ctx->done()) {
            FR_LOG.info("read chunk canceled");
            canceled = true;
            break;
        }
        Error err;
        const std::size_t n = file.value()->read(buffer.data(), buffer.size(), err);
        if (err && !err.is(io::kEof)) {
            FR_LOG.withError(err).error("chunk read error, try download:", path, chunkId);
            break;
        }
        // A read may deliver its last bytes together with the end of file, so the bytes are
        // written before the error is looked at.
        if (Error writeErr = n > 0 ? writer->Write(buffer.data(), n) : Error()) {
            FR_LOG.withError(writeErr).error("chunk read write error, try download:", path,
                                             chunkId);
            break;
        }
        // Only the end of file gets here; other read errors left the loop above.
        if (err) {
            complete = true;
            break;
        }
    }
    // Each way out of the loop passes here, so the buffer goes back to the pool after a cancel or
    // an error too.
    utils::BytesPool().Put(std::move(buffer));
    if (Error err = file.value()->close())
        FR_LOG.withError(err).error("close read chunk file error:", path, chunkId);
    FR_LOG.info("close read chunk file:", path, chunkId);
    if (canceled)
        return;

    if (complete) {
        // Reaching the end of the file is not enough: Close() also compares the size and lets the
        // builder accept the chunk.
        const Error err = writer->Close();
        if (!err)
            return;
        // A cancelled Close() may have released the builder, and queueing would read its path, so
        // this returns before the fetch below.
        if (m_ctx->done()) {
            FR_LOG.withError(err).info("chunk read writer close canceled:", path, chunkId);
            return;
        }
        FR_LOG.withError(err).error("chunk read close error, try download:", path, chunkId);
    }
    addChunkToDownloadQueue(writer);
}

void ChunkRead::addChunkToDownloadQueue(const std::shared_ptr<ChunkWriter> &writer)
{
    FR_DEBUG_LOG.debug("add chunk to download queue:", writer->ChunkId);
    // The compress method and key are for the download; the stored file above is read as plain
    // bytes.
    m_fixQueueDownloader->AddDownloadQueue(m_ctx, writer->Url, writer->ChunkId,
                                           writer->builder()->path(), 0, m_aesKey, m_compressMethod,
                                           writer);
}

} // namespace fetchrelay::download
