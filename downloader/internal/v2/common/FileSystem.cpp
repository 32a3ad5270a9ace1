/*
 * Carries the file operations out through POSIX calls and turns each failure into an Error that
 * keeps the errno beside the message text. Failed calls go through osError, except rename, which
 * involves two paths and builds its own text. The recursive helpers at the end take the FileSystem
 * as a parameter and touch the disk only through it, so a substitute sees each step of making or
 * removing a tree.
 */
#include "FileSystem.h"

#include "FilePath.h"
#include "SystemErrorText.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>

namespace fetchrelay::common {
namespace {

FileInfo infoOf(const std::string &path, const struct stat &st)
{
    FileInfo info;
    info.name = filepath::Base(path);
    info.isDir = S_ISDIR(st.st_mode);
    info.isLink = S_ISLNK(st.st_mode);
    info.size = st.st_size;
    // Keeps the permission, set-id and sticky bits and drops the file type, which isDir and isLink
    // carry.
    info.mode = st.st_mode & 07777;
    info.modTime = st.st_mtime;
    return info;
}

class OsFileSystem final : public FileSystem
{
public:
    Result<File> open(const std::string &path, int flags, unsigned perm) override
    {
        // O_CLOEXEC is added whatever flags the caller gives, so a program executed later doesn't
        // inherit the descriptor.
        const int fd = ::open(path.c_str(), flags | O_CLOEXEC, perm);
        if (fd < 0)
            return osError("open", path, errno);
        return File(fd, path);
    }

    Error mkdir(const std::string &path, unsigned perm) override
    {
        return ::mkdir(path.c_str(), perm) == 0 ? Error() : osError("mkdir", path, errno);
    }

    Error rename(const std::string &oldPath, const std::string &newPath) override
    {
        if (::rename(oldPath.c_str(), newPath.c_str()) == 0)
            return {};
        // Saved before the lstat below, which may overwrite errno.
        const int err = errno;
        // A missing source reads "file", a missing target folder "path", as on the system the
        // texts come from.
        struct stat st
        {
        };
        const std::string &missing = ::lstat(oldPath.c_str(), &st) == 0 ? newPath : oldPath;
        return Error("rename " + oldPath + " " + newPath + ": "
                         + platform::systemErrorText(err, missing),
                     err);
    }

    Error remove(const std::string &path) override
    {
        return ::remove(path.c_str()) == 0 ? Error() : osError("remove", path, errno);
    }

    Result<FileInfo> lstat(const std::string &path) override
    {
        struct stat st
        {
        };
        if (::lstat(path.c_str(), &st) != 0)
            return osError("lstat", path, errno);
        return infoOf(path, st);
    }

    Result<FileInfo> stat(const std::string &path) override
    {
        struct stat st
        {
        };
        if (::stat(path.c_str(), &st) != 0)
            return osError("stat", path, errno);
        return infoOf(path, st);
    }

    Result<std::vector<std::string>> readDir(const std::string &path) override
    {
        std::unique_ptr<DIR, int (*)(DIR *)> dir(::opendir(path.c_str()), ::closedir);
        if (!dir)
            return osError("open", path, errno);
        std::vector<std::string> names;
        // readdir returns null both at the end and on a failure; only an errno cleared beforehand
        // tells the two apart.
        errno = 0;
        while (const dirent *entry = ::readdir(dir.get())) {
            const std::string name = entry->d_name;
            if (name != "." && name != "..")
                names.push_back(name);
        }
        if (errno != 0)
            return osError("readdirent", path, errno);
        std::sort(names.begin(), names.end());
        return names;
    }

    Result<DiskSize> diskSize(const std::string &path) override
    {
        struct statvfs vfs
        {
        };
        if (::statvfs(path.c_str(), &vfs) != 0)
            return osError("statvfs", path, errno);
        // The block counts are in f_frsize units; widening them first keeps the product from
        // overflowing where they are 32 bits wide.
        return DiskSize{std::uint64_t(vfs.f_blocks) * vfs.f_frsize,
                        std::uint64_t(vfs.f_bfree) * vfs.f_frsize};
    }

    Error sync(File &file) override
    {
        return ::fsync(file.fd()) == 0 ? Error() : osError("sync", file.path(), errno);
    }

    Error syncDir(const std::string &path) override
    {
        const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0)
            return osError("open", path, errno);
        // The error is built before close, which may change errno.
        const Error err = ::fsync(fd) == 0 ? Error() : osError("sync", path, errno);
        ::close(fd);
        return err;
    }
};

} // namespace

FileSystem &osFileSystem()
{
    static OsFileSystem fs;
    return fs;
}

Error osError(const std::string &op, const std::string &path, int err)
{
    return Error(platform::fileErrorText(op, path, err), err);
}

bool IsNotExist(const Error &err)
{
    const int code = err.sysErrno();
    // ENOTDIR means that something other than a folder stands in the middle of the path, so
    // nothing can exist below it.
    return code == ENOENT || code == ENOTDIR;
}

Error mkdirAll(FileSystem &fs, const std::string &path, unsigned perm)
{
    // stat follows links, so a link to a folder counts as the folder. Any failure here, not just a
    // missing path, goes on to the creation below, which reports its own error.
    Result<FileInfo> existing = fs.stat(path);
    if (existing.ok()) {
        if (existing.value().isDir)
            return {};
        return osError("mkdir", path, ENOTDIR);
    }
    const std::string parent = filepath::Dir(path);
    // The recursion ends where Dir gives the path itself or ".". With only /a present, /a/b/c
    // makes /a/b first and then /a/b/c.
    if (parent != path && parent != ".") {
        if (Error err = mkdirAll(fs, parent, perm))
            return err;
    }
    Error err = fs.mkdir(path, perm);
    if (!err)
        return {};
    // Made meanwhile by someone else: fine.
    Result<FileInfo> after = fs.lstat(path);
    if (after.ok() && after.value().isDir)
        return {};
    return err;
}

Error removeTree(FileSystem &fs, const std::string &path)
{
    Result<FileInfo> info = fs.lstat(path);
    if (!info.ok())
        return IsNotExist(info.error()) ? Error() : info.error();
    // lstat reports a link to a folder as a link, so isDir is false for it and its target's
    // contents are left alone.
    if (info.value().isDir) {
        Result<std::vector<std::string>> names = fs.readDir(path);
        if (!names.ok())
            return names.error();
        Error first;
        // A failed child doesn't stop its siblings: the rest is still removed and the first error
        // kept. The folder itself then stays, as it isn't empty.
        for (const std::string &name : names.value()) {
            Error err = removeTree(fs, path + "/" + name);
            if (err && !first)
                first = err;
        }
        if (first)
            return first;
    }
    Error err = fs.remove(path);
    // A path that vanished since the lstat above counts as removed.
    return err && !IsNotExist(err) ? err : Error();
}

} // namespace fetchrelay::common
