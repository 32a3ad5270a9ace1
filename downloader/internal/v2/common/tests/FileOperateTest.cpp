/*
 * Checks file operations that are confined to a game folder and that wait, repair or retry
 * according to the kind of error. Each operation first tests its path against a process-wide root,
 * then calls a file system that can be told to fail, and then classifies the error by errno or
 * text. The class decides what follows: a wait and another try, a permission repair, a removal of
 * what stands in the way, or an immediate return. A recording clock replaces real waiting, so the
 * tests compare the exact list of waits together with the number of calls.
 */
#include "FileOperate.h"
#include "FilePath.h"
#include "SafePath.h"
#include "permission/Permission.h"
#include "testsupport/FaultyFileSystem.h"

#include "Sandbox.h"
#include "SystemErrorText.h"
#include "testsupport/LogCapture.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <mutex>

namespace fetchrelay::common {
namespace {

// A clock whose sleeps return at once and are recorded.
class SleepRecorder final : public Clock
{
public:
    TimePoint now() const override { return m_now; }
    // Wall time is derived from the same counter as now(), so both advance together and only
    // through recorded waits.
    WallTime wallNow() const override { return WallTime(m_now.time_since_epoch()); }
    // The callback runs on the caller's thread before this returns, so code that waits for its
    // timer finds the wait already over. Time moves on by the full delay first, which lets
    // deadlines computed from now() expire as they would in reality.
    std::shared_ptr<Timer> afterFunc(Duration delay, std::function<void()> fn) override
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            sleeps.push_back(std::chrono::duration_cast<std::chrono::milliseconds>(delay));
            m_now += delay;
        }
        // Called after the lock is released: the mutex is not recursive, and a callback that
        // starts another timer would otherwise block on it.
        fn();
        return std::make_shared<Fired>();
    }
    // The waits in the order they were asked for, cut to whole milliseconds.
    std::vector<std::chrono::milliseconds> sleeps;

private:
    struct Fired final : Timer
    {
        // False tells the caller that the timer can no longer be stopped, which holds because the
        // callback has already run.
        bool stop() override { return false; }
    };
    std::mutex m_mutex;
    TimePoint m_now{};
};

// A game folder G in a folder of the case's own, G as the root of the path check.
class FileOperateTest : public SandboxTest
{
protected:
    // Both roots are process-wide, so each test sets them to its own folder and does not inherit
    // the one a previous test left, or cleared.
    void SetUp() override
    {
        home = path().toStdString();
        game = home + "/G";
        ASSERT_EQ(::mkdir(game.c_str(), 0755), 0);
        SetSafeCheckRootPath(game);
        permission::SetBoundRoot(game);
    }
    // Takes a full path and replaces existing content. It hides the base class helper of the same
    // name, which takes a name within the sandbox and returns the path.
    static void writeFile(const std::string &path, const std::string &content = "x")
    {
        const int fd = ::open(path.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
        ASSERT_GE(fd, 0) << path;
        ASSERT_EQ(::write(fd, content.data(), content.size()), ssize_t(content.size()));
        ::close(fd);
    }
    // Does not follow links, so a symbolic link to a folder is not a folder here.
    static bool isDir(const std::string &path)
    {
        struct stat st
        {
        };
        return ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
    }
    static bool exists(const std::string &path) { return ::access(path.c_str(), F_OK) == 0; }
    // The expected list for n waits of one second, in the unit in which the clock records them.
    std::vector<std::chrono::milliseconds> seconds(int n)
    {
        return std::vector<std::chrono::milliseconds>(std::size_t(n), std::chrono::seconds(1));
    }

    LogCapture log;
    std::string home, game;
    FaultyFileSystem fs;
    SleepRecorder clock;
    // Declared after the file system and the clock, because members are built in this order and
    // the operator needs both.
    FileOperator ops{fs, clock};
};

// G2 begins with the same letters as G, so a plain prefix comparison would let it through;
// comparing whole components refuses it. A backslash is an ordinary character in names here, which
// makes "G\a" a sibling of G and not a child.
TEST_F(FileOperateTest, CheckSafePathComparesCleanedComponents)
{
    struct Case
    {
        std::string path;
        bool safe;
    } cases[] = {
        {game, true},
        {game + "/a", true},
        {game + "/a/../b", true},
        {home + "/G2/x", false},
        {game + "/../x", false},
        {game + "\\a", false},
        {"relative/x", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path);
        const Error err = checkSafePath(c.path);
        EXPECT_EQ(!err, c.safe);
        if (err) {
            EXPECT_EQ(err.text(), "path not safe: " + c.path + ", root: " + game);
        }
    }
    // An empty root turns the check off, so the path refused above now passes.
    SetSafeCheckRootPath("");
    EXPECT_FALSE(checkSafePath(home + "/G2/x"));
}

// An Error is true when it holds a failure, so EXPECT_TRUE means refused. G2 is a plain file where
// a folder would be needed, which is just what MakeGameDirectory would remove inside the game
// folder.
TEST_F(FileOperateTest, GuardedOperationsRefuseUnsafePathsAndTouchNothing)
{
    writeFile(home + "/G2");
    const std::string outside = home + "/G2/sub";
    EXPECT_TRUE(ops.MakeGameDirectory(outside));
    EXPECT_FALSE(isDir(home + "/G2"));
    EXPECT_FALSE(ops.OpenFileAutoCreate(game + "/../escape.bin", O_WRONLY, 0644).ok());
    EXPECT_FALSE(exists(home + "/escape.bin"));
    // The target is inside the game folder and only the source is outside: both ends of a rename
    // must pass.
    EXPECT_TRUE(ops.RenameFile(home + "/G2", game + "/in"));
    EXPECT_TRUE(ops.Remove(home + "/G2"));
    EXPECT_TRUE(ops.RemoveAll(game + "/.."));
    EXPECT_TRUE(exists(home + "/G2"));
    // The zero shows that the refusal comes before the file system is asked for anything.
    EXPECT_EQ(fs.calls("open") + fs.calls("rename") + fs.calls("remove") + fs.calls("mkdir"), 0);
}

// Names from a manifest are refused, not cleaned: "a/./b", "a//b" and "a/" would all be harmless
// after cleaning but are rejected. Only whole elements count as dots, so "a..b" and "c." pass.
// Backslashes become slashes first, which is why "\x" counts as absolute.
TEST(SafeJoin, OutsideNamesBecomePathsUnderTheFolder)
{
    struct Case
    {
        std::string name;
        const char *joined; // null: refused
    } cases[] = {
        {"data/x/y.bin", "/g/data/x/y.bin"},
        {"data\\x\\y.bin", "/g/data/x/y.bin"},
        {"a..b/c.", "/g/a..b/c."},
        {"", nullptr},
        {"/etc/passwd", nullptr},
        {"\\x", nullptr},
        {"C:x", nullptr},
        {"c:/x", nullptr},
        {"a/../../x", nullptr},
        {"..", nullptr},
        {"a/./b", nullptr},
        {"a//b", nullptr},
        {"a/", nullptr},
        {std::string("a\0b", 3), nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Result<std::string> joined = SafeJoin("/g", c.name);
        EXPECT_EQ(joined.ok(), c.joined != nullptr);
        if (c.joined && joined.ok()) {
            EXPECT_EQ(joined.value(), c.joined);
        }
        // Both functions must agree on every name, so that a name accepted at parsing is also
        // accepted when it is joined.
        EXPECT_EQ(!ValidateName(c.name), c.joined != nullptr);
    }
    // An id has to be a single element: "a/b", which SafeJoin would accept, is refused here
    // because it would lead into another folder.
    EXPECT_EQ(SafeJoinFileName("/g/c", "0123abcd").value(), "/g/c/0123abcd");
    for (const char *id : {"a/b", "a\\b", "..", ""}) {
        SCOPED_TRACE(id);
        EXPECT_FALSE(SafeJoinFileName("/g/c", id).ok());
    }
    EXPECT_EQ(SafeJoin("/g", "../x").error().text(),
              "unsafe name \"../x\": \".\" or \"..\" element");
}

// The classes do not overlap for these values. A device index of -1 means no device error. Level 0
// does not mean that: EIO has index 0 and EROFS index 11, both at level 0, so callers have to look
// at isDeviceError before they read the level.
TEST(ErrorClassifiers, SystemErrorsSortedByTheirTexts)
{
    struct Case
    {
        int err;
        bool diskFull, lock, permission, notFound;
        int deviceIndex, level;
    } cases[] = {
        {ENOSPC, true, false, false, false, -1, 0},
        {EDQUOT, true, false, false, false, -1, 0},
        {EBUSY, false, true, false, false, -1, 0},
        {ETXTBSY, false, true, false, false, -1, 0},
        {EACCES, false, false, true, false, -1, 0},
        {EPERM, false, false, true, false, -1, 0},
        {ENOTDIR, false, false, false, true, -1, 0},
        {EEXIST, false, false, false, false, -1, 0},
        {EIO, false, false, false, false, 0, 0},
        {ENOMEDIUM, false, false, false, false, 3, 1},
        {ENXIO, false, false, false, false, 4, 1},
        {ENODEV, false, false, false, false, 4, 1},
        {EUCLEAN, false, false, false, false, 6, 2},
        {EBADMSG, false, false, false, false, 6, 2},
        {ENOMEM, false, false, false, false, 7, 1},
        {ENOBUFS, false, false, false, false, 7, 1},
        {ENOTCONN, false, false, false, false, 9, 1},
        {EHOSTDOWN, false, false, false, false, 9, 1},
        {EHOSTUNREACH, false, false, false, false, 9, 1},
        {ESTALE, false, false, false, false, 9, 1},
        {EROFS, false, false, false, false, 11, 0},
        {EINVAL, false, false, false, false, -1, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.err);
        const Error err = osError("open", "/g/a/b", c.err);
        EXPECT_EQ(IsDiskFullError(err), c.diskFull);
        EXPECT_EQ(isProcessLockError(err), c.lock);
        EXPECT_EQ(isPermissionError(err), c.permission);
        EXPECT_EQ(isPathNotFound(err), c.notFound);
        const DeviceError dev = IsDeviceErrorWithLevel(err);
        EXPECT_EQ(dev.index, c.deviceIndex);
        EXPECT_EQ(dev.isDeviceError, c.deviceIndex >= 0);
        EXPECT_EQ(dev.level, c.level);
    }
    // Entries are tried in table order.
    const DeviceError both
        = IsDeviceErrorWithLevel(Error("Incorrect function. The device is not ready."));
    EXPECT_EQ(both.index, 3);
    EXPECT_EQ(both.level, 1);
    // The name belongs to the second sentence of the text, so the place of a phrase in the text
    // does not decide which entry is found.
    EXPECT_EQ(both.name, "device-not-ready");
    // A wrapped system error still counts by its errno.
    EXPECT_TRUE(IsDiskFullError(Error::wrap("write chunk", Error("short write", ENOSPC))));
    // This error carries text only, so the class has to be found without an errno.
    EXPECT_TRUE(isPermissionError(Error("CreateFile x: Access is denied.")));
}

// The system reports ENOENT in both cases, so the errno alone cannot tell a missing file from a
// missing parent folder. The two are worded differently, and the classifiers rely on it.
TEST_F(FileOperateTest, MissingFileAndMissingFolderReadDifferently)
{
    const Error file = ops.OpenReadFile(game + "/none.bin").error();
    EXPECT_TRUE(IsNotExist(file));
    EXPECT_FALSE(isPathNotFound(file));
    EXPECT_EQ(file.text(),
              "open " + game + "/none.bin: The system cannot find the file specified.");
    const Error path = ops.OpenReadFile(game + "/none/x.bin").error();
    EXPECT_TRUE(isPathNotFound(path));
    // Two failing calls made two opens, one each.
    EXPECT_EQ(fs.calls("open"), 2) << "not-found is never retried";
    EXPECT_TRUE(clock.sleeps.empty());
}

TEST_F(FileOperateTest, ReadOpenLockedSixTimesWaitsSixSeconds)
{
    writeFile(game + "/held.bin");
    // Without a count the fault stays in place, so every open of this file fails. The wait follows
    // each failed try, the last one included: six opens and six waits.
    fs.fail({"open", "/held.bin", EBUSY});
    const Result<File> file = ops.OpenReadFile(game + "/held.bin");
    ASSERT_FALSE(file.ok());
    EXPECT_TRUE(isProcessLockError(file.error()));
    EXPECT_EQ(fs.calls("open"), 6);
    EXPECT_EQ(clock.sleeps, seconds(6));
    EXPECT_TRUE(log.contains("[file-op] open read file locked by another process, retry 6/6, path: "
                             + game + "/held.bin"));
}

TEST_F(FileOperateTest, RenameLockedSixTimesThenOtherFailuresWaitHalfASecond)
{
    writeFile(game + "/a.tmp");
    // The fault matches the new name; the source ends in .tmp. All six tries fail and leave a.tmp
    // in place, so the second half can rename it.
    fs.fail({"rename", "/a.bin", EBUSY});
    EXPECT_TRUE(ops.RenameFile(game + "/a.tmp", game + "/a.bin"));
    EXPECT_EQ(clock.sleeps, seconds(6));

    clock.sleeps.clear();
    // A separate file system has no fault on a.bin and counts its own calls. The clock is shared,
    // which is why its list was cleared before.
    FaultyFileSystem other;
    FileOperator otherOps(other, clock);
    // EINVAL belongs to none of the error classes, so it takes the general path: two failures with
    // a short wait after each, then a third try that succeeds.
    other.fail({"rename", "/b.bin", EINVAL, 2});
    EXPECT_FALSE(otherOps.RenameFile(game + "/a.tmp", game + "/b.bin"));
    EXPECT_EQ(clock.sleeps, std::vector<std::chrono::milliseconds>(2, fileRetrySleep));
    EXPECT_TRUE(exists(game + "/b.bin"));
    EXPECT_TRUE(log.contains("[file-op] rename file failed, old path: " + game
                             + "/a.tmp, new path: " + game + "/b.bin, retry time: 2"));
}

TEST_F(FileOperateTest, TransientDeviceErrorOnCreateEndsTheLoopAfterFourTries)
{
    // Four failures use up exactly the tries of the loop, so the first open of the fallback
    // already meets a working file system. That gives 4 + 2 opens, and 3 + 1 waits of a second.
    fs.fail({"open", "/new.bin", ENOMEDIUM, 4});
    Result<File> file = ops.OpenFileAutoCreate(game + "/new.bin", O_WRONLY | O_TRUNC, 0644);
    ASSERT_TRUE(file.ok()) << file.error().text();
    // Four tries with three waits, then the fallback creates the file on its own and opens
    // after a further second.
    EXPECT_EQ(fs.calls("open"), 6);
    EXPECT_EQ(clock.sleeps, seconds(4));
    EXPECT_EQ(log.count("on open file, retry "), 3u);
    EXPECT_TRUE(log.contains("[file-op] transient device error (device-not-ready) on open file, "
                             "retry 3/3, path: "
                             + game + "/new.bin"));
    EXPECT_TRUE(log.contains("creating file: " + game + "/new.bin"));
}

// Write protection is a device error too, but at level 0, unlike the missing medium at level 1
// above. Waiting would not help, so there is one open and no wait.
TEST_F(FileOperateTest, OtherOpenFailureIsReturnedAtOnce)
{
    fs.fail({"open", "/x.bin", EROFS});
    const Result<File> file = ops.OpenFileAutoCreate(game + "/x.bin", O_WRONLY, 0644);
    ASSERT_FALSE(file.ok());
    EXPECT_EQ(IsDeviceErrorWithLevel(file.error()).name, "write-protected");
    EXPECT_EQ(fs.calls("open"), 1);
    EXPECT_TRUE(clock.sleeps.empty());
}

TEST_F(FileOperateTest, PermissionErrorWithRepairOnIsRetriedOnce)
{
    writeFile(game + "/a.tmp");
    ::mkdir((game + "/d").c_str(), 0500);
    // Fails once only. The repeated rename goes to the real folder, whose mode 0500 forbids new
    // entries to an ordinary user, so it needs the repair to have worked.
    fs.fail({"rename", "/d/a.bin", EACCES, 1});
    permission::SetPermissionFixEnabled(true);
    EXPECT_FALSE(ops.RenameFile(game + "/a.tmp", game + "/d/a.bin"));
    EXPECT_TRUE(log.contains("[permission] retry rename after fix, old: " + game
                             + "/a.tmp, new: " + game + "/d/a.bin"));
    EXPECT_EQ(fs.calls("rename"), 2);
    // The repeat after a repair follows at once and does not use up one of the waiting retries.
    EXPECT_TRUE(clock.sleeps.empty());

    // Again, with nothing left to repair (every path was tried once): an ordinary failure with
    // its half-second wait.
    writeFile(game + "/a.tmp");
    fs.fail({"rename", "/d/b.bin", EACCES, 1});
    EXPECT_FALSE(ops.RenameFile(game + "/a.tmp", game + "/d/b.bin"));
    EXPECT_EQ(log.count("[permission] retry rename after fix"), 1u);
    EXPECT_EQ(clock.sleeps, std::vector<std::chrono::milliseconds>{fileRetrySleep});

    // Switched off: no repair.
    permission::SetPermissionFixEnabled(false);
    // The fault would let a second try through, so the file that is still there proves that no
    // second try was made.
    fs.fail({"remove", "/gone.bin", EACCES, 1});
    writeFile(game + "/gone.bin");
    EXPECT_TRUE(ops.Remove(game + "/gone.bin"));
    EXPECT_TRUE(exists(game + "/gone.bin"));
}

// A file cannot be renamed onto a folder. The folder is then deleted with its content, which is
// why it holds a file here: removing an empty folder alone would not be enough.
TEST_F(FileOperateTest, RenameOntoAnExistingFolderReplacesIt)
{
    writeFile(game + "/new.tmp", "new");
    ASSERT_EQ(::mkdir((game + "/target").c_str(), 0755), 0);
    writeFile(game + "/target/inner.bin");
    ASSERT_FALSE(ops.RenameFile(game + "/new.tmp", game + "/target"));
    EXPECT_FALSE(isDir(game + "/target"));
    EXPECT_FALSE(exists(game + "/new.tmp"));
    EXPECT_TRUE(log.contains("rename failed, file already exists or is directory, try delete and "
                             "rename: "
                             + game + "/target"));
    // Into a folder that does not exist yet: it is made first.
    writeFile(game + "/x.tmp");
    EXPECT_FALSE(ops.RenameFile(game + "/x.tmp", game + "/deep/er/x.bin"));
    EXPECT_TRUE(exists(game + "/deep/er/x.bin"));
    // A missing source is returned at once.
    const Error missing = ops.RenameFile(game + "/none.tmp", game + "/y.bin");
    EXPECT_TRUE(IsNotExist(missing));
    EXPECT_TRUE(clock.sleeps.empty());
}

// The path is examined upwards from the wanted folder until the game folder is reached. The file
// at a/b is found on the way and removed, after which b, c and d are made as folders. The search
// stops at the root, so nothing above the game folder is ever considered for removal.
TEST_F(FileOperateTest, MakeGameDirectoryRemovesAFileWhereAFolderMustBe)
{
    ASSERT_EQ(::mkdir((game + "/a").c_str(), 0755), 0);
    writeFile(game + "/a/b", "stands in the way");
    ASSERT_FALSE(ops.MakeGameDirectory(game + "/a/b/c/d"));
    EXPECT_TRUE(isDir(game + "/a/b/c/d"));
    EXPECT_TRUE(log.contains("find non-directory file, try remove: " + game + "/a/b"));
    EXPECT_TRUE(log.contains("collect find root path: " + game + ", break"));

    // Without a game folder nothing is removed.
    SetSafeCheckRootPath("");
    writeFile(game + "/f");
    EXPECT_TRUE(ops.MakeGameDirectory(game + "/f/g"));
    EXPECT_TRUE(exists(game + "/f") && !isDir(game + "/f"));
}

TEST_F(FileOperateTest, OpenWhoseParentVanishedRemakesItAndSucceeds)
{
    const std::string folder = game + "/stage/sub";
    bool removed = false;
    // Runs just before each open and removes the folder once, which puts the loss exactly between
    // making the parent and opening the file. The second open finds the folder that was made
    // again.
    fs.beforeOpen = [&](const std::string &) {
        if (!removed) {
            removed = true;
            ::rmdir(folder.c_str());
        }
    };
    Result<File> file = ops.OpenFileAutoCreate(folder + "/f.bin", O_WRONLY | O_TRUNC, 0644);
    ASSERT_TRUE(file.ok()) << file.error().text();
    EXPECT_EQ(fs.calls("open"), 2);
    EXPECT_TRUE(
        log.contains("[file-op] parent dir missing on open, recreated: " + folder + ", retry 1"));
    EXPECT_TRUE(clock.sleeps.empty());
}

TEST_F(FileOperateTest, RemoveAllDeletesATreeAndDiskSizeReadsTheVolume)
{
    ASSERT_FALSE(ops.MakeGameDirectory(game + "/t/u"));
    writeFile(game + "/t/u/f");
    // The link leads to the parent of the game folder. Removal has to delete the link itself;
    // following it would empty the whole sandbox.
    ASSERT_EQ(::symlink(home.c_str(), (game + "/t/link").c_str()), 0);
    EXPECT_FALSE(ops.RemoveAll(game + "/t"));
    EXPECT_FALSE(exists(game + "/t"));
    EXPECT_TRUE(isDir(home));
    EXPECT_FALSE(ops.RemoveAll(game + "/t")) << "a missing tree is no error";
    // Remove reports a missing path, whereas RemoveAll treats it as already done.
    EXPECT_TRUE(IsNotExist(ops.Remove(game + "/t")));

    Result<DiskSize> size = ops.GetDiskSize(game);
    ASSERT_TRUE(size.ok());
    EXPECT_GT(size.value().total, 0u);
    EXPECT_LE(size.value().free, size.value().total);
    // A C path ends at the zero byte, so without a refusal the size of "a" would be asked for.
    EXPECT_FALSE(ops.GetDiskSize(std::string("a\0b", 3)).ok());
    EXPECT_TRUE(IsNotExist(ops.GetDiskSize(game + "/none").error()));
}

} // namespace
} // namespace fetchrelay::common
