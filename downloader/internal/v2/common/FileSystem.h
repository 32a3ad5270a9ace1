// The one narrow interface through which the guarded file operations reach the system. Every
// failure is an Error that keeps the errno and whose text is "<op> <path>: <Windows message>",
// the message texts the error classifiers match. Tests wrap the system's implementation to fail
// chosen calls with a chosen errno.
#pragma once

#include "base/File.h"

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

namespace fetchrelay::common {

struct FileInfo
{
    std::string name; // the last element of the path
    bool isDir = false;
    bool isLink = false;
    std::int64_t size = 0;
    unsigned mode = 0;
    std::time_t modTime = 0;
};

struct DiskSize
{
    std::uint64_t total = 0;
    std::uint64_t free = 0;
};

class FileSystem
{
public:
    virtual ~FileSystem() = default;

    virtual Result<File> open(const std::string &path, int flags, unsigned perm) = 0;
    // One folder; its parent must exist.
    virtual Error mkdir(const std::string &path, unsigned perm) = 0;
    // Replaces a file at `newPath`.
    virtual Error rename(const std::string &oldPath, const std::string &newPath) = 0;
    // One file, link or empty folder.
    virtual Error remove(const std::string &path) = 0;
    virtual Result<FileInfo> lstat(const std::string &path) = 0;
    virtual Result<FileInfo> stat(const std::string &path) = 0;
    // The names in a folder, sorted.
    virtual Result<std::vector<std::string>> readDir(const std::string &path) = 0;
    // Total and free bytes of the volume that holds `path`.
    virtual Result<DiskSize> diskSize(const std::string &path) = 0;
    // Writes the file's data to the disk.
    virtual Error sync(File &file) = 0;
    // Writes the folder's entries to the disk (a move into it survives a power loss).
    virtual Error syncDir(const std::string &path) = 0;
};

// The system's file system.
FileSystem &osFileSystem();

// The error of a failed system call `op` on `path`.
Error osError(const std::string &op, const std::string &path, int err);

// Go's os.IsNotExist: the file or a folder of its path is missing.
bool IsNotExist(const Error &err);

// Makes `path` and its missing parents; an existing folder is success, anything else in the way
// fails.
Error mkdirAll(FileSystem &fs, const std::string &path, unsigned perm);
// Removes `path` and everything below it; a missing path is success. Links are removed, never
// followed.
Error removeTree(FileSystem &fs, const std::string &path);

} // namespace fetchrelay::common
