/*
 * Makes a folder writable for its owner, working through one descriptor so that the checks and the
 * change concern the same folder even if its name comes to mean another one meanwhile.
 * prepareFolder() creates the folder if asked and leaves the rest to
 * setFolderWithFullPermissions().
 */
#include "FolderPreparation.h"

#include <QDir>
#include <QFile>

#include <spdlog/spdlog.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace launcher {
namespace {

int refused(int error)
{
    SPDLOG_INFO("Failed to set named security info: {}", std::strerror(error));
    return -1;
}

} // namespace

int setFolderWithFullPermissions(const QString &folder)
{
    SPDLOG_INFO("will set folder privilege");
    const QByteArray path = QFile::encodeName(folder);
    // A path descriptor needs no right on the folder itself, which may be the very thing to mend.
    const int descriptor = ::open(path.constData(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (descriptor < 0)
        return refused(errno == ELOOP ? ENOTDIR : errno);
    // fstat() accepts a path descriptor but fchmod() does not, so the mode is changed through
    // /proc/self/fd. Rights are only added: 0550 becomes 0750.
    struct stat status;
    int result = -1;
    if (::fstat(descriptor, &status) != 0)
        result = refused(errno);
    else if (status.st_uid != ::geteuid())
        result = refused(EPERM);
    else if (::chmod(("/proc/self/fd/" + std::to_string(descriptor)).c_str(),
                     (status.st_mode & 07777) | S_IRWXU)
             != 0)
        result = refused(errno);
    else
        result = 1;
    ::close(descriptor);
    if (result == 1)
        SPDLOG_INFO("set fold privilege ok");
    return result;
}

int prepareFolder(const FolderRequest &request)
{
    if (!QDir::isAbsolutePath(request.folder))
        return -1;
    // EEXIST is let through, as the folder may already be there; anything else under that name
    // fails at the open.
    if (request.kind == FolderRequest::Create
        && ::mkdir(QFile::encodeName(request.folder).constData(), 0777) != 0 && errno != EEXIST)
        return -1;
    return setFolderWithFullPermissions(request.folder);
}

} // namespace launcher
