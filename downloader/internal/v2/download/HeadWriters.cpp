#include "HeadWriters.h"

#include "DownloadState.h"
#include "HeadGroupRecords.h"

#include "Checksum.h"
#include "SafePath.h"
#include "base/ErrorCollector.h"
#include "base/log/Log.h"

#include "crossfile.pb.h"
#include "sumhead.pb.h"

#include <algorithm>
#include <cstring>
#include <set>

namespace fetchrelay::download {
namespace {

// Copies what still fits into `buffer` after `copied`; returns the count taken.
std::size_t copyInto(std::string &buffer, std::int64_t &copied, const char *data,
                     std::size_t len)
{
    const std::size_t n = std::min(len, buffer.size() - std::size_t(copied));
    std::memcpy(buffer.data() + copied, data, n);
    copied += std::int64_t(n);
    return n;
}

} // namespace

HeadWriter::HeadWriter(ContextPtr ctx, std::string path, std::int64_t pbSize,
                       std::int64_t stageSize, std::string indexXXHash, std::string md5,
                       int headType, bool hasCrossFileIndex, bool hasOld,
                       DownloadState &downloadState, std::shared_ptr<HeadInfoQueue> writeHeadChan)
    : m_ctx(std::move(ctx))
    , buffer(std::size_t(std::max<std::int64_t>(pbSize, 0)), '\0')
    , path(std::move(path))
    , stageSize(stageSize)
    , indexXXHash(std::move(indexXXHash))
    , md5(std::move(md5))
    , headType(headType)
    , hasCrossFileIndex(hasCrossFileIndex)
    , hasOld(hasOld)
    , m_downloadState(downloadState)
    , writeHeadChan(std::move(writeHeadChan))
{}

Error HeadWriter::Write(const char *data, std::size_t len)
{
    const std::size_t n = copyInto(buffer, copied, data, len);
    m_downloadState.HeadByteCurrentDownloaded += std::int64_t(double(n) * fakeHeadSizeRatio) + 1;
    return {};
}

Error HeadWriter::Close()
{
    if (m_ctx->done()) {
        FR_LOG.info("[head-download] context canceled:", path, headType);
        return Error("context closed");
    }
    FR_LOG.info("[head-download] close head writer:", path, headType);
    if (copied != std::int64_t(buffer.size()))
        FR_LOG.errorf("[head-download] download size not match, path: {}, downloaded: {}, total: "
                      "{}\n",
                      path, copied, buffer.size());
    if (!indexXXHash.empty()) {
        const std::string result = common::CalcXXHash(buffer);
        if (result != indexXXHash) {
            FR_LOG.errorf("[head-download] head xxhash not match, path: {}, head type: {}, "
                          "result: {}, expected: {}\n",
                          path, headType, result, indexXXHash);
            return Error("xxhash not match");
        }
        FR_LOG.info("[head-download] check xxhash success:", path, headType);
    } else {
        FR_LOG.info("[head-download] xxhash info is empty, skip check:", path, headType);
    }

    ::SumHead pb;
    if (!pb.ParseFromString(buffer))
        return Error("proto: cannot parse invalid wire-format data");
    std::shared_ptr<common::SumHead> head = common::ConvertPbToHead(pb);
    if (stageSize != 0 && (head->Sums.empty() || head->Chunks.empty())) {
        FR_LOG.errorf("[head-download] empty head sums or chunks, path: {}, stage size: {}, sum "
                      "count: {}, chunk count: {}\n",
                      path, stageSize, head->Sums.size(), head->Chunks.size());
        return Error("empty sums or chunks");
    }
    // An old head only lends block offsets; its chunks are never fetched.
    if (headType != HeadTypeUpdateOld)
        checkChunkIds(*head);

    HeadInfo info;
    info.Path = path;
    info.Head = head;
    info.HasOld = hasOld;
    info.HasCrossFileIndex = hasCrossFileIndex;
    info.Md5 = md5;
    info.HeadType = headType;
    info.PbSize = std::int64_t(buffer.size());
    if (!writeHeadChan->push(m_ctx, std::move(info))) {
        FR_LOG.info("[head-download] context canceled at send:", path, headType);
        return Error("context closed");
    }
    FR_LOG.info("[head-download] send head to chan:", path, head->Path, headType);
    if (toManifestName(head->Path) != path)
        FR_LOG.errorf("[head-download] head path not match, path: {}, head path: {}\n", path,
                      head->Path);
    std::string().swap(buffer);
    return {};
}

void HeadWriter::checkChunkIds(const common::SumHead &head) const
{
    std::set<std::string> listed;
    for (const common::SumChunk &chunk : head.Chunks) {
        if (Result<std::string> name = common::SafeJoinFileName({}, chunk.ChunkId); !name.ok())
            base::ErrorCollector.Panic(
                name.error(),
                fmt::format("head chunk id not valid, path: {}, chunk id: {}, err: {}", path,
                            chunk.ChunkId, name.error()),
                305);
        listed.insert(chunk.ChunkId);
    }
    for (const common::SumBuf &block : head.Sums) {
        if (listed.count(block.ChunkId) == 0) {
            const std::string msg = fmt::format(
                "head block chunk not in chunk list, path: {}, chunk id: {}, offset: {}", path,
                block.ChunkId, block.Offset);
            base::ErrorCollector.Panic(Error(msg), msg, 305);
        }
    }
}

CrossFileIndexWriter::CrossFileIndexWriter(ContextPtr ctx, std::string path, std::int64_t pbSize,
                                           std::string xxh, bool hasOld,
                                           std::shared_ptr<HeadInfoQueue> writeHeadChan)
    : m_ctx(std::move(ctx))
    , buffer(std::size_t(std::max<std::int64_t>(pbSize, 0)), '\0')
    , path(std::move(path))
    , xxh(std::move(xxh))
    , hasOld(hasOld)
    , writeHeadChan(std::move(writeHeadChan))
{}

Error CrossFileIndexWriter::Write(const char *data, std::size_t len)
{
    copyInto(buffer, copied, data, len);
    return {};
}

Error CrossFileIndexWriter::Close()
{
    if (m_ctx->done()) {
        FR_LOG.info("[cross-index-download] context canceled:", path);
        return Error("context closed");
    }
    if (copied != std::int64_t(buffer.size()))
        FR_LOG.errorf("[cross-index-download] download size not match, path: {}, downloaded: {}, "
                      "total: {}\n",
                      path, copied, buffer.size());
    if (!xxh.empty()) {
        const std::string result = common::CalcXXHash(buffer);
        if (result != xxh) {
            FR_LOG.errorf("[cross-index-download] head xxh not match, path: {}, result: {}, "
                          "expected: {}\n",
                          path, result, xxh);
            return Error("xxhash not match");
        }
        FR_LOG.info("[cross-index-download] check xxhash success:", path);
    } else {
        FR_LOG.info("[cross-index-download] xxhash info is empty, skip check:", path);
    }

    ::CrossFileMatchIndex pb;
    if (!pb.ParseFromString(buffer))
        return Error("proto: cannot parse invalid wire-format data");
    HeadInfo info;
    info.Path = path;
    info.CrossFileIndex
        = std::make_shared<common::CrossFileMatchIndex>(common::ConvertPbToCrossFileIndex(pb));
    info.HasOld = hasOld;
    info.HasCrossFileIndex = true;
    info.HeadType = HeadTypeCrossFile;
    if (!writeHeadChan->push(m_ctx, std::move(info))) {
        FR_LOG.info("[cross-index-download] context canceled at send:", path);
        return Error("cross file index download context closed");
    }
    std::string().swap(buffer);
    return {};
}

} // namespace fetchrelay::download
