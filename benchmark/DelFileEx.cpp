#include "DelFileEx.h"

#include "BenchmarkLog.h"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace benchmark {

bool DelFileEx(const std::string &path)
{
    struct stat status;
    if (lstat(path.c_str(), &status) != 0 || S_ISDIR(status.st_mode))
        return true;
    // A link has no attributes of its own to change; the link itself is removed.
    if (!S_ISLNK(status.st_mode) && !(status.st_mode & S_IWUSR)
        && chmod(path.c_str(), (status.st_mode & 07777) | S_IWUSR) != 0) {
        logError("DelFileEx 设置文件属性不成功 [ %s ] %d", path.c_str(), errno);
        return false;
    }
    if (unlink(path.c_str()) != 0) {
        logError("DelFileEx 删除文件不成功 [ %s ] %d", path.c_str(), errno);
        return false;
    }
    return true;
}

} // namespace benchmark
