/*
 * Carries out file operations for the downloader and recovers from failures that may pass: locked
 * files, transient device errors, missing folders and wrong permissions. Errors are first sorted
 * by errno or message text, and the retry loops then choose between waiting, repairing, trying
 * again and giving up. Operations that change the game folder first pass checkSafePath, then go to
 * the file system given to the FileOperator. The free functions at the end share one operator,
 * whose file system can be swapped while the process runs.
 */
#include "FileOperate.h"

#include "FilePath.h"
#include "SafePath.h"
#include "permission/Permission.h"

#include "base/log/Log.h"

#include <fcntl.h>

#include <atomic>
#include <cerrno>

namespace fetchrelay::common {
namespace {

constexpr auto kOneSecond = std::chrono::seconds(1);
// The retry messages below spell out these two limits as "/6" and "/3", so a change here needs a
// change there.
constexpr int kMaxLockRetry = 6;
constexpr int kMaxTransientRetry = 3;
constexpr unsigned kFolderPerm = 0755;

// text is a part of a system message, matched with its exact case. Level 1 marks an error worth
// retrying; the retry loops treat the other levels alike, as not transient.
struct DeviceErrorEntry
{
    const char *text;
    int level;
    const char *name;
};

// The first match wins and its position is reported with the error, so inserting or reordering
// entries changes the reported positions.
const DeviceErrorEntry deviceErrorStrList[] = {
    {"because of an I/O device error", 0, "io-device-error"},
    {"due to a fatal device hardware error", 0, "fatal-hardware-error"},
    {"Data error (cyclic redundancy check)", 2, "crc-error"},
    {"The device is not ready", 1, "device-not-ready"},
    {"A device which does not exist was specified", 1, "device-not-exist"},
    {"Incorrect function", 0, "incorrect-function"},
    {"The file or directory is corrupted and unreadable", 2, "file-corrupt"},
    {"Insufficient system resources exist to complete the requested service", 1,
     "insufficient-resource"},
    {"The wrong diskette is in the drive", 0, "wrong-diskette"},
    {"The network location cannot be reached. For information about network troubleshooting", 1,
     "network-unreachable"},
    {"The volume for a file has been externally altered so that the opened file is no longer "
     "valid",
     2, "volume-altered"},
    {"The media is write protected", 0, "write-protected"},
    {"The disk structure is corrupted and unreadable", 0, "disk-corrupt"},
    {"A device attached to the system is not functioning", 1, "device-not-functioning"},
    {"The drive cannot find the sector requested", 0, "sector-not-found"},
    {"The device is not connected", 1, "device-not-connected"},
    {"contains a virus or potentially unwanted software", 2, "virus-infected"},
};

bool contains(const Error &err, const char *text)
{
    return err.text().find(text) != std::string::npos;
}

bool isTransient(const DeviceError &dev)
{
    return dev.isDeviceError && dev.level == 1;
}

// A permission error that the repair, switched on, could do something about.
bool repairable(const Error &err, const std::string &path)
{
    // The order matters: FixTarget is reached only for a permission error with the repair switched
    // on. Callers repeat their operation after a true result, so this is more than a plain
    // question.
    return isPermissionError(err) && permission::PermissionFixEnabled()
           && permission::FixTarget(path);
}

std::string describe(const FileInfo &info)
{
    return fmt::format("{{name: {}, size: {}, mode: {:o}, modTime: {}, isDir: {}}}", info.name,
                       info.size, info.mode, info.modTime, info.isDir);
}

} // namespace

// The text is checked as well as the errno, so an error that carries only a message is still
// recognised. The lock and permission tests below work the same way.
bool IsDiskFullError(const Error &err)
{
    return err.sysErrno() == ENOSPC || contains(err, "not enough space");
}

// The index counts table entries from 0, so a "crc-error" is reported with 2. An error matching no
// entry gives a default DeviceError.
DeviceError IsDeviceErrorWithLevel(const Error &err)
{
    int index = 0;
    for (const DeviceErrorEntry &entry : deviceErrorStrList) {
        if (contains(err, entry.text))
            return DeviceError{true, entry.level, index, entry.name};
        ++index;
    }
    return {};
}

bool isProcessLockError(const Error &err)
{
    const int code = err.sysErrno();
    return code == EBUSY || code == ETXTBSY || contains(err, "by another process");
}

bool isPermissionError(const Error &err)
{
    const int code = err.sysErrno();
    return code == EACCES || code == EPERM || contains(err, "Access is denied");
}

bool isPathNotFound(const Error &err)
{
    return contains(err, "The system cannot find the path specified");
}

// Waits on the injected clock, so a replaced clock controls the retry delays. The background
// context means that no caller can cancel the wait.
void FileOperator::sleep(Duration delay)
{
    m_clock.sleepFor(Context::background(), delay);
}

// Makes one rename attempt for RenameFile, and a second one after clearing the target if that
// stands in the way.
Error FileOperator::tryRenameFile(const std::string &oldPath, const std::string &newPath)
{
    const std::string dir = filepath::Dir(newPath);
    // A failure here is only logged; the rename that follows decides the outcome.
    if (Error err = MakeGameDirectory(dir))
        FR_LOG.withError(err).error("[file operate] failed to create dir when rename:", dir);
    Error err = m_fs.rename(oldPath, newPath);
    // When something is missing, deleting the target would not help, so the target is left
    // untouched.
    if (!err || IsNotExist(err))
        return err;
    Result<FileInfo> target = m_fs.lstat(newPath);
    if (!target.ok())
        FR_LOG.withError(target.error()).error("failed to stat file:", newPath);
    // A folder at the new path is deleted with all its contents before the second rename. Any
    // other target is cleared only if the error says that the file exists.
    if (contains(err, "file already exists") || (target.ok() && target.value().isDir)) {
        FR_LOG.withError(err).error(
            "rename failed, file already exists or is directory, try delete and rename:", newPath);
        // A target that has vanished meanwhile is as good as a deleted one.
        if (Error removeErr = RemoveAll(newPath); removeErr && !IsNotExist(removeErr))
            return removeErr;
        return m_fs.rename(oldPath, newPath);
    }
    return err;
}

// Both paths are checked before anything is touched. Each round uses up one of the fileRetryTime
// tries, whatever its failure, while locks and transient errors also have limits of their own. The
// caller gets the error of the last attempt.
Error FileOperator::RenameFile(const std::string &oldPath, const std::string &newPath)
{
    if (Error err = checkSafePath(oldPath))
        return err;
    if (Error err = checkSafePath(newPath))
        return err;
    Error last;
    int lockRetry = 0;
    int transientRetry = 0;
    for (int tries = 1; tries <= fileRetryTime; ++tries) {
        last = tryRenameFile(oldPath, newPath);
        if (!last)
            return {};
        // Waiting does not bring back a missing path, so this ends the loop at once.
        if (IsNotExist(last))
            break;
        if (isProcessLockError(last)) {
            if (++lockRetry > kMaxLockRetry)
                break;
            FR_LOG.infof("[file-op] rename file locked by another process, retry {}/6, old: {}, "
                         "new: {}",
                         lockRetry, oldPath, newPath);
            sleep(kOneSecond);
            continue;
        }
        if (const DeviceError dev = IsDeviceErrorWithLevel(last); isTransient(dev)) {
            if (++transientRetry > kMaxTransientRetry)
                break;
            FR_LOG.warnf("[file-op] transient device error ({}) on rename, retry {}/3, path: {}",
                         dev.name, transientRetry, oldPath);
            sleep(kOneSecond);
            continue;
        }
        if (isPermissionError(last) && permission::PermissionFixEnabled()) {
            // Both results are stored first so that a successful repair of the new path does not
            // skip the old one. One success is enough to try again, without a pause.
            const bool fixedNew = permission::FixTarget(newPath);
            const bool fixedOld = permission::FixTarget(oldPath);
            if (fixedNew || fixedOld) {
                FR_LOG.infof("[permission] retry rename after fix, old: {}, new: {}", oldPath,
                             newPath);
                continue;
            }
        }
        FR_LOG.withError(last).errorf(
            "[file-op] rename file failed, old path: {}, new path: {}, retry time: {}", oldPath,
            newPath, tries);
        // Errors of no special kind also get another try, after the general pause.
        sleep(fileRetrySleep);
    }
    return last;
}

// O_CREAT is added to the caller's flags. A lock, a transient device error, a missing folder or a
// repaired permission leads to another try, and a missing file or used-up tries lead to
// openAfterRetries. Other errors are returned at once.
Result<File> FileOperator::OpenFileAutoCreate(const std::string &path, int flags, unsigned perm)
{
    if (Error err = checkSafePath(path))
        return err;
    const std::string dir = filepath::Dir(path);
    if (Error err = MakeGameDirectory(dir))
        FR_LOG.withError(err).error("[auto] failed to create dir:", dir);
    FR_LOG.info("[auto] create dir:", dir);

    int lockRetry = 0;
    int transientRetry = 0;
    for (int tries = 1; tries <= 6; ++tries) {
        Result<File> file = m_fs.open(path, flags | O_CREAT, perm);
        if (file.ok())
            return file;
        const Error err = file.error();
        if (isProcessLockError(err)) {
            if (++lockRetry > kMaxLockRetry)
                break;
            FR_LOG.infof("[file-op] open file locked by another process, retry {}/6, path: {}",
                         lockRetry, path);
            sleep(kOneSecond);
            continue;
        }
        if (isPathNotFound(err)) {
            // The folder may have disappeared since it was made above. If it cannot be made again,
            // more tries are pointless and the last resorts take over.
            if (MakeGameDirectory(dir))
                break;
            FR_LOG.warnf("[file-op] parent dir missing on open, recreated: {}, retry {}", dir,
                         tries);
            continue;
        }
        if (const DeviceError dev = IsDeviceErrorWithLevel(err); isTransient(dev)) {
            if (++transientRetry > kMaxTransientRetry)
                break;
            FR_LOG.warnf("[file-op] transient device error ({}) on open file, retry {}/3, path: {}",
                         dev.name, transientRetry, path);
            sleep(kOneSecond);
            continue;
        }
        // There is no pause, but the round still counts, so a repair that does not help cannot
        // loop forever.
        if (repairable(err, path)) {
            FR_LOG.info("[permission] retry open file after fix, path:", path);
            continue;
        }
        if (IsNotExist(err))
            break;
        return err;
    }
    return openAfterRetries(path, flags, perm);
}

// The last resorts once the tries ended without a file: create the file on its own, open again,
// then open without the create flag.
Result<File> FileOperator::openAfterRetries(const std::string &path, int flags, unsigned perm)
{
    FR_LOG.error("file auto create failed, file not exists, try create file:", path);
    Result<FileInfo> info = m_fs.lstat(path);
    // Only a path reported as missing is created here, so O_TRUNC is not used on a file that was
    // seen to exist.
    if (!info.ok() && IsNotExist(info.error())) {
        FR_LOG.error("creating file:", path);
        Result<File> created = m_fs.open(path, O_RDWR | O_CREAT | O_TRUNC, perm);
        if (!created.ok()) {
            // EEXIST means that the path appeared after the look-up, which serves the purpose, so
            // the opening below goes on.
            if (created.error().sysErrno() != EEXIST) {
                FR_LOG.withError(created.error()).error("create file failed, path:", path);
                return created.error();
            }
            FR_LOG.error("file already exists, path:", path);
        } else {
            FR_LOG.info("create file success, close file:", path);
            // This handle only brings the file into being; it is closed so that the file can be
            // opened again with the caller's own flags.
            if (Error err = created.value().close())
                return err;
        }
    } else if (!info.ok()) {
        FR_LOG.withError(info.error()).error("check file error:", path);
    } else {
        FR_LOG.errorf("check file exists: {}, is dir: {} {}", path, info.value().isDir,
                      describe(info.value()));
    }

    sleep(kOneSecond);
    Result<File> file = m_fs.open(path, flags | O_CREAT, perm);
    if (file.ok())
        return file;
    FR_LOG.withError(file.error()).error("open file retry failed, try not using create flag");
    sleep(kOneSecond);
    // Drops only the O_CREAT added by this function; one that the caller passed in flags remains.
    // The result is returned whether it is a file or an error.
    file = m_fs.open(path, flags, perm);
    if (file.ok())
        FR_LOG.info("open file with not using create flag success:", path);
    return file;
}

// A missing file ends the loop at once. Locks and transient device errors wait one second within
// their own limits, and other errors, permission errors included, wait fileRetrySleep. No repair
// is attempted here.
Result<File> FileOperator::OpenReadFile(const std::string &path)
{
    Error last;
    int lockRetry = 0;
    int transientRetry = 0;
    for (int tries = 1; tries <= fileRetryTime; ++tries) {
        Result<File> file = m_fs.open(path, O_RDONLY, 0);
        if (file.ok())
            return file;
        last = file.error();
        if (IsNotExist(last))
            break;
        if (isProcessLockError(last)) {
            if (++lockRetry > kMaxLockRetry)
                break;
            FR_LOG.infof("[file-op] open read file locked by another process, retry {}/6, path: {}",
                         lockRetry, path);
            sleep(kOneSecond);
            continue;
        }
        if (const DeviceError dev = IsDeviceErrorWithLevel(last); isTransient(dev)) {
            if (++transientRetry > kMaxTransientRetry)
                break;
            FR_LOG.warnf("[file-op] transient device error ({}), retry {}/3, path: {}", dev.name,
                         transientRetry, path);
            sleep(kOneSecond);
            continue;
        }
        FR_LOG.withError(last).errorf("[file-op] open read file failed, path: {}, retry time: {}",
                                      path, tries);
        sleep(fileRetrySleep);
    }
    return last;
}

// Works in stages: a plain attempt, then removal of a file that occupies a folder's place, a
// second attempt, and one more if a permission repair succeeds. If the removal step fails, its
// error is returned instead of the first one.
Error FileOperator::MakeGameDirectory(const std::string &path)
{
    if (Error err = checkSafePath(path))
        return err;
    const Error first = mkdirAll(m_fs, path, kFolderPerm);
    if (!first)
        return {};
    const std::string root = SafeCheckRootPath();
    FR_LOG.withError(first).errorf("failed to create directory, try check same name file: {}, "
                                   "root path: {}",
                                   path, root);
    // Without a game folder nothing is known to be ours: nothing is deleted.
    if (root.empty())
        return first;
    if (Error err = removeSameNameFile(path, root))
        return err;
    Error err = mkdirAll(m_fs, path, kFolderPerm);
    if (err && repairable(err, path)) {
        FR_LOG.info("[permission] retry mkdir after fix:", path);
        err = mkdirAll(m_fs, path, kFolderPerm);
    }
    return err;
}

// Deletes the file that stands where a folder of `path` (below the game folder) must be; the
// first look-up or delete failure is returned.
Error FileOperator::removeSameNameFile(const std::string &path, const std::string &root)
{
    // Both paths are made absolute so that the comparison of parents below is like with like.
    const std::string r = filepath::Abs(root);
    std::vector<std::string> collected;
    // Collects the path and its parents up to, but not including, the root. For root /g and path
    // /g/a/b the list is /g/a/b, /g/a.
    for (std::string current = filepath::Abs(path);;) {
        collected.push_back(current);
        const std::string parent = filepath::Dir(current);
        if (parent == current) {
            FR_LOG.info("collect util end path:", parent, "break");
            break;
        }
        // The length test also ends the climb for a path that is not below the root, whose parents
        // never equal it.
        if (parent == r || parent.size() <= r.size()) {
            FR_LOG.infof("collect find root path: {}, break", parent);
            break;
        }
        current = parent;
    }
    // Runs backwards, from the folder nearest the root down to the path itself: /g/a is looked at
    // before /g/a/b.
    for (auto it = collected.rbegin(); it != collected.rend(); ++it) {
        FR_LOG.info("check if dir is file:", *it);
        Result<FileInfo> info = m_fs.lstat(*it);
        if (!info.ok()) {
            // Missing levels are expected, since the folders have yet to be made.
            if (IsNotExist(info.error()))
                continue;
            FR_LOG.withError(info.error()).error("failed to stat path:", *it);
            return info.error();
        }
        if (info.value().isDir)
            continue;
        FR_LOG.info("find non-directory file, try remove:", *it);
        if (Error err = m_fs.remove(*it)) {
            FR_LOG.withError(err).error("failed to remove non-directory file:", *it);
            return err;
        }
        FR_LOG.info("removed non-directory file success:", *it);
        // Nothing can exist below a plain file, so one removal clears the way.
        break;
    }
    return {};
}

// The repair is tried once, and the second pass continues with whatever the first left in place.
// Its error, if any, is the one returned.
Error FileOperator::RemoveAll(const std::string &path)
{
    if (Error err = checkSafePath(path))
        return err;
    Error err = removeTree(m_fs, path);
    if (err && repairable(err, path)) {
        FR_LOG.info("[permission] retry removeAll after fix:", path);
        err = removeTree(m_fs, path);
    }
    return err;
}

// Like RemoveAll, this repeats the operation once after a repair, but it asks the file system to
// remove just the one entry.
Error FileOperator::Remove(const std::string &path)
{
    if (Error err = checkSafePath(path))
        return err;
    Error err = m_fs.remove(path);
    if (err && repairable(err, path)) {
        FR_LOG.info("[permission] retry remove after fix:", path);
        err = m_fs.remove(path);
    }
    return err;
}

Result<DiskSize> FileOperator::GetDiskSize(const std::string &path)
{
    // A C string ends at its first zero byte, so a path containing one could be cut short and
    // answer for a different folder.
    if (path.find('\0') != std::string::npos)
        return Error("invalid argument", EINVAL);
    return m_fs.diskSize(path);
}

namespace {

// The process's file system: the system's, or the one a test put in its place.
class ProcessFileSystem final : public FileSystem
{
public:
    // Not owned: a file system put here must live as long as calls can reach it. Being atomic, the
    // pointer can be swapped while other threads work; each call loads it once and finishes on the
    // file system it got.
    std::atomic<FileSystem *> target{&osFileSystem()};

    Result<File> open(const std::string &path, int flags, unsigned perm) override
    {
        return target.load()->open(path, flags, perm);
    }
    Error mkdir(const std::string &path, unsigned perm) override
    {
        return target.load()->mkdir(path, perm);
    }
    Error rename(const std::string &oldPath, const std::string &newPath) override
    {
        return target.load()->rename(oldPath, newPath);
    }
    Error remove(const std::string &path) override { return target.load()->remove(path); }
    Result<FileInfo> lstat(const std::string &path) override { return target.load()->lstat(path); }
    Result<FileInfo> stat(const std::string &path) override { return target.load()->stat(path); }
    Result<std::vector<std::string>> readDir(const std::string &path) override
    {
        return target.load()->readDir(path);
    }
    Result<DiskSize> diskSize(const std::string &path) override
    {
        return target.load()->diskSize(path);
    }
    Error sync(File &file) override { return target.load()->sync(file); }
    Error syncDir(const std::string &path) override { return target.load()->syncDir(path); }
};

// The object is built at first use, so code that runs during static initialisation can already
// rely on it.
ProcessFileSystem &processFileSystem()
{
    static ProcessFileSystem fs;
    return fs;
}

} // namespace

// The operator refers to the forwarding object and not to a concrete file system. A later
// UseFileSystem therefore also reaches those who already hold this operator, such as a
// FileManager.
FileOperator &fileOperator()
{
    static FileOperator op(processFileSystem(), Clock::real());
    return op;
}

// Null brings back the system's own file system. The switch affects the whole process.
void UseFileSystem(FileSystem *fs)
{
    processFileSystem().target.store(fs ? fs : &osFileSystem());
}

Error SyncFile(File &file)
{
    return fileOperator().fs().sync(file);
}

// On POSIX systems a new or renamed entry is sure to survive a crash only once its folder is
// synced too. The folder is cut from the text of the path: "/g/a" gives "/g", "/a" gives "/", and
// "a" gives ".".
Error SyncParentDir(const std::string &path)
{
    const std::size_t slash = path.find_last_of('/');
    return fileOperator().fs().syncDir(slash == std::string::npos ? std::string(".")
                                       : slash == 0                 ? std::string("/")
                                                                    : path.substr(0, slash));
}

// This and the functions below pass their arguments to the shared operator, so path checks,
// retries and repairs apply as in the methods of the same name.
Error RenameFile(const std::string &oldPath, const std::string &newPath)
{
    return fileOperator().RenameFile(oldPath, newPath);
}

Result<File> OpenFileAutoCreate(const std::string &path, int flags, unsigned perm)
{
    return fileOperator().OpenFileAutoCreate(path, flags, perm);
}

Result<File> OpenReadFile(const std::string &path)
{
    return fileOperator().OpenReadFile(path);
}

Error MakeGameDirectory(const std::string &path)
{
    return fileOperator().MakeGameDirectory(path);
}

Error RemoveAll(const std::string &path)
{
    return fileOperator().RemoveAll(path);
}

Error Remove(const std::string &path)
{
    return fileOperator().Remove(path);
}

Result<DiskSize> GetDiskSize(const std::string &path)
{
    return fileOperator().GetDiskSize(path);
}

} // namespace fetchrelay::common
