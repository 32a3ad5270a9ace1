// The engine's own state files, as a crash, a full disk or another program may leave them: the
// app state (JSON), and the state streams of the patch state (with its appended progress) and the
// saved head and chunk groups, read as the engine reads them and turned into what it works with.
// The first byte picks the file.
#include "DownloaderSupport.h"
#include "FuzzSupport.h"

#include "AppState.h"
#include "HeadGroupRecords.h"
#include "PatchState.h"
#include "StateStream.h"

#include <cstdio>
#include <cstdlib>

using namespace fetchrelay;
using namespace fetchrelay::download;

namespace {

void appState(const std::string &text)
{
    Result<AppStateRecord> record = decodeAppState(text);
    if (!record.ok())
        return;
    std::string encoded;
    try {
        encoded = encodeAppState(record.value());
    } catch (const nlohmann::json::type_error &) {
        return; // a text that is not UTF-8
    }
    Result<AppStateRecord> again = decodeAppState(encoded);
    if (!again.ok() || encodeAppState(again.value()) != encoded) {
        std::fprintf(stderr, "app state does not read back\n");
        std::abort();
    }
}

template<class R, class Use>
void stream(const std::string &bytes, Use &&use)
{
    fuzz::MemoryFile memory(bytes);
    File file(memory.release(), "state");
    StateStreamReader reader(file);
    if (!reader.readHeader(R::recordTypeName()).ok())
        return;
    for (int count = 0; count < 10000; ++count) {
        Result<std::optional<R>> next = reader.template next<R>();
        if (!next.ok() || !next.value())
            return;
        use(*next.value());
    }
}

template<class R>
std::string streamOf(const std::vector<R> &records)
{
    std::string bytes = encodeStateHeader(
        StateStreamHeader{R::recordTypeName(), common::CalculateTypeReflectHash<R>()});
    for (const R &record : records)
        bytes += encodeStateRecord(nlohmann::json(record));
    return bytes;
}

// One well-formed file of each kind, with the selector byte.
void writeSeeds(const EngineSettings &settings)
{
    AppStateRecord app;
    app.Name = "70";
    app.AppId = "70";
    app.DownloadConfig = std::map<std::string, std::string>{{"param_verify", "1"}};
    app.installed_contents["7"] = AppContentState{};
    app.installed_contents["7"].AppContentId = "7";
    app.installed_contents["7"].DownloadableId = "3101";
    app.staged_contents["7"] = app.installed_contents["7"];
    fuzz::writeSeed("appstate", '\0', encodeAppState(app));

    patchStateResp patch;
    patch.DownloadingFile2Offset["data\\a.pak"] = 8192;
    patch.DownloadedFile["bin\\game.exe"] = true;
    patch.DownloadingChunk2Offset["c1"] = 100;
    patch.DownloadedChunk["c2"] = 4096;
    patch.HasSavedHead = true;
    patch.ByteToDownload = 20000;
    fuzz::writeSeed("patchstate", '\1', streamOf(std::vector<patchStateResp>{patch}));
    // A progress record behind the saved one, and a number with a fraction where an integer
    // belongs (a reader once converted it out of range).
    patchStateResp progress;
    progress.DownloadingFile2Offset["data\\a.pak"] = 12288;
    fuzz::writeSeed("patchprogress", '\1', streamOf(std::vector<patchStateResp>{patch, progress}));
    fuzz::writeSeed("patchfloat", '\1',
                    streamOf(std::vector<patchStateResp>{})
                        + encodeStateRecord(nlohmann::json{
                            {"DownloadingFile2Offset", {{"data\\a.pak", 3.43978e+213}}}}));

    HeadGroupBrief head;
    head.New.Path = "data\\a.pak";
    head.New.BlockLength = 4096;
    head.New.ChecksumCount = 2;
    for (int i = 0; i < 2; ++i) {
        SumBufRecord block;
        block.Offset = i * 4096;
        block.Len = 4096;
        block.Sum3 = "0123456789abcdef";
        block.ChunkId = "c1";
        block.ChunkOffset = i * 4096;
        head.New.Sums.push_back(block);
    }
    SumChunkRecord chunk;
    chunk.ChunkId = "c1";
    chunk.DecompressSize = 8192;
    chunk.ChunkSize = 3000;
    chunk.Url = "http://127.0.0.1/31/chunks/m2/c1";
    head.New.Chunks.push_back(chunk);
    head.ChunkIdToOldSbsOffsets["c1"] = {0, 4096};
    head.DownloadSize = 3000;
    head.CompressMethod = 2;
    head.CrossFileMatchInfo = CrossFileMatchInfo{};
    head.CrossFileMatchInfo->MatchResult[1] = MatchSumPositionRecord{};
    setHeadGroupHash(settings, head);
    fuzz::writeSeed("headgroups", '\2', streamOf(std::vector<HeadGroupBrief>{head, head}));

    FileChunkGroup group;
    group.Path = "data\\a.pak";
    group.NeedDownloadChunks.push_back(chunk);
    group.CompressMethod = 2;
    setChunkGroupHash(settings, group);
    fuzz::writeSeed("chunkgroups", '\3', streamOf(std::vector<FileChunkGroup>{group}));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::DownloaderRun &run = fuzz::downloaderRun();
    if (!fuzz::seedsFolder().empty()) {
        writeSeeds(run.settings);
        std::exit(0);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    const EngineSettings &settings = fuzz::downloaderRun().settings;
    const std::string bytes(reinterpret_cast<const char *>(data) + 1, size - 1);
    switch (data[0] % 4) {
    case 0:
        appState(bytes);
        break;
    case 1: {
        // As a run loads it: the saved record and the progress behind it.
        fuzz::MemoryFile memory(bytes);
        File file(memory.release(), "state");
        Result<patchStateResp> record = readPatchState(file);
        if (record.ok()) {
            patchState state;
            loadFromPatchStateResp(record.value(), state);
            (void)encodeStateRecord(nlohmann::json(dumpPatchStateResp(state)));
        }
        break;
    }
    case 2:
        stream<HeadGroupBrief>(bytes, [&settings](const HeadGroupBrief &record) {
            (void)isHeadGroupHashValid(settings, record);
            (void)toManifestName(record.New.Path);
            (void)toSumHead(record.New);
        });
        break;
    default:
        stream<FileChunkGroup>(bytes, [&settings](const FileChunkGroup &record) {
            (void)isChunkGroupHashValid(settings, record);
            for (const SumChunkRecord &chunk : record.NeedDownloadChunks)
                (void)toSumChunk(chunk);
        });
        break;
    }
    return 0;
}
