// Decompression of CDN objects by the manifest's compress method: 0 and 1 gzip, 2 zstd, any other
// value gzip after an error line. A decoder is fed pieces of the compressed stream and hands its
// output on (the fetch queue's push chain); GetDecompressReader wraps one around a reader.
#pragma once

#include "Io.h"

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace fetchrelay::compress {

// Receives decoded bytes; an error stops the decoder and is returned by feed().
using Sink = std::function<Error(const char *data, std::size_t len)>;

class Decoder
{
public:
    virtual ~Decoder() = default;
    // Decodes the next piece of input into `sink`.
    virtual Error feed(const char *data, std::size_t len, const Sink &sink) = 0;
    // The input has ended: an error when the stream is incomplete.
    virtual Error finish() = 0;
    // Gzip: true once the member header has been read and checked (always true for zstd).
    virtual bool headerRead() const = 0;
    // Forgets the stream so far, failed or not, for a new one; keeps what the decoder allocated.
    virtual void reset() = 0;
};

// The decoder of `method`; logs "Compress method not found, use gzip:" for an unknown one.
std::unique_ptr<Decoder> NewDecoder(int method);

// Decoders lent for one stream each and taken back for the next, so that the objects of a run
// share a few decoders, and their tables and window buffers, instead of making one each: the
// decoders of a kind are as many as its streams in progress at once. A decoder given back waits
// for the next stream of its kind; one that would pass `kIdlePerKind` waiting is freed.
class DecoderPool
{
public:
    static constexpr std::size_t kIdlePerKind = 2;

    struct GiveBack
    {
        DecoderPool *pool;
        int kind;
        void operator()(Decoder *decoder) const;
    };
    using Lease = std::unique_ptr<Decoder, GiveBack>;

    DecoderPool() = default;
    DecoderPool(const DecoderPool &) = delete;
    DecoderPool &operator=(const DecoderPool &) = delete;

    // A decoder of `method` (as NewDecoder chooses it), ready for a new stream.
    Lease take(int method);
    // Decoders waiting for a stream, of every kind.
    std::size_t idle() const;

private:
    static constexpr int kKinds = 2;

    mutable std::mutex m_mutex;
    std::vector<std::unique_ptr<Decoder>> m_idle[kKinds];
};

// The pool of the process.
DecoderPool &Decoders();

// A reader of the decompressed bytes of `baseReader`. For gzip the header is read and checked at
// once; a bad one fails here and no reader is made. Zstd never fails here.
Result<std::unique_ptr<io::ReadCloser>> GetDecompressReader(
    std::unique_ptr<io::ReadCloser> baseReader, int method);

} // namespace fetchrelay::compress
