/*
 * Collects small writes in one buffer and passes them on in larger pieces. The first m_n bytes of
 * m_buf are accepted but not yet handed to m_wr; the writing methods and readFrom append there and
 * call Flush when room runs out. An error from m_wr is kept in m_err and stops further output
 * until Reset clears it. Flush has to come before Free at the end, since neither Free nor the
 * destructor writes out what is left.
 */
#include "reuse_bufio/Writer.h"

#include <algorithm>
#include <cstring>

namespace fetchrelay::reuse_bufio {
namespace {

constexpr int kDefaultSize = 4096;
constexpr int kMaxConsecutiveEmptyReads = 100;

// Surrogates and values above 0x10FFFF become U+FFFD, so the result has 1 to 4 bytes and `out`
// needs room for 4. For example, U+20AC gives E2 82 AC.
std::size_t encodeUtf8(char32_t r, char *out)
{
    if (r > 0x10FFFF || (r >= 0xD800 && r <= 0xDFFF))
        r = 0xFFFD;
    if (r < 0x80) {
        out[0] = char(r);
        return 1;
    }
    if (r < 0x800) {
        out[0] = char(0xC0 | (r >> 6));
        out[1] = char(0x80 | (r & 0x3F));
        return 2;
    }
    if (r < 0x10000) {
        out[0] = char(0xE0 | (r >> 12));
        out[1] = char(0x80 | ((r >> 6) & 0x3F));
        out[2] = char(0x80 | (r & 0x3F));
        return 3;
    }
    out[0] = char(0xF0 | (r >> 18));
    out[1] = char(0x80 | ((r >> 12) & 0x3F));
    out[2] = char(0x80 | ((r >> 6) & 0x3F));
    out[3] = char(0x80 | (r & 0x3F));
    return 4;
}

} // namespace

Writer *Writer::NewWriterSize(io::Writer *w, int size)
{
    // A writer that is already large enough is not wrapped again, which would copy the bytes
    // twice.
    if (auto *b = dynamic_cast<Writer *>(w); b && b->Size() >= size)
        return b;
    return new Writer(w, size);
}

Writer::Writer(io::Writer *w, int size) : m_wr(w)
{
    if (size <= 0)
        size = kDefaultSize;
    m_buf = utils::BytesPool().Get(size);
    m_buf.resize(std::size_t(size));
}

int Writer::sizeFor(std::int64_t largest, std::int64_t remaining)
{
    // With `largest` 1048576, 100 remaining bytes give 4096, 300000 give 300000 and 5000000 give
    // 1048576. A `largest` below 4096 wins over the minimum.
    return int(std::min(largest, std::max<std::int64_t>(remaining, kDefaultSize)));
}

Writer::~Writer() = default;

void Writer::Free()
{
    utils::BytesPool().Put(std::move(m_buf));
    // A moved-from buffer has an unspecified state; the assignment makes Size() 0, which Reset
    // looks for.
    m_buf = utils::Bytes();
    m_n = 0;
}

void Writer::Reset(io::Writer *w)
{
    // Writing to itself would make Flush call write on the same object without end.
    if (w == this)
        return;
    if (m_buf.empty())
        m_buf.resize(kDefaultSize);
    m_err = Error();
    m_n = 0;
    m_wr = w;
}

Error Writer::Flush()
{
    if (m_err)
        return m_err;
    if (m_n == 0)
        return {};
    Error err;
    std::size_t n = m_wr->write(m_buf.data(), m_n, err);
    if (n < m_n && !err)
        err = Error("short write");
    if (err) {
        // A partial write keeps the unwritten tail at the front: with 4 of 10 bytes taken, the
        // other 6 move to offset 0 and m_n becomes 6.
        if (n > 0 && n < m_n)
            std::memmove(m_buf.data(), m_buf.data() + n, m_n - n);
        m_n -= n;
        m_err = err;
        return err;
    }
    m_n = 0;
    return {};
}

std::size_t Writer::write(const char *data, std::size_t len, Error &err)
{
    std::size_t taken = 0;
    // With a 4096-byte buffer holding 4000 bytes, a write of 5000 copies 96, flushes, then passes
    // the other 4904 straight on. Data that fits exactly skips the loop and leaves the buffer full
    // until the next call.
    while (len > std::size_t(Available()) && !m_err) {
        std::size_t n;
        if (m_n == 0) {
            // Large write, empty buffer: straight through, no copy.
            Error e;
            n = m_wr->write(data, len, e);
            if (e)
                m_err = e;
        } else {
            n = std::size_t(Available());
            std::memcpy(m_buf.data() + m_n, data, n);
            m_n += n;
            Flush();
        }
        taken += n;
        data += n;
        len -= n;
    }
    if (m_err) {
        err = m_err;
        return taken;
    }
    std::memcpy(m_buf.data() + m_n, data, len);
    m_n += len;
    return taken + len;
}

Error Writer::WriteByte(char c)
{
    if (m_err)
        return m_err;
    if (Available() <= 0 && Flush())
        return m_err;
    m_buf[m_n++] = c;
    return {};
}

std::size_t Writer::WriteRune(char32_t r, Error &err)
{
    if (r < 0x80) {
        err = WriteByte(char(r));
        return err ? 0 : 1;
    }
    if (m_err) {
        err = m_err;
        return 0;
    }
    if (Available() < 4) {
        if (Flush()) {
            err = m_err;
            return 0;
        }
        // Still too small after a flush means the whole buffer is under 4 bytes, so the encoded
        // bytes go through write, which can split them.
        if (Available() < 4) {
            char text[4];
            const std::size_t n = encodeUtf8(r, text);
            return write(text, n, err);
        }
    }
    const std::size_t n = encodeUtf8(r, m_buf.data() + m_n);
    m_n += n;
    return n;
}

std::int64_t Writer::readFrom(io::Reader &reader, Error &err)
{
    if (m_err) {
        err = m_err;
        return 0;
    }
    std::int64_t total = 0;
    for (;;) {
        if (Available() == 0) {
            if (Error e = Flush()) {
                err = e;
                return total;
            }
        }
        // Only with nothing buffered may the underlying writer read by itself, or its bytes would
        // overtake the buffered ones.
        if (m_n == 0) {
            if (auto *copier = dynamic_cast<ReaderFrom *>(m_wr)) {
                Error e;
                const std::int64_t n = copier->readFrom(reader, e);
                if (e)
                    m_err = e;
                err = e;
                return total + n;
            }
        }
        std::size_t n = 0;
        Error readErr;
        int empty = 0;
        for (; empty < kMaxConsecutiveEmptyReads; ++empty) {
            n = reader.read(m_buf.data() + m_n, std::size_t(Available()), readErr);
            if (n != 0 || readErr)
                break;
        }
        if (empty == kMaxConsecutiveEmptyReads) {
            err = Error(kNoProgress.name, 0, &kNoProgress);
            return total;
        }
        m_n += n;
        total += std::int64_t(n);
        if (readErr) {
            if (!readErr.is(io::kEof)) {
                err = readErr;
                return total;
            }
            break;
        }
    }
    // At the end of the input, a full buffer is flushed.
    if (Available() == 0)
        err = Flush();
    return total;
}

} // namespace fetchrelay::reuse_bufio
