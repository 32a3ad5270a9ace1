// A file's cross-file match index as the CDN sends it, after decryption and decompression: the
// writer's digest and decode, and the conversion into the maps the grouper reads.
#include "DownloaderSupport.h"

#include "HeadWriters.h"

#include "Checksum.h"
#include "base/ErrorCollector.h"

#include <cstdlib>

using namespace fetchrelay;

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::downloaderRun();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    fuzz::DownloaderRun &run = fuzz::downloaderRun();
    const std::string bytes(reinterpret_cast<const char *>(data) + 1, size - 1);
    const std::string digest = (data[0] & 1) ? common::CalcXXHash(bytes) : std::string();
    auto queue = std::make_shared<download::HeadInfoQueue>(1);
    download::CrossFileIndexWriter writer(run.ctx, "data/a.pak", std::int64_t(bytes.size()), digest,
                                          true, queue);
    if (writer.Write(bytes.data(), bytes.size()))
        return 0;
    try {
        if (writer.Close())
            return 0;
    } catch (const base::Exception &) {
        return 0;
    }
    std::optional<download::HeadInfo> info = queue->pop(run.ctx);
    if (!info || !info->CrossFileIndex)
        std::abort();
    for (const auto &[index, position] : info->CrossFileIndex->MatchResult)
        (void)info->CrossFileIndex->MatchFile.count(position.FileIndex);
    return 0;
}
