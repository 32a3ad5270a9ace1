// Stand-in for the Windows unbuffered reads (CreateFileW with FILE_FLAG_NO_BUFFERING, ReadFile
// into sector-aligned buffers), which bypass the system's file cache so that the bytes read are
// the ones on the disk.
//
// The file is opened with O_DIRECT and read into a buffer aligned to 4096 bytes, in whole
// buffers, so every read starts at an aligned offset. A file system that refuses O_DIRECT (EINVAL
// at open or at a read, e.g. procfs or an older tmpfs) is read through the cache instead, and the
// pages read are dropped again with posix_fadvise(POSIX_FADV_DONTNEED) so the reads neither come
// from nor fill the cache where the system can avoid it. Errors are errno values; their texts are
// the Windows messages of SystemErrorText.h. Qt-free.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace platform {

constexpr std::size_t kUncachedReadAlignment = 4096;

// A buffer whose start and length are multiples of kUncachedReadAlignment.
class AlignedBuffer
{
public:
    // `size` rounded up to the alignment.
    explicit AlignedBuffer(std::size_t size);
    ~AlignedBuffer();
    AlignedBuffer(const AlignedBuffer &) = delete;
    AlignedBuffer &operator=(const AlignedBuffer &) = delete;

    char *data() { return m_data; }
    std::size_t size() const { return m_size; }

private:
    char *m_data;
    std::size_t m_size;
};

class UncachedFile
{
public:
    // Opens `path` for reading; null with `err` set to the errno when it cannot be opened.
    static std::unique_ptr<UncachedFile> open(const std::string &path, int &err);
    ~UncachedFile();
    UncachedFile(const UncachedFile &) = delete;
    UncachedFile &operator=(const UncachedFile &) = delete;

    // Fills `buffer` from the current position: the count, less than the buffer's size only at
    // the end of the file (0 there); -1 with `err` set on failure.
    std::int64_t read(AlignedBuffer &buffer, int &err);
    // 0, or the errno of the close.
    int close();

    // False once the file is read through the cache (O_DIRECT refused).
    bool bypassesCache() const { return m_direct; }

private:
    UncachedFile(int fd, bool direct);
    bool fallBackToCachedReads();
    void dropPages(std::int64_t from, std::int64_t length);

    int m_fd;
    bool m_direct;
    std::int64_t m_position = 0;
};

} // namespace platform
