/*
 * Checks the object that lays out a game folder: which paths it accepts, which folders it makes,
 * how it names state files and which of them it deletes. Creating a manager also publishes it
 * through FileManagerTool and sets the root for path checks and permission repair, so these tests
 * look at shared state as well as at the returned object. File names depend on the ids given to
 * UpdateDownloadableId, which must be called before the patch and head paths are used. A path that
 * cannot be used ends in a LogEntryPanic, not in a returned error.
 */
#include "FileManager.h"
#include "SafePath.h"
#include "permission/Permission.h"

#include "Sandbox.h"
#include "base/log/Log.h"
#include "testsupport/LogCapture.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>


namespace fetchrelay::common {
namespace {

// Follows symbolic links, and answers false for a missing path as well as for a plain file.
bool isDir(const std::string &path)
{
    struct stat st
    {
    };
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool exists(const std::string &path)
{
    return ::access(path.c_str(), F_OK) == 0;
}

// An existing file keeps its content, as nothing is truncated. The assertion leaves only this
// helper, so a test goes on after a failed touch, although it is marked as failed.
void touch(const std::string &path)
{
    const int fd = ::open(path.c_str(), O_CREAT | O_WRONLY, 0644);
    ASSERT_GE(fd, 0) << path;
    ::close(fd);
}

// A folder of the case's own stands for the home.
class FileManagerTest : public SandboxTest
{
protected:
    LogCapture log;
    // The base class is constructed before this member, so the sandbox folder is already known
    // here.
    std::string home = path().toStdString();
};

// Paths are judged after cleaning: "/g/.." and "/g/../.." both end at "/", which is refused like
// "/" itself, while "/g/./h" is simply "/g/h". A drive path does not start with a slash and counts
// as relative here.
TEST_F(FileManagerTest, ValidGamePaths)
{
    struct Case
    {
        const char *path;
        bool valid;
    } cases[] = {
        {"relative/g", false}, {"", false},
        {"/", false},          {"//", false},
        {"/g/../..", false},   {"/g/..", false},
        {"/g", true},          {"/g/", true},
        {"/g/./h", true},      {"C:\\Games\\G", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(isValidGamePath(c.path), c.valid);
    }
}

// The refusal must come before the manager is published, otherwise later code would find one with
// an unusable path.
TEST_F(FileManagerTest, InvalidPathStopsTheRunAtPanicLevel)
{
    try {
        NewFileManager(7, "relative/g", 2);
        FAIL() << "no panic";
    } catch (const log::LogEntryPanic &panic) {
        EXPECT_EQ(panic.message, "game path is not valid: relative/g");
    }
    EXPECT_EQ(FileManagerTool(), nullptr);
}

TEST_F(FileManagerTest, MakesTheTreeAndNamesItsFiles)
{
    const std::string game = home + "/Games/G";
    // The trailing slashes must vanish, since every path below is built by appending to the
    // cleaned game path.
    auto fm = NewFileManager(7, game + "//", 2);
    EXPECT_EQ(FileManagerTool(), fm);
    EXPECT_EQ(fm->GamePath, game);
    EXPECT_EQ(fm->DownloadingPath, game + "/.dlstorage/downloading");
    EXPECT_EQ(fm->DepotCachePath, game + "/.dlstorage/depotcache");
    EXPECT_EQ(fm->downloadStagePath, game + "/.dlstorage/downloading/7");
    EXPECT_EQ(fm->downloadChunkPath, game + "/.dlstorage/downloading/7_chunks");
    EXPECT_TRUE(isDir(fm->DownloadingPath));
    EXPECT_TRUE(isDir(fm->DepotCachePath));
    // Only the two shared folders are made at this point; the stage folder of this content is
    // named but not yet created.
    EXPECT_FALSE(exists(fm->downloadStagePath));
    EXPECT_EQ(SafeCheckRootPath(), game);
    EXPECT_EQ(permission::BoundRoot(), game);

    fm->UpdateDownloadableId("11", "12", false);
    EXPECT_EQ(fm->GetPatchPath(), fm->DownloadingPath + "/7_11_12.patch");
    EXPECT_EQ(fm->GetHeadPath(), fm->DepotCachePath + "/12.index");
    EXPECT_EQ(fm->GetChunkHeadPath(), fm->DepotCachePath + "/12.chunk");
    EXPECT_EQ(fm->GetManifestFilepath("12"), fm->DepotCachePath + "/7_12.manifest");
    // Repair names carry the target id and drop the origin id, so a repair to 12 never picks up
    // the state of an update from 11 to 12.
    fm->UpdateDownloadableId("11", "12", true);
    EXPECT_EQ(fm->GetPatchPath(), fm->DownloadingPath + "/7_12_repair.patch");
    EXPECT_EQ(fm->GetHeadPath(), fm->DepotCachePath + "/12_repair.index");
    EXPECT_EQ(fm->GetChunkHeadPath(), fm->DepotCachePath + "/12_repair.chunk");
    // Without an origin id the patch name has one id only, with no empty field between two
    // underscores.
    fm->UpdateDownloadableId("", "12", false);
    EXPECT_EQ(fm->GetPatchPath(), fm->DownloadingPath + "/7_12.patch");
}

TEST_F(FileManagerTest, AFolderThatCannotBeMadeStopsTheRun)
{
    touch(home + "/file");
    // The game folder lies below a file outside any game folder: nothing may be removed there.
    try {
        NewFileManager(7, home + "/file/G", 2);
        FAIL() << "no panic";
    } catch (const log::LogEntryPanic &panic) {
        // Position 0 as the search start makes this a test for the beginning of the text; what
        // follows the first line depends on the system error and is not compared.
        EXPECT_EQ(panic.message.rfind("创建下载文件夹失败\n", 0), 0u) << panic.message;
    }
    EXPECT_TRUE(exists(home + "/file"));
}

// Origin 11, target 12 and the extra id 13 are kept. Manifests stay for all three, but index and
// chunk files of 11 go, because head files are only of use for the target.
TEST_F(FileManagerTest, DeleteUselessFileKeepsOnlyTheJobsState)
{
    auto fm = NewFileManager(7, home + "/G", 2);
    const std::string &depot = fm->DepotCachePath;
    const std::string &down = fm->DownloadingPath;
    for (const char *name :
         {"7_10.manifest", "7_11.manifest", "7_12.manifest", "7_13.manifest", "10.index",
          "12.index", "11.chunk", "12.chunk", "12.index_5.tmp", "11.index_5.tmp", "notes.txt"})
        touch(depot + "/" + name);
    // A folder whose name ends like a manifest must survive: the cleaning is for files.
    ASSERT_EQ(::mkdir((depot + "/sub.manifest").c_str(), 0755), 0);
    for (const char *name : {"7_11_12.patch", "7_10_11.patch", "7_13.patch", "7_20_21.patch",
                             "7_11_12.patch.3.tmp", "7_app.state", "x.tmp", "download.log"})
        touch(down + "/" + name);

    fm->DeleteUselessFile("11", "12", {"13"});

    struct Case
    {
        std::string path;
        bool kept;
    } cases[] = {
        {depot + "/7_10.manifest", false},      {depot + "/7_11.manifest", true},
        {depot + "/7_12.manifest", true},       {depot + "/7_13.manifest", true},
        {depot + "/10.index", false},           {depot + "/12.index", true},
        {depot + "/11.chunk", false},           {depot + "/12.chunk", true},
        {depot + "/12.index_5.tmp", true},      {depot + "/11.index_5.tmp", false},
        {depot + "/notes.txt", true},           {depot + "/sub.manifest", true},
        {down + "/7_11_12.patch", true},        {down + "/7_10_11.patch", true},
        {down + "/7_13.patch", true},           {down + "/7_20_21.patch", false},
        {down + "/7_11_12.patch.3.tmp", false}, {down + "/x.tmp", false},
        {down + "/7_app.state", true},          {down + "/download.log", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(exists(c.path), c.kept);
    }
    EXPECT_TRUE(log.contains("start clean files, exclude ids: [13 11 12]"));

    // A first install (empty origin id) keeps every manifest and patch-state file.
    touch(depot + "/7_99.manifest");
    // 99 is neither the target nor an extra id, so the manifest would be deleted if the empty
    // origin did not switch that part off.
    fm->DeleteUselessFile("", "12", {});
    EXPECT_TRUE(exists(depot + "/7_99.manifest"));
}

TEST_F(FileManagerTest, CleanHeadAndPatchFiles)
{
    auto fm = NewFileManager(7, home + "/G", 2);
    fm->UpdateDownloadableId("11", "12", false);
    touch(fm->GetHeadPath());
    touch(fm->GetPatchPath());
    fm->CleanHeadFile();
    fm->CleanPatchFile();
    EXPECT_FALSE(exists(fm->GetHeadPath()));
    EXPECT_FALSE(exists(fm->GetPatchPath()));
    // No chunk head file was made here. Its absence is logged but does not count as a failure, so
    // the success line still follows.
    EXPECT_TRUE(log.contains("chunk head file not exist: " + fm->GetChunkHeadPath()));
    EXPECT_TRUE(log.contains("clean chunk head file success: " + fm->GetChunkHeadPath()));
    EXPECT_TRUE(log.contains("clean patch file success: " + fm->GetPatchPath()));
}

} // namespace
} // namespace fetchrelay::common
