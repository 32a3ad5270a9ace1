#include "compress/Compress.h"

#include "base/log/Log.h"

#include <zlib.h>
#include <zstd.h>

#include <cstring>
#include <string>

namespace fetchrelay::compress {
namespace {

// The decoded bytes are handed on in pieces of this size (libcurl's largest body piece).
constexpr std::size_t kOutPiece = 16 * 1024;

// RFC 1952, members read one after the other as long as input follows (Go's multistream).
class GzipDecoder final : public Decoder
{
public:
    GzipDecoder()
    {
        std::memset(&m_z, 0, sizeof m_z);
        inflateInit2(&m_z, 16 + MAX_WBITS);
        resetHeader();
    }
    ~GzipDecoder() override { inflateEnd(&m_z); }

    Error feed(const char *data, std::size_t len, const Sink &sink) override
    {
        if (m_failed)
            return m_failed;
        m_z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data));
        m_z.avail_in = uInt(len);
        char *const out = m_out.get();
        while (m_z.avail_in > 0) {
            if (m_ended) {
                // Another member follows.
                inflateReset(&m_z);
                resetHeader();
                m_ended = false;
            }
            m_z.next_out = reinterpret_cast<Bytef *>(out);
            m_z.avail_out = uInt(kOutPiece);
            const int rc = inflate(&m_z, Z_NO_FLUSH);
            const std::size_t produced = kOutPiece - m_z.avail_out;
            if (produced > 0) {
                if (Error err = sink(out, produced))
                    return m_failed = err;
            }
            if (rc == Z_STREAM_END) {
                m_ended = true;
                m_everEnded = true;
                continue;
            }
            if (rc == Z_DATA_ERROR || rc == Z_NEED_DICT || rc == Z_MEM_ERROR) {
                return m_failed = Error(m_header.done == 1 ? "flate: corrupt input"
                                                      : "gzip: invalid header");
            }
            if (rc == Z_BUF_ERROR && produced == 0)
                break;
        }
        return {};
    }

    Error finish() override
    {
        if (m_failed)
            return m_failed;
        if (!m_ended)
            return m_failed = Error(m_everEnded || m_header.done == 1 ? "unexpected EOF" : "EOF");
        return {};
    }

    bool headerRead() const override { return m_header.done == 1 || m_ended; }

    void reset() override
    {
        inflateReset(&m_z);
        resetHeader();
        m_ended = false;
        m_everEnded = false;
        m_failed = Error();
    }

private:
    void resetHeader()
    {
        std::memset(&m_header, 0, sizeof m_header);
        inflateGetHeader(&m_z, &m_header);
    }

    z_stream m_z;
    gz_header m_header;
    // Off the stack: a fetch thread would keep the pages of its largest stack for its lifetime.
    const std::unique_ptr<char[]> m_out{new char[kOutPiece]};
    bool m_ended = false;
    bool m_everEnded = false;
    Error m_failed;
};

class ZstdDecoder final : public Decoder
{
public:
    ZstdDecoder() : m_stream(ZSTD_createDStream()) { ZSTD_initDStream(m_stream); }
    ~ZstdDecoder() override { ZSTD_freeDStream(m_stream); }

    Error feed(const char *data, std::size_t len, const Sink &sink) override
    {
        if (m_failed)
            return m_failed;
        ZSTD_inBuffer in{data, len, 0};
        char *const out = m_out.get();
        while (in.pos < in.size || m_pending) {
            ZSTD_outBuffer o{out, kOutPiece, 0};
            const std::size_t consumedBefore = in.pos;
            const std::size_t rc = ZSTD_decompressStream(m_stream, &o, &in);
            if (ZSTD_isError(rc))
                return m_failed = Error(std::string("zstd decompress failed: ")
                                        + ZSTD_getErrorName(rc));
            // A call that neither took input nor gave output (the check after a full output
            // piece) answers with the next frame's header size: the frame state stays as it was.
            if (in.pos != consumedBefore || o.pos > 0)
                m_frameOpen = rc != 0;
            m_pending = o.pos == o.size; // the output may hold more
            if (o.pos > 0) {
                if (Error err = sink(out, o.pos))
                    return m_failed = err;
            }
            if (o.pos == 0 && in.pos == in.size)
                break;
        }
        return {};
    }

    Error finish() override
    {
        if (m_failed)
            return m_failed;
        if (m_frameOpen)
            return m_failed = Error("unexpected EOF");
        return {};
    }

    bool headerRead() const override { return true; }

    void reset() override
    {
        ZSTD_DCtx_reset(m_stream, ZSTD_reset_session_only);
        m_frameOpen = false;
        m_pending = false;
        m_failed = Error();
    }

private:
    ZSTD_DStream *m_stream;
    const std::unique_ptr<char[]> m_out{new char[kOutPiece]};
    bool m_frameOpen = false;
    bool m_pending = false;
    Error m_failed;
};

// Pulls compressed input from the base reader and hands out what the decoder made of it.
class DecodingReader final : public io::ReadCloser
{
public:
    DecodingReader(std::unique_ptr<io::ReadCloser> base, std::unique_ptr<Decoder> decoder)
        : m_base(std::move(base)), m_decoder(std::move(decoder))
    {
    }

    // Reads input until the decoder has checked its header (gzip), the input ends or fails.
    Error readHeader()
    {
        while (!m_decoder->headerRead() && !m_done) {
            if (Error err = pull())
                return err;
        }
        return m_decoder->headerRead() ? Error() : m_endError;
    }

    std::size_t read(char *buf, std::size_t len, Error &err) override
    {
        while (m_out.size() == m_outAt && !m_done) {
            if (Error e = pull()) {
                err = e;
                return 0;
            }
        }
        const std::size_t n = std::min(len, m_out.size() - m_outAt);
        std::memcpy(buf, m_out.data() + m_outAt, n);
        m_outAt += n;
        if (m_out.size() == m_outAt && m_done)
            err = m_endError ? m_endError : io::eof();
        return n;
    }

    Error close() override { return m_base->close(); }

private:
    Error pull()
    {
        if (m_outAt == m_out.size()) {
            m_out.clear();
            m_outAt = 0;
        }
        char in[kOutPiece];
        Error readErr;
        const std::size_t n = m_base->read(in, sizeof in, readErr);
        Error err = m_decoder->feed(in, n, [this](const char *data, std::size_t len) {
            m_out.append(data, len);
            return Error();
        });
        if (err)
            return err;
        if (readErr) {
            m_done = true;
            m_endError = readErr.is(io::kEof) ? m_decoder->finish() : readErr;
        }
        return {};
    }

    std::unique_ptr<io::ReadCloser> m_base;
    std::unique_ptr<Decoder> m_decoder;
    std::string m_out;
    std::size_t m_outAt = 0;
    bool m_done = false;
    Error m_endError;
};

enum Kind { kGzip = 0, kZstd = 1 };

Kind kindOf(int method)
{
    switch (method) {
    case 0:
    case 1:
        return kGzip;
    case 2:
        return kZstd;
    default:
        FR_LOG.error("Compress method not found, use gzip:", method);
        return kGzip;
    }
}

std::unique_ptr<Decoder> make(Kind kind)
{
    if (kind == kZstd)
        return std::make_unique<ZstdDecoder>();
    return std::make_unique<GzipDecoder>();
}

} // namespace

std::unique_ptr<Decoder> NewDecoder(int method)
{
    return make(kindOf(method));
}

DecoderPool::Lease DecoderPool::take(int method)
{
    const Kind kind = kindOf(method);
    std::unique_ptr<Decoder> decoder;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        std::vector<std::unique_ptr<Decoder>> &idle = m_idle[kind];
        if (!idle.empty()) {
            decoder = std::move(idle.back());
            idle.pop_back();
        }
    }
    if (decoder)
        decoder->reset();
    else
        decoder = make(kind);
    return Lease(decoder.release(), GiveBack{this, kind});
}

void DecoderPool::GiveBack::operator()(Decoder *decoder) const
{
    std::unique_ptr<Decoder> owned(decoder);
    std::lock_guard<std::mutex> lock(pool->m_mutex);
    std::vector<std::unique_ptr<Decoder>> &idle = pool->m_idle[kind];
    if (idle.size() < kIdlePerKind)
        idle.push_back(std::move(owned));
}

std::size_t DecoderPool::idle() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    std::size_t count = 0;
    for (const auto &idle : m_idle)
        count += idle.size();
    return count;
}

DecoderPool &Decoders()
{
    // Never destroyed: detached fetch threads may still give a decoder back at exit.
    static DecoderPool *const pool = new DecoderPool;
    return *pool;
}

Result<std::unique_ptr<io::ReadCloser>> GetDecompressReader(
    std::unique_ptr<io::ReadCloser> baseReader, int method)
{
    auto reader = std::make_unique<DecodingReader>(std::move(baseReader), NewDecoder(method));
    if (method != 2) {
        if (Error err = reader->readHeader())
            return err;
    }
    return std::unique_ptr<io::ReadCloser>(std::move(reader));
}

} // namespace fetchrelay::compress
