// Unpacks one archive into a folder with libarchive, in place of 7-Zip's decoders.
//
// Entries stay inside the destination: an absolute path, a ".." component, or a link that could
// lead out of the folder (LinkConfinement) ends the operation at that entry, before anything of
// it is written; libarchive's secure-extraction checks refuse any path through a link on disk as
// well. A folder entry "." (or "./") stands for the destination itself. Existing files are
// replaced. Failures are thrown as BitException; one of a file entry's output names its step.
#pragma once

#include "BitException.h"

#include <QString>

#include <atomic>
#include <cstdint>
#include <functional>

class ArchiveReader
{
public:
    enum class Format {
        SevenZip, // LZMA, LZMA2, BCJ, BCJ2, Delta, PPMd, Copy
        Zip,
        Rar5,
        Tar,
        // Single compressed files, written under the archive's name without its last extension.
        GZip,
        BZip2,
        Xz,
    };
    using SizeCallback = std::function<void(uint64_t)>;
    using FileCallback = std::function<void(const QString &outputPath)>;

    ArchiveReader(QString archivePath, Format format);

    // The passphrase of an encrypted archive; none when empty.
    void setPassword(const QString &password) { m_password = password; }
    // Called once, before the first byte is written: the sum of the entries' unpacked sizes, or
    // the archive's size for a single compressed file.
    void setTotalCallback(SizeCallback callback) { m_total = std::move(callback); }
    // Called after each written chunk with the bytes unpacked so far (compressed bytes read for a
    // single compressed file), never decreasing and never above the total; the last call gives
    // the total exactly.
    void setProgressCallback(SizeCallback callback) { m_progress = std::move(callback); }

    // Called for each file entry, after its place passed the checks and before its bytes are
    // written, with its full output path.
    void setFileCallback(FileCallback callback) { m_file = std::move(callback); }
    // The archive begins `offset` bytes into the file, behind a self-extractor's program.
    void setStartOffset(int64_t offset) { m_startOffset = offset; }
    // While `flag` (owned by the caller, outliving the operation) is set, the operation ends at
    // its next entry or chunk with BitException::kAborted; what was written stays.
    void setAbortFlag(const std::atomic<bool> *flag) { m_abort = flag; }

    // Unpacks everything into `destination`, which is created when missing.
    void extractTo(const QString &destination);

    // `entryPath` made relative and clean ("a/./b" -> "a/b", "./" -> "."); empty when it is
    // absolute, climbs out with "..", or is empty.
    static QString confinedEntryPath(const QString &entryPath);

    // Tests only, process-wide: while `error` is not 0, every block that an extraction writes to
    // disk fails with that errno (ENOSPC stands for a full disk), as a failed write does; 0
    // returns to real writes.
    static void setWriteErrorForTests(int error);

private:
    bool isSingleFile() const;
    struct archive *open() const;
    uint64_t totalSize() const;
    void checkAbort() const;

    QString m_archivePath;
    Format m_format;
    QString m_password;
    SizeCallback m_total;
    SizeCallback m_progress;
    FileCallback m_file;
    int64_t m_startOffset = 0;
    const std::atomic<bool> *m_abort = nullptr;
};
