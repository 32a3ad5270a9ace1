#include "SumHead.h"

#include "crossfile.pb.h"
#include "sumhead.pb.h"

#include <gtest/gtest.h>

namespace fetchrelay::common {
namespace {

::SumBuf *addBlock(::SumHead &pb, std::int64_t offset, std::uint32_t len)
{
    ::SumBuf *b = pb.add_sums();
    b->set_offset(offset);
    b->set_len(len);
    return b;
}

TEST(ConvertPbToHead, SortsBlocksByOffsetAndKeepsUnsignedValues)
{
    ::SumHead pb;
    pb.set_path("data\\a.pak");
    pb.set_blocklength(4096);
    pb.set_remainderlength(10);
    pb.set_checksumcount(3);
    pb.set_manifestid("m");
    addBlock(pb, 8192, 10)->set_chunkid("c2");
    ::SumBuf *first = addBlock(pb, 0, 4096);
    first->set_sum1(0xFFFFFFFFu);
    first->set_sum2("s2");
    first->set_sum3("0123456789abcdef");
    first->set_chunkid("c1");
    first->set_chunkoffset(0x80000001u);
    addBlock(pb, 4096, 4096)->set_chunkid("c1");
    ::SumChunk *chunk = pb.add_chunks();
    chunk->set_chunkid("c2");
    chunk->set_chunksize(0xFFFFFFF0u);
    chunk->set_decompresssize(10);
    chunk->set_url("https://cdn/c2");
    pb.add_chunks()->set_chunkid("c1");

    std::string wire = pb.SerializeAsString();
    ::SumHead decoded;
    ASSERT_TRUE(decoded.ParseFromString(wire));
    const auto head = ConvertPbToHead(decoded);

    EXPECT_EQ(head->Path, "data\\a.pak");
    EXPECT_EQ(head->BlockLength, 4096);
    EXPECT_EQ(head->RemainderLength, 10);
    EXPECT_EQ(head->ChecksumCount, 3);
    ASSERT_EQ(head->Sums.size(), 3u);
    EXPECT_EQ(head->Sums[0].Offset, 0);
    EXPECT_EQ(head->Sums[1].Offset, 4096);
    EXPECT_EQ(head->Sums[2].Offset, 8192);
    EXPECT_EQ(head->Sums[0].Sum1, 0xFFFFFFFFu);
    EXPECT_EQ(head->Sums[0].ChunkOffset, 0x80000001LL);
    EXPECT_EQ(head->Sums[0].Sum2, "s2");
    EXPECT_EQ(head->Sums[0].Sum3, "0123456789abcdef");
    ASSERT_EQ(head->Chunks.size(), 2u);
    EXPECT_EQ(head->Chunks[0].ChunkId, "c2"); // message order
    EXPECT_EQ(head->Chunks[0].ChunkSize, 0xFFFFFFF0LL);
    EXPECT_EQ(head->Chunks[0].Url, "https://cdn/c2");
}

TEST(ConvertPbToHead, EmptyHeadHasTwoEmptyLists)
{
    const auto head = ConvertPbToHead(::SumHead());
    EXPECT_TRUE(head->Sums.empty());
    EXPECT_TRUE(head->Chunks.empty());
}

TEST(ConvertPbToHead, UnknownFieldIsSkipped)
{
    ::SumHead pb;
    pb.set_path("a");
    addBlock(pb, 0, 5);
    std::string wire = pb.SerializeAsString();
    // Field 11, varint 7; and field 12, a length-delimited "xy".
    wire += std::string("\x58\x07\x62\x02xy", 6);
    ::SumHead decoded;
    ASSERT_TRUE(decoded.ParseFromString(wire));
    const auto head = ConvertPbToHead(decoded);
    EXPECT_EQ(head->Path, "a");
    ASSERT_EQ(head->Sums.size(), 1u);
    EXPECT_EQ(head->Sums[0].Len, 5);
}

TEST(ConvertPbToCrossFileIndex, CopiesBothMapsWithTheirKeys)
{
    ::CrossFileMatchIndex pb;
    auto &pos = (*pb.mutable_matchresult())[7];
    pos.set_fileindex(2);
    pos.set_offset(1LL << 40);
    auto &file = (*pb.mutable_matchfile())[2];
    file.set_name("a\\b.bin");
    file.set_stagesize(99);
    file.set_md5("m");
    file.set_xxhash("x");
    ::CrossFileMatchIndex decoded;
    ASSERT_TRUE(decoded.ParseFromString(pb.SerializeAsString()));

    const CrossFileMatchIndex index = ConvertPbToCrossFileIndex(decoded);
    ASSERT_EQ(index.MatchResult.count(7), 1u);
    EXPECT_EQ(index.MatchResult.at(7).FileIndex, 2);
    EXPECT_EQ(index.MatchResult.at(7).Offset, 1LL << 40);
    ASSERT_EQ(index.MatchFile.count(2), 1u);
    EXPECT_EQ(index.MatchFile.at(2).Name, "a\\b.bin");
    EXPECT_EQ(index.MatchFile.at(2).StageSize, 99);
    EXPECT_EQ(index.MatchFile.at(2).XXHash, "x");
}

} // namespace
} // namespace fetchrelay::common
