// A buffered writer whose buffer comes from the shared byte pool and goes back to it on Free(),
// so the many short-lived writers of chunk files and built files reuse a few large buffers.
// Otherwise a conventional buffered writer: writes collect in the buffer and reach the
// underlying writer when it is full or on Flush; a write error sticks until Reset.
#pragma once

#include "BytesPool.h"
#include "Io.h"

#include <cstdint>
#include <string>

namespace fetchrelay::reuse_bufio {

// A writer that can copy from a reader itself (Go's io.ReaderFrom).
class ReaderFrom
{
public:
    virtual ~ReaderFrom() = default;
    virtual std::int64_t readFrom(io::Reader &reader, Error &err) = 0;
};

class Writer final : public io::Writer, public ReaderFrom
{
public:
    // `w` itself when it is such a writer with a buffer of at least `size` bytes; otherwise a
    // new writer over `w` with a pooled buffer of `size` bytes (4096 for 0 or less).
    static Writer *NewWriterSize(io::Writer *w, int size);
    explicit Writer(io::Writer *w, int size);
    ~Writer() override;

    // The buffer size for `remaining` bytes still to write: `largest` at most, else the
    // remaining bytes (4096 at least), so that a buffer never outgrows its work.
    static int sizeFor(std::int64_t largest, std::int64_t remaining);

    // Hands the buffer back to the pool; the writer is not used afterwards.
    void Free();
    // Drops the buffered bytes and the error and writes to `w` from now on; a writer without a
    // buffer gets a new 4096-byte one (not from the pool). Nothing for the writer itself.
    void Reset(io::Writer *w);
    Error Flush();

    std::size_t write(const char *data, std::size_t len, Error &err) override;
    std::size_t Write(const std::string &data, Error &err) { return write(data.data(), data.size(), err); }
    Error WriteByte(char c);
    std::size_t WriteRune(char32_t r, Error &err);
    std::size_t WriteString(const std::string &s, Error &err) { return Write(s, err); }
    std::int64_t readFrom(io::Reader &reader, Error &err) override;

    int Size() const { return int(m_buf.size()); }
    int Buffered() const { return int(m_n); }
    int Available() const { return int(m_buf.size() - m_n); }

private:
    Error m_err;
    utils::Bytes m_buf; // size() is the writer's size
    std::size_t m_n = 0;
    io::Writer *m_wr;
};

// Reading that returns nothing 100 times in a row.
inline const ErrorKind kNoProgress{"multiple Read calls return no data or error"};

} // namespace fetchrelay::reuse_bufio
