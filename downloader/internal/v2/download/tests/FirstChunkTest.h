// The first chunk (three blocks of 1 KiB) of a generated 10,000-byte file "data/a.pak", fetched
// once, with a one-connection pool to fetch it again and a chunk writer that cuts it into blocks.
#pragma once

#include "ChunkWriter.h"
#include "EngineSettings.h"
#include "GeneratedContent.h"

#include "QueueDownloader.h"
#include "testsupport/LogCapture.h"

#include <gtest/gtest.h>

namespace fetchrelay::download {

class FirstChunkTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(content.start({{"data/a.pak", 10000}}));
        pool = downloader::QueueDownloader::NewQueueDownloader("chunk-downloader", ctx, 1, meter);
        head = content.head("data/a.pak");
        chunk = head->Chunks.at(0);
        chunkBytes = content.fetch(chunk.Url);
        ASSERT_EQ(std::int64_t(chunkBytes.size()), chunk.DecompressSize);
    }
    void TearDown() override
    {
        cancel();
        pool->Close();
    }

    // A writer of the chunk into `sink`; `oldOffsets` places its blocks in the installed file,
    // none given: every block is found elsewhere (-1).
    std::shared_ptr<ChunkWriter> makeWriter(std::shared_ptr<BlockSink> sink,
                                            std::vector<std::int64_t> oldOffsets = {})
    {
        std::vector<common::SumBuf> sbs;
        std::vector<int> indexes;
        for (std::size_t i = 0; i < head->Sums.size(); ++i) {
            if (head->Sums[i].ChunkId == chunk.ChunkId) {
                sbs.push_back(head->Sums[i]);
                indexes.push_back(int(i));
            }
        }
        if (oldOffsets.empty())
            oldOffsets.assign(sbs.size(), -1);
        return std::make_shared<ChunkWriter>(
            ctx, settings, chunk.ChunkId, std::int32_t(chunk.DecompressSize), chunk.Url,
            std::move(sink), 0, sbs, indexes, std::move(oldOffsets));
    }

    GeneratedContent content;
    LogCapture log;
    downloader::RateCalculator meter;
    std::pair<ContextPtr, CancelFunc> run = WithCancel(Context::background());
    ContextPtr ctx = run.first;
    CancelFunc cancel = run.second;
    EngineSettings settings;
    std::shared_ptr<downloader::QueueDownloader> pool;
    std::shared_ptr<common::SumHead> head;
    common::SumChunk chunk;
    std::string chunkBytes;
};

} // namespace fetchrelay::download
