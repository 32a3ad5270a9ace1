/*
 * Runs the head download step against a local server that holds versions A and B of one content,
 * then checks the server's request counts and the byte totals of the grouper and run state. SetUp
 * fetches both manifests, newGrouper builds lookup maps from them, and downloadHead passes a
 * comparison to DownloadHead with a fresh grouper. Saved groups outlast a grouper within a test,
 * as they lie in the sandbox's files and the shared patch state, so a second downloadHead call
 * acts as a resumed run. The last test checks the choice of a cross-file index record without a
 * server.
 */
#include "HeadStep.h"

#include "EngineFiles.h"
#include "RunState.h"

#include "DevServer.h"
#include "base/ErrorCollector.h"
#include "base/Http.h"
#include "testsupport/FakeClock.h"
#include "testsupport/LogCapture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>

namespace fetchrelay::download {
namespace {

// Versions A and B of the server's "update" content, and the head step of one run over them
// with a grouper on the sandbox's saved files.
class HeadStepTest : public EngineRunTest
{
protected:
    void SetUp() override
    {
        base::SetCurrentContext(ctx, cancel);
        initGlobalHeadSaveVersion<HeadGroupBrief, FileChunkGroup>(settings);
        ASSERT_TRUE(server.start()) << server.errorString().toStdString();
        server.writeServiceSettings();
        content = server.generateContent(QStringLiteral("update"));
        a = manifest("A");
        b = manifest("B");
        key = content.record(31, "B")["aes_key"].toString().toStdString();
    }
    void TearDown() override
    {
        // The grouper goes first because it was built with run.psm, which is closed below. The
        // current context set in SetUp is unset last, after the work under it has been cancelled
        // and the patch state closed.
        grouper.reset();
        cancel();
        run.psm->close();
        base::UnsetCurrentContext();
    }

    // Failures are reported with EXPECT, since ASSERT cannot be used in a function that returns a
    // value. A failed fetch is parsed as an empty body, and a failed parse gives the caller an
    // empty Manifests.
    common::Manifests manifest(const char *version)
    {
        const std::string url
            = content.record(31, version)["manifest_url"].toString().toStdString();
        Result<base::HttpResponse> fetched = base::HttpGet(url, false, 0);
        EXPECT_TRUE(fetched.ok()) << fetched.error().text();
        Result<common::Manifests> parsed
            = common::parseManifests(fetched.ok() ? fetched.value().Body : std::string());
        EXPECT_TRUE(parsed.ok()) << parsed.error().text();
        return parsed.ok() ? parsed.value() : common::Manifests();
    }

    // A new run's grouper over the saved files, for the target `b` against the installed `a`.
    HeadGrouper &newGrouper()
    {
        // The previous grouper is destroyed before the maps it was given are cleared and refilled.
        grouper.reset();
        target.clear();
        old.clear();
        oldIndex.clear();
        compress.clear();
        for (const common::Manifest &entry : b.Files) {
            // The map points into b.Files, so b must not change while the grouper is in use. The
            // same holds for a.Files in the loop below.
            target[entry.Name] = &entry;
            compress[entry.Name] = entry.CompressMethod;
        }
        for (std::size_t i = 0; i < a.Files.size(); ++i) {
            old[a.Files[i].Name] = &a.Files[i];
            // The position in a.Files counted from zero: the third installed file gets 2.
            oldIndex[a.Files[i].Name] = std::int32_t(i);
        }
        grouper = std::make_unique<HeadGrouper>(ctx, settings, run.psm, home + "/depot/31.index",
                                                home + "/depot/31.chunk", target, old, oldIndex,
                                                compress);
        return *grouper;
    }

    bool downloadHead(const common::CompareManifest &cm, const std::string &origin)
    {
        const HeadStepJob job{cm, key, noKeys, noKeys, origin};
        return DownloadHead(ctx, job, newGrouper(), *run.state);
    }

    // A changed file counts twice here, with its entry in DiffNew and the one in DiffOld, because
    // the step fetches a head for both sides.
    static std::int64_t headBytes(const common::CompareManifest &cm)
    {
        std::int64_t total = 0;
        for (const auto *list : {&cm.New, &cm.DiffNew, &cm.DiffOld}) {
            for (const common::Manifest &entry : *list)
                total += entry.PbSizeV2;
        }
        return total;
    }

    DevServer server;
    DevServer::Content content;
    common::Manifests a, b;
    // The grouper's maps, made by newGrouper.
    ManifestIndex target, old;
    std::map<std::string, std::int32_t> oldIndex;
    std::map<std::string, int> compress;
    std::string key;
    const std::map<std::string, std::string> noKeys;
    std::unique_ptr<HeadGrouper> grouper;
};

TEST_F(HeadStepTest, AnUpdateFetchesBothHeadsOfChangedFilesAndTheirCrossFileIndexes)
{
    const common::CompareManifest cm = b.CompareOldManifest(a.Files, a.Links, {}, {});
    ASSERT_FALSE(cm.New.empty());
    ASSERT_FALSE(cm.DiffNew.empty());
    std::size_t crossIndexes = 0;
    for (const auto *list : {&cm.New, &cm.DiffNew}) {
        for (const common::Manifest &entry : *list)
            crossIndexes += entry.CrossFileIndexV2.empty() ? 0 : 1;
    }
    // With no record among the entries, the request count below would be compared with zero and
    // prove little.
    ASSERT_GT(crossIndexes, 0u);

    ASSERT_TRUE(downloadHead(cm, "3101"));
    const DevServer::CdnCounters counters = server.cdnCounters();
    // One head per new file and two per changed file: with 1 new and 2 changed files that makes 1
    // + 2 * 2 = 5 requests.
    EXPECT_EQ(counters.heads.requests, qint64(cm.New.size() + 2 * cm.DiffNew.size()));
    EXPECT_EQ(counters.crossIndexes.requests, qint64(crossIndexes));
    EXPECT_TRUE(grouper->targetSaveHeadGroup().empty());
    EXPECT_GT(grouper->totalDownloadSize(), 0);
    EXPECT_GT(grouper->totalCopySize(), 0) << "unchanged blocks are copied";
    EXPECT_EQ(run.state->StateFlags(), 3);
    // The state counts 48 percent of the summed head sizes, cut to whole bytes: a sum of 1001
    // gives 480.
    EXPECT_EQ(run.state->HeadByteToDownload.load(), std::int64_t(headBytes(cm) * 0.48));
    EXPECT_TRUE(log.contains(
        fmt::format("start download head, worker num: {}", 2 * cm.DiffNew.size() + cm.New.size())));

    // A resumed step fetches nothing: every file's group was saved.
    server.resetCdn();
    // The call builds a new grouper over the same files and patch state, so whatever it skips it
    // must have learned from what the first call saved. The counters were reset above, which makes
    // zero the count of this call alone.
    ASSERT_TRUE(downloadHead(cm, "3101"));
    EXPECT_EQ(server.cdnCounters().heads.requests, 0);
    // Skipped heads still count as progress, so a resumed run starts with its head share already
    // full.
    EXPECT_EQ(run.state->HeadBytePreDownloaded.load(), run.state->HeadByteToDownload.load());
    EXPECT_TRUE(log.contains("head is saved: " + cm.DiffNew.front().Name));
}

TEST_F(HeadStepTest, AFirstDownloadFetchesOneHeadPerFileAndNoCrossFileIndex)
{
    const common::CompareManifest cm = b.GetCompareManifest();
    ASSERT_TRUE(downloadHead(cm, ""));
    const DevServer::CdnCounters counters = server.cdnCounters();
    EXPECT_EQ(counters.heads.requests, qint64(cm.New.size()));
    EXPECT_EQ(counters.crossIndexes.requests, 0);
    // Versions A and B are both in the grouper's maps here too. The comparison made without
    // installed files is what leaves nothing to copy.
    EXPECT_EQ(grouper->totalCopySize(), 0);
}

TEST_F(HeadStepTest, AJobWithNothingToFetchCompletesAtOnceWithoutWorkers)
{
    ASSERT_TRUE(downloadHead(common::CompareManifest(), "3101"));
    EXPECT_TRUE(log.contains("start download head, worker num: 0"));
    EXPECT_EQ(grouper->totalDownloadSize(), 0);
    EXPECT_EQ(server.cdnCounters().heads.requests, 0);
}

TEST_F(HeadStepTest, ACancelledStepIsNotComplete)
{
    server.holdObject(content.headObject(31, "B", QString::fromStdString(b.Files.back().Name)),
                      "head");
    const common::CompareManifest cm = b.GetCompareManifest();
    // Starts as true so that the check at the end can pass only through the result the step
    // returned.
    bool complete = true;
    std::thread step([&] { complete = downloadHead(cm, ""); });
    // Cancelling before the request has reached the server would test a step that had not begun to
    // wait for an answer.
    ASSERT_TRUE(server.waitHeld("head"));
    cancel();
    // The join comes before the release, so the step has to end while its answer is still held
    // back. It also makes `complete` and the grouper readable from this thread.
    step.join();
    server.release("head");
    EXPECT_FALSE(complete);
    // A complete step leaves this collection empty; what remains here is the group of the file
    // whose head did not arrive.
    EXPECT_FALSE(grouper->targetSaveHeadGroup().empty());
}

// A match on the installed downloadable wins over list order: for origin 3101 the second record is
// taken although 2000 stands first. Without a match the first record serves, and a first download
// gets none even though the list has two.
TEST(CrossIndexInfoTest, TheInstalledDownloadablesIndexElseTheFirstElseNone)
{
    common::Manifest entry;
    entry.Name = "data/a.pak";
    const common::CrossFileIndexInfo other{"2000", "https://cdn/x", 10, "x"};
    const common::CrossFileIndexInfo mine{"3101", "https://cdn/y", 20, "y"};
    struct Row
    {
        const char *label;
        std::vector<common::CrossFileIndexInfo> list;
        std::string origin;
        std::optional<std::string> pick;
    };
    const std::vector<Row> rows = {
        {"first download", {other, mine}, "", std::nullopt},
        {"the installed downloadable's record", {other, mine}, "3101", "3101"},
        {"only other downloadables: the first", {other}, "3101", "2000"},
        {"no record", {}, "3101", std::nullopt},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.label);
        entry.CrossFileIndexV2 = row.list;
        const std::optional<common::CrossFileIndexInfo> info = getCrossIndexInfo(entry, row.origin);
        EXPECT_EQ(info.has_value(), row.pick.has_value());
        // The id is compared only when both sides hold a value; a mismatch in presence has been
        // reported above.
        if (info && row.pick) {
            EXPECT_EQ(info->DownloadableId, *row.pick);
        }
    }
}

} // namespace
} // namespace fetchrelay::download
