/*
 * Checks that a run's progress survives in its patch file: through full saves, through single
 * records appended between saves, and through cut files, cancellation and cleanup. Each test
 * creates a PatchStateManager over the same path, and loading a second one shows what the first
 * left on disk. A fake clock drives the periodic saver second by second, and log lines tell the
 * tests when its thread has acted. Replaced file systems hold or interrupt a save at a chosen
 * step. They must be declared before the manager, because its destruction saves once more.
 */
#include "PatchState.h"

#include "DownloadState.h"

#include "FileOperate.h"
#include "LocalService.h"
#include "PassThroughFileSystem.h"
#include "SyncRecorder.h"
#include "QtPrinters.h"
#include "Sandbox.h"
#include "testsupport/FakeClock.h"
#include "testsupport/LogCapture.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <fcntl.h>
#include <future>
#include <unistd.h>
#include <utility>

namespace fetchrelay::download {
namespace {

constexpr std::int64_t kPatchContent = 12;
// Logged once per successful save, so counting it counts the saves.
const char kSaved[] = "patch state refresh success";

class PatchStateTest : public SandboxTest
{
protected:
    // Drops a fake that a test installed, since it lived on that test's stack.
    void TearDown() override { common::UseFileSystem(nullptr); }

    // Reads the patch file if there is one and otherwise starts empty. The final 3 is the file
    // total that the log shows as "0/3".
    std::shared_ptr<PatchStateManager> load(const ContextPtr &ctx = Context::background())
    {
        return PatchStateManager::newPatchStateManager(ctx, {state, settings, clock, kPatchContent},
                                                       patchPath, 3);
    }
    // One second of the periodic saver: waits until it sleeps, lets the second pass and waits
    // until it has handled the tick and sleeps again.
    void tick()
    {
        // An advance made before the saver has set its timer would not count for it, and the
        // tests' seconds would be off by one.
        ASSERT_TRUE(clock.waitForTimers(1));
        clock.advance(std::chrono::seconds(1));
        ASSERT_TRUE(clock.waitForTimers(1));
    }
    bool patchFileExists() const { return QFileInfo::exists(QString::fromStdString(patchPath)); }

    EngineSettings settings;
    FakeClock clock;
    // Built from settings and clock, so both must be declared before it.
    DownloadState state{settings, path("downloading").toStdString(), kPatchContent, "2.0", kPatchContent,
                        clock};
    const std::string patchPath = path("downloading/12_1200.patch").toStdString();
    LogCapture log;
};

// Gives the fields values that differ from a fresh state. The file names mix both separators on
// purpose of comparison: they come back from the file with backslashes.
void fill(PatchStateManager &psm)
{
    psm.StoreDownloadingFile2Offset("data/big.pak", 1 << 20);
    psm.StoreDownloadedFile("data/a.pak", true);
    patchState &s = psm.state();
    s.DownloadingChunk2Offset.Store("c1", 4096);
    s.DownloadedChunk.Store("c0", 2 * MiB);
    s.NeedVerifyFile.Store("data\\b.pak", true);
    s.HasSavedHead = true;
    s.IsHeadDownloaded = true;
    s.IsAllChunkDownloaded = true;
    s.ByteToDownload = 3 * GiB;
    s.ByteToCopy = 7;
}

TEST_F(PatchStateTest, EveryFieldSurvivesASaveAndALoad)
{
    // The saved ByteDownloaded is the sum of both counters, 100 + 23 = 123.
    state.BytePreDownloaded = 100;
    state.ByteCurrentDownloaded = 23;
    patchStateResp saved;
    {
        std::shared_ptr<PatchStateManager> first = load();
        EXPECT_TRUE(log.contains("load patch success, file downloaded: 0/3, need verify file: 0"));
        fill(*first);
        // flush returns an Error, so false means that the save succeeded.
        ASSERT_FALSE(first->flush(false));
        saved = dumpPatchStateResp(first->state());
    }
    EXPECT_EQ(saved.ByteDownloaded, 123);

    std::shared_ptr<PatchStateManager> second = load();
    const patchStateResp loaded = dumpPatchStateResp(second->state());
    // The hashes cover the whole record; the checks after it name single fields to make a failure
    // readable.
    EXPECT_EQ(common::CalculateReflectHash(loaded), common::CalculateReflectHash(saved));
    EXPECT_EQ(loaded.DownloadingFile2Offset, (StringInt64Map{{"data\\big.pak", 1 << 20}}));
    EXPECT_EQ(loaded.DownloadedChunk, (StringInt64Map{{"c0", 2 * MiB}}));
    EXPECT_TRUE(loaded.IsAllChunkDownloaded);
    EXPECT_EQ(loaded.ByteToDownload, 3 * GiB);
    EXPECT_EQ(second->GetDownloadedFileCount(), 1);
    EXPECT_TRUE(second->IsChunkDownloaded("c0"));
    // c1 has an offset but is not finished, so it does not count as downloaded.
    EXPECT_FALSE(second->IsChunkDownloaded("c1"));
    EXPECT_TRUE(log.contains("load patch success, file downloaded: 1/3, need verify file: 1, byte "
                             "downloaded: 123, total download: 3221225472, total copy: 7, has "
                             "save head: true, is head downloaded: true, is all chunk "
                             "downloaded: true"));
}

TEST_F(PatchStateTest, TheFileReachesTheDiskBeforeItsMoveAndTheFolderAfterIt)
{
    SyncRecorder fs; // outlives the manager, whose close saves once more
    std::shared_ptr<PatchStateManager> psm = load();
    fill(*psm);
    // Installed after loading and filling, so that the recorded steps are those of the save.
    common::UseFileSystem(&fs);
    ASSERT_FALSE(psm->flush(false));

    EXPECT_TRUE(fs.replacedDurably(patchPath)) << ::testing::PrintToString(fs.steps());
}

TEST_F(PatchStateTest, BothSeparatorsNameOneEntry)
{
    std::shared_ptr<PatchStateManager> psm = load();
    psm->StoreDownloadedFile("data/a.pak", true);
    psm->StoreDownloadingFile2Offset("data\\a.pak", 42);
    EXPECT_TRUE(psm->IsFileDownloaded("data\\a.pak"));
    EXPECT_EQ(psm->LoadDownloadedFile("data\\a.pak"), true);
    EXPECT_EQ(psm->LoadDownloadingFile2Offset("data/a.pak"), 42);
    // The other spelling finds the entry already there, so the count stays at 1.
    psm->StoreDownloadedFile("data\\a.pak", true);
    EXPECT_EQ(psm->GetDownloadedFileCount(), 1);
    psm->DeleteDownloadedFile("data\\a.pak");
    psm->DeleteDownloadingFile2Offset("data/a.pak");
    EXPECT_FALSE(psm->IsFileDownloaded("data/a.pak"));
    EXPECT_FALSE(psm->LoadDownloadingFile2Offset("data\\a.pak"));
    EXPECT_EQ(psm->GetDownloadedFileCount(), 0);
}

TEST_F(PatchStateTest, CutFileIsReportedOnceAndTheJobStartsAfresh)
{
    DevServer server;
    ASSERT_TRUE(startLocalService(server));
    {
        // There is no explicit save in this block. The manager writes the patch file when it is
        // destroyed at the end.
        std::shared_ptr<PatchStateManager> first = load();
        fill(*first);
    }
    EXPECT_TRUE(server.requestsTo(kReportPath).isEmpty()) << "a new patch file reports nothing";
    // The file holds a single full record here, so cutting 5 bytes leaves nothing usable and the
    // state starts empty. A cut in a record appended later costs only that record, as a later test
    // shows.
    ASSERT_EQ(
        ::truncate(patchPath.c_str(), QFileInfo(QString::fromStdString(patchPath)).size() - 5), 0);

    std::shared_ptr<PatchStateManager> second = load();

    const QList<DevServer::Request> sent = server.requestsTo(kReportPath);
    ASSERT_EQ(sent.size(), 1);
    EXPECT_TRUE(sent[0].query.startsWith("app_id=12&code=101&"));
    EXPECT_TRUE(sent[0].query.contains("err_msg=%5Bpatch+state%5D+decode+error+state+stream"))
        << sent[0].query.toStdString();
    EXPECT_TRUE(log.contains("parse patch file failed，reconstruct patch："));
    EXPECT_EQ(second->GetDownloadedFileCount(), 0);
    EXPECT_FALSE(second->state().IsHeadDownloaded);
}

TEST_F(PatchStateTest, IdleRunSavesEveryTenSeconds)
{
    std::shared_ptr<PatchStateManager> psm = load();
    for (int second = 1; second <= 9; ++second)
        tick();
    EXPECT_EQ(log.count(kSaved), 0u);
    tick();
    EXPECT_EQ(log.count(kSaved), 1u);
    EXPECT_TRUE(patchFileExists());
}

TEST_F(PatchStateTest, RequestsMergeAndRestartTheTenSecondCount)
{
    std::shared_ptr<PatchStateManager> psm = load();
    for (int second = 1; second <= 3; ++second)
        tick();
    // Both requests come before the same tick and lead to one save at second 4. The ten seconds
    // then count from there, so the next save falls on second 14 and not on 10.
    psm->registerFlush();
    psm->registerFlush();
    tick(); // second 4
    EXPECT_EQ(log.count(kSaved), 1u);
    EXPECT_EQ(log.count("read register flush"), 1u);
    for (int second = 5; second <= 13; ++second)
        tick();
    EXPECT_EQ(log.count(kSaved), 1u);
    tick(); // second 14
    EXPECT_EQ(log.count(kSaved), 2u);
}

// Holds the move of the patch file until released.
class HeldRename final : public PassThroughFileSystem
{
public:
    // The wait gives up the mutex, so waitEntered and release can get in. `released` stays true,
    // which lets later moves pass at once, among them the one made when the manager closes.
    Error rename(const std::string &o, const std::string &n) override
    {
        std::unique_lock<std::mutex> lock(mutex);
        entered = true;
        changed.notify_all();
        changed.wait(lock, [&] { return released; });
        return real.rename(o, n);
    }

    void waitEntered()
    {
        std::unique_lock<std::mutex> lock(mutex);
        changed.wait(lock, [&] { return entered; });
    }
    void release()
    {
        std::lock_guard<std::mutex> lock(mutex);
        released = true;
        changed.notify_all();
    }

private:
    std::mutex mutex;
    std::condition_variable changed;
    bool entered = false;
    bool released = false;
};

TEST_F(PatchStateTest, TryLockSaveDuringASaveIsSkipped)
{
    HeldRename fs; // outlives the manager, whose close saves once more
    std::shared_ptr<PatchStateManager> psm = load();
    common::UseFileSystem(&fs);
    auto running = std::async(std::launch::async, [&] { return psm->flush(false); });
    // From here on the first save is known to be inside its move and not yet finished.
    fs.waitEntered();
    // Returns without an error and without saving. If it waited for the running save, the test
    // would hang, because the release comes after this call.
    EXPECT_FALSE(psm->flush(true));
    fs.release();
    EXPECT_FALSE(running.get());
    EXPECT_EQ(log.count(kSaved), 1u);
}

TEST_F(PatchStateTest, LastFileOfAVerifiedRunSetsStateElevenOnce)
{
    settings.GlobalDiskVerifyOpen = true;
    // Matches the two files stored below, so the second one completes the set.
    state.UpdateFileTotal(2);
    {
        std::shared_ptr<PatchStateManager> psm = load();
        psm->StoreDownloadedFile("a", true);
        psm->StoreDownloadedFile("b", true);
        // The state is updated on another thread, so the test waits for its log lines before
        // reading the flags.
        ASSERT_TRUE(log.waitFor("all file downloaded, update verify download state"));
        ASSERT_TRUE(log.waitFor("app state update success"));
        EXPECT_EQ(state.StateFlags(), 11);

        // A different value makes a second update visible. Deleting and storing b completes the
        // set again and logs the line a second time, but the flags must stay at 5.
        state.UpdateStateFlagNoCallback(5);
        psm->DeleteDownloadedFile("b");
        psm->StoreDownloadedFile("b", true);
        EXPECT_TRUE(log.waitFor("all file downloaded, update verify download state", 2));
        EXPECT_EQ(psm->state().NeedVerifyFile.size(), 2u);
    } // the manager waits for its notifiers
    // Read after the manager is gone, so a late update could not slip past the check.
    EXPECT_EQ(state.StateFlags(), 5);
}

TEST_F(PatchStateTest, AfterTheContextEndsTheManagersCloseGivesOneFinalSaveOfWhatWasStoredMeanwhile)
{
    auto [ctx, cancel] = WithCancel(Context::background());
    std::shared_ptr<PatchStateManager> psm = load(ctx);
    cancel();
    // The periodic saver has ended at this point, so the offset stored next can reach the file
    // only through the manager's close.
    ASSERT_TRUE(log.waitFor("download canceled，patch state mgr closed"));
    psm->StoreDownloadingFile2Offset("data/big.pak", 4096);
    psm->close();
    // Neither the second close nor the destruction saves again, which leaves the count at 1.
    psm->close();
    psm.reset();
    EXPECT_EQ(log.count(kSaved), 1u);

    std::shared_ptr<PatchStateManager> next = load();
    EXPECT_EQ(next->LoadDownloadingFile2Offset("data/big.pak"), 4096);
}

TEST_F(PatchStateTest, NoPatchFileIsLeftAfterCloseAndCleanEvenWithATickDue)
{
    std::shared_ptr<PatchStateManager> psm = load();
    for (int second = 1; second <= 9; ++second)
        tick();
    ASSERT_TRUE(clock.waitForTimers(1));
    // The tenth second passes on another thread while the manager closes, so the due save and the
    // cleanup may meet in either order. Neither may leave a file.
    auto due = std::async(std::launch::async, [&] { clock.advance(std::chrono::seconds(1)); });
    psm->closeAndClean();
    // The tick must have passed before the folder is checked, or a save that came later would be
    // missed.
    due.get();
    psm.reset();
    EXPECT_FALSE(patchFileExists());
    // Covers temporary files too, which a save cut short could leave beside the patch file.
    EXPECT_EQ(QDir(path("downloading")).entryList(QDir::Files), QStringList());
}

// The patch file as a run reads it, while the manager that writes it still runs (as a kill
// would leave it).
patchStateResp readBack(const std::string &patchPath)
{
    Result<File> file = File::open(patchPath, O_RDONLY | O_CLOEXEC, 0);
    EXPECT_TRUE(file.ok());
    // The failure is already recorded above; the empty record lets the caller's comparisons fail
    // without touching a missing file.
    if (!file.ok())
        return {};
    Result<patchStateResp> record = readPatchState(file.value());
    EXPECT_TRUE(record.ok()) << record.error().text();
    return record.ok() ? record.value() : patchStateResp{};
}

TEST_F(PatchStateTest, ProgressBetweenSavesIsInTheFileAtOnceAndACutRecordEndsIt)
{
    std::shared_ptr<PatchStateManager> psm = load();
    fill(*psm);
    ASSERT_FALSE(psm->flush(false));
    // This call and the four after it add to the file without a full save. Storing c.pak as
    // finished also removes its offset, and finishing chunk c1 removes c1 from the chunk offsets,
    // so neither remains in what is read back.
    psm->RecordDownloadingFile2Offset("data/big.pak", 3 * MiB);
    psm->RecordDownloadingFile2Offset("data/c.pak", 4096);
    psm->StoreDownloadedFile("data/c.pak", true);
    psm->DeleteDownloadedFile("data/a.pak");
    psm->RecordDownloadedChunk("c1", 8192);

    const patchStateResp read = readBack(patchPath);
    EXPECT_EQ(read.DownloadingFile2Offset, (StringInt64Map{{"data\\big.pak", 3 * MiB}}));
    EXPECT_EQ(read.DownloadedFile, (StringBoolMap{{"data\\c.pak", true}}));
    EXPECT_EQ(read.DownloadedChunk, (StringInt64Map{{"c0", 2 * MiB}, {"c1", 8192}}));
    EXPECT_EQ(read.DownloadingChunk2Offset, StringInt64Map{});
    EXPECT_TRUE(read.IsAllChunkDownloaded);
    EXPECT_EQ(read.ByteToDownload, 3 * GiB);

    // A record cut by a crash: what came before it holds.
    const qint64 size = QFileInfo(QString::fromStdString(patchPath)).size();
    // The last 3 bytes belong to the record for c1. It is dropped and c0 remains, while the
    // earlier records for c.pak and a.pak still hold.
    ASSERT_EQ(::truncate(patchPath.c_str(), size - 3), 0);
    const patchStateResp cut = readBack(patchPath);
    EXPECT_EQ(cut.DownloadedFile, (StringBoolMap{{"data\\c.pak", true}}));
    EXPECT_EQ(cut.DownloadedChunk, (StringInt64Map{{"c0", 2 * MiB}}));

    // A save holds the state in one record again.
    ASSERT_FALSE(psm->flush(false));
    EXPECT_EQ(common::CalculateReflectHash(readBack(patchPath)),
              common::CalculateReflectHash(dumpPatchStateResp(psm->state())));
}

// Progress recorded while a save writes its temporary file (after its copy of the state) is
// appended to the file that the save moved into place, not lost with the old one.
class ProgressDuringSave : public PassThroughFileSystem
{
public:
    Result<File> open(const std::string &p, int flags, unsigned perm) override
    {
        // The length is checked first because size() - 4 would wrap around for a shorter path.
        // Taking psm out of the member makes this happen once, at the first temporary file.
        if (psm && p.size() > 4 && p.compare(p.size() - 4, 4, ".tmp") == 0) {
            std::shared_ptr<PatchStateManager> writer = std::exchange(psm, nullptr);
            writer->RecordDownloadingFile2Offset("data/late.pak", 12288);
        }
        return real.open(p, flags, perm);
    }
    std::shared_ptr<PatchStateManager> psm;
};

TEST_F(PatchStateTest, ProgressRecordedDuringASaveIsInTheFileItMoved)
{
    ProgressDuringSave fs;
    std::shared_ptr<PatchStateManager> psm = load();
    fill(*psm);
    common::UseFileSystem(&fs);
    // Set last, so the hook does nothing until the save under test.
    fs.psm = psm;
    ASSERT_FALSE(psm->flush(false));
    // A null member proves that the hook ran; otherwise the test could pass without any progress
    // recorded during the save.
    EXPECT_FALSE(fs.psm) << "no temporary file was written";

    // big.pak comes from the state the save had copied, and late.pak from the record made after
    // that copy.
    EXPECT_EQ(readBack(patchPath).DownloadingFile2Offset,
              (StringInt64Map{{"data\\big.pak", 1 << 20}, {"data\\late.pak", 12288}}));
}

} // namespace
} // namespace fetchrelay::download
