// A file's checksum index (head) as the CDN sends it, after decryption and decompression: the
// head writer's size, digest, decode and chunk-list checks, then what the engine builds from an
// accepted head (the block lookup table, matches of its own blocks, the saved head record).
#include "DownloaderSupport.h"

#include "HeadGroupRecords.h"
#include "HeadWriters.h"

#include "Checksum.h"
#include "base/ErrorCollector.h"

#include <cstdio>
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
    const int headType = data[0] % 3;
    const std::int64_t stageSize = (data[0] & 4) ? 0 : 4096;
    const std::string bytes(reinterpret_cast<const char *>(data) + 1, size - 1);
    const std::string digest = (data[0] & 8) ? common::CalcXXHash(bytes) : std::string();

    auto queue = std::make_shared<download::HeadInfoQueue>(1);
    download::HeadWriter writer(run.ctx, "data/a.pak", std::int64_t(bytes.size()), stageSize,
                                digest, "md5", headType, false, headType != 0, *run.state, queue);
    if (writer.Write(bytes.data(), bytes.size()))
        return 0;
    try {
        if (writer.Close())
            return 0;
    } catch (const base::Exception &) {
        return 0; // refused with its coded failure
    }
    std::optional<download::HeadInfo> info = queue->pop(run.ctx);
    if (!info || !info->Head)
        std::abort();
    const std::shared_ptr<common::SumHead> head = info->Head;

    (void)common::generateHashTable(*head);
    common::FileMatcher matcher(head, head->BlockLength);
    for (std::size_t i = 0; i < head->Sums.size() && i < 4096; ++i)
        (void)matcher.FindSameSumBuf(head->Sums[i]);

    const download::SumHeadRecord record = download::toSumHeadRecord(*head);
    const nlohmann::json saved = record;
    const nlohmann::json again = download::toSumHeadRecord(*download::toSumHead(record));
    if (saved != again) {
        std::fprintf(stderr, "saved head does not read back\n");
        std::abort();
    }
    return 0;
}
