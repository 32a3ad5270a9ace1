#include "KeyFile.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace platform {

bool createKey(const std::string &path, const void *data, std::size_t size)
{
    // A name of its own for every attempt (mkostemp: mode 0600), also between threads.
    std::string tempName = path + ".tmp.XXXXXX";
    const int fd = ::mkostemp(tempName.data(), O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool written = ::write(fd, data, size) == ssize_t(size) && ::fsync(fd) == 0;
    int error = errno;
    ::close(fd);
    bool linked = false;
    if (written) {
        linked = ::link(tempName.c_str(), path.c_str()) == 0 || errno == EEXIST;
        error = errno;
    }
    ::unlink(tempName.c_str());
    errno = error;
    return linked;
}

} // namespace platform
