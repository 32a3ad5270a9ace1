// A file's checksum index (head) and cross-file match index in memory, converted from their
// decoded wire messages. Made once per decoded message and shared read-only afterwards, except
// that the block matcher recounts `ChecksumCount`.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class SumHead;
class CrossFileMatchIndex;

namespace fetchrelay::common {

// One block of a file.
struct SumBuf
{
    std::int64_t Offset = 0;
    std::int64_t Len = 0;
    std::uint32_t Sum1 = 0;
    std::string Sum2;
    std::string Sum3;
    std::string ChunkId;
    std::int64_t ChunkOffset = 0;
};

// One downloadable chunk.
struct SumChunk
{
    std::string ChunkId;
    std::int64_t DecompressSize = 0;
    std::int64_t ChunkSize = 0;
    std::string Url;
};

struct SumHead
{
    std::string Path;
    std::int32_t ChecksumCount = 0;
    std::int32_t BlockLength = 0;
    std::int32_t RemainderLength = 0;
    std::vector<SumBuf> Sums;     // ascending by Offset
    std::vector<SumChunk> Chunks; // in message order
};

struct MatchSumPosition
{
    std::int64_t Offset = 0;
    std::int32_t FileIndex = 0;
};

struct MatchFileInfo
{
    std::string Name;
    std::int64_t StageSize = 0;
    std::string Md5;
    std::string XXHash;
};

struct CrossFileMatchIndex
{
    // Key: the block's position in the target head's offset-sorted block list.
    std::map<std::int32_t, MatchSumPosition> MatchResult;
    // Key: the source file index that MatchSumPosition::FileIndex names.
    std::map<std::int32_t, MatchFileInfo> MatchFile;
};

// A new head from a decoded message, blocks sorted by offset. Never fails.
std::shared_ptr<SumHead> ConvertPbToHead(const ::SumHead &pb);

// The maps of a decoded cross-file index, entry by entry, keys kept.
CrossFileMatchIndex ConvertPbToCrossFileIndex(const ::CrossFileMatchIndex &pb);

} // namespace fetchrelay::common
