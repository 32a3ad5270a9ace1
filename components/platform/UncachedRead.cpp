#include "UncachedRead.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <new>

namespace platform {

AlignedBuffer::AlignedBuffer(std::size_t size)
    : m_size((size + kUncachedReadAlignment - 1) / kUncachedReadAlignment * kUncachedReadAlignment)
{
    m_data = static_cast<char *>(std::aligned_alloc(kUncachedReadAlignment, m_size));
    if (!m_data)
        throw std::bad_alloc();
}

AlignedBuffer::~AlignedBuffer()
{
    std::free(m_data);
}

std::unique_ptr<UncachedFile> UncachedFile::open(const std::string &path, int &err)
{
    err = 0;
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_DIRECT);
    if (fd >= 0)
        return std::unique_ptr<UncachedFile>(new UncachedFile(fd, true));
    if (errno != EINVAL) {
        err = errno;
        return nullptr;
    }
    fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        err = errno;
        return nullptr;
    }
    std::unique_ptr<UncachedFile> file(new UncachedFile(fd, false));
    // Clean pages cached before this open would otherwise answer the reads.
    file->dropPages(0, 0);
    return file;
}

UncachedFile::UncachedFile(int fd, bool direct)
    : m_fd(fd)
    , m_direct(direct)
{}

UncachedFile::~UncachedFile()
{
    close();
}

std::int64_t UncachedFile::read(AlignedBuffer &buffer, int &err)
{
    err = 0;
    const std::int64_t start = m_position;
    std::size_t filled = 0;
    while (filled < buffer.size()) {
        const ssize_t n = ::read(m_fd, buffer.data() + filled, buffer.size() - filled);
        if (n > 0) {
            filled += std::size_t(n);
            m_position += n;
            continue;
        }
        if (n == 0)
            break;
        if (errno == EINTR)
            continue;
        // A file system may take O_DIRECT at open and refuse it at a read, and a short direct
        // read leaves the next offset unaligned: the rest is then read through the cache.
        if (errno == EINVAL && m_direct && fallBackToCachedReads())
            continue;
        err = errno;
        return -1;
    }
    if (!m_direct)
        dropPages(start, std::int64_t(filled));
    return std::int64_t(filled);
}

int UncachedFile::close()
{
    if (m_fd < 0)
        return 0;
    const int result = ::close(m_fd);
    m_fd = -1;
    return result == 0 ? 0 : errno;
}

bool UncachedFile::fallBackToCachedReads()
{
    const int flags = ::fcntl(m_fd, F_GETFL);
    if (flags < 0 || ::fcntl(m_fd, F_SETFL, flags & ~O_DIRECT) < 0)
        return false;
    m_direct = false;
    return true;
}

void UncachedFile::dropPages(std::int64_t from, std::int64_t length)
{
    // Advice only: a refusal changes nothing that the reads return.
    (void)::posix_fadvise(m_fd, from, length, POSIX_FADV_DONTNEED);
}

} // namespace platform
