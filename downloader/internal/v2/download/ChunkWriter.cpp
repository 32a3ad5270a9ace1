/*
 * Cuts a chunk's byte stream into file blocks and has each one checked as it fills. Write() passes
 * the bytes to writeBlocks(), which picks the builder's buffer or a scratch one, and verify()
 * checks a full block and prompts the builder to write out. m_sbsIndex marks the current block
 * across calls, and m_size adds up the pass for the final check in Close(). A successful or
 * cancelled Close() releases the builder, and the writer takes no more data after that.
 */
#include "ChunkWriter.h"

#include "FileFailure.h"

#include "FileOperate.h"
#include "base/log/Log.h"

#include <fmt/format.h>

namespace fetchrelay::download {

ChunkWriter::ChunkWriter(const ContextPtr &ctx, const EngineSettings &settings, std::string chunkId,
                         std::int32_t decompressSize, std::string url,
                         std::shared_ptr<BlockSink> fb, int chunkIndex,
                         std::vector<common::SumBuf> sbs, std::vector<int> fileSbsIndexes,
                         std::vector<std::int64_t> oldSbsOffsets)
    : ChunkId(std::move(chunkId))
    , DecompressSize(decompressSize)
    , Url(std::move(url))
    , m_ctx(ctx)
    , m_settings(settings)
    , m_fb(std::move(fb))
    , m_chunkIndex(chunkIndex)
    , m_sbs(std::move(sbs))
    , m_fileSbsIndexes(std::move(fileSbsIndexes))
    , m_oldSbsOffsets(std::move(oldSbsOffsets))
{
    Reset();
}

void ChunkWriter::Reset()
{
    clearPass();
    // Blocks below this index are already written out: with 5, blocks 0 to 4 go to scratch buffers
    // and block 5 is asked of the builder. The value is held for the whole pass.
    m_usefulMinSumIndex = m_fb ? m_fb->flushSumIndexSafe() : 0;
}

void ChunkWriter::clearPass()
{
    m_sbsIndex = 0;
    m_nextResetSbsIndex = 0;
    m_size = 0;
    std::lock_guard<std::mutex> lock(m_sumDataLock);
    m_unusedSumData.clear();
}

SumData *ChunkWriter::GetUnusedSum(std::int32_t index, std::int64_t offset, std::int64_t length)
{
    std::lock_guard<std::mutex> lock(m_sumDataLock);
    // Kept by file block index, so a block spread over several writes finds its earlier bytes
    // again. The pointer returned holds until clearPass().
    std::unique_ptr<SumData> &slot = m_unusedSumData[index];
    if (!slot) {
        utils::Bytes b;
        b.reserve(std::size_t(length));
        slot = newSumData(index, offset, length, std::move(b));
    }
    return slot.get();
}

Error ChunkWriter::Write(const char *data, std::size_t len)
{
    Error err;
    const std::size_t taken = writeBlocks(data, len, err);
    // Bytes are left over without an error only when the blocks ran out, so the stream is longer
    // than the chunk.
    if (!err && taken < len)
        err = Error("short write");
    return err;
}

// Example with blocks of 100 and 50 bytes: a write of 120 fills and verifies the first, puts 20
// into the second and stops there; the next write of 30 completes it.
std::size_t ChunkWriter::writeBlocks(const char *data, std::size_t len, Error &err)
{
    std::size_t taken = 0;
    while (taken < len && m_sbsIndex < m_sbs.size()) {
        const common::SumBuf &sb = m_sbs[m_sbsIndex];
        const int i = m_fileSbsIndexes[m_sbsIndex];
        SumData *sum = nullptr;
        if (i < m_usefulMinSumIndex)
            sum = GetUnusedSum(i, sb.Offset, sb.Len);
        else if (m_fb)
            sum = m_fb->GetSum(i, sb.Offset, sb.Len);
        if (!sum) {
            err = Error("get sum is nil, may be paused");
            return taken;
        }
        // m_nextResetSbsIndex moves one ahead as soon as a block is begun, so the reset happens
        // once per block and pass, and later writes append.
        if (m_sbsIndex == m_nextResetSbsIndex) {
            // A block left half filled by an earlier pass is filled again from its start.
            sum->ResetForRewrite();
            ++m_nextResetSbsIndex;
        }
        taken += sum->Write(data + taken, len - taken);
        // The builder may release a block's buffer once it wrote it out during verify().
        const bool full = sum->isEnd();
        if (full) {
            // A failed check has already put the writer back to the first block, so nothing of
            // this call counts.
            if ((err = verify(*sum, m_sbsIndex, i)))
                return 0;
        }
        // The block needs more data, so the index stays on it for the next write.
        if (taken == len && !full)
            break;
        ++m_sbsIndex;
    }
    m_size += std::int64_t(taken);
    return taken;
}

// Uses Sum3 where the block has one and Sum1 otherwise. A mismatch rewinds the whole chunk, not
// just this block, since the next attempt sends the stream from its start.
Error ChunkWriter::verify(SumData &sum, std::size_t sbsIndex, int fileIndex)
{
    const common::SumBuf &sb = m_sbs[sbsIndex];
    Error err;
    std::string computed3;
    std::uint32_t computed1 = 0;
    const bool strong = !sb.Sum3.empty();
    if (strong)
        computed3 = sum.CheckSum3(sb.Sum3, err);
    else
        computed1 = sum.CheckSum1(sb.Sum1, err);
    if (!err) {
        // Set before the flush, so that the builder already sees this block as passed when it
        // looks for blocks to write out.
        sum.setChecksumPass(true);
        raiseWriteOutFailure(m_settings, *m_fb, m_fb->BatchFlush(false, false));
        return {};
    }

    // The cases differ only in what is logged; each of them ends in the reset and returns the
    // error.
    if (m_fb->lastBatchFlush()) {
        FR_LOG.info("checksum canceled, file builder already last batch flush");
    } else if (sum.size() != 0) {
        FR_LOG.withError(err).error(
            std::string(strong ? "checksum3" : "checksum1") + " not match, file: " + m_fb->path()
            + ", chunk id: " + ChunkId + " "
            + fmt::format("sum3: {}, result sum3: {}, sum1: {}, result sum1: {}", sb.Sum3,
                          computed3, sb.Sum1, computed1)
            + " , " + fmt::format("chunk sum idx: {}/{}, ", sbsIndex, m_sbs.size())
            + fmt::format("sum write: {}/{}, ", sum.copied(), sum.size()) + "file offset: "
            + std::to_string(sb.Offset) + ", file sum idx:" + std::to_string(fileIndex));
    } else if (m_ctx->done()) {
        FR_LOG.info("sum is empty, maybe clear, exit write sum");
    } else {
        FR_LOG.error("sum is empty, but context is not canceled:", m_fb->path());
    }
    // Has to come before Reset(), which frees the scratch buffers, and sum may be one of them.
    sum.ResetForRewrite();
    Reset();
    return err;
}

Error ChunkWriter::Close()
{
    if (m_ctx->done()) {
        Reset();
        release();
        return Error("cancel close chunk writer");
    }
    if (!m_fb)
        return Error("get sum is nil, may be paused");
    if (std::int32_t(m_size) == DecompressSize) {
        // If the builder refuses the chunk, the writer keeps it and its block lists, so that the
        // chunk can be sent again.
        const Error err = m_fb->setChunkComplete(m_chunkIndex);
        clearPass();
        if (err) {
            m_usefulMinSumIndex = m_fb->flushSumIndexSafe();
            return err;
        }
        release();
        return {};
    }
    // A short stream fails here even when each block that arrived passed its check. The builder is
    // kept for another attempt.
    clearPass();
    m_usefulMinSumIndex = m_fb->flushSumIndexSafe();
    return Error("w size not match");
}

void ChunkWriter::release()
{
    m_fb.reset();
    m_sbs.clear();
    m_fileSbsIndexes.clear();
    m_oldSbsOffsets.clear();
}

// Does nothing without an error, so the result of a flush can be passed straight in.
void raiseWriteOutFailure(const EngineSettings &settings, BlockSink &sink, const Error &err)
{
    if (!err)
        return;
    const common::DeviceError device = common::IsDeviceErrorWithLevel(err);
    // The same level at which openChunkFile() deletes and recreates a chunk file. The mark is set
    // before panicFileError, which raises the failure.
    if (device.isDeviceError && device.level == 2) {
        FR_LOG.warnf("[chunk-writer] recoverable device error ({}) in batch flush, marked for "
                     "cleanup: {}",
                     device.name, sink.path());
        sink.MarkDeviceError();
    }
    panicFileError(settings, err, fmt::format("[batch flush] failed: {}", sink.path()),
                   sink.stagePath(), "", 206);
}

} // namespace fetchrelay::download
