// Chunks fetched ahead of the build against generated content on the local server: each is taken
// once with its plain bytes, the budget bounds what is fetched, and a cancelled run wakes a take.
#include "ChunkPrefetch.h"
#include "GeneratedContent.h"
#include "ManifestEntries.h"

#include <gtest/gtest.h>

#include <thread>

namespace fetchrelay::download {
namespace {

class ChunkPrefetchTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::tie(ctx, cancel) = WithCancel(Context::background());
        // 1 KiB blocks, 3 a chunk: 9,000 bytes are three chunks of 3,072, 3,072 and 2,856.
        ASSERT_TRUE(content.start({{"a.pak", 9000}}));
        head = content.head("a.pak");
        ASSERT_EQ(head->Chunks.size(), 3u);
        content.reset();
        entry.Name = "a.pak";
        manifests["a.pak"] = &entry;
        for (const common::SumChunk &chunk : head->Chunks)
            group.NeedDownloadChunks.push_back(toSumChunkRecord(chunk));
        group.Path = "a.pak";
    }
    void TearDown() override { cancel(); }

    ContextPtr ctx;
    CancelFunc cancel;
    GeneratedContent content;
    std::shared_ptr<common::SumHead> head;
    common::Manifest entry;
    ManifestIndex manifests;
    FileChunkGroup group;
    downloader::RateCalculator meter;
};

TEST_F(ChunkPrefetchTest, ChunksWithinTheBudgetAreTakenOnceWithTheirPlainBytesAndNoOthersFetched)
{
    const std::vector<common::SumChunk> &chunks = head->Chunks;
    const std::int64_t budget = chunks[0].DecompressSize + chunks[1].DecompressSize;
    // Both fetches are under way before the build asks: a chunk not yet handed to a fetch is
    // left to the build.
    content.hold(chunks[0].Url, "first");
    content.hold(chunks[1].Url, "second");
    {
        ChunkPrefetch prefetch(ctx, manifests, content.key, {}, meter, budget);
        prefetch.offer(group);
        prefetch.endOffers();
        ASSERT_TRUE(content.waitHeld("first"));
        ASSERT_TRUE(content.waitHeld("second"));
        content.release("first");
        content.release("second");
        for (int i : {0, 1}) {
            const std::optional<std::string> bytes = prefetch.take(chunks[i].ChunkId);
            ASSERT_TRUE(bytes) << i;
            EXPECT_EQ(*bytes, content.fetch(chunks[i].Url)) << i;
            EXPECT_FALSE(prefetch.take(chunks[i].ChunkId)) << "taken twice: " << i;
        }
        EXPECT_FALSE(prefetch.take(chunks[2].ChunkId)) << "over the budget";
    }
    EXPECT_EQ(content.requests(chunks[0].Url), 2); // the prefetch's and the check's
    EXPECT_EQ(content.requests(chunks[2].Url), 0);
}

TEST_F(ChunkPrefetchTest, ACancelledRunWakesATakeOfAChunkInFlightWithNone)
{
    const common::SumChunk &chunk = head->Chunks[0];
    content.hold(chunk.Url, "chunk");
    ChunkPrefetch prefetch(ctx, manifests, content.key, {}, meter);
    prefetch.offer(group);
    ASSERT_TRUE(content.waitHeld("chunk"));
    std::optional<std::string> taken = std::string("not woken");
    std::thread taker([&] { taken = prefetch.take(chunk.ChunkId); });
    cancel();
    taker.join();
    EXPECT_FALSE(taken);
    content.release("chunk");
}

} // namespace
} // namespace fetchrelay::download
