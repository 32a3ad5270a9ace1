// The saved grouping records: per file to build, its head group (the new head, the old offsets of
// every chunk that is copied, the cross-file matches and the sizes) and its chunk group (the
// chunks to download). Every record carries a content stamp and the layout version it was
// written with; a record is checked against both when it is read back.
#pragma once

#include "EngineSettings.h"
#include "StateStream.h"

#include "SumHead.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace fetchrelay::download {

// The saved forms of a head's blocks, chunks and the head itself: every field of the in-memory
// head, so that a head read back equals the one grouped.
#define SUM_BUF_RECORD_FIELDS(F, L)                                                               \
    F(std::int64_t, Offset)                                                                       \
    F(std::int64_t, Len)                                                                          \
    F(std::uint32_t, Sum1)                                                                        \
    F(std::string, Sum2)                                                                          \
    F(std::string, Sum3)                                                                          \
    F(std::string, ChunkId)                                                                       \
    F(std::int64_t, ChunkOffset)

struct SumBufRecord
{
    FR_STATE_RECORD(SumBufRecord, SUM_BUF_RECORD_FIELDS)
};

#define SUM_CHUNK_RECORD_FIELDS(F, L)                                                             \
    F(std::string, ChunkId)                                                                       \
    F(std::int64_t, DecompressSize)                                                               \
    F(std::int64_t, ChunkSize)                                                                    \
    F(std::string, Url)

struct SumChunkRecord
{
    FR_STATE_RECORD(SumChunkRecord, SUM_CHUNK_RECORD_FIELDS)
};

using SumBufRecords = std::vector<SumBufRecord>;
using SumChunkRecords = std::vector<SumChunkRecord>;

#define SUM_HEAD_RECORD_FIELDS(F, L)                                                              \
    F(std::string, Path)                                                                          \
    F(std::int32_t, ChecksumCount)                                                                \
    F(std::int32_t, BlockLength)                                                                  \
    F(std::int32_t, RemainderLength)                                                              \
    F(SumBufRecords, Sums)                                                                        \
    F(SumChunkRecords, Chunks)

struct SumHeadRecord
{
    FR_STATE_RECORD(SumHeadRecord, SUM_HEAD_RECORD_FIELDS)
};

#define MATCH_SUM_POSITION_RECORD_FIELDS(F, L)                                                    \
    F(std::int64_t, Offset)                                                                       \
    F(std::int32_t, FileIndex)

struct MatchSumPositionRecord
{
    FR_STATE_RECORD(MatchSumPositionRecord, MATCH_SUM_POSITION_RECORD_FIELDS)
};

using MatchResultMap = std::map<std::int32_t, MatchSumPositionRecord>;

// The cross-file matches of a file: for a new block's index, where its bytes lie in an installed
// file (FileIndex: the file's position in the installed version's file list).
#define CROSS_FILE_MATCH_INFO_FIELDS(F, L) F(MatchResultMap, MatchResult)

struct CrossFileMatchInfo
{
    FR_STATE_RECORD(CrossFileMatchInfo, CROSS_FILE_MATCH_INFO_FIELDS)
};

// Absent cross-file matches are saved as null.
void to_json(nlohmann::json &j, const std::optional<CrossFileMatchInfo> &info);
void from_json(const nlohmann::json &j, std::optional<CrossFileMatchInfo> &info);

using ChunkOffsetsMap = std::map<std::string, std::vector<std::int64_t>>;
using OptionalCrossFileMatchInfo = std::optional<CrossFileMatchInfo>;

// One file's head group.
#define HEAD_GROUP_BRIEF_FIELDS(F, L)                                                             \
    F(ChunkOffsetsMap, ChunkIdToOldSbsOffsets)                                                    \
    F(SumHeadRecord, New)                                                                         \
    F(std::string, Md5)                                                                           \
    F(std::int64_t, DownloadSize)                                                                 \
    F(std::int64_t, CopySize)                                                                     \
    F(int, CompressMethod)                                                                        \
    F(OptionalCrossFileMatchInfo, CrossFileMatchInfo)                                             \
    L(std::string, Hash)                                                                          \
    L(std::string, Version)                                                                       \
    L(std::string, VersionTag)

struct HeadGroupBrief
{
    FR_STATE_RECORD(HeadGroupBrief, HEAD_GROUP_BRIEF_FIELDS)
};

// One file's chunk group.
#define FILE_CHUNK_GROUP_FIELDS(F, L)                                                             \
    F(std::string, Path)                                                                          \
    F(SumChunkRecords, NeedDownloadChunks)                                                        \
    F(int, CompressMethod)                                                                        \
    L(std::string, Hash)                                                                          \
    L(std::string, Version)                                                                       \
    L(std::string, VersionTag)

struct FileChunkGroup
{
    FR_STATE_RECORD(FileChunkGroup, FILE_CHUNK_GROUP_FIELDS)
};

SumHeadRecord toSumHeadRecord(const common::SumHead &head);
std::shared_ptr<common::SumHead> toSumHead(const SumHeadRecord &record);
SumChunkRecord toSumChunkRecord(const common::SumChunk &chunk);
common::SumChunk toSumChunk(const SumChunkRecord &record);

// Stamps a record with its content hash and the current layout version.
void setHeadGroupHash(const EngineSettings &settings, HeadGroupBrief &record);
void setChunkGroupHash(const EngineSettings &settings, FileChunkGroup &record);

// (valid, reason). A record without a content stamp, or one written with another layout whose
// version digest is consistent, is valid without a content check; a version digest that does
// not match its version is not.
std::pair<bool, std::string> isHeadGroupHashValid(const EngineSettings &settings,
                                                  const HeadGroupBrief &record);
std::pair<bool, std::string> isChunkGroupHashValid(const EngineSettings &settings,
                                                   const FileChunkGroup &record);

// `path` with every "\" turned into "/" (a manifest name).
std::string toManifestName(std::string path);

} // namespace fetchrelay::download
