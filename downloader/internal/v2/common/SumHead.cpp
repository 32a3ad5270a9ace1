#include "SumHead.h"

#include "crossfile.pb.h"
#include "sumhead.pb.h"

#include <algorithm>

namespace fetchrelay::common {

std::shared_ptr<SumHead> ConvertPbToHead(const ::SumHead &pb)
{
    auto head = std::make_shared<SumHead>();
    head->Sums.reserve(pb.sums_size());
    for (const ::SumBuf &s : pb.sums()) {
        head->Sums.push_back(SumBuf{s.offset(), std::int64_t(s.len()), s.sum1(), s.sum2(),
                                    s.sum3(), s.chunkid(), std::int64_t(s.chunkoffset())});
    }
    std::sort(head->Sums.begin(), head->Sums.end(),
              [](const SumBuf &a, const SumBuf &b) { return a.Offset < b.Offset; });
    head->Chunks.reserve(pb.chunks_size());
    for (const ::SumChunk &c : pb.chunks()) {
        head->Chunks.push_back(SumChunk{c.chunkid(), std::int64_t(c.decompresssize()),
                                        std::int64_t(c.chunksize()), c.url()});
    }
    head->Path = pb.path();
    // These three keep their 32 bits and read as signed.
    head->ChecksumCount = std::int32_t(pb.checksumcount());
    head->BlockLength = std::int32_t(pb.blocklength());
    head->RemainderLength = std::int32_t(pb.remainderlength());
    return head;
}

CrossFileMatchIndex ConvertPbToCrossFileIndex(const ::CrossFileMatchIndex &pb)
{
    CrossFileMatchIndex index;
    for (const auto &[key, pos] : pb.matchresult())
        index.MatchResult[key] = MatchSumPosition{pos.offset(), pos.fileindex()};
    for (const auto &[key, file] : pb.matchfile())
        index.MatchFile[key] = MatchFileInfo{file.name(), file.stagesize(), file.md5(), file.xxhash()};
    return index;
}

} // namespace fetchrelay::common
