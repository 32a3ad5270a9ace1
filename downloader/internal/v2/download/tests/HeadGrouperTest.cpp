#include "HeadGrouper.h"

#include "ManifestEntries.h"
#include "DownloadState.h"
#include "EngineFiles.h"
#include "PatchState.h"

#include "Checksum.h"
#include "base/ErrorCollector.h"
#include "base/File.h"
#include "testsupport/FakeClock.h"
#include "testsupport/LogCapture.h"

#include "crossfile.pb.h"
#include "sumhead.pb.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

namespace fetchrelay::download {
namespace {

constexpr int kBlockLength = 4;

// The encoded head of `content` cut into blocks of four bytes; block i goes to chunk
// `chunkOf[i]`. Chunk sizes: the decompressed size of its blocks, the download size half of it
// plus the chunk's position in the list.
::SumHead encodedHead(const std::string &path, const std::string &content,
                      const std::vector<std::string> &chunkOf)
{
    ::SumHead pb;
    pb.set_path(path);
    pb.set_blocklength(kBlockLength);
    std::vector<std::string> order;
    std::map<std::string, std::uint32_t> sizes;
    for (std::size_t i = 0; i * kBlockLength < content.size(); ++i) {
        const std::string block = content.substr(i * kBlockLength, kBlockLength);
        const std::string &chunk = chunkOf.at(i);
        if (sizes.count(chunk) == 0)
            order.push_back(chunk);
        ::SumBuf *sb = pb.add_sums();
        sb->set_offset(std::int64_t(i * kBlockLength));
        sb->set_len(std::uint32_t(block.size()));
        sb->set_sum1(common::Checksum1(block));
        sb->set_sum2(common::CalcXXHash("2" + block));
        sb->set_sum3(common::CalcXXHash(block));
        sb->set_chunkid(chunk);
        sb->set_chunkoffset(sizes[chunk]);
        sizes[chunk] += std::uint32_t(block.size());
    }
    for (std::size_t i = 0; i < order.size(); ++i) {
        ::SumChunk *c = pb.add_chunks();
        c->set_chunkid(order[i]);
        c->set_decompresssize(sizes[order[i]]);
        c->set_chunksize(sizes[order[i]] / 2 + std::uint32_t(i));
        c->set_url("https://cdn.test/" + order[i]);
    }
    return pb;
}

std::shared_ptr<common::SumHead> head(const std::string &path, const std::string &content,
                                      const std::vector<std::string> &chunkOf)
{
    return common::ConvertPbToHead(encodedHead(path, content, chunkOf));
}

common::Manifest entry(const std::string &name, const std::string &md5 = "m-new")
{
    common::Manifest m;
    m.Name = name;
    m.Md5 = md5;
    return m;
}

// One run's grouper over the saved files in the sandbox, with its patch state.
class HeadGrouperTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        initGlobalHeadSaveVersion<HeadGroupBrief, FileChunkGroup>(settings);
        base::SetCurrentContext(ctx, cancel);
        const std::string home = std::getenv("HOME");
        headFile = home + "/depot/70.index";
        chunkFile = home + "/depot/70.chunk";
        state = std::make_unique<DownloadState>(settings, home + "/dl", 70, "B", 7, clock);
        psm = PatchStateManager::newPatchStateManager(
            ctx, PatchStateManager::Services{*state, settings, clock, 70}, home + "/dl/patch", 0);
        state->SetPatchStateManager(psm);
    }
    void TearDown() override
    {
        grouper.reset();
        cancel();
        psm->close();
        base::UnsetCurrentContext();
    }

    // A new grouper (a new run) over the same saved files.
    HeadGrouper &newGrouper()
    {
        grouper.reset();
        dlIndex = indexOf(dl);
        oldManifestIndex = indexOf(old);
        grouper = std::make_unique<HeadGrouper>(ctx, settings, psm, headFile, chunkFile, dlIndex,
                                                oldManifestIndex, oldIndex, compress);
        return *grouper;
    }

    // Sends the new head of a new file through its writer.
    void sendNew(const std::string &path, const std::string &content,
                 const std::vector<std::string> &chunkOf, bool hasOld = false,
                 bool hasCrossFileIndex = false)
    {
        sendHead(path, encodedHead(path, content, chunkOf), content.size(),
                 hasOld ? HeadTypeUpdateNew : HeadTypeNew, hasOld, hasCrossFileIndex);
    }
    void sendHead(const std::string &path, const ::SumHead &pb, std::size_t stageSize, int type,
                  bool hasOld, bool hasCrossFileIndex)
    {
        const std::string bytes = pb.SerializeAsString();
        HeadWriter w(ctx, path, std::int64_t(bytes.size()), std::int64_t(stageSize),
                     common::CalcXXHash(bytes), "md5-" + path, type, hasCrossFileIndex, hasOld,
                     *state, grouper->writeHeadChan());
        ASSERT_FALSE(w.Write(bytes.data(), bytes.size()));
        ASSERT_FALSE(w.Close());
    }
    void sendCrossFile(const std::string &path, const ::CrossFileMatchIndex &pb, bool hasOld)
    {
        const std::string bytes = pb.SerializeAsString();
        CrossFileIndexWriter w(ctx, path, std::int64_t(bytes.size()), common::CalcXXHash(bytes),
                               hasOld, grouper->writeHeadChan());
        ASSERT_FALSE(w.Write(bytes.data(), bytes.size()));
        ASSERT_FALSE(w.Close());
    }

    // Every head group of the saved file, or the code it failed with.
    std::vector<std::shared_ptr<HeadGroupBrief>> readHeadGroups(int *failure = nullptr)
    {
        auto chan = std::make_shared<HeadGroupQueue>(100);
        try {
            grouper->ReadHeadGroups(chan);
        } catch (const base::Exception &e) {
            if (!failure)
                throw;
            *failure = e.Code;
        }
        std::vector<std::shared_ptr<HeadGroupBrief>> records;
        while (auto r = chan->pop(Context::background()))
            records.push_back(*r);
        return records;
    }
    std::vector<std::string> chunkGroupPaths()
    {
        auto chan = std::make_shared<ChunkGroupQueue>(100);
        grouper->ReadChunkGroups(chan);
        std::vector<std::string> paths;
        while (auto r = chan->pop(Context::background()))
            paths.push_back((*r)->Path);
        return paths;
    }
    static std::vector<std::string> paths(const std::vector<std::shared_ptr<HeadGroupBrief>> &v)
    {
        std::vector<std::string> out;
        for (const auto &r : v)
            out.push_back(r->New.Path);
        return out;
    }
    static std::string readFile(const std::string &path) { return File::readAll(path).value(); }
    static void writeFile(const std::string &path, const std::string &bytes)
    {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    }

    LogCapture log;
    FakeClock clock;
    EngineSettings settings;
    std::pair<ContextPtr, CancelFunc> run = WithCancel(Context::background());
    ContextPtr ctx = run.first;
    CancelFunc cancel = run.second;
    std::string headFile;
    std::string chunkFile;
    std::unique_ptr<DownloadState> state;
    std::shared_ptr<PatchStateManager> psm;
    std::map<std::string, common::Manifest> dl;
    std::map<std::string, common::Manifest> old;
    ManifestIndex dlIndex;
    ManifestIndex oldManifestIndex;
    std::map<std::string, std::int32_t> oldIndex;
    std::map<std::string, int> compress;
    std::unique_ptr<HeadGrouper> grouper;
};

// New content: blocks AAAA BBBB | CCCC DDDD in chunks c1 | c2 (decompressed 8 and 8, download 4
// and 5).
const std::string kNew = "AAAABBBBCCCCDDDD";
const std::vector<std::string> kChunks = {"c1", "c1", "c2", "c2"};

TEST_F(HeadGrouperTest, PreHandleDecidesCopyOrDownloadPerChunk)
{
    // Cross-file index: blocks 0, 2 and 3 lie in installed source file 5 ("lib/src.bin").
    const auto crossIndex = [](const std::string &sourceName, const std::string &md5) {
        common::CrossFileMatchIndex index;
        index.MatchResult[0] = {100, 5};
        index.MatchResult[2] = {40, 5};
        index.MatchResult[3] = {44, 5};
        index.MatchFile[5] = {sourceName, 16, md5, ""};
        return index;
    };
    struct Case
    {
        const char *name;
        std::string oldContent; // empty: no old head
        std::optional<common::CrossFileMatchIndex> cross;
        ChunkOffsetsMap offsets;
        std::vector<std::string> download;
        std::int64_t downloadSize;
        std::int64_t copySize;
        MatchResultMap crossResult;
    };
    MatchResultMap fromSource3;
    fromSource3[0].Offset = 100;
    fromSource3[0].FileIndex = 3;
    fromSource3[2].Offset = 40;
    fromSource3[2].FileIndex = 3;
    fromSource3[3].Offset = 44;
    fromSource3[3].FileIndex = 3;
    const std::vector<Case> cases = {
        {"no old head", "", std::nullopt, {}, {"c1", "c2"}, 4 + 5, 0, {}},
        {"every block found in the old head", "DDDDCCCCBBBBAAAA", std::nullopt,
         {{"c1", {12, 8}}, {"c2", {4, 0}}}, {}, 0, 16, {}},
        {"only the last block unmatched", "AAAABBBBCCCCxxxx", std::nullopt,
         {{"c1", {0, 4}}}, {"c2"}, 5, 8, {}},
        {"cross-file match wins as -1", "AAAABBBBxxxxyyyy", crossIndex("lib/src.bin", "m-src"),
         {{"c1", {-1, 4}}, {"c2", {-1, -1}}}, {}, 0, 16, fromSource3},
        {"cross-file source with new head only", "", crossIndex("lib/src.bin", "m-src"),
         {{"c2", {-1, -1}}}, {"c1"}, 4, 8, fromSource3},
        {"source being downloaded", "", crossIndex("data/fetched.bin", "m-src"), {},
         {"c1", "c2"}, 9, 0, {}},
        {"source with another md5", "", crossIndex("lib/src.bin", "m-other"), {},
         {"c1", "c2"}, 9, 0, {}},
        {"source not installed", "", crossIndex("lib/gone.bin", "m-src"), {}, {"c1", "c2"}, 9,
         0, {}},
    };
    dl = {{"data/a.pak", entry("data/a.pak")}, {"data/fetched.bin", entry("data/fetched.bin")}};
    old = {{"lib/src.bin", entry("lib/src.bin", "m-src")},
           {"data/fetched.bin", entry("data/fetched.bin", "m-src")}};
    oldIndex = {{"lib/src.bin", 3}, {"data/fetched.bin", 1}};
    HeadGrouper &g = newGrouper();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const auto oldHead = c.oldContent.empty()
                                 ? nullptr
                                 : head("data\\a.pak", c.oldContent, {"o1", "o1", "o2", "o2"});
        const PreHandledGroup r = g.preHandleHeadGroup(oldHead, head("data\\a.pak", kNew, kChunks),
                                                       c.cross ? &*c.cross : nullptr);
        EXPECT_EQ(c.offsets, r.chunkIdToOldSbsOffsets);
        std::vector<std::string> download;
        for (const auto &chunk : r.needDownloadChunks)
            download.push_back(chunk.ChunkId);
        EXPECT_EQ(c.download, download);
        EXPECT_EQ(c.downloadSize, r.downloadSize);
        EXPECT_EQ(c.copySize, r.copySize);
        EXPECT_EQ(c.cross.has_value(), r.crossFileMatchResult.has_value());
        if (r.crossFileMatchResult) {
            EXPECT_EQ(nlohmann::json(c.crossResult), nlohmann::json(*r.crossFileMatchResult));
        }
    }
}

TEST_F(HeadGrouperTest, HeadWriterChecksSizeDigestAndEmptyHeads)
{
    const ::SumHead full = encodedHead("a.bin", kNew, kChunks);
    ::SumHead empty;
    empty.set_path("a.bin");
    struct Case
    {
        const char *name;
        std::string bytes;   // the encoded head
        std::string written; // what the fetch delivers
        std::int64_t stageSize;
        std::string error; // empty: the head reaches the grouper
    };
    const std::string bytes = full.SerializeAsString();
    const std::vector<Case> cases = {
        {"surplus bytes dropped", bytes, bytes + "surplus", 16, ""},
        {"short body fails the digest", bytes, bytes.substr(0, bytes.size() - 3), 16,
         "xxhash not match"},
        {"empty head for an empty file", empty.SerializeAsString(), empty.SerializeAsString(), 0,
         ""},
        {"empty head for a non-empty file", empty.SerializeAsString(), empty.SerializeAsString(),
         16, "empty sums or chunks"},
    };
    newGrouper();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        HeadWriter w(ctx, "a.bin", std::int64_t(c.bytes.size()), c.stageSize,
                     common::CalcXXHash(c.bytes), "md5", HeadTypeNew, false, false, *state,
                     grouper->writeHeadChan());
        w.Reset();
        ASSERT_FALSE(w.Write(c.written.data(), c.written.size()));
        const Error err = w.Close();
        EXPECT_EQ(c.error, err.text());
        std::optional<HeadInfo> sent;
        if (!err)
            sent = grouper->writeHeadChan()->pop(ctx);
        if (sent) {
            EXPECT_EQ("a.bin", sent->Path);
            EXPECT_EQ(std::int64_t(c.bytes.size()), sent->PbSize);
            EXPECT_EQ(c.stageSize == 0 ? 0u : 4u, sent->Head->Sums.size());
        }
        EXPECT_EQ(c.error.empty(), sent.has_value());
    }
    // Progress counts ⌊n × 0.48⌋ + 1 per piece written.
    EXPECT_LT(0, state->HeadByteCurrentDownloaded.load());
}

TEST_F(HeadGrouperTest, HeadWithUnusableChunkIdIsRefusedWith305)
{
    ::SumHead unlisted = encodedHead("a.bin", kNew, kChunks);
    unlisted.mutable_sums(3)->set_chunkid("c9");
    ::SumHead outside = encodedHead("a.bin", kNew, {"c1", "c1", "../../x", "../../x"});
    struct Case
    {
        const char *name;
        ::SumHead pb;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"block names a chunk the list lacks", unlisted, "chunk id: c9"},
        {"chunk id is a path", outside, "chunk id: ../../x"},
    };
    newGrouper();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string bytes = c.pb.SerializeAsString();
        HeadWriter w(ctx, "a.bin", std::int64_t(bytes.size()), 16, "", "md5", HeadTypeNew, false,
                     false, *state, grouper->writeHeadChan());
        ASSERT_FALSE(w.Write(bytes.data(), bytes.size()));
        try {
            (void)w.Close();
            ADD_FAILURE() << "accepted";
        } catch (const base::Exception &e) {
            EXPECT_EQ(305, e.Code);
            EXPECT_NE(std::string::npos, e.Msg.find(c.message)) << e.Msg;
        }
    }
    // Nothing reached the grouper.
    grouper->writeHeadChan()->close();
    EXPECT_FALSE(grouper->writeHeadChan()->pop(ctx));
}

TEST_F(HeadGrouperTest, PartsOfAFileGroupInAnyArrivalOrder)
{
    dl = {{"data/a.pak", entry("data/a.pak")}, {"data/late.pak", entry("data/late.pak")}};
    old = {{"data/a.pak", entry("data/a.pak", "m-a")}, {"lib/src.bin", entry("lib/src.bin", "m")}};
    oldIndex = {{"data/a.pak", 0}, {"lib/src.bin", 1}};
    ::CrossFileMatchIndex cross;
    (*cross.mutable_matchresult())[0].set_offset(8);
    (*cross.mutable_matchresult())[0].set_fileindex(7);
    (*cross.mutable_matchfile())[7].set_name("lib\\src.bin");
    (*cross.mutable_matchfile())[7].set_md5("m");

    std::vector<int> order = {0, 1, 2};
    do {
        std::ostringstream name;
        name << "order " << order[0] << order[1] << order[2];
        SCOPED_TRACE(name.str());
        HeadGrouper &g = newGrouper();
        g.startGroup({"data/a.pak", "data/late.pak"});
        for (int part : order) {
            if (part == 0)
                sendNew("data/a.pak", kNew, kChunks, true, true);
            else if (part == 1)
                sendHead("data/a.pak", encodedHead("data\\a.pak", "xxxxBBBBAAAACCCC", {"o", "o", "o", "o"}),
                         16, HeadTypeUpdateOld, true, true);
            else
                sendCrossFile("data/a.pak", cross, true);
        }
        // Its old head never arrives: it stays a target.
        sendNew("data/late.pak", kNew, kChunks, true, false);
        g.closeAndWaitForGroup();
        EXPECT_EQ(std::set<std::string>{"data/late.pak"}, g.targetSaveHeadGroup());
        EXPECT_EQ(5, g.totalDownloadSize());
        EXPECT_EQ(8, g.totalCopySize());

        Result<std::shared_ptr<HeadGroupBrief>> r = g.ReadSingleHeadGroup("data\\a.pak");
        ASSERT_TRUE(r.ok()) << r.error().text();
        const HeadGroupBrief &brief = *r.value();
        EXPECT_EQ((ChunkOffsetsMap{{"c1", {-1, 4}}}), brief.ChunkIdToOldSbsOffsets);
        EXPECT_EQ("md5-data/a.pak", brief.Md5);
        ASSERT_TRUE(brief.CrossFileMatchInfo);
        ASSERT_EQ(1u, brief.CrossFileMatchInfo->MatchResult.size());
        EXPECT_EQ(8, brief.CrossFileMatchInfo->MatchResult.at(0).Offset);
        EXPECT_EQ(1, brief.CrossFileMatchInfo->MatchResult.at(0).FileIndex);
        EXPECT_EQ(nlohmann::json(toSumHeadRecord(*head("data/a.pak", kNew, kChunks))),
                  nlohmann::json(brief.New));
    } while (std::next_permutation(order.begin(), order.end()));
}

TEST_F(HeadGrouperTest, CancellationReleasesTheStashWait)
{
    HeadGrouper &g = newGrouper();
    g.startGroup({"data/a.pak"});
    g.incStashGroupCount(headStashLimit);
    std::thread waiter([&] { g.waitUtilStashGroupSmallThan(headStashLimit); });
    ASSERT_TRUE(log.waitFor("start head group routine"));
    cancel();
    waiter.join();
    g.closeAndWaitForGroup();
    EXPECT_TRUE(log.contains("head grouper canceled, exit"));
}

TEST_F(HeadGrouperTest, RecordStampsDecideWhichRecordsAreChecked)
{
    HeadGroupBrief stamped;
    stamped.New = toSumHeadRecord(*head("a.bin", kNew, kChunks));
    stamped.DownloadSize = 9;
    setHeadGroupHash(settings, stamped);
    const std::string otherVersion = "1-0000000000000000-0000000000000000";
    struct Case
    {
        const char *name;
        std::string hash;
        std::string version;
        std::string tag;
        bool valid;
        std::string reason;
    };
    const std::vector<Case> cases = {
        {"current stamps", stamped.Hash, stamped.Version, stamped.VersionTag, true, ""},
        {"no stamps", "", "", "", true, ""},
        {"other layout, consistent tag", "0123456789abcdef", otherVersion,
         common::CalcXXHash(otherVersion), true, ""},
        {"tag not of its version", stamped.Hash, stamped.Version, common::CalcXXHash("x"), false,
         "version not valid, version: " + stamped.Version},
        {"content changed", "0123456789abcdef", stamped.Version, stamped.VersionTag, false,
         "hash not match, result: " + stamped.Hash + ", expected: 0123456789abcdef"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        HeadGroupBrief record = stamped;
        record.Hash = c.hash;
        record.Version = c.version;
        record.VersionTag = c.tag;
        const auto [valid, reason] = isHeadGroupHashValid(settings, record);
        EXPECT_EQ(c.valid, valid);
        EXPECT_EQ(0u, reason.find(c.reason)) << reason;
    }
}

// A saved file whose version tag was damaged on disk: the run stops with 305 and the head phase
// starts again next time.
TEST_F(HeadGrouperTest, DamagedVersionTagOnDiskGives305AndClearsTheFlags)
{
    dl = {{"a.bin", entry("a.bin")}};
    newGrouper().startGroup({"a.bin"});
    sendNew("a.bin", kNew, kChunks);
    grouper->closeAndWaitForGroup();
    ASSERT_TRUE(psm->state().HasSavedHead.load());
    psm->state().IsHeadDownloaded = true;

    std::string bytes = readFile(headFile);
    const std::string tag = settings.GlobalHeadSaveVersionTag();
    const std::size_t at = bytes.find(tag);
    ASSERT_NE(std::string::npos, at);
    bytes.replace(at, tag.size(), std::string(tag.rbegin(), tag.rend()));
    writeFile(headFile, bytes);

    int failure = 0;
    EXPECT_TRUE(readHeadGroups(&failure).empty());
    EXPECT_EQ(305, failure);
    EXPECT_TRUE(log.contains("read head group error, hash not match: version not valid"));
    EXPECT_FALSE(psm->state().HasSavedHead.load());
    EXPECT_FALSE(psm->state().IsHeadDownloaded.load());
}

TEST_F(HeadGrouperTest, FewerRecordsThanFilesGives305AfterAllWereSent)
{
    dl = {{"a.bin", entry("a.bin")}, {"b.bin", entry("b.bin")}, {"c.bin", entry("c.bin")}};
    newGrouper().startGroup({"a.bin", "b.bin", "c.bin"});
    sendNew("a.bin", kNew, kChunks);
    sendNew("b.bin", kNew, kChunks);
    grouper->closeAndWaitForGroup();

    int failure = 0;
    EXPECT_EQ((std::vector<std::string>{"a.bin", "b.bin"}), paths(readHeadGroups(&failure)));
    EXPECT_EQ(305, failure);
    EXPECT_TRUE(log.contains("read head count not match, read: 2, total: 3"));
}

TEST_F(HeadGrouperTest, SavedGroupsCarryOverARestart)
{
    dl = {{"a.bin", entry("a.bin")}, {"b.bin", entry("b.bin")}, {"c.bin", entry("c.bin")}};
    newGrouper().startGroup({"a.bin", "b.bin", "c.bin"});
    sendNew("a.bin", kNew, kChunks);
    sendNew("b.bin", kNew, kChunks);
    grouper->closeAndWaitForGroup();

    HeadGrouper &g = newGrouper();
    EXPECT_EQ((std::set<std::string>{"a.bin", "b.bin"}), g.handlePreSavedHead());
    EXPECT_EQ(2 * 9, g.totalDownloadSize());
    g.startGroup({"c.bin"});
    sendNew("c.bin", kNew, kChunks);
    g.closeAndWaitForGroup();
    EXPECT_TRUE(g.targetSaveHeadGroup().empty());
    EXPECT_EQ(3 * 9, g.totalDownloadSize());

    EXPECT_EQ((std::vector<std::string>{"a.bin", "b.bin", "c.bin"}), paths(readHeadGroups()));
    EXPECT_EQ((std::vector<std::string>{"a.bin", "b.bin", "c.bin"}), chunkGroupPaths());
}

// A carry-over that fails part-way empties both files, so that grouping every file again leaves
// one record per file.
TEST_F(HeadGrouperTest, FailedCarryOverLeavesOneRecordPerFile)
{
    dl = {{"a.bin", entry("a.bin")}, {"b.bin", entry("b.bin")}};
    // The chunk file as it stands after a's group alone.
    newGrouper().startGroup({"a.bin", "b.bin"});
    sendNew("a.bin", kNew, kChunks);
    grouper->closeAndWaitForGroup();
    const std::size_t chunkFileAfterA = readFile(chunkFile).size();

    struct Case
    {
        const char *name;
        std::function<void()> damage;
        const char *log;
    };
    const std::vector<Case> cases = {
        {"head file cut inside its last record",
         [&] { ASSERT_EQ(0, ::truncate(headFile.c_str(), off_t(readFile(headFile).size() - 5))); },
         "refresh head file failed"},
        {"chunk file cut inside its last record",
         [&] { ASSERT_EQ(0, ::truncate(chunkFile.c_str(), off_t(readFile(chunkFile).size() - 5))); },
         "refresh chunk head file failed"},
        {"stopped between a file's two records",
         [&] { ASSERT_EQ(0, ::truncate(chunkFile.c_str(), off_t(chunkFileAfterA))); },
         "refresh head files differ"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        newGrouper().startGroup({"a.bin", "b.bin"});
        sendNew("a.bin", kNew, kChunks);
        sendNew("b.bin", kNew, kChunks);
        grouper->closeAndWaitForGroup();
        c.damage();

        HeadGrouper &g = newGrouper();
        EXPECT_TRUE(g.handlePreSavedHead().empty());
        EXPECT_TRUE(log.contains(c.log));
        EXPECT_FALSE(psm->state().HasSavedHead.load());
        EXPECT_EQ(0, g.totalDownloadSize());
        g.startGroup({"a.bin", "b.bin"});
        sendNew("b.bin", kNew, kChunks);
        sendNew("a.bin", kNew, kChunks);
        g.closeAndWaitForGroup();

        EXPECT_EQ((std::vector<std::string>{"b.bin", "a.bin"}), paths(readHeadGroups()));
        EXPECT_EQ((std::vector<std::string>{"b.bin", "a.bin"}), chunkGroupPaths());
    }
}

} // namespace
} // namespace fetchrelay::download
