#include "SystemErrorText.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

namespace platform {
namespace {

bool parentFolderMissing(const std::string &path)
{
    const std::string::size_type slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return false;
    const std::string parent = slash == 0 ? "/" : path.substr(0, slash);
    struct stat st {};
    return ::stat(parent.c_str(), &st) != 0 || !S_ISDIR(st.st_mode);
}

} // namespace

std::string systemErrorText(int err, const std::string &path)
{
    switch (err) {
    case ENOENT:
        return parentFolderMissing(path) ? "The system cannot find the path specified."
                                         : "The system cannot find the file specified.";
    case ENOTDIR:
        return "The system cannot find the path specified.";
    case EACCES:
    case EPERM:
        return "Access is denied.";
    case ENOSPC:
    case EDQUOT:
        return "There is not enough space on the disk.";
    case ETXTBSY:
    case EBUSY:
        return "The process cannot access the file because it is being used by another process.";
    case EEXIST:
        return "Cannot create a file when that file already exists.";
    case EIO:
        return "The request could not be performed because of an I/O device error.";
    case ENOMEDIUM:
        return "The device is not ready.";
    case ENXIO:
    case ENODEV:
        return "A device which does not exist was specified.";
    case EUCLEAN:
    case EBADMSG:
        return "The file or directory is corrupted and unreadable.";
    case ENOMEM:
    case ENOBUFS:
        return "Insufficient system resources exist to complete the requested service.";
    case ENOTCONN:
    case EHOSTDOWN:
    case EHOSTUNREACH:
    case ESTALE:
        return "The network location cannot be reached. For information about network "
               "troubleshooting, see Windows Help.";
    case EROFS:
        return "The media is write protected.";
    default:
        return std::strerror(err);
    }
}

std::string fileErrorText(const std::string &op, const std::string &path, int err)
{
    return op + ' ' + path + ": " + systemErrorText(err, path);
}

} // namespace platform
