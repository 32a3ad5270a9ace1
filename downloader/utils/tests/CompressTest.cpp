#include "compress/Compress.h"

#include "testsupport/LogCapture.h"

#include <zlib.h>
#include <zstd.h>

#include <gtest/gtest.h>

namespace fetchrelay::compress {
namespace {

const std::string kPlain = [] {
    std::string text;
    for (int i = 0; i < 20000; ++i)
        text += "block " + std::to_string(i % 97) + ";";
    return text;
}();

std::string gzipOf(const std::string &plain)
{
    z_stream z{};
    deflateInit2(&z, 6, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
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
    auto reader = GetDecompressReader(std::make_unique<CountingReader>(zstdOf(kPlain)), 1);
    ASSERT_FALSE(reader.ok());
    EXPECT_EQ(reader.error().text(), "gzip: invalid header");
}

TEST(GetDecompressReader, DamagedOrCutZstdFailsOnReading)
{
    std::string damaged = zstdOf(kPlain);
    damaged[damaged.size() / 2] ^= 0x5A;
    damaged[damaged.size() / 2 + 1] ^= 0x5A;
    auto reader = GetDecompressReader(std::make_unique<io::StringReader>(damaged), 2);
    ASSERT_TRUE(reader.ok());
    EXPECT_FALSE(io::readAll(*reader.value()).ok());

    const std::string full = zstdOf(kPlain);
    EXPECT_EQ(decode(full.substr(0, full.size() - 5), 2).error().text(), "unexpected EOF");
    const std::string gz = gzipOf(kPlain);
    EXPECT_EQ(decode(gz.substr(0, gz.size() - 5), 1).error().text(), "unexpected EOF");
}

// The decoder hands out 64 KiB pieces: a frame whose plain bytes end exactly on a piece boundary
// must not read as cut.
TEST(GetDecompressReader, ZstdEndingOnAnOutputPieceBoundaryIsComplete)
{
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
    for (std::size_t at = 0; at < body.size(); at += 333)
        ASSERT_FALSE(decoder->feed(body.data() + at, std::min<std::size_t>(333, body.size() - at), sink));
    EXPECT_FALSE(decoder->finish());
    EXPECT_EQ(out, kPlain);

    auto gzip = NewDecoder(1);
    EXPECT_FALSE(gzip->headerRead());
    EXPECT_TRUE(gzip->feed("\x28\xb5\x2f\xfd", 4, sink));
    EXPECT_FALSE(gzip->headerRead());
}

} // namespace
} // namespace fetchrelay::compress
