#include "AppState.h"

#include "FileOperate.h"
#include "PassThroughFileSystem.h"
#include "SyncRecorder.h"
#include "QtPrinters.h"
#include "Sandbox.h"
#include "base/ErrorCollector.h"
#include "base/File.h"
#include "testsupport/FaultyFileSystem.h"
#include "testsupport/LogCapture.h"

#include <QDir>

#include <gtest/gtest.h>

#include <fcntl.h>

namespace fetchrelay::download {
namespace {

class AppStateTest : public SandboxTest
{
protected:
    void TearDown() override { common::UseFileSystem(nullptr); }

    std::shared_ptr<AppState> open() { return AppState::InitOrOpenAppState(settings, dir, 12); }
    std::string fileText() const { return File::readAll(dir + "/12_app.state").value(); }

    EngineSettings settings;
    const std::string dir = path("downloading").toStdString();
    LogCapture log;
};

TEST_F(AppStateTest, TextIsByteExact)
{
    std::shared_ptr<AppState> state = open();
    state->UpdateInstalledContent(9, "900", "1.0", {});
    state->UpdateInstalledContent(10, "1000", "2.0", {{7, "1.2"}});
    state->UpdateStagedContent(9, "901", "1.1", {{7, "1.2"}}, true, 3, {"data/a.pak", "b.bin"});

    EXPECT_EQ(fileText(), R"({
    "Name": "",
    "AppId": "12",
    "HelvoMode": 0,
    "DiskVerifyMode": 0,
    "DownloadConfig": null,
    "installed_contents": {
        "10": {
            "AppContentId": "10",
            "DownloadableId": "1000",
            "Version": "2.0",
            "DLCs": [
                {
                    "AppContentId": "7",
                    "Version": "1.2"
                }
            ],
            "UseCompatibleGzip": false,
            "Mode": 0,
            "RepairFiles": null
        },
        "9": {
            "AppContentId": "9",
            "DownloadableId": "900",
            "Version": "1.0",
            "DLCs": null,
            "UseCompatibleGzip": false,
            "Mode": 0,
            "RepairFiles": null
        }
    },
    "staged_contents": {
        "9": {
            "AppContentId": "9",
            "DownloadableId": "901",
            "Version": "1.1",
            "DLCs": [
                {
                    "AppContentId": "7",
                    "Version": "1.2"
                }
            ],
            "UseCompatibleGzip": true,
            "Mode": 3,
            "RepairFiles": [
                "data/a.pak",
                "b.bin"
            ]
        }
    },
    "StateFlag": 4
})");
}

TEST_F(AppStateTest, FirstWriteMakesEmptyMapsAndReadBackKeepsEveryValue)
{
    std::shared_ptr<AppState> fresh = open();
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(fresh->path())));
    fresh->UpdateStageFlag(2);
    EXPECT_NE(fileText().find("\"installed_contents\": {},\n    \"staged_contents\": {},"),
              std::string::npos)
        << fileText();

    writeFile("downloading/12_app.state", R"({"Name": "n", "AppId": "12", "HelvoMode": 1,
        "DiskVerifyMode": 7, "DownloadConfig": {"b": "1", "a": "x"}, "StateFlag": 5,
        "installed_contents": {"3": {"AppContentId": "3", "Version": "v",
            "DLCs": [{"AppContentId": "x7", "Version": "1"}, {"AppContentId": "8", "Version": "2"}]}},
        "staged_contents": null})");
    const std::string before = fileText();
    std::shared_ptr<AppState> state = open();
    const AppStateRecord r = state->record();
    EXPECT_EQ(r.Name, "n");
    EXPECT_EQ(r.HelvoMode, 1);
    EXPECT_EQ(r.DiskVerifyMode, 7);
    EXPECT_EQ(r.StateFlag, 5);
    EXPECT_EQ(r.DownloadConfig, (std::map<std::string, std::string>{{"a", "x"}, {"b", "1"}}));
    EXPECT_TRUE(r.staged_contents.empty());
    // The hand-edited DLC entry whose id is not a number is dropped when the list is read.
    const std::vector<DLCInfo> dlcs = fromStateDLC(state->GetInstalledContent(3)->DLCs);
    ASSERT_EQ(dlcs.size(), 1u);
    EXPECT_EQ(dlcs[0].AppContentId, 8);
    EXPECT_EQ(fileText(), before) << "opening never writes";
}

TEST_F(AppStateTest, UnfinishedJsonGivesAnEmptyRecordReplacedAtTheNextWrite)
{
    writeFile("downloading/12_app.state", R"({"AppId": "12", "installed_contents": {"9": {)");
    std::shared_ptr<AppState> state = open();
    EXPECT_TRUE(log.contains("Unable to unmarshal app state writeFile"));
    EXPECT_FALSE(state->GetInstalledContent(9));
    state->UpdateStageFlag(2);
    EXPECT_TRUE(decodeAppState(fileText()).ok());
}

TEST_F(AppStateTest, ClearStagedContentKeepsInstalledEntriesAndOtherContents)
{
    std::shared_ptr<AppState> state = open();
    state->UpdateInstalledContent(12, "1200", "1.0", {});
    state->UpdateStagedContent(12, "1201", "2.0", {}, false, 2, {});
    state->UpdateStagedContent(13, "1301", "2.0", {}, false, 1, {});

    state->ClearStagedContent(12);

    const AppStateRecord r = open()->record();
    EXPECT_EQ(r.installed_contents.at("12").Version, "1.0");
    EXPECT_EQ(r.staged_contents.count("12"), 0u);
    EXPECT_EQ(r.staged_contents.at("13").Mode, 1);
}

TEST_F(AppStateTest, FinishingOneContentKeepsAnotherContentsStagedEntry)
{
    std::shared_ptr<AppState> state = open();
    state->UpdateStagedContent(12, "1201", "2.0", {}, false, 2, {});
    state->UpdateStagedContent(13, "1301", "3.0", {}, false, 1, {});
    state->UpdateInstalledContent(12, "1201", "2.0", {});

    const AppStateRecord r = open()->record();
    EXPECT_EQ(r.installed_contents.at("12").DownloadableId, "1201");
    EXPECT_EQ(r.staged_contents.count("12"), 0u);
    EXPECT_EQ(r.staged_contents.count("13"), 1u);
}

TEST_F(AppStateTest, ClosedRecordIsNeverWrittenAgain)
{
    std::shared_ptr<AppState> state = open();
    state->UpdateStageFlag(2);
    const std::string before = fileText();
    state->Close();
    state->UpdateStageFlag(6);
    EXPECT_EQ(fileText(), before);
    EXPECT_TRUE(log.contains("app state is closed, skip update: " + state->path()));
}

TEST_F(AppStateTest, LeftoverTemporaryFileIsRemovedBeforeTheWrite)
{
    // Every name the write may pick is taken by a leftover.
    QDir().mkpath(QString::fromStdString(dir));
    for (int i = 0; i < 10000; ++i)
        QFile(QString::fromStdString(dir + "/12_app.state." + std::to_string(i) + ".tmp"))
            .open(QIODevice::WriteOnly);

    open()->UpdateStageFlag(2);

    EXPECT_EQ(open()->record().StateFlag, 2);
    EXPECT_EQ(QDir(QString::fromStdString(dir)).entryList({"*.tmp"}, QDir::Files).size(), 9999);
}

// Appends a byte to the app state once, right after the move: the read-back sees other bytes.
class TamperOnce final : public PassThroughFileSystem
{
public:
    Error rename(const std::string &o, const std::string &n) override
    {
        Error err = real.rename(o, n);
        if (!err && !tampered) {
            tampered = true;
            Result<File> f = File::open(n, O_WRONLY | O_APPEND, 0);
            EXPECT_FALSE(f.value().write(" "));
        }
        return err;
    }

    bool tampered = false;
};

TEST_F(AppStateTest, ReadBackMismatchIsWrittenAgain)
{
    TamperOnce fs;
    common::UseFileSystem(&fs);
    open()->UpdateStageFlag(2);

    EXPECT_TRUE(fs.tampered);
    EXPECT_EQ(log.count("app state hash check failed, retry flush, retry times: 0"), 1u);
    EXPECT_EQ(log.count("app state update success"), 1u);
    EXPECT_TRUE(decodeAppState(fileText()).ok()) << fileText();
}

TEST_F(AppStateTest, TheFileReachesTheDiskBeforeItsMoveAndTheFolderAfterIt)
{
    SyncRecorder fs;
    common::UseFileSystem(&fs);
    open()->UpdateStageFlag(2);

    EXPECT_TRUE(fs.replacedDurably(dir + "/12_app.state")) << ::testing::PrintToString(fs.steps());
}

TEST_F(AppStateTest, WriteFailuresAreCode203ThroughClearAndLoggedThroughFlagChanges)
{
    std::shared_ptr<AppState> state = open();
    state->UpdateStagedContent(12, "1201", "2.0", {}, false, 2, {});
    common::FaultyFileSystem fs;
    fs.fail({"rename", "12_app.state", EACCES});
    common::UseFileSystem(&fs);

    state->UpdateStageFlag(6);
    EXPECT_TRUE(log.contains("UpdateStageFlag panic"));
    try {
        state->ClearStagedContent(12);
        FAIL() << "the write failure did not end the run";
    } catch (const base::Exception &e) {
        EXPECT_EQ(e.Code, 203);
        EXPECT_EQ(e.Msg.rfind("access denied in [rename app state tmp file], error: ", 0), 0u)
            << e.Msg;
    }
}

TEST_F(AppStateTest, AppIdZeroIsRefused)
{
    try {
        AppState::InitOrOpenAppState(settings, dir, 0);
        FAIL();
    } catch (const base::Exception &e) {
        EXPECT_EQ(e.Code, 301);
        EXPECT_EQ(e.Msg, "AppId must be specified");
    }
}

TEST(DlcTextsTest, ServiceAndLogForms)
{
    EXPECT_EQ(generateDLCApiStr({}), "");
    EXPECT_EQ(generateDLCApiStr({{7, "1.2"}}), R"([{"app_content_id":7,"version_code":"1.2"}])");
    EXPECT_EQ(fmtDLC({}), "");
    EXPECT_EQ(fmtDLC({{7, "1.2"}, {8, "a\"b"}}), R"({ 7 : "1.2", 8 : "a\"b" })");
    EXPECT_FALSE(toStateDLC({}));
}

} // namespace
} // namespace fetchrelay::download
