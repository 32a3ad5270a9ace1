// Byte streams between the downloader's readers, decoders and writers (Go's io.Reader and
// io.Writer): a count and an error, the end of a stream being the error of kind kEof.
#pragma once

#include "base/task/Error.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace fetchrelay {
class File;
}

namespace fetchrelay::io {

inline const ErrorKind kEof{"EOF"};
// The end of a stream ("EOF").
Error eof();

class Reader
{
public:
    virtual ~Reader() = default;
    // Reads up to `len` bytes into `buf` and returns how many; `err` is set on failure or at the
    // end of the stream (bytes may come with it).
    virtual std::size_t read(char *buf, std::size_t len, Error &err) = 0;
};

class ReadCloser : public Reader
{
public:
    virtual Error close() = 0;
};

class Writer
{
public:
    virtual ~Writer() = default;
    // Writes `len` bytes; returns how many were taken, `err` set when fewer.
    virtual std::size_t write(const char *data, std::size_t len, Error &err) = 0;
};

// A writer at the current position of an open file (the file stays the caller's).
class FileWriter final : public Writer
{
public:
    explicit FileWriter(File &file) : m_file(file) {}
    std::size_t write(const char *data, std::size_t len, Error &err) override;

private:
    File &m_file;
};

// An open file that can be read from a chosen offset.
class ReadSeekCloser : public ReadCloser
{
public:
    // Moves the read position to `offset` from the start.
    virtual Error seek(std::int64_t offset) = 0;
};

// A file of the system opened read-only.
class OsFile final : public ReadSeekCloser
{
public:
    // Opens `path`; the system's error as "open <path>: <message>".
    static Result<std::unique_ptr<OsFile>> open(const std::string &path);
    ~OsFile() override;
    std::size_t read(char *buf, std::size_t len, Error &err) override;
    Error seek(std::int64_t offset) override;
    Error close() override;

private:
    OsFile(int fd, std::string path) : m_fd(fd), m_path(std::move(path)) {}
    int m_fd;
    std::string m_path;
};

// A reader over a text, for tests and small in-memory bodies.
class StringReader final : public ReadCloser
{
public:
    explicit StringReader(std::string text) : m_text(std::move(text)) {}
    std::size_t read(char *buf, std::size_t len, Error &err) override;
    Error close() override { return {}; }

private:
    std::string m_text;
    std::size_t m_at = 0;
};

// Everything until the end; the first error other than the end otherwise.
Result<std::string> readAll(Reader &reader);

} // namespace fetchrelay::io
