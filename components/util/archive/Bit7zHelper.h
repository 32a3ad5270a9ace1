// Packs a file or folder into a ZIP archive and unpacks archives, as the client's callers know it
// from its Windows archive kit; here over libarchive (ArchiveReader, packZip). One helper serves
// one operation, which runs to its end on the caller's thread, callbacks included. Failures never
// come back as a result: they are logged and handed to the exception callback.
#pragma once

#include "BitException.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

class Bit7zHelper : public std::enable_shared_from_this<Bit7zHelper>
{
public:
    using SizeCallback = std::function<void(uint64_t)>;
    using ExceptionCallback = std::function<void(BitException)>;

    enum Operation { kCompress = 1, kExtract = 2 };

    // The total unpacked size, before the first byte is written.
    void setTotalCallback(SizeCallback callback) { m_total = std::move(callback); }
    // The bytes done so far, after each written chunk; the last call gives the total.
    void setProgressCallback(SizeCallback callback) { m_progress = std::move(callback); }
    void setExceptionCallback(ExceptionCallback callback) { m_exception = std::move(callback); }

    // kCompress: compress(source, destination); kExtract: extract(source, destination,
    // password); any other type does nothing.
    void run(int type, const QString &source, const QString &destination, const QString &password);

    // Packs a file (under its own name) or a folder (its content) into a ZIP archive, whatever
    // extension the archive path has. Empty paths do nothing.
    void compress(const QString &source, const QString &archive);

    // Unpacks the archive into the folder by the archive path's extension, compared with case:
    // "7z", "gsp" and "gspp" (7z), "zip", "rar" (RAR 5), "tar", and the single compressed files
    // "gz", "bz2" and "xz". "wim" is reported as unsupported, and any other extension as
    // unknown, before anything is written. An empty archive path does nothing.
    void extract(const QString &archive, const QString &destination, const QString &password);

private:
    void report(const char *what, const BitException &error) const;

    SizeCallback m_total;
    SizeCallback m_progress;
    ExceptionCallback m_exception;
};
