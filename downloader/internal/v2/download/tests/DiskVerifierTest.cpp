#include "DiskVerifier.h"

#include "ManifestEntries.h"
#include "RunState.h"

#include "Checksum.h"
#include "base/ErrorCollector.h"
#include "base/File.h"
#include "tallyo/Tallyo.h"
#include "testsupport/FakeClock.h"
#include "testsupport/LogCapture.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <thread>

namespace fetchrelay::download {
namespace {

// Counts the head groups read for a rebuild.
class Groups final : public HeadGroupReader
{
public:
    Result<std::shared_ptr<HeadGroupBrief>> ReadSingleHeadGroup(const std::string &path) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        read.push_back(path);
        return std::shared_ptr<HeadGroupBrief>();
    }
    std::vector<std::string> reads() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return read;
    }

private:
    mutable std::mutex m_mutex;
    std::vector<std::string> read;
};

// A run with verification on: its stage and game folders, patch state and download state. The
// test plays the manager: it reads the retry queue until the verifier closes it.
class DiskVerifierTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        settings.GlobalDiskVerifyOpen = true;
        useRoot(std::getenv("HOME"));
        base::SetCurrentContext(ctx, cancel);
        tallyo::UseClock(analyticsClock());
    }
    void TearDown() override
    {
        cancel();
        if (run.joinable())
            run.join();
        base::UnsetCurrentContext();
        if (!tmpfsRoot.empty())
            removeTree(tmpfsRoot);
    }
    void useRoot(const std::string &root)
    {
        stage = root + "/stage";
        game = root + "/game";
        ASSERT_FALSE(makeDirectories(stage, 0755));
        ASSERT_FALSE(makeDirectories(game, 0755));
        psm.reset();
        run_.reset();
        run_ = std::make_unique<RunState>(ctx, root, settings, clock);
        state = run_->state.get();
        psm = run_->psm;
    }
    // Analytics is not set up here: the client drops an event after ten one-second checks.
    // Its tasks may outlive the test body, so each case has a clock of its own that lives as long
    // as the process: the events of an earlier case wait on theirs and take none of its checks.
    FakeClock &analyticsClock() { return *m_analyticsClock; }
    bool waitDropped(const std::string &event)
    {
        const std::string line = "[tallyo] utils not enabled, drop event: " + event;
        for (int check = 0; check < 10 && !log.contains(line); ++check) {
            if (!analyticsClock().waitForTimers(1))
                return false;
            analyticsClock().advance(std::chrono::seconds(1));
        }
        return log.waitFor(line);
    }
    static void removeTree(const std::string &path) { std::system(("rm -rf " + path).c_str()); }

    // The target's entry for `name` with the hash of `content`.
    void target(const std::string &name, const std::string &content)
    {
        common::Manifest entry;
        entry.Name = name;
        entry.XXHash = content.empty() ? "" : common::CalcXXHash(content);
        manifest[name] = entry;
    }
    // A built file: its bytes in `folder`, marked downloaded.
    void built(const std::string &folder, const std::string &name, const std::string &bytes)
    {
        const std::string path = folder + "/" + name;
        ASSERT_FALSE(makeDirectories(path.substr(0, path.rfind('/')), 0755));
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
        psm->StoreDownloadedFile(name, true);
    }
    // Starts the verifier; each head group sent back is handed to `rebuild`.
    void start(std::function<void(int round)> rebuild = {})
    {
        index = indexOf(manifest);
        verifier = std::make_unique<DiskVerifier>(ctx, psm, *state, index, groups, stage, game,
                                                  clock);
        run = std::thread([this, rebuild] {
            auto retries = std::make_shared<HeadGroupQueue>(5);
            std::thread verify([&] { verifier->startVerify(retries); });
            int round = 0;
            while (retries->pop(Context::background()))
                if (rebuild)
                    rebuild(++round);
            verify.join();
            finished = true;
        });
    }
    void waitEnd()
    {
        run.join();
        EXPECT_TRUE(finished);
    }

    LogCapture log;
    FakeClock clock;
    FakeClock *const m_analyticsClock = new FakeClock;
    EngineSettings settings;
    ContextPtr ctx;
    CancelFunc cancel;
    std::string stage, game, tmpfsRoot;
    std::unique_ptr<RunState> run_;
    DownloadState *state = nullptr;
    std::shared_ptr<PatchStateManager> psm;
    std::map<std::string, common::Manifest> manifest;
    ManifestIndex index;
    Groups groups;
    std::unique_ptr<DiskVerifier> verifier;
    std::thread run;
    std::atomic<bool> finished{false};

public:
    DiskVerifierTest() { std::tie(ctx, cancel) = WithCancel(Context::background()); }
};

TEST_F(DiskVerifierTest, BuiltFilesAreReadFromTheStageOrTheGameFolderInAnyFileSystem)
{
    std::vector<std::string> roots{std::getenv("HOME")};
    if (::access("/dev/shm", W_OK) == 0) {
        tmpfsRoot = "/dev/shm/verify-" + std::to_string(::getpid());
        roots.push_back(tmpfsRoot);
    }
    for (const std::string &root : roots) {
        SCOPED_TRACE(root);
        useRoot(root);
        manifest.clear();
        const std::string big(3 * 1048576 + 5, 'x');
        target("data/a.pak", big);
        target("b.pak", "moved already");
        target("empty-hash.pak", "");
        state->UpdateFileTotal(3);
        built(stage, "data/a.pak", big);
        built(game, "b.pak", "moved already");
        psm->StoreDownloadedFile("empty-hash.pak", true);

        start();
        waitEnd();
        EXPECT_TRUE(groups.reads().empty());
        EXPECT_EQ(psm->state().NeedVerifyFile.size(), 0u);
        EXPECT_TRUE(log.contains("[verify] start verify, open check path: " + stage
                                 + "/data/a.pak , worker: verify-worker-"));
        EXPECT_TRUE(log.contains("[verify] start verify, open check path: " + game + "/b.pak"));
        EXPECT_TRUE(
            log.contains("[verify] handle verify success: empty-hash.pak verify xxhash is empty"));
        EXPECT_TRUE(log.contains("[verify] verify success , path: data\\a.pak"));
        EXPECT_TRUE(log.contains("[verify] all file finish, exit verify"));
        EXPECT_TRUE(log.contains("[verify] close head group chan"));
        verifier.reset();
        EXPECT_TRUE(log.contains("[verify] stop cron monitor"));
    }
}

TEST_F(DiskVerifierTest, AChangedFileIsRebuiltAndVerifiedAgain)
{
    target("a.pak", "the right bytes");
    state->UpdateFileTotal(1);
    built(stage, "a.pak", "changed on disk");
    start([this](int) { built(stage, "a.pak", "the right bytes"); });
    waitEnd();
    EXPECT_EQ(groups.reads(), std::vector<std::string>{"a.pak"});
    EXPECT_TRUE(log.contains("[verify] handle verify hash not match: a.pak , reason: hash not "
                             "match, expected: "
                             + common::CalcXXHash("the right bytes")
                             + ", actual: " + common::CalcXXHash("changed on disk")));
    ASSERT_TRUE(waitDropped("fetchrelay_verify_hash_not_match"));
    EXPECT_EQ(log.count("drop event: fetchrelay_verify_hash_not_match"), 1u);
    EXPECT_EQ(psm->state().NeedVerifyFile.size(), 0u);
    EXPECT_TRUE(psm->IsFileDownloaded("a.pak"));
}

TEST_F(DiskVerifierTest, TheFourthMismatchOfAFileEndsTheRunWith207)
{
    target("a.pak", "the right bytes");
    state->UpdateFileTotal(1);
    built(stage, "a.pak", "changed on disk");
    start([this](int) { built(stage, "a.pak", "still wrong"); });
    waitEnd();
    EXPECT_EQ(groups.reads().size(), 4u);
    EXPECT_TRUE(log.contains("notify client error, code: 207, msg: [verify] retry too many "
                             "times: a.pak"));
    EXPECT_TRUE(ctx->done());
}

TEST_F(DiskVerifierTest, AFileThatCannotBeOpenedIsRebuiltAndVerifiedAgain)
{
    // A socket can be examined but not opened.
    target("s.pak", "bytes");
    state->UpdateFileTotal(1);
    const std::string path = stage + "/s.pak";
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(path.size(), sizeof(address.sun_path));
    std::copy(path.begin(), path.end(), address.sun_path);
    ::unlink(path.c_str());
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)), 0);
    psm->StoreDownloadedFile("s.pak", true);

    start([this, path](int) {
        ::unlink(path.c_str());
        built(stage, "s.pak", "bytes");
    });
    waitEnd();
    ::close(fd);
    EXPECT_EQ(groups.reads(), std::vector<std::string>{"s.pak"});
    EXPECT_TRUE(log.contains("[verify] handle verify file error: s.pak , reason: open file error"));
    ASSERT_TRUE(waitDropped("fetchrelay_verify_error"));
    EXPECT_EQ(log.count("drop event: fetchrelay_verify_error"), 1u);
    EXPECT_EQ(log.count("[verify] start verify path: s.pak"), 2u);
    EXPECT_TRUE(log.contains("[verify] handle verify success: s.pak"));
    EXPECT_EQ(psm->state().NeedVerifyFile.size(), 0u);
    EXPECT_TRUE(psm->IsFileDownloaded("s.pak"));
    EXPECT_FALSE(ctx->done());
}

TEST_F(DiskVerifierTest, ItWaitsForFilesStillBuildingAndAPauseStopsEveryTask)
{
    target("a.pak", "first");
    target("b.pak", "second");
    state->UpdateFileTotal(2);
    built(stage, "a.pak", "first");
    start();
    ASSERT_TRUE(log.waitFor("[verify] handle verify success: a.pak"));
    ASSERT_TRUE(log.waitFor("try get next task, task: <nil>, isFinished: false"));
    EXPECT_FALSE(finished);

    // The 5-second wake looks again; b is still not built. Two sleepers share the clock: the
    // patch state's saver and the wake.
    ASSERT_TRUE(clock.waitForTimers(2));
    clock.advance(std::chrono::seconds(5));
    ASSERT_TRUE(log.waitFor("[verify] wake cron"));
    EXPECT_FALSE(finished);

    cancel();
    waitEnd();
    for (const char *line :
         {"[verify] stop verify, verify canceled (at begin)", "[verify] close task chan",
          "[verify] close verify result chan", "[verify] close head group chan",
          "[verify] stop pause monitor", "[verify] stop cron monitor"})
        EXPECT_TRUE(log.contains(line)) << line;
    EXPECT_FALSE(log.contains("[verify] all file finish"));
}

} // namespace
} // namespace fetchrelay::download
