#include "DownloadState.h"
#include "PatchState.h"

#include "QtPrinters.h"
#include "Sandbox.h"
#include "testsupport/FakeClock.h"
#include "testsupport/LogCapture.h"

#include <gtest/gtest.h>

#include <condition_variable>

namespace fetchrelay::download {
namespace {

constexpr std::int64_t kContent = 12;

class DownloadStateTest : public SandboxTest
{
protected:
    std::unique_ptr<DownloadState> makeState(const std::string &target = "2.0")
    {
        return std::make_unique<DownloadState>(settings, dir, kContent, target, kContent, clock);
    }
    std::shared_ptr<AppState> appStateFile()
    {
        return AppState::InitOrOpenAppState(settings, dir, kContent);
    }

    // The records the forwarder sent, in order; the first one can be held at a gate.
    struct Sink
    {
        void operator()(int code, const std::string &data)
        {
            std::unique_lock<std::mutex> lock(mutex);
            sent.emplace_back(code, data);
            changed.notify_all();
            changed.wait(lock, [&] { return !holdFirst || sent.size() > 1 || released; });
        }
        bool waitFor(std::size_t n)
        {
            std::unique_lock<std::mutex> lock(mutex);
            return changed.wait_for(lock, std::chrono::seconds(20),
                                    [&] { return sent.size() >= n; });
        }
        void release()
        {
            std::lock_guard<std::mutex> lock(mutex);
            released = true;
            changed.notify_all();
        }
        std::vector<std::pair<int, std::string>> records()
        {
            std::lock_guard<std::mutex> lock(mutex);
            return sent;
        }

        std::mutex mutex;
        std::condition_variable changed;
        std::vector<std::pair<int, std::string>> sent;
        bool holdFirst = false;
        bool released = false;
    };
    void attach(DownloadState &state)
    {
        state.InitCallback([this](int code, const std::string &data) { sink(code, data); });
    }

    EngineSettings settings;
    FakeClock clock;
    const std::string dir = path("downloading").toStdString();
    Sink sink;
    LogCapture log;
};

TEST(JsonNumberTest, ShortestFormExponentBelowOneMillionth)
{
    const struct
    {
        double value;
        const char *text;
    } cases[] = {{0, "0"},
                 {1, "1"},
                 {0.5, "0.5"},
                 {1.0 / 3, "0.3333333333333333"},
                 {0.000001, "0.000001"},
                 {1e-7, "1e-7"},
                 {4.5e-10, "4.5e-10"},
                 {1e21, "1e+21"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(jsonNumber(c.value), c.text);
    }
}

TEST(ShowRateTest, TwoBlanksBetweenNumberAndUnit)
{
    EXPECT_EQ(getShowRateStr(500), "500.00  B/s");
    EXPECT_EQ(getShowRateStr(1572864), "1.50  MB/s");
}

TEST_F(DownloadStateTest, RecordIsByteExact)
{
    std::unique_ptr<DownloadState> state = makeState();
    state->UpdateHeadByteToDownload(100, 300);
    state->UpdateByteToDownload(256 * MiB, GiB, 5);
    state->ByteCurrentDownloaded = 256 * MiB;
    state->UpdateByteToStage(1, 3);

    EXPECT_EQ(state->GetDownloadState().toJson(),
              R"({"StateFlags":4,"ShowTextKey":"","ShowDownloadHeadRate":0,)"
              R"("ShowDownloadHeadRateStr":"0.00  B/s","ShowDownloadHeadSize":300,)"
              R"("ShowDownloadHeadPercent":0.3333333333333333,"ShowDownloadRate":0,)"
              R"("ShowDownloadRateStr":"0.00  B/s","ShowDownloadSize":1073741824,)"
              R"("ShowDownloadPercent":0.5,"ShowBuildRate":0,"ShowBuildRateStr":"0.00  B/s",)"
              R"("ShowBuildSize":3,"ShowBuildPercent":0.3333333333333333,"ShowVerifyPercent":0})");
}

TEST_F(DownloadStateTest, FractionsAreCappedAtOneAndZeroWithoutATotal)
{
    std::unique_ptr<DownloadState> state = makeState();
    DownloadStateResp resp = state->GetDownloadState();
    EXPECT_EQ(resp.ShowDownloadPercent, 0);
    EXPECT_EQ(resp.ShowBuildPercent, 0);
    EXPECT_EQ(resp.ShowDownloadHeadPercent, 0);

    state->UpdateByteToDownload(10, 20, 0);
    state->ByteCurrentDownloaded = 30;
    resp = state->GetDownloadState();
    EXPECT_EQ(resp.ShowDownloadPercent, 1);
    EXPECT_EQ(std::get<1>(state->Percent()), 2);
    EXPECT_NE(state->progressLine().find("disk progress: 200% 0%"), std::string::npos)
        << state->progressLine();
}

TEST_F(DownloadStateTest, DirectBuildReportsFourAndTheBuildFraction)
{
    settings.DirectBuildMode = true;
    std::unique_ptr<DownloadState> state = makeState();
    state->UpdateByteToDownload(0, 100, 0);
    state->UpdateByteToStage(25, 100);
    state->UpdateStateFlag(5);

    const DownloadStateResp resp = state->GetDownloadState();
    EXPECT_EQ(resp.StateFlags, 4);
    EXPECT_EQ(resp.ShowDownloadPercent, 0.25);
    EXPECT_EQ(resp.ShowDownloadPercent, resp.ShowBuildPercent);
    EXPECT_EQ(appStateFile()->record().StateFlag, 4);
}

TEST_F(DownloadStateTest, LoadingShowsACutOffRunAsStopped)
{
    const struct
    {
        int stored;
        int shown;
    } cases[] = {{2, 6}, {3, 6}, {4, 6}, {5, 5}, {11, 11}, {6, 6}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored);
        appStateFile()->UpdateStageFlag(c.stored);
        std::unique_ptr<DownloadState> state = makeState();
        state->Reset(kContent);
        EXPECT_EQ(state->StateFlags(), c.shown);
        EXPECT_EQ(appStateFile()->record().StateFlag, c.stored) << "loading writes nothing";
        state->Close();
    }
}

TEST_F(DownloadStateTest, AnotherInstalledVersionAfterAFinishMeansAnUpdateIsAvailable)
{
    appStateFile()->UpdateInstalledContent(kContent, "1100", "1.0", {});
    appStateFile()->UpdateStageFlag(8);
    {
        std::unique_ptr<DownloadState> same = makeState("1.0");
        same->Reset(kContent);
        EXPECT_EQ(same->StateFlags(), 8);
        same->Close();
    }
    std::unique_ptr<DownloadState> state = makeState("2.0");
    state->Reset(kContent);
    EXPECT_EQ(state->StateFlags(), 1);
    EXPECT_EQ(appStateFile()->record().StateFlag, 1);

    // A started update (staged content) shows as stopped from the first record on.
    state->UpdateStageInfo(kContent, "1200", "2.0", {}, false, 2, {}, 10);
    state->UpdateStateFlagNoCallback(1);
    EXPECT_EQ(state->GetDownloadState().StateFlags, 6);
    EXPECT_EQ(appStateFile()->record().StateFlag, 6);
    state->Close();
}

TEST_F(DownloadStateTest, ForwarderSendsTheStateCurrentWhenItBuildsTheRecord)
{
    sink.holdFirst = true;
    std::unique_ptr<DownloadState> state = makeState();
    attach(*state);
    state->UpdateStateFlag(2);
    ASSERT_TRUE(sink.waitFor(1));

    // The forwarder is busy: of two state-4 triggers one waits and one is dropped.
    state->UpdateByteToDownload(0, 10, 0);
    state->Callback(4);
    state->Callback(4);
    EXPECT_TRUE(log.waitFor("waiting callback"));
    state->UpdateStateFlagNoCallback(5);
    sink.release();
    ASSERT_TRUE(sink.waitFor(2));

    state->UpdateStateFlag(6);
    ASSERT_TRUE(sink.waitFor(3));
    const auto records = sink.records();
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].first, 2);
    EXPECT_EQ(records[1].first, 5);
    EXPECT_EQ(records[1].second.rfind(R"({"StateFlags":5,)", 0), 0u) << records[1].second;
    EXPECT_EQ(records[2].first, 6);
}

TEST_F(DownloadStateTest, ProgressTaskPostsARecordEachSecondWhileAPhaseRuns)
{
    std::unique_ptr<DownloadState> state = makeState();
    attach(*state);
    state->UpdateHeadByteToDownload(0, 10);
    state->StartProgressCron(Context::background());
    ASSERT_TRUE(clock.waitForTimers(1));
    clock.advance(std::chrono::seconds(1));
    ASSERT_TRUE(sink.waitFor(1));
    EXPECT_EQ(sink.records()[0].first, 3);
    EXPECT_TRUE(log.contains("\rdownloading! disk progress: head: 0% [net: 0.00 B/s]; file "
                             "progress: 0/0; verify progress: 0/0; file info: "
                             "download/copy/stage: 0.00 B/0.00 B/0.00 B; download state: 3\n"));

    state->StopCronCallback();
    EXPECT_EQ(clock.pendingTimers(), 0u);
    EXPECT_TRUE(log.contains("go ProgressCron() end"));
}

TEST_F(DownloadStateTest, EventsGoToTheCallbackOnTheReportingTask)
{
    std::unique_ptr<DownloadState> state = makeState();
    state->reportEvent(2001, "download head start");
    EXPECT_TRUE(log.contains("callback is nil, can't report event, code: 2001 , msg: download "
                             "head start"));

    attach(*state);
    state->reportFileMd5VerifyFailed("G/a.pak", "0123", "4567", 10, 8);
    const auto records = sink.records();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].first, 2101);
    EXPECT_EQ(records[0].second, R"({"filepath":"G/a.pak","file_md5":"0123","check_md5":"4567",)"
                                 R"("filesize":10,"file_offset":8})");
}

TEST_F(DownloadStateTest, VerifiedFilesCountOnlyWithVerificationAndNeverBelowZero)
{
    std::unique_ptr<DownloadState> state = makeState();
    state->UpdateFileTotal(4);
    EXPECT_EQ(state->GetVerifiedFileCount(), 0);
    settings.GlobalDiskVerifyOpen = true;
    EXPECT_EQ(state->GetVerifiedFileCount(), 0);
    EXPECT_TRUE(log.contains("GetVerifiedFileCount psm is not init"));

    std::shared_ptr<PatchStateManager> psm = PatchStateManager::newPatchStateManager(
        Context::background(), {*state, settings, clock, kContent}, path("p.patch").toStdString(),
        4);
    state->SetPatchStateManager(psm);
    psm->StoreDownloadedFile("a", true);
    psm->StoreDownloadedFile("b", true);
    psm->DeleteNeedVerifyFile("a");
    EXPECT_EQ(state->GetVerifiedFileCount(), 1);
    EXPECT_EQ(state->GetVerifyPercent(), 0.25);
    psm->DeleteDownloadedFile("a");
    psm->DeleteDownloadedFile("b");
    EXPECT_EQ(state->GetVerifiedFileCount(), 0);
    EXPECT_EQ(state->GetDownloadState().ShowVerifyPercent, 0);
}

} // namespace
} // namespace fetchrelay::download
