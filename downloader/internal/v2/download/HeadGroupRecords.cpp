#include "HeadGroupRecords.h"

#include "Checksum.h"
#include "RecordHash.h"
#include "base/log/Log.h"

#include <algorithm>
#include <chrono>

namespace fetchrelay::download {

void to_json(nlohmann::json &j, const std::optional<CrossFileMatchInfo> &info)
{
    if (info)
        j = *info;
    else
        j = nullptr;
}

void from_json(const nlohmann::json &j, std::optional<CrossFileMatchInfo> &info)
{
    if (j.is_null())
        info.reset();
    else
        info = j.get<CrossFileMatchInfo>();
}

SumHeadRecord toSumHeadRecord(const common::SumHead &head)
{
    SumHeadRecord record;
    record.Path = head.Path;
    record.ChecksumCount = head.ChecksumCount;
    record.BlockLength = head.BlockLength;
    record.RemainderLength = head.RemainderLength;
    record.Sums.reserve(head.Sums.size());
    for (const common::SumBuf &s : head.Sums) {
        SumBufRecord b;
        b.Offset = s.Offset;
        b.Len = s.Len;
        b.Sum1 = s.Sum1;
        b.Sum2 = s.Sum2;
        b.Sum3 = s.Sum3;
        b.ChunkId = s.ChunkId;
        b.ChunkOffset = s.ChunkOffset;
        record.Sums.push_back(std::move(b));
    }
    record.Chunks.reserve(head.Chunks.size());
    for (const common::SumChunk &c : head.Chunks)
        record.Chunks.push_back(toSumChunkRecord(c));
    return record;
}

std::shared_ptr<common::SumHead> toSumHead(const SumHeadRecord &record)
{
    auto head = std::make_shared<common::SumHead>();
    head->Path = record.Path;
    head->ChecksumCount = record.ChecksumCount;
    head->BlockLength = record.BlockLength;
    head->RemainderLength = record.RemainderLength;
    head->Sums.reserve(record.Sums.size());
    for (const SumBufRecord &b : record.Sums)
        head->Sums.push_back(
            common::SumBuf{b.Offset, b.Len, b.Sum1, b.Sum2, b.Sum3, b.ChunkId, b.ChunkOffset});
    head->Chunks.reserve(record.Chunks.size());
    for (const SumChunkRecord &c : record.Chunks)
        head->Chunks.push_back(toSumChunk(c));
    return head;
}

SumChunkRecord toSumChunkRecord(const common::SumChunk &chunk)
{
    SumChunkRecord record;
    record.ChunkId = chunk.ChunkId;
    record.DecompressSize = chunk.DecompressSize;
    record.ChunkSize = chunk.ChunkSize;
    record.Url = chunk.Url;
    return record;
}

common::SumChunk toSumChunk(const SumChunkRecord &record)
{
    return common::SumChunk{record.ChunkId, record.DecompressSize, record.ChunkSize, record.Url};
}

std::string toManifestName(std::string path)
{
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

namespace {

template<class R>
void stamp(const EngineSettings &settings, R &record)
{
    record.Hash = common::CalculateReflectHash(record);
    record.Version = settings.GlobalHeadSaveVersion();
    record.VersionTag = settings.GlobalHeadSaveVersionTag();
}

template<class R>
std::pair<bool, std::string> isHeadSaveHashValid(const EngineSettings &settings, const R &obj,
                                                 std::string path, const char *logStr)
{
    std::replace(path.begin(), path.end(), '/', '\\');
    if (obj.Hash.empty()) {
        FR_LOG.infof("[head] {} reflect hash is empty, skip: {}", logStr, path);
        return {true, {}};
    }
    if (!obj.Version.empty() && !obj.VersionTag.empty()
        && obj.VersionTag != common::CalcXXHash(obj.Version))
        return {false, fmt::format("version not valid, version: {}, versionTag: {}", obj.Version,
                                   obj.VersionTag)};
    const std::string current = settings.GlobalHeadSaveVersion();
    if (obj.Version != current) {
        FR_LOG.infof("[head] {} version mismatch, skip: {}, save: {}, current: {}", logStr, path,
                     obj.Version, current);
        return {true, {}};
    }
    const auto start = std::chrono::steady_clock::now();
    const std::string result = common::CalculateReflectHash(obj);
    if (result != obj.Hash) {
        FR_LOG.errorf("[head] {} hash not match: {}, result: {}, expected: {}", logStr, path,
                      result, obj.Hash);
        return {false, fmt::format("hash not match, result: {}, expected: {}", result, obj.Hash)};
    }
    const auto usage = std::chrono::duration_cast<std::chrono::microseconds>(
        std::chrono::steady_clock::now() - start);
    FR_LOG.infof("[head] check {} hash ok: {}, hash: {}, version: {}, version tag: {}, time "
                 "usage: {}µs",
                 logStr, path, obj.Hash, obj.Version, obj.VersionTag, usage.count());
    return {true, {}};
}

} // namespace

void setHeadGroupHash(const EngineSettings &settings, HeadGroupBrief &record)
{
    stamp(settings, record);
}

void setChunkGroupHash(const EngineSettings &settings, FileChunkGroup &record)
{
    stamp(settings, record);
}

std::pair<bool, std::string> isHeadGroupHashValid(const EngineSettings &settings,
                                                  const HeadGroupBrief &record)
{
    return isHeadSaveHashValid(settings, record, record.New.Path, "head group");
}

std::pair<bool, std::string> isChunkGroupHashValid(const EngineSettings &settings,
                                                   const FileChunkGroup &record)
{
    return isHeadSaveHashValid(settings, record, record.Path, "chunk group");
}

} // namespace fetchrelay::download
