// The head grouping of one file from its three fetched parts (new head, old head, cross-file
// index), each taken through its writer's checks as the head phase takes it, then grouped: which
// chunks are fetched and which are rebuilt from blocks of installed files.
//
// Input: flags byte (bit 0: an old head, bit 1: a cross-file index), the new head's size (two
// bytes, little-endian) and bytes, the old head's size and bytes, then the cross-file index.
#include "DownloaderSupport.h"
#include "FuzzSupport.h"

#include "HeadGrouper.h"
#include "HeadWriters.h"
#include "PatchState.h"

#include "Checksum.h"
#include "base/ErrorCollector.h"

#include "crossfile.pb.h"
#include "sumhead.pb.h"

#include <cstdlib>

using namespace fetchrelay;
using namespace fetchrelay::download;

namespace {

constexpr char kTarget[] = "data/a.pak";
constexpr char kSource[] = "lib/src.bin";

common::Manifest entry(const std::string &name, const std::string &md5)
{
    common::Manifest m;
    m.Name = name;
    m.Md5 = md5;
    return m;
}

// One run's grouper; the installed version holds the cross-file source at index 3.
struct Grouping
{
    Grouping()
    {
        fuzz::DownloaderRun &run = fuzz::downloaderRun();
        psm = PatchStateManager::newPatchStateManager(
            run.ctx, PatchStateManager::Services{*run.state, run.settings, Clock::real(), 70},
            fuzz::isolate() + "/home/dl/patch", 0);
        run.state->SetPatchStateManager(psm);
        grouper = std::make_unique<HeadGrouper>(
            run.ctx, run.settings, psm, fuzz::isolate() + "/home/depot/70.index",
            fuzz::isolate() + "/home/depot/70.chunk",
            std::map<std::string, common::Manifest>{{kTarget, entry(kTarget, "m-new")}},
            std::map<std::string, common::Manifest>{{kSource, entry(kSource, "m-src")},
                                                    {kTarget, entry(kTarget, "m-old")}},
            std::map<std::string, std::int32_t>{{kSource, 3}, {kTarget, 1}},
            std::map<std::string, int>{{kTarget, 2}});
    }
    std::shared_ptr<PatchStateManager> psm;
    std::unique_ptr<HeadGrouper> grouper;
};

Grouping &grouping()
{
    static Grouping *g = new Grouping;
    return *g;
}

// The part as the head phase hands it to the grouper; none when its writer refuses it.
std::optional<HeadInfo> received(const std::string &bytes, int type)
{
    fuzz::DownloaderRun &run = fuzz::downloaderRun();
    auto queue = std::make_shared<HeadInfoQueue>(1);
    std::unique_ptr<downloader::DownloadWriter> writer;
    if (type == HeadTypeCrossFile)
        writer = std::make_unique<CrossFileIndexWriter>(
            run.ctx, kTarget, std::int64_t(bytes.size()), "", true, queue);
    else
        writer = std::make_unique<HeadWriter>(run.ctx, kTarget, std::int64_t(bytes.size()), 4096,
                                              "", "m-new", type, false, true, *run.state, queue);
    try {
        if (writer->Write(bytes.data(), bytes.size()) || writer->Close())
            return std::nullopt;
    } catch (const base::Exception &) {
        return std::nullopt;
    }
    return queue->pop(run.ctx);
}

struct Reader
{
    const std::uint8_t *data;
    std::size_t size;
    std::size_t at = 0;

    std::string part()
    {
        std::size_t n = 0;
        for (int i = 0; i < 2 && at < size; ++i)
            n |= std::size_t(data[at++]) << (8 * i);
        n = std::min(n, size - at);
        std::string bytes(reinterpret_cast<const char *>(data) + at, n);
        at += n;
        return bytes;
    }
    std::string rest() { return std::string(reinterpret_cast<const char *>(data) + at, size - at); }
};

std::string sized(const std::string &bytes)
{
    return std::string{char(bytes.size() & 0xff), char(bytes.size() >> 8)} + bytes;
}

// A new head of four blocks in two chunks, an old head with the same blocks in another order,
// and a cross-file index that finds three of them in the installed source.
void writeSeeds()
{
    const auto encoded = [](const std::string &content, const std::vector<std::string> &chunkOf) {
        ::SumHead pb;
        pb.set_path("data\\a.pak");
        pb.set_blocklength(4);
        std::map<std::string, std::uint32_t> sizes;
        std::vector<std::string> order;
        for (std::size_t i = 0; i * 4 < content.size(); ++i) {
            const std::string block = content.substr(i * 4, 4);
            if (sizes.count(chunkOf[i]) == 0)
                order.push_back(chunkOf[i]);
            ::SumBuf *sb = pb.add_sums();
            sb->set_offset(std::int64_t(i * 4));
            sb->set_len(4);
            sb->set_sum1(common::Checksum1(block));
            sb->set_sum2(common::CalcXXHash("2" + block));
            sb->set_sum3(common::CalcXXHash(block));
            sb->set_chunkid(chunkOf[i]);
            sb->set_chunkoffset(sizes[chunkOf[i]]);
            sizes[chunkOf[i]] += 4;
        }
        for (const std::string &chunk : order) {
            ::SumChunk *c = pb.add_chunks();
            c->set_chunkid(chunk);
            c->set_decompresssize(sizes[chunk]);
            c->set_chunksize(sizes[chunk] / 2);
            c->set_url("http://127.0.0.1/" + chunk);
        }
        return pb.SerializeAsString();
    };
    const std::string newHead = encoded("AAAABBBBCCCCDDDD", {"c1", "c1", "c2", "c2"});
    const std::string oldHead = encoded("DDDDCCCCxxxxAAAA", {"o1", "o1", "o2", "o2"});
    ::CrossFileMatchIndex cross;
    for (const auto &[index, offset] : {std::pair{0, 100}, {2, 40}, {3, 44}}) {
        (*cross.mutable_matchresult())[index].set_fileindex(5);
        (*cross.mutable_matchresult())[index].set_offset(offset);
    }
    ::MatchFileInfo &source = (*cross.mutable_matchfile())[5];
    source.set_name(kSource);
    source.set_stagesize(16);
    source.set_md5("m-src");
    fuzz::writeSeed("new-only", '\0', sized(newHead) + sized(""));
    fuzz::writeSeed("new-old", '\1', sized(newHead) + sized(oldHead));
    fuzz::writeSeed("new-old-cross", '\3',
                    sized(newHead) + sized(oldHead) + cross.SerializeAsString());
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::downloaderRun();
    if (!fuzz::seedsFolder().empty()) {
        writeSeeds();
        std::exit(0);
    }
    grouping();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    Reader in{data + 1, size - 1};
    const int flags = data[0];
    const std::optional<HeadInfo> newHead = received(in.part(), HeadTypeUpdateNew);
    const std::string oldBytes = in.part();
    if (!newHead)
        return 0;
    std::optional<HeadInfo> oldHead;
    if (flags & 1) {
        oldHead = received(oldBytes, HeadTypeUpdateOld);
        if (!oldHead)
            return 0;
    }
    std::optional<HeadInfo> cross;
    if (flags & 2) {
        cross = received(in.rest(), HeadTypeCrossFile);
        if (!cross)
            return 0;
    }
    try {
        (void)grouping().grouper->preHandleHeadGroup(oldHead ? oldHead->Head : nullptr,
                                                     newHead->Head,
                                                     cross ? cross->CrossFileIndex.get() : nullptr);
    } catch (const base::Exception &) {
    }
    return 0;
}
