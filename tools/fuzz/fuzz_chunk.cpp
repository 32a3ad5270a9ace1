// A CDN object (chunk) as it arrives: AES-CTR decryption and decompression by the manifest's
// method, fed in pieces as the fetch queue feeds them, then the chunk writer cutting the plain
// bytes into the file's blocks and checking them.
//
// Input: method byte, key length byte, the key's hex digits, piece size byte, block size byte,
// flags byte, then the object. The blocks are cut from the decoded bytes with their true
// checksums, so that the writer's own paths are reached; flags damage one checksum or the
// announced size.
#include "DownloaderSupport.h"

#include "ChunkWriter.h"
#include "MemoryBlockSink.h"

#include "AesKey.h"
#include "Checksum.h"
#include "base/ErrorCollector.h"
#include "compress/Compress.h"

#include <algorithm>

using namespace fetchrelay;

namespace {

constexpr std::size_t kMaxPlain = 4u << 20;

struct Reader
{
    const std::uint8_t *data;
    std::size_t size;
    std::size_t at = 0;

    int byte() { return at < size ? data[at++] : 0; }
    std::string take(std::size_t n)
    {
        n = std::min(n, size - at);
        std::string bytes(reinterpret_cast<const char *>(data) + at, n);
        at += n;
        return bytes;
    }
    std::string rest() { return take(size - at); }
};

// The plain bytes of the object, or nothing when it is refused.
std::optional<std::string> decode(std::string object, const std::string &keyHex, int method,
                                  std::size_t piece)
{
    if (!keyHex.empty()) {
        Result<std::unique_ptr<utils::AesCtr>> cipher = utils::AesCtr::create(keyHex);
        if (!cipher.ok())
            return std::nullopt;
        for (std::size_t at = 0; at < object.size(); at += piece)
            cipher.value()->apply(object.data() + at, std::min(piece, object.size() - at));
    }
    std::unique_ptr<compress::Decoder> decoder = compress::NewDecoder(method);
    std::string plain;
    const compress::Sink sink = [&plain](const char *data, std::size_t len) -> Error {
        if (plain.size() + len > kMaxPlain)
            return Error("too large");
        plain.append(data, len);
        return {};
    };
    for (std::size_t at = 0; at < object.size(); at += piece)
        if (decoder->feed(object.data() + at, std::min(piece, object.size() - at), sink))
            return std::nullopt;
    if (decoder->finish())
        return std::nullopt;
    return plain;
}

void write(const std::string &plain, std::size_t blockLength, std::size_t piece, int flags)
{
    fuzz::DownloaderRun &run = fuzz::downloaderRun();
    std::vector<common::SumBuf> sbs;
    std::vector<int> indexes;
    for (std::size_t at = 0; at < plain.size(); at += blockLength) {
        const std::string_view block = std::string_view(plain).substr(at, blockLength);
        common::SumBuf sb;
        sb.Offset = std::int64_t(at);
        sb.Len = std::int64_t(block.size());
        // Strong or weak check, as heads carry them.
        if (flags & 1)
            sb.Sum1 = common::Checksum1(block.substr(0, 700));
        else
            sb.Sum3 = common::CalcXXHash(block);
        sb.ChunkId = "c1";
        sb.ChunkOffset = std::int64_t(at);
        indexes.push_back(int(sbs.size()));
        sbs.push_back(std::move(sb));
    }
    if ((flags & 2) && !sbs.empty())
        sbs[flags % sbs.size()].Sum3 = "0000000000000000";
    std::int32_t size = std::int32_t(plain.size());
    if (flags & 4)
        size += (flags & 8) ? 1 : -1;
    auto sink = std::make_shared<download::MemoryBlockSink>();
    auto writer = std::make_shared<download::ChunkWriter>(
        run.ctx, run.settings, "c1", size, "http://127.0.0.1/c1", sink, 0, sbs, indexes,
        std::vector<std::int64_t>(sbs.size(), -1));
    try {
        for (std::size_t at = 0; at < plain.size(); at += piece)
            if (writer->Write(plain.data() + at, std::min(piece, plain.size() - at)))
                return;
        (void)writer->Close();
    } catch (const base::Exception &) {
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::downloaderRun();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    Reader in{data, size};
    const int method = in.byte() % 4; // 3: an unknown method, decoded as gzip
    const std::string keyHex = in.take(std::size_t(in.byte() % 80));
    const std::size_t piece = 1 + std::size_t(in.byte()) * 97;
    const std::size_t blockLength = 1 + std::size_t(in.byte()) * 61;
    const int flags = in.byte();
    const std::optional<std::string> plain = decode(in.rest(), keyHex, method, piece);
    if (plain)
        write(*plain, blockLength, piece, flags);
    return 0;
}
