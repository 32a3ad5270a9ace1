#include "reuse_bufio/Writer.h"

#include <gtest/gtest.h>

namespace fetchrelay::reuse_bufio {
namespace {

// Records every write; can fail from a chosen write on.
class Sink final : public io::Writer
{
public:
    std::size_t write(const char *data, std::size_t len, Error &err) override
    {
        if (failFrom >= 0 && int(writes.size()) >= failFrom) {
            err = Error("disk gone");
            return 0;
        }
        writes.emplace_back(data, len);
        return len;
    }
    std::vector<std::string> writes;
    int failFrom = -1;
};

TEST(ReuseBufio, NewWriterSizeReusesALargeEnoughWriterAndDefaultsTo4096)
{
    Sink sink;
    std::unique_ptr<Writer> w(Writer::NewWriterSize(&sink, 0));
    EXPECT_EQ(w->Size(), 4096);
    EXPECT_EQ(Writer::NewWriterSize(w.get(), 4000), w.get());
    std::unique_ptr<Writer> over(Writer::NewWriterSize(w.get(), 8192));
    EXPECT_NE(over.get(), w.get());
    over->Free();
    w->Free();
}

TEST(ReuseBufio, WriteFillsTheFreeRoomFlushesAndBuffersTheRest)
{
    Sink sink;
    Writer w(&sink, 6);
    Error err;
    w.Write("ab", err);
    EXPECT_EQ(w.Available(), 4);
    EXPECT_EQ(w.Write("0123456789", err), 10u);
    EXPECT_FALSE(err);
    ASSERT_EQ(sink.writes.size(), 1u);
    EXPECT_EQ(sink.writes[0], "ab0123");
    EXPECT_EQ(w.Buffered(), 6);
    EXPECT_FALSE(w.Flush());
    EXPECT_EQ(sink.writes[1], "456789");

    // A large write with an empty buffer goes straight through.
    EXPECT_EQ(w.Write(std::string(20, 'x'), err), 20u);
    EXPECT_EQ(sink.writes[2], std::string(20, 'x'));
    w.Free();
}

TEST(ReuseBufio, WriteErrorSticksUntilReset)
{
    Sink sink;
    sink.failFrom = 0;
    Writer w(&sink, 4);
    Error err;
    w.Write("abc", err);
    EXPECT_EQ(w.Flush().text(), "disk gone");
    Error again;
    EXPECT_EQ(w.Write("z", again), 0u);
    EXPECT_EQ(again.text(), "disk gone");
    EXPECT_EQ(w.WriteByte('q').text(), "disk gone");
    EXPECT_EQ(w.Flush().text(), "disk gone");
    EXPECT_EQ(sink.writes.size(), 0u);

    Sink other;
    w.Reset(&other);
    EXPECT_FALSE(w.WriteByte('q'));
    EXPECT_FALSE(w.Flush());
    EXPECT_EQ(other.writes.at(0), "q");
    w.Free();
}

TEST(ReuseBufio, RunesAndReadFrom)
{
    Sink sink;
    Writer w(&sink, 5);
    Error err;
    EXPECT_EQ(w.WriteRune(U'é', err), 2u);
    EXPECT_EQ(w.WriteRune(U'游', err), 3u); // fewer than 4 free: flushed first
    EXPECT_FALSE(w.Flush());
    std::string all;
    for (const auto &s : sink.writes)
        all += s;
    EXPECT_EQ(all, "é游");

    io::StringReader input("0123456789");
    Sink copy;
    Writer r(&copy, 4);
    Error readErr;
    EXPECT_EQ(r.readFrom(input, readErr), 10);
    EXPECT_FALSE(readErr);
    EXPECT_FALSE(r.Flush());
    all.clear();
    for (const auto &s : copy.writes)
        all += s;
    EXPECT_EQ(all, "0123456789");
    w.Free();
    r.Free();
}

// A reader that never returns anything.
class Silent final : public io::Reader
{
public:
    std::size_t read(char *, std::size_t, Error &) override { return 0; }
};

TEST(ReuseBufio, HundredEmptyReadsFail)
{
    Sink sink;
    Writer w(&sink, 8);
    Silent silent;
    Error err;
    EXPECT_EQ(w.readFrom(silent, err), 0);
    EXPECT_TRUE(err.is(kNoProgress));
    w.Free();
}

} // namespace
} // namespace fetchrelay::reuse_bufio
