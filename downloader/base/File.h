// An open file of the downloader: a descriptor that is closed with the object.
#pragma once

#include "base/task/Error.h"

#include <string>
#include <utility>

namespace fetchrelay {

class File
{
public:
    File() = default;
    File(int fd, std::string path)
        : m_fd(fd)
        , m_path(std::move(path))
    {}
    File(File &&other) noexcept
        : m_fd(std::exchange(other.m_fd, -1))
        , m_path(std::move(other.m_path))
    {}
    File &operator=(File &&other) noexcept;
    ~File() { close(); }

    bool isOpen() const { return m_fd >= 0; }
    int fd() const { return m_fd; }
    const std::string &path() const { return m_path; }
    // Gives up ownership of the descriptor.
    int release() { return std::exchange(m_fd, -1); }

    // Writes all of `data`; the system's error otherwise.
    Error write(const std::string &data);
    Error close();

    // open(2) with these flags and bits; the system's error as "open <path>: <message>".
    static Result<File> open(const std::string &path, int flags, unsigned mode);
    // The whole content of the file at `path`.
    static Result<std::string> readAll(const std::string &path);

private:
    int m_fd = -1;
    std::string m_path;
};

// Makes `path` and its missing parents with `mode`; the system's error of the first folder that
// could not be made.
Error makeDirectories(const std::string &path, unsigned mode);

} // namespace fetchrelay
