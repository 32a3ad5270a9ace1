// The guarded file operations of the game folder and its storage tree: open, open with creation,
// rename, remove and folder making, each checked against the game folder and retried by the kind
// of failure (a file held by another process, a transient device error, a missing parent folder,
// a permission error the repair could fix), plus the classifiers that sort system errors by the
// words of their messages, and the disk-size query. Every operation returns its last error; none
// ends the run.
#pragma once

#include "FileSystem.h"

#include "base/task/Clock.h"

#include <string>

namespace fetchrelay::common {

// Tries of a rename or a read-open, and the pause after an unclassified failure.
constexpr int fileRetryTime = 6;
constexpr auto fileRetrySleep = std::chrono::milliseconds(500);

// The platform's no-space error, or a text with "not enough space".
bool IsDiskFullError(const Error &err);

struct DeviceError
{
    bool isDeviceError = false;
    int level = 0;  // 0 fatal, 1 transient (retried), 2 recoverable (rebuild the file)
    int index = -1; // in the device-error table
    std::string name;
};
// The first entry of the device-error table whose text the error's text contains.
DeviceError IsDeviceErrorWithLevel(const Error &err);

bool isProcessLockError(const Error &err);
bool isPermissionError(const Error &err);
bool isPathNotFound(const Error &err);

class FileOperator
{
public:
    FileOperator(FileSystem &fs, Clock &clock)
        : m_fs(fs)
        , m_clock(clock)
    {}

    Error RenameFile(const std::string &oldPath, const std::string &newPath);
    // Opens with `flags` plus O_CREAT, making missing folders.
    Result<File> OpenFileAutoCreate(const std::string &path, int flags, unsigned perm);
    Result<File> OpenReadFile(const std::string &path);
    Error MakeGameDirectory(const std::string &path);
    Error RemoveAll(const std::string &path);
    Error Remove(const std::string &path);
    Result<DiskSize> GetDiskSize(const std::string &path);

    FileSystem &fs() { return m_fs; }

private:
    Error tryRenameFile(const std::string &oldPath, const std::string &newPath);
    Result<File> openAfterRetries(const std::string &path, int flags, unsigned perm);
    Error removeSameNameFile(const std::string &path, const std::string &root);
    void sleep(Duration delay);

    FileSystem &m_fs;
    Clock &m_clock;
};

// The process's operations (the system's file system and clock).
FileOperator &fileOperator();
// Puts `fs` in the place of the system's file system for the process's operations (null: the
// system's again). For tests that must produce errors the system will not.
void UseFileSystem(FileSystem *fs);

Error RenameFile(const std::string &oldPath, const std::string &newPath);
Result<File> OpenFileAutoCreate(const std::string &path, int flags, unsigned perm);
Result<File> OpenReadFile(const std::string &path);
Error MakeGameDirectory(const std::string &path);
Error RemoveAll(const std::string &path);
Error Remove(const std::string &path);
Result<DiskSize> GetDiskSize(const std::string &path);
// A file replaced by moving a temporary file over it survives a power loss whole (old or new)
// when the temporary file's data reaches the disk before the move (`SyncFile`) and the folder's
// entry after it (`SyncParentDir`).
Error SyncFile(File &file);
Error SyncParentDir(const std::string &path);

} // namespace fetchrelay::common
