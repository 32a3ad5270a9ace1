#include "File.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fetchrelay {

File &File::operator=(File &&other) noexcept
{
    if (this != &other) {
        close();
        m_fd = std::exchange(other.m_fd, -1);
        m_path = std::move(other.m_path);
    }
    return *this;
}

Error File::write(const std::string &data)
{
    const char *next = data.data();
    std::size_t left = data.size();
    while (left > 0) {
        const ssize_t n = ::write(m_fd, next, left);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return Error::fromErrno("write", m_path, errno);
        next += n;
        left -= std::size_t(n);
    }
    return {};
}

Error File::close()
{
    if (m_fd < 0)
        return {};
    const int rc = ::close(std::exchange(m_fd, -1));
    return rc == 0 ? Error() : Error::fromErrno("close", m_path, errno);
}

Result<File> File::open(const std::string &path, int flags, unsigned mode)
{
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC, mode);
    if (fd < 0)
        return Error::fromErrno("open", path, errno);
    return File(fd, path);
}

Result<std::string> File::readAll(const std::string &path)
{
    Result<File> file = open(path, O_RDONLY, 0);
    if (!file.ok())
        return file.error();
    std::string content;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(file.value().fd(), buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return Error::fromErrno("read", path, errno);
        if (n == 0)
            return content;
        content.append(buffer, std::size_t(n));
    }
}

Error makeDirectories(const std::string &path, unsigned mode)
{
    std::string prefix;
    std::size_t next = 0;
    while (next != std::string::npos) {
        next = path.find('/', next + 1);
        prefix = path.substr(0, next);
        if (prefix.empty() || ::mkdir(prefix.c_str(), mode) == 0 || errno == EEXIST)
            continue;
        return Error::fromErrno("mkdir", prefix, errno);
    }
    struct stat st
    {
    };
    if (::stat(path.c_str(), &st) != 0)
        return Error::fromErrno("mkdir", path, errno);
    if (!S_ISDIR(st.st_mode))
        return Error::fromErrno("mkdir", path, ENOTDIR);
    return {};
}

} // namespace fetchrelay
