#include "EngineFiles.h"
#include "DownloadState.h"
#include "FileFailure.h"
#include "PatchState.h"

#include "FileOperate.h"
#include "LocalService.h"
#include "PassThroughFileSystem.h"
#include "QtPrinters.h"
#include "Sandbox.h"
#include "base/ErrorCollector.h"
#include "base/File.h"
#include "testsupport/FakeClock.h"
#include "testsupport/FaultyFileSystem.h"
#include "testsupport/LogCapture.h"

#include <QDir>

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <fcntl.h>
#include <future>
#include <unistd.h>

namespace fetchrelay::download {
namespace {

class EngineFilesTest : public SandboxTest
{
protected:
    void TearDown() override { common::UseFileSystem(nullptr); }

    // The failure `body` raises.
    template<class Body>
    base::Exception raised(Body body)
    {
        try {
            body();
        } catch (const base::Exception &e) {
            return e;
        }
        ADD_FAILURE() << "nothing was raised";
        return base::Exception("", 0);
    }
    std::string p(const QString &relative) const { return path(relative).toStdString(); }

    EngineSettings settings;
    LogCapture log;
};

TEST_F(EngineFilesTest, DiskFullIs206WithTheLastNeedAndTheLongTextOnlyInTheLog)
{
    settings.currentNeedDiskSize = 123456;
    const std::string file = p("stage/a.pak");
    const base::Exception e = raised([&] {
        panicFileError(settings, Error::fromErrno("open", file, ENOSPC), "create downloading file",
                       file, "", 206);
    });
    EXPECT_EQ(e.Code, 206);
    EXPECT_EQ(e.Msg, R"({"NeedSpaceSize":123456})");
    EXPECT_TRUE(log.contains("disk full in [create downloading file], error: open " + file));
}

TEST_F(EngineFilesTest, AFileHeldByAProcessIs201NamingIt)
{
    const std::string file = writeFile("stage/a.pak", "x").toStdString();
    const int held = ::open(file.c_str(), O_RDONLY);
    ASSERT_GE(held, 0);
    const base::Exception e = raised([&] {
        panicFileError(settings, Error::fromErrno("open", file, EBUSY), "create downloading file",
                       file, "", 206);
    });
    ::close(held);
    EXPECT_EQ(e.Code, 201);
    EXPECT_EQ(e.Msg.rfind("process lock in [create downloading file], error: ", 0), 0u) << e.Msg;
    EXPECT_NE(e.Msg.find(", process info: {(process_name: "), std::string::npos) << e.Msg;
    EXPECT_NE(e.Msg.find("path1: {path: a.pak, size: 1, is dir: false}"), std::string::npos);
}

TEST_F(EngineFilesTest, CausesInOrderWithTheCallersCodeLast)
{
    const std::string file = writeFile("g/a.pak", "xy").toStdString();
    const struct
    {
        const char *name;
        std::string path;
        int err;
        int code;
        int expectedCode;
        std::string prefix;
    } cases[] = {
        {"missing parent", p("gone/a.pak"), EINVAL, 203, 203,
         "parent dir not exists in [op], error: "},
        {"missing file", p("g/b.pak"), ENOENT, 202, 202, "file not exists in [op], error: "},
        {"access denied", file, EACCES, 206, 201, "access denied in [op], error: "},
        {"caller's code", file, EINVAL, 204, 204, "[op] error: "},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const base::Exception e = raised([&] {
            panicFileError(settings, Error::fromErrno("open", c.path, c.err), "op", c.path, "",
                           c.code);
        });
        EXPECT_EQ(e.Code, c.expectedCode);
        EXPECT_EQ(e.Msg.rfind(c.prefix, 0), 0u) << e.Msg;
    }
    EXPECT_NO_THROW(panicFileError(settings, Error(), "op", file, "", 201));
}

TEST_F(EngineFilesTest, AStepThatDefaultsToDiskFullSaysDiskFullOnlyWhenTheRoomIsShort)
{
    const std::string file = writeFile("stage/a.pak", "x").toStdString();
    constexpr std::int64_t noNeed = 0;
    constexpr std::int64_t moreThanAnyDisk = std::int64_t(1) << 62;
    const struct
    {
        const char *name;
        int err;
        std::int64_t need;
        int expectedCode;
        std::string prefix;
    } cases[] = {
        {"no space", ENOSPC, noNeed, 206, R"({"NeedSpaceSize":0})"},
        {"quota", EDQUOT, noNeed, 206, R"({"NeedSpaceSize":0})"},
        {"access denied", EACCES, noNeed, 201, "access denied in [op], error: "},
        {"i/o error", EIO, noNeed, 201, "device error 0 [fatal][io-device-error] in [op], error: "},
        {"unexplained, room enough", EINVAL, noNeed, 201, "[op] error: open " + file + ": "},
        {"unexplained, room short", EINVAL, moreThanAnyDisk, 206,
         fmt::format(R"({{"NeedSpaceSize":{}}})", moreThanAnyDisk)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        settings.currentNeedDiskSize = c.need;
        const base::Exception e = raised([&] {
            panicFileError(settings, Error::fromErrno("open", file, c.err), "op", file, "", 206);
        });
        EXPECT_EQ(e.Code, c.expectedCode);
        EXPECT_EQ(e.Msg.rfind(c.prefix, 0), 0u) << e.Msg;
    }
}

TEST_F(EngineFilesTest, TransientDeviceErrorOnThePatchFileIs201WithTheDeviceMessage)
{
    FakeClock clock;
    DownloadState state(settings, p("dl"), 12, "2.0", 12, clock);
    const std::string patch = p("dl/12_1200.patch");
    PatchStateManager::newPatchStateManager(Context::background(), {state, settings, clock, 12},
                                            patch, 1)
        ->StoreDownloadedFile("a.pak", true);
    const std::string saved = File::readAll(patch).value();

    common::FaultyFileSystem fs;
    fs.fail({"open", ".patch", ENOMEDIUM});
    common::UseFileSystem(&fs);
    const base::Exception e = raised([&] {
        PatchStateManager::newPatchStateManager(Context::background(), {state, settings, clock, 12},
                                                patch, 1);
    });
    EXPECT_EQ(File::readAll(patch).value(), saved) << "a manager that did not load saves nothing";
    EXPECT_EQ(e.Code, 201);
    EXPECT_EQ(e.Msg.rfind("device error 3 [transient][device-not-ready] in [open patch file], "
                          "error: ",
                          0),
              0u)
        << e.Msg;
    EXPECT_NE(e.Msg.find(", path1: " + patch + ", path2: "), std::string::npos) << e.Msg;
}

TEST_F(EngineFilesTest, PathContextTexts)
{
    const std::string folder = p("g");
    writeFile("g/a.pak", "abc");
    EXPECT_EQ(getPathBaseInfoMsg(""), "{empty path}");
    EXPECT_EQ(getPathBaseInfoMsg(folder + "/none"), "{not exist: " + folder + "/none}");
    EXPECT_EQ(getPathBaseInfoMsg(folder + "/a.pak"), "{path: a.pak, size: 3, is dir: false}");
    EXPECT_EQ(genDiskInfoMsg(""), "{empty path}");
    EXPECT_NE(genDiskInfoMsg(folder + "/a.pak").find(", Error: <nil>}"), std::string::npos);

    EXPECT_EQ(CheckParentDirExists("a.pak").text(),
              "invalid path or root directory has no parent: a.pak");
    EXPECT_EQ(CheckParentDirExists("/a.pak").text(),
              "invalid path or root directory has no parent: /a.pak");
    EXPECT_EQ(CheckParentDirExists(folder + "/x/a.pak").text(),
              "parent directory does not exist: " + folder + "/x");
    EXPECT_EQ(CheckParentDirExists(folder + "/a.pak/b").text(),
              "parent path is not a directory: " + folder + "/a.pak");
    EXPECT_FALSE(CheckParentDirExists(folder + "/a.pak"));
}

// Advances `clock` by a second whenever the code under test sleeps, until `call` returns; the
// sleeps taken.
template<class Call>
auto withSleeps(FakeClock &clock, Call call, int &sleeps)
{
    auto result = std::async(std::launch::async, call);
    sleeps = 0;
    while (result.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready) {
        if (clock.waitForTimers(1, std::chrono::milliseconds(50))) {
            clock.advance(std::chrono::seconds(1));
            ++sleeps;
        }
    }
    return result.get();
}

TEST_F(EngineFilesTest, FolderRetryWaitsOutThreeTransientErrors)
{
    FakeClock clock;
    common::FaultyFileSystem fs;
    common::UseFileSystem(&fs);
    const std::string dir = p("g/d1");
    QDir().mkpath(path("g"));
    fs.fail({"mkdir", "/d1", ENOMEDIUM, 3});
    int sleeps = 0;
    EXPECT_FALSE(withSleeps(
        clock, [&] { return mkdirGameWithTransientRetry(dir, clock); }, sleeps));
    EXPECT_EQ(sleeps, 3);
    for (int retry = 1; retry <= 3; ++retry)
        EXPECT_TRUE(log.contains("[file-op] transient device error (device-not-ready) on mkdir "
                                 "game, retry "
                                 + std::to_string(retry) + "/3, path: " + dir));
    EXPECT_TRUE(QFileInfo(QString::fromStdString(dir)).isDir());

    fs.fail({"mkdir", "/d2", ENOMEDIUM, 4});
    const Error err = withSleeps(
        clock, [&] { return mkdirGameWithTransientRetry(p("g/d2"), clock); }, sleeps);
    EXPECT_EQ(err.sysErrno(), ENOMEDIUM);
    EXPECT_EQ(sleeps, 3);
}

TEST_F(EngineFilesTest, GameFoldersAreMadeInStageAndGameAndNoNameLeavesThem)
{
    common::FileManager fm = *common::NewFileManager(12, p("G"), 2);
    common::CompareManifest cm;
    cm.Dir = {"a", "a/b", "c\\d"};
    MakeGameDirectories(cm, fm, settings);
    for (const char *dir : {"a/b", "c/d"}) {
        SCOPED_TRACE(dir);
        EXPECT_TRUE(QFileInfo(path("G/") + dir).isDir());
        EXPECT_TRUE(QFileInfo(QString::fromStdString(fm.downloadStagePath) + "/" + dir).isDir());
    }
    EXPECT_TRUE(QFileInfo(QString::fromStdString(fm.downloadChunkPath)).isDir());

    cm.Dir = {"ok", "../outside"};
    const base::Exception e = raised([&] { MakeGameDirectories(cm, fm, settings); });
    EXPECT_EQ(e.Code, 201);
    EXPECT_EQ(e.Msg.rfind("[failed to create download file dir] error: ", 0), 0u) << e.Msg;
    EXPECT_FALSE(QFileInfo::exists(path("outside")));
    EXPECT_FALSE(QFileInfo::exists(path("G/.dlstorage/outside")));
}

// The system's file system, with one folder that cannot be read.
class UnreadableFolder final : public PassThroughFileSystem
{
public:
    explicit UnreadableFolder(std::string folder)
        : m_folder(std::move(folder))
    {}
    Result<std::vector<std::string>> readDir(const std::string &p) override
    {
        if (p == m_folder)
            return common::osError("open", p, EIO);
        return real.readDir(p);
    }

private:
    std::string m_folder;
};

TEST_F(EngineFilesTest, ExistenceIsCheckedWithTheExactLetterCase)
{
    writeFile("G/data/data.pak", "x");
    FakeClock clock;
    DirCache cache;
    const std::string folder = p("G/data");
    EXPECT_TRUE(isPathExistsCaseSensitive(Context::background(), folder + "/data.pak", cache, 7,
                                          settings, clock));
    EXPECT_FALSE(isPathExistsCaseSensitive(Context::background(), folder + "/Data.pak", cache, 7,
                                           settings, clock));
    EXPECT_FALSE(
        isPathExistsCaseSensitive(Context::background(), p("G/none/a"), cache, 7, settings, clock));
    EXPECT_TRUE(log.contains("check dir not exists: " + p("G/none")));
}

TEST_F(EngineFilesTest, AnUnreadableFolderHoldsEverythingAndIsReportedOncePerTenSeconds)
{
    DevServer server;
    ASSERT_TRUE(startLocalService(server));
    const std::string folder = p("G/data");
    UnreadableFolder fs(folder);
    common::UseFileSystem(&fs);
    FakeClock clock;
    DirCache cache;
    const auto check = [&] {
        return isPathExistsCaseSensitive(Context::background(), folder + "/a.pak", cache, 7,
                                         settings, clock);
    };
    EXPECT_TRUE(check());
    clock.advance(std::chrono::seconds(5));
    EXPECT_TRUE(check());
    EXPECT_EQ(server.requestsTo(kReportPath).size(), 1);
    clock.advance(std::chrono::seconds(6));
    EXPECT_TRUE(check());
    const QList<DevServer::Request> sent = server.requestsTo(kReportPath);
    ASSERT_EQ(sent.size(), 2);
    EXPECT_TRUE(sent[0].query.startsWith("app_id=7&code=201&")) << sent[0].query.toStdString();
    EXPECT_TRUE(sent[0].query.contains("err_msg=%5Bread+dir+in+final%5D+open+"));
}

TEST(EngineLookupsTest, KeysMethodsAndSizeOrder)
{
    const std::map<std::string, std::string> keys{{"data/a.pak", "k1"}};
    EXPECT_EQ(getAesKey("data\\a.pak", "k0", keys, true), "k1");
    EXPECT_EQ(getAesKey("data\\a.pak", "k0", keys, false), "k0");
    EXPECT_EQ(getAesKey("data/b.pak", "k0", keys, false), "k0");

    LogCapture log;
    EXPECT_EQ(getCompressMethod("data\\a.pak", {{"data/a.pak", 2}}), 2);
    EXPECT_EQ(getCompressMethod("b", {{"data/a.pak", 2}}), 1);
    EXPECT_TRUE(
        log.contains("get compress method error, use gzip, path: b , map: map[data/a.pak:2]"));

    std::vector<common::Manifest> list(3);
    list[0].StageSize = 5;
    list[1].StageSize = 50;
    list[2].StageSize = 1;
    const std::vector<const common::Manifest *> down = getSortedManifest(list, true);
    EXPECT_EQ(down.front(), &list[1]);
    EXPECT_EQ(down.back(), &list[2]);
    EXPECT_EQ(getSortedManifest(list, false).front(), &list[2]);
    EXPECT_EQ(list[0].StageSize, 5);

    api::SubDownloadableInfo withId;
    withId.DownloadableId = 6001;
    EXPECT_EQ(fmtSubDownloadableInfo({withId, api::SubDownloadableInfo{}}),
              (std::vector<std::string>{"6001", "none"}));
}

#define BRIEF_FIELDS(F, L) F(std::string, Path)
struct Brief
{
    FR_RECORD(Brief, BRIEF_FIELDS)
};
#define GROUP_FIELDS(F, L) F(std::string, ChunkId) F(std::int64_t, Offset)
struct Group
{
    FR_RECORD(Group, GROUP_FIELDS)
};

TEST(HeadSaveVersionTest, NamesBothRecordTypes)
{
    EngineSettings settings;
    initGlobalHeadSaveVersion<Brief, Group>(settings);
    const std::string version = settings.GlobalHeadSaveVersion();
    EXPECT_EQ(version, "1-" + common::CalculateTypeReflectHash<Brief>() + "-"
                           + common::CalculateTypeReflectHash<Group>());
    EXPECT_EQ(version.size(), 2 + 16 + 1 + 16u);
    EXPECT_EQ(settings.GlobalHeadSaveVersionTag(), common::CalcXXHash(version));
}

} // namespace
} // namespace fetchrelay::download
