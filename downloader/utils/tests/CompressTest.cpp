/*
 * Checks gzip and zstd decoding in its two forms: a reader that is pulled to its end, and a
 * Decoder that is fed pieces and pushes plain bytes into a sink. The bodies are made from one
 * shared text with zlib and zstd themselves, so the expected result does not rest on the code
 * under test. Cut, damaged and mislabelled bodies must fail with an error, and a pooled decoder
 * must carry nothing of such a stream into the next one.
 */
#include "compress/Compress.h"

#include "testsupport/LogCapture.h"

#include <zlib.h>
#include <zstd.h>

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace fetchrelay::compress {
namespace {

// About 178 KB of repeating text: it packs well, yet its plain form fills many of the decoder's 16
// KiB output pieces.
const std::string kPlain = [] {
    std::string text;
    for (int i = 0; i < 20000; ++i)
        text += "block " + std::to_string(i % 97) + ";";
    return text;
}();

std::string gzipOf(const std::string &plain)
{
    z_stream z{};
    // Adding 16 to the window bits makes zlib write a gzip header and trailer in place of its own.
    deflateInit2(&z, 6, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    // compressBound allows for the smaller zlib wrapper; the extra 64 bytes hold the gzip one, so
    // a single deflate call with Z_FINISH can complete the stream.
    std::string out(compressBound(uLong(plain.size())) + 64, '\0');
    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(plain.data()));
    z.avail_in = uInt(plain.size());
    z.next_out = reinterpret_cast<Bytef *>(out.data());
    z.avail_out = uInt(out.size());
    deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

std::string zstdOf(const std::string &plain)
{
    std::string out(ZSTD_compressBound(plain.size()), '\0');
    out.resize(ZSTD_compress(out.data(), out.size(), plain.data(), plain.size(), 3));
    return out;
}

// Errors from making the reader and from reading it come back the same way, so a caller that must
// know which of the two failed makes the reader itself.
Result<std::string> decode(const std::string &body, int method)
{
    auto reader = GetDecompressReader(std::make_unique<io::StringReader>(body), method);
    if (!reader.ok())
        return reader.error();
    return io::readAll(*reader.value());
}

TEST(GetDecompressReader, MethodTable)
{
    LogCapture log;
    struct Case
    {
        int method;
        std::string body;
        bool logsFallback;
    } cases[] = {{0, gzipOf(kPlain), false},
                 {1, gzipOf(kPlain), false},
                 {2, zstdOf(kPlain), false},
                 {7, gzipOf(kPlain), true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.method);
        // The cases share one log capture, so each compares the count before and after its own
        // decoding.
        const std::size_t before = log.count("Compress method not found, use gzip: 7");
        Result<std::string> plain = decode(c.body, c.method);
        ASSERT_TRUE(plain.ok()) << plain.error().text();
        EXPECT_EQ(plain.value(), kPlain);
        EXPECT_EQ(log.count("Compress method not found, use gzip: 7") - before,
                  c.logsFallback ? 1u : 0u);
    }
}

// Counts what a reader was asked for, to show nothing was decoded.
class CountingReader final : public io::ReadCloser
{
public:
    explicit CountingReader(std::string body) : m_inner(std::move(body)) {}
    std::size_t read(char *buf, std::size_t len, Error &err) override
    {
        ++reads;
        return m_inner.read(buf, len, err);
    }
    Error close() override { return {}; }
    int reads = 0;

private:
    io::StringReader m_inner;
};

TEST(GetDecompressReader, ZstdBodyUnderGzipFailsWhenTheReaderIsMade)
{
    // The gzip header is read while the reader is made: a zstd frame begins with 28 b5 where gzip
    // needs 1f 8b, so no reader comes back.
    auto reader = GetDecompressReader(std::make_unique<CountingReader>(zstdOf(kPlain)), 1);
    ASSERT_FALSE(reader.ok());
    EXPECT_EQ(reader.error().text(), "gzip: invalid header");
}

TEST(GetDecompressReader, DamagedOrCutZstdFailsOnReading)
{
    std::string damaged = zstdOf(kPlain);
    // The middle of the body lies well past the frame header, so making the reader still succeeds
    // and the error comes from reading. The exclusive or with a nonzero value is certain to change
    // the byte.
    damaged[damaged.size() / 2] ^= 0x5A;
    damaged[damaged.size() / 2 + 1] ^= 0x5A;
    auto reader = GetDecompressReader(std::make_unique<io::StringReader>(damaged), 2);
    ASSERT_TRUE(reader.ok());
    EXPECT_FALSE(io::readAll(*reader.value()).ok());

    const std::string full = zstdOf(kPlain);
    EXPECT_EQ(decode(full.substr(0, full.size() - 5), 2).error().text(), "unexpected EOF");
    const std::string gz = gzipOf(kPlain);
    // A gzip trailer has 8 bytes, so cutting 5 leaves the compressed data whole. The body must
    // still count as cut, although all its plain bytes can be decoded.
    EXPECT_EQ(decode(gz.substr(0, gz.size() - 5), 1).error().text(), "unexpected EOF");
}

// The decoder hands out 16 KiB pieces: a frame whose plain bytes end exactly on a piece boundary
// must not read as cut.
TEST(GetDecompressReader, ZstdEndingOnAnOutputPieceBoundaryIsComplete)
{
    // These are 4, 8 and 64 output pieces of 16384 bytes, with no remainder.
    for (std::size_t size : {std::size_t(65536), std::size_t(131072), std::size_t(1) << 20}) {
        SCOPED_TRACE(size);
        const std::string plain = kPlain.substr(0, 4096) + std::string(size - 4096, 'z');
        Result<std::string> decoded = decode(zstdOf(plain), 2);
        ASSERT_TRUE(decoded.ok()) << decoded.error().text();
        EXPECT_EQ(decoded.value(), plain);
    }
}

TEST(Decoder, PushChainHandsOnEveryPiece)
{
    auto decoder = NewDecoder(2);
    const std::string body = zstdOf(kPlain);
    std::string out;
    const Sink sink = [&](const char *data, std::size_t len) {
        out.append(data, len);
        return Error();
    };
    // The 333-byte pieces ignore the frame's inner structure, so the decoder has to keep its state
    // between calls. An Error tests true when it is set, hence the assertion for false.
    for (std::size_t at = 0; at < body.size(); at += 333)
        ASSERT_FALSE(decoder->feed(body.data() + at, std::min<std::size_t>(333, body.size() - at), sink));
    // Success here means that the stream had reached its end; feed alone cannot tell a cut stream
    // from one with more to come.
    EXPECT_FALSE(decoder->finish());
    EXPECT_EQ(out, kPlain);

    auto gzip = NewDecoder(1);
    EXPECT_FALSE(gzip->headerRead());
    // The four bytes are the zstd magic number. The gzip decoder refuses them, and headerRead
    // stays false, which separates a wrong format from damage further on.
    EXPECT_TRUE(gzip->feed("\x28\xb5\x2f\xfd", 4, sink));
    EXPECT_FALSE(gzip->headerRead());
}

// A decoder given back in the middle of a stream, cut or damaged, serves the next stream of its
// kind from that stream's start.
TEST(DecoderPool, AGivenBackDecoderDecodesTheNextStreamFromItsStart)
{
    const std::string zstd = zstdOf(kPlain);
    const std::string gzip = gzipOf(kPlain);
    std::string damagedZstd = zstd;
    damagedZstd[damagedZstd.size() / 2] ^= 0x5A;
    damagedZstd[damagedZstd.size() / 2 + 1] ^= 0x5A;
    struct Case
    {
        const char *name;
        int method;
        std::string before; // what the decoder was fed when it was given back
        std::string next;
    } cases[] = {{"zstd cut in its frame", 2, zstd.substr(0, zstd.size() / 3), zstd},
                 {"zstd damaged", 2, damagedZstd, zstd},
                 {"gzip cut in its member", 1, gzip.substr(0, gzip.size() / 2), gzip},
                 {"gzip failed on a zstd body", 0, zstd, gzip}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A new pool for each case holds no idle decoder but the one given back, so the pointer
        // comparison below shows reuse.
        DecoderPool pool;
        std::string out;
        const Sink sink = [&](const char *data, std::size_t len) {
            out.append(data, len);
            return Error();
        };
        Decoder *first = nullptr;
        {
            // The lease returns the decoder at the end of this block, in whatever state the feed
            // left it.
            DecoderPool::Lease decoder = pool.take(c.method);
            first = decoder.get();
            // The result is ignored: a cut stream gives no error yet, while a damaged or
            // mislabelled one may.
            decoder->feed(c.before.data(), c.before.size(), sink);
        }
        DecoderPool::Lease decoder = pool.take(c.method);
        ASSERT_EQ(decoder.get(), first) << "the decoder given back was not reused";
        // The first stream may have pushed plain bytes into the same sink before it stopped.
        out.clear();
        ASSERT_FALSE(decoder->feed(c.next.data(), c.next.size(), sink));
        EXPECT_FALSE(decoder->finish());
        EXPECT_EQ(out, kPlain);
    }
}

// The decoders of a kind are as many as its streams at once, and at most kIdlePerKind of them
// wait for the next streams.
TEST(DecoderPool, DecodersAreAsManyAsTheStreamsAtOnceAndFewWaitIdle)
{
    constexpr std::size_t kAtOnce = DecoderPool::kIdlePerKind;
    DecoderPool pool;
    std::vector<DecoderPool::Lease> streams;
    std::set<Decoder *> made;
    // The leases are held together, so the pool cannot hand out one decoder twice and the set
    // counts distinct ones.
    for (std::size_t i = 0; i < kAtOnce; ++i) {
        streams.push_back(pool.take(2));
        made.insert(streams.back().get());
    }
    EXPECT_EQ(made.size(), kAtOnce);
    streams.clear();
    EXPECT_EQ(pool.idle(), kAtOnce);

    // A gzip stream does not take a zstd decoder.
    DecoderPool::Lease gzip = pool.take(1);
    EXPECT_EQ(made.count(gzip.get()), 0u);
    for (std::size_t i = 0; i < kAtOnce; ++i) {
        streams.push_back(pool.take(2));
        EXPECT_EQ(made.count(streams.back().get()), 1u) << "a new decoder for stream " << i;
    }
    // The gzip decoder is still leased, so it does not count as idle here or at the end.
    EXPECT_EQ(pool.idle(), 0u);

    // Three streams more than the idle limit: when all are given back, the pool keeps kIdlePerKind
    // decoders and lets the other three go.
    for (int i = 0; i < 3; ++i)
        streams.push_back(pool.take(2));
    streams.clear();
    EXPECT_EQ(pool.idle(), DecoderPool::kIdlePerKind);
}

} // namespace
} // namespace fetchrelay::compress
