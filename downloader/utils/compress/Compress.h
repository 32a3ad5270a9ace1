// Decompression of CDN objects by the manifest's compress method: 0 and 1 gzip, 2 zstd, any other
// value gzip after an error line. A decoder is fed pieces of the compressed stream and hands its
// output on (the fetch queue's push chain); GetDecompressReader wraps one around a reader.
#pragma once

#include "Io.h"

#include <functional>
#include <memory>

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
};

// The decoder of `method`; logs "Compress method not found, use gzip:" for an unknown one.
std::unique_ptr<Decoder> NewDecoder(int method);

// A reader of the decompressed bytes of `baseReader`. For gzip the header is read and checked at
// once; a bad one fails here and no reader is made. Zstd never fails here.
Result<std::unique_ptr<io::ReadCloser>> GetDecompressReader(
    std::unique_ptr<io::ReadCloser> baseReader, int method);

} // namespace fetchrelay::compress
