#include "Io.h"

#include "SystemErrorText.h"
#include "base/File.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace fetchrelay::io {

Error eof()
{
    static const Error end("EOF", 0, &kEof);
    return end;
}

std::size_t FileWriter::write(const char *data, std::size_t len, Error &err)
{
    std::size_t done = 0;
    while (done < len) {
        const ssize_t n = ::write(m_file.fd(), data + done, len - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            err = Error::fromErrno("write", m_file.path(), errno);
            break;
        }
        done += std::size_t(n);
    }
    return done;
}

Result<std::unique_ptr<OsFile>> OsFile::open(const std::string &path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return Error(platform::fileErrorText("open", path, errno), errno);
    return std::unique_ptr<OsFile>(new OsFile(fd, path));
}

OsFile::~OsFile()
{
    close();
}

std::size_t OsFile::read(char *buf, std::size_t len, Error &err)
{
    for (;;) {
        const ssize_t n = ::read(m_fd, buf, len);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            err = Error(platform::fileErrorText("read", m_path, errno), errno);
            return 0;
        }
        if (n == 0 && len > 0)
            err = eof();
        return std::size_t(n);
    }
}

Error OsFile::seek(std::int64_t offset)
{
    if (::lseek(m_fd, off_t(offset), SEEK_SET) < 0)
        return Error(platform::fileErrorText("seek", m_path, errno), errno);
    return {};
}

Error OsFile::close()
{
    if (m_fd < 0)
        return {};
    const int fd = m_fd;
    m_fd = -1;
    if (::close(fd) != 0)
        return Error(platform::fileErrorText("close", m_path, errno), errno);
    return {};
}

std::size_t StringReader::read(char *buf, std::size_t len, Error &err)
{
    const std::size_t n = std::min(len, m_text.size() - m_at);
    std::memcpy(buf, m_text.data() + m_at, n);
    m_at += n;
    if (m_at == m_text.size())
        err = eof();
    return n;
}

Result<std::string> readAll(Reader &reader)
{
    std::string out;
    char buf[32 * 1024];
    for (;;) {
        Error err;
        const std::size_t n = reader.read(buf, sizeof buf, err);
        out.append(buf, n);
        if (err)
            return err.is(kEof) ? Result<std::string>(std::move(out)) : Result<std::string>(err);
    }
}

} // namespace fetchrelay::io
