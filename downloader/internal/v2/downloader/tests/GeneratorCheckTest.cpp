// The content generator of the local platform server, checked through the downloader's own
// readers: the distribution service names the downloadables, the manifests pass their hash check,
// and every checksum index, cross-file index and chunk is fetched through the fetch queue's
// reading chain (decryption and decompression) and decoded as the engine decodes it.
#include "QueueDownloader.h"

#include "CollectingWriter.h"

#include "Api.h"
#include "Checksum.h"
#include "Manifest.h"
#include "SumHead.h"
#include "crossfile.pb.h"
#include "sumhead.pb.h"

#include "DevServer.h"
#include "ServiceSettings.h"
#include "env/Env.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

namespace fetchrelay::downloader {
namespace {

constexpr int kBlockLength = 1024;
constexpr std::size_t kSum1Bytes = 700;

// Content 7 (app 70) with DLC 8. Version A: a folder, three files (zstd with its blocks out of
// order in the head, gzip, gzip with "_cptb" chunks) and an empty file. Version B: the zstd file
// with a block replaced, two inserted and the first dropped; the gzip file removed; a new file
// whose tail is the kept file's blocks, with its cross-file index.
QJsonObject description()
{
    const QJsonObject folder{{"name", "data"}, {"dir", true}};
    const QJsonObject empty{{"name", "empty.txt"}, {"size", 0}};
    const QJsonObject a{
        {"version", "A"},
        {"downloadable_id", 11},
        {"files",
         QJsonArray{
             folder,
             QJsonObject{{"name", "data/main.pak"},
                         {"size", 5 * kBlockLength + 300},
                         {"compress_method", 2},
                         {"shuffle_blocks", true}},
             QJsonObject{{"name", "data/voice.bin"}, {"size", 3000}, {"compress_method", 0}},
             QJsonObject{
                 {"name", "readme.txt"}, {"size", 2500}, {"compress_method", 1}, {"cptb", true}},
             empty}},
        {"dlcs",
         QJsonArray{QJsonObject{
             {"content_id", 8},
             {"version", "1"},
             {"downloadable_id", 13},
             {"files", QJsonArray{QJsonObject{
                           {"name", "dlc/extra.pak"}, {"size", 3000}, {"compress_method", 2}}}}}}}};
    const QJsonArray edits{QJsonObject{{"op", "replace"}, {"block", 1}},
                           QJsonObject{{"op", "insert"}, {"block", 3}, {"count", 2}},
                           QJsonObject{{"op", "drop"}, {"block", 0}}};
    const QJsonObject b{
        {"version", "B"},
        {"downloadable_id", 12},
        {"base", "A"},
        {"cross_file_index", true},
        {"files", QJsonArray{folder, QJsonObject{{"name", "data/main.pak"}, {"edits", edits}},
                             QJsonObject{{"name", "readme.txt"}, {"same", true}},
                             QJsonObject{{"name", "empty.txt"}, {"same", true}},
                             QJsonObject{{"name", "data/new.bin"},
                                         {"size", 2 * kBlockLength},
                                         {"copy_from", "readme.txt"},
                                         {"compress_method", 2}}}}};
    return {{"content_id", 7},
            {"app_id", 70},
            {"seed", 5},
            {"block_length", kBlockLength},
            {"blocks_per_chunk", 2},
            {"versions", QJsonArray{a, b}}};
}

std::string md5(const std::string &bytes)
{
    return QCryptographicHash::hash(QByteArray::fromStdString(bytes), QCryptographicHash::Md5)
        .toHex()
        .toStdString();
}

bool endsWith(const std::string &text, const std::string &suffix)
{
    return text.size() >= suffix.size()
           && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// One downloadable as the distribution service names it.
struct Downloadable
{
    std::string manifestUrl, manifestXXHash, aesKey;
    std::int64_t id = 0;
};

// A file rebuilt from its fetched head and chunks.
struct Rebuilt
{
    std::shared_ptr<common::SumHead> head;
    std::string bytes;
};

// The generated content on the local platform server (all roles); one fetch-queue worker takes
// the objects one at a time, so the rate meter tells each object's size as served.
class GeneratorCheckTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.start()) << server.errorString().toStdString();
        server.writeServiceSettings();
        ServiceSettings::setValue(QStringLiteral("fetchrelay/api/live/mainland"),
                                  QStringLiteral("https://127.0.0.1:%1").arg(server.httpsPort()));
        env::InitEnv("live", false);
        const QJsonObject generated
            = server.command({{"cmd", "content.generate"}, {"description", description()}});
        ASSERT_TRUE(generated["ok"].toBool());
        std::tie(ctx, cancel) = WithCancel(Context::background());
        pool = QueueDownloader::NewQueueDownloader("head-downloader", ctx, 1, meter);
    }
    void TearDown() override
    {
        if (pool) {
            cancel();
            pool->Close();
        }
    }

    // Asks the distribution service; with `dlcs`, the sub-downloadables come after the main one.
    std::vector<Downloadable> downloadables(const std::string &version, const std::string &dlcs)
    {
        Result<std::optional<api::GetDownloadableResp>> resp
            = api::GetDownloadableByVersion(ctx, 7, version, dlcs, "d", "a", false, "", 1);
        EXPECT_TRUE(resp.ok() && resp.value()) << (resp.ok() ? "no data" : resp.error().text());
        if (!resp.ok() || !resp.value())
            return {};
        const api::GetDownloadableResp &d = *resp.value();
        std::vector<Downloadable> found{
            {d.ManifestUrl, d.ManifestXXHash, d.AesKey, d.DownloadableId.value_or(0)}};
        for (const api::SubDownloadableInfo &sub : d.SubDownloadableList)
            found.push_back(
                {sub.ManifestUrl, sub.ManifestXXHash, sub.AesKey, sub.DownloadableId.value_or(0)});
        return found;
    }

    // The manifest through the depot-cache transfer and the read with its hash check.
    common::Manifests manifest(const Downloadable &d)
    {
        const std::string path = cache.filePath(QString::number(d.id)).toStdString();
        Result<common::Downloader> transfer
            = common::Downloader::NewDownloaderFromConfig(ctx, {d.manifestUrl, path, 0, 0});
        EXPECT_TRUE(transfer.ok());
        if (!transfer.ok())
            return {};
        EXPECT_FALSE(transfer.value().Download());
        Result<common::Manifests> read = common::NewReadManifests(path, d.manifestXXHash);
        EXPECT_TRUE(read.ok()) << read.error().text();
        return read.ok() ? read.value() : common::Manifests{};
    }

    // One object's plain bytes through the reading chain; `served` is its size on the wire.
    std::string fetch(const std::string &url, const std::string &key, int method,
                      std::int64_t *served = nullptr)
    {
        const std::int64_t before = meter.GetDownloaded();
        auto writer = std::make_shared<CollectingWriter>();
        pool->AddDownloadQueue(ctx, url, "object", url, 0, key, method, writer);
        EXPECT_TRUE(writer->waitClosed());
        EXPECT_EQ(writer->resets, 1) << url << " took more than one attempt";
        if (served)
            *served = meter.GetDownloaded() - before;
        return writer->bytes;
    }

    // A head from its index address, checked as the head writer checks it.
    std::shared_ptr<common::SumHead> head(const std::string &url, const std::string &key,
                                          int method, int pbSize, const std::string &xxh)
    {
        const std::string plain = fetch(url, key, method);
        EXPECT_EQ(int(plain.size()), pbSize);
        EXPECT_EQ(common::CalcXXHash(plain), xxh);
        ::SumHead pb;
        EXPECT_TRUE(pb.ParseFromString(plain));
        return common::ConvertPbToHead(pb);
    }

    // The file of `record` from the head at `indexUrl`: fixed blocks from offset 0 without a gap,
    // their sums, and chunks that hold consecutive blocks of this file in order.
    Rebuilt rebuild(const common::Manifest &record, const std::string &key,
                    const std::string &indexUrl, int indexMethod, int pbSize,
                    const std::string &xxh)
    {
        SCOPED_TRACE(indexUrl);
        Rebuilt file{head(indexUrl, key, indexMethod, pbSize, xxh), {}};
        const common::SumHead &h = *file.head;
        EXPECT_EQ(h.Path, record.Name);
        EXPECT_EQ(h.BlockLength, kBlockLength);
        EXPECT_EQ(h.ChecksumCount, int(h.Sums.size()));
        std::map<std::string, std::string> chunks;
        std::int64_t served = 0;
        for (const common::SumChunk &chunk : h.Chunks) {
            SCOPED_TRACE(chunk.Url);
            EXPECT_EQ(chunk.ChunkId.size(), 32u);
            std::int64_t size = 0;
            const int method = endsWith(chunk.Url, "_cptb") ? 1 : record.CompressMethod;
            chunks[chunk.ChunkId] = fetch(chunk.Url, key, method, &size);
            EXPECT_EQ(std::int64_t(chunks[chunk.ChunkId].size()), chunk.DecompressSize);
            EXPECT_EQ(size, chunk.ChunkSize);
            served += size;
        }
        std::map<std::string, std::int64_t> filled; // bytes of each chunk laid out so far
        for (std::size_t i = 0; i < h.Sums.size(); ++i) {
            const common::SumBuf &block = h.Sums[i];
            SCOPED_TRACE(block.Offset);
            EXPECT_EQ(block.Offset, std::int64_t(i) * kBlockLength);
            const bool last = i + 1 == h.Sums.size();
            EXPECT_EQ(block.Len, last ? h.RemainderLength : kBlockLength);
            if (chunks.count(block.ChunkId) != 1) {
                ADD_FAILURE() << "a block names a chunk its head does not list";
                continue;
            }
            // Blocks fill their chunk in file order: the chunk is its blocks, concatenated.
            EXPECT_EQ(block.ChunkOffset, filled[block.ChunkId]);
            filled[block.ChunkId] += block.Len;
            const std::string bytes = chunks[block.ChunkId].substr(std::size_t(block.ChunkOffset),
                                                                   std::size_t(block.Len));
            EXPECT_EQ(std::int64_t(bytes.size()), block.Len);
            EXPECT_EQ(block.Sum1, common::Checksum1(std::string_view(bytes).substr(0, kSum1Bytes)));
            EXPECT_EQ(block.Sum2, md5(bytes));
            EXPECT_EQ(block.Sum3, common::CalcXXHash(bytes));
            file.bytes += bytes;
        }
        for (const auto &[id, bytes] : chunks)
            EXPECT_EQ(filled[id], std::int64_t(bytes.size())) << "chunk " << id;
        EXPECT_EQ(std::int64_t(file.bytes.size()), record.StageSize);
        EXPECT_EQ(md5(file.bytes), record.Md5);
        EXPECT_EQ(common::CalcXXHash(file.bytes), record.XXHash);
        if (indexUrl == record.IndexUrlV2) {
            EXPECT_EQ(served, record.DownloadSize);
        }
        return file;
    }

    // Every file of a manifest, by name, from both of its heads; chunks belong to one file only.
    std::map<std::string, Rebuilt> rebuildAll(const common::Manifests &m, const std::string &key)
    {
        std::map<std::string, Rebuilt> files;
        std::set<std::string> chunkIds;
        for (const common::Manifest &record : m.Files) {
            SCOPED_TRACE(record.Name);
            if (record.IsDir())
                continue;
            Rebuilt own = rebuild(record, key, record.IndexUrlV2, record.CompressMethod,
                                  record.PbSizeV2, record.IndexXXHashV2);
            const Rebuilt compatible
                = rebuild(record, key, record.IndexUrl, 1, record.PbSize, record.IndexXXHash);
            EXPECT_EQ(compatible.bytes, own.bytes);
            for (const common::SumChunk &chunk : own.head->Chunks)
                EXPECT_TRUE(chunkIds.insert(chunk.ChunkId).second) << "shared chunk";
            files[record.Name] = std::move(own);
        }
        return files;
    }

    DevServer server;
    QTemporaryDir cache;
    RateCalculator meter;
    ContextPtr ctx;
    CancelFunc cancel;
    std::shared_ptr<QueueDownloader> pool;
};

TEST_F(GeneratorCheckTest, EveryObjectRebuildsTheSourceFiles)
{
    const std::vector<Downloadable> a
        = downloadables("A", R"([{"app_content_id":8,"version_code":"1"}])");
    const std::vector<Downloadable> b = downloadables("B", "");
    ASSERT_EQ(a.size(), 2u);
    ASSERT_EQ(b.size(), 1u);
    EXPECT_EQ(a[0].id, 11);
    EXPECT_EQ(a[1].id, 13);
    EXPECT_EQ(b[0].id, 12);
    EXPECT_EQ(a[0].aesKey.size(), 32u);
    EXPECT_EQ(b[0].aesKey, a[0].aesKey) << "one key for every version of the content";
    EXPECT_NE(a[1].aesKey, a[0].aesKey) << "the DLC has its own key";

    const common::Manifests manifestA = manifest(a[0]);
    const common::Manifests manifestB = manifest(b[0]);
    const common::Manifests manifestDlc = manifest(a[1]);
    const std::map<std::string, Rebuilt> filesA = rebuildAll(manifestA, a[0].aesKey);
    const std::map<std::string, Rebuilt> filesB = rebuildAll(manifestB, b[0].aesKey);
    const std::map<std::string, Rebuilt> filesDlc = rebuildAll(manifestDlc, a[1].aesKey);
    EXPECT_EQ(filesA.size(), 4u);
    EXPECT_EQ(filesB.size(), 4u);
    EXPECT_EQ(filesDlc.size(), 1u);

    // The empty file: no blocks, no chunks, nothing to fetch.
    const Rebuilt &empty = filesA.at("empty.txt");
    EXPECT_TRUE(empty.head->Sums.empty());
    EXPECT_TRUE(empty.head->Chunks.empty());
    EXPECT_TRUE(empty.bytes.empty());
    // The folder is a "dir" record.
    const auto folder = std::find_if(manifestA.Files.begin(), manifestA.Files.end(),
                                     [](const common::Manifest &f) { return f.Name == "data"; });
    ASSERT_NE(folder, manifestA.Files.end());
    EXPECT_TRUE(folder->IsDir());

    // The comparison sees the versions as described.
    const common::CompareManifest diff
        = manifestB.CompareOldManifest(manifestA.Files, manifestA.Links, {}, {});
    auto names = [](const std::vector<common::Manifest> &records) {
        std::set<std::string> n;
        for (const common::Manifest &r : records)
            n.insert(r.Name);
        return n;
    };
    EXPECT_EQ(names(diff.DiffNew), std::set<std::string>{"data/main.pak"});
    EXPECT_EQ(names(diff.New), std::set<std::string>{"data/new.bin"});
    EXPECT_EQ(names(diff.DeleteOld), std::set<std::string>{"data/voice.bin"});
    EXPECT_EQ(std::set<std::string>(diff.Same.begin(), diff.Same.end()),
              (std::set<std::string>{"empty.txt", "readme.txt"}));
}

TEST_F(GeneratorCheckTest, TheUpdateKeepsUnchangedBlockBoundariesAndIndexesItsCopies)
{
    const std::vector<Downloadable> a = downloadables("A", "");
    const std::vector<Downloadable> b = downloadables("B", "");
    ASSERT_EQ(a.size(), 1u);
    ASSERT_EQ(b.size(), 1u);
    const common::Manifests manifestA = manifest(a[0]);
    const common::Manifests manifestB = manifest(b[0]);
    const std::map<std::string, Rebuilt> filesA = rebuildAll(manifestA, a[0].aesKey);
    const std::map<std::string, Rebuilt> filesB = rebuildAll(manifestB, a[0].aesKey);

    // A kept file keeps its head.
    const common::SumHead &keptA = *filesA.at("readme.txt").head;
    const common::SumHead &keptB = *filesB.at("readme.txt").head;
    ASSERT_EQ(keptB.Sums.size(), keptA.Sums.size());
    for (std::size_t i = 0; i < keptA.Sums.size(); ++i) {
        EXPECT_EQ(keptB.Sums[i].Offset, keptA.Sums[i].Offset);
        EXPECT_EQ(keptB.Sums[i].Len, keptA.Sums[i].Len);
        EXPECT_EQ(keptB.Sums[i].Sum2, keptA.Sums[i].Sum2);
        EXPECT_EQ(keptB.Sums[i].Sum3, keptA.Sums[i].Sum3);
    }

    // A's six blocks a0..a5 after "replace 1, insert two at 3, drop 0": r a2 n n a3 a4 a5, each
    // unchanged block whole at a block boundary of B.
    const common::SumHead &oldHead = *filesA.at("data/main.pak").head;
    const common::SumHead &newHead = *filesB.at("data/main.pak").head;
    ASSERT_EQ(oldHead.Sums.size(), 6u);
    ASSERT_EQ(newHead.Sums.size(), 7u);
    const std::map<std::size_t, std::size_t> unchanged{{1, 2}, {4, 3}, {5, 4}, {6, 5}};
    for (std::size_t i = 0; i < newHead.Sums.size(); ++i) {
        SCOPED_TRACE(i);
        const common::SumBuf &block = newHead.Sums[i];
        const auto same = unchanged.find(i);
        if (same != unchanged.end()) {
            const common::SumBuf &old = oldHead.Sums[same->second];
            EXPECT_EQ(block.Len, old.Len);
            EXPECT_EQ(block.Sum1, old.Sum1);
            EXPECT_EQ(block.Sum2, old.Sum2);
            EXPECT_EQ(block.Sum3, old.Sum3);
            continue;
        }
        for (const common::SumBuf &old : oldHead.Sums)
            EXPECT_NE(block.Sum3, old.Sum3) << "a changed block matches an old one";
    }

    // The new file's tail is the kept file's blocks: its cross-file index names them, keyed by
    // block position, with the origin's downloadable id.
    const auto added
        = std::find_if(manifestB.Files.begin(), manifestB.Files.end(),
                       [](const common::Manifest &f) { return f.Name == "data/new.bin"; });
    ASSERT_NE(added, manifestB.Files.end());
    ASSERT_EQ(added->CrossFileIndexV2.size(), 1u);
    ASSERT_EQ(added->CrossFileIndex.size(), 1u);
    const std::string &oldBytes = filesA.at("readme.txt").bytes;
    const Rebuilt &newFile = filesB.at("data/new.bin");
    const common::Manifest &oldRecord
        = *std::find_if(manifestA.Files.begin(), manifestA.Files.end(),
                        [](const common::Manifest &f) { return f.Name == "readme.txt"; });
    for (const auto &[info, method] : {std::pair{added->CrossFileIndexV2[0], added->CompressMethod},
                                       std::pair{added->CrossFileIndex[0], 1}}) {
        SCOPED_TRACE(info.IndexUrl);
        EXPECT_EQ(info.DownloadableId, "11");
        const std::string plain = fetch(info.IndexUrl, a[0].aesKey, method);
        EXPECT_EQ(int(plain.size()), info.PbSize);
        EXPECT_EQ(common::CalcXXHash(plain), info.XXHash);
        ::CrossFileMatchIndex pb;
        ASSERT_TRUE(pb.ParseFromString(plain));
        const common::CrossFileMatchIndex index = common::ConvertPbToCrossFileIndex(pb);
        ASSERT_EQ(index.MatchResult.size(), 3u);
        for (const auto &[position, where] : index.MatchResult) {
            SCOPED_TRACE(position);
            ASSERT_GE(position, 2);
            ASSERT_LT(std::size_t(position), newFile.head->Sums.size());
            const common::SumBuf &block = newFile.head->Sums[std::size_t(position)];
            EXPECT_EQ(where.Offset, (position - 2) * kBlockLength);
            ASSERT_EQ(index.MatchFile.count(where.FileIndex), 1u);
            const common::MatchFileInfo &source = index.MatchFile.at(where.FileIndex);
            EXPECT_EQ(source.Name, "readme.txt");
            EXPECT_EQ(source.StageSize, oldRecord.StageSize);
            EXPECT_EQ(source.Md5, oldRecord.Md5);
            EXPECT_EQ(source.XXHash, oldRecord.XXHash);
            EXPECT_EQ(oldBytes.substr(std::size_t(where.Offset), std::size_t(block.Len)),
                      newFile.bytes.substr(std::size_t(block.Offset), std::size_t(block.Len)));
        }
    }
}

} // namespace
} // namespace fetchrelay::downloader
