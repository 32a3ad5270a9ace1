/*
 * Unpacks an archive in two passes: extractTo first lets totalSize read the headers for the
 * progress total, then opens the archive again and copies each entry to libarchive's disk writer.
 * Single compressed streams skip the first pass and measure progress in compressed bytes. Before
 * an entry is written, its path and link targets are checked and rewritten to lie under the
 * destination. Failures and aborts leave as BitException, and entries already written stay on
 * disk.
 */
#include "ArchiveReader.h"

#include "LinkConfinement.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <archive.h>
#include <archive_entry.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <vector>

namespace {

// Freeing a reader also closes it, which runs the close callback and so deletes the Source.
struct ReadFree
{
    void operator()(archive *a) const { archive_read_free(a); }
};
struct WriteFree
{
    void operator()(archive *a) const { archive_write_free(a); }
};
using ReadArchive = std::unique_ptr<archive, ReadFree>;
using WriteArchive = std::unique_ptr<archive, WriteFree>;

// Reads the error text and code from `a`, so it must be given the handle that failed: the reader
// for input, the disk writer for output.
[[noreturn]] void fail(archive *a, const QString &context,
                       BitException::OutputStep step = BitException::OutputStep::None)
{
    const char *text = archive_error_string(a);
    throw BitException(
        (context + QStringLiteral(": ") + QString::fromUtf8(text ? text : "error")).toStdString(),
        BitException::codeOfErrno(archive_errno(a)), step);
}

// Which step of a file entry's output failed: with existing objects replaced, one that is still
// there could not be removed; otherwise the file could not be created.
BitException::OutputStep failedOutputStep(const QString &output)
{
    // lstat does not follow links, so a dangling link also counts as an object still there.
    struct stat info;
    return ::lstat(QFile::encodeName(output).constData(), &info) == 0
               ? BitException::OutputStep::RemoveExisting
               : BitException::OutputStep::Create;
}

[[noreturn]] void refuse(const QString &reason)
{
    throw BitException(reason.toStdString(), BitException::kFailed);
}

// Shared by the whole process; 0 means that no error is simulated.
std::atomic<int> writeErrorForTests{0};

// One unpacked block onto the disk; false, with the error set on `disk`, when it is not written
// whole. libarchive reports a failed write (a full disk among them) as a warning.
bool writeBlock(archive *disk, const void *block, size_t size, la_int64_t offset)
{
    if (const int error = writeErrorForTests.load()) {
        archive_set_error(disk, error, "Write failed");
        return false;
    }
    return archive_write_data_block(disk, block, size, offset) == ARCHIVE_OK;
}

QString entryName(archive_entry *entry)
{
    // The UTF-8 form is null when the name cannot be converted; its raw bytes are then decoded as
    // a local file name.
    const char *utf8 = archive_entry_pathname_utf8(entry);
    return utf8 ? QString::fromUtf8(utf8) : QFile::decodeName(archive_entry_pathname(entry));
}

// Reports progress as the reader's contract says: never down, never past the total, and the
// total exactly at the end.
class Progress
{
public:
    // Keeps a reference to the callback, which must outlive this object.
    Progress(const ArchiveReader::SizeCallback &callback, uint64_t total)
        : m_callback(callback)
        , m_total(total)
    {}
    void report(uint64_t done)
    {
        done = std::min(done, m_total);
        // The first report passes even when it is 0. With a total of 100, reports of 40, 40 and
        // 130 call back with 40 and 100, and finish then adds nothing.
        if (m_callback && (!m_reported || done > m_last)) {
            m_callback(done);
            m_reported = true;
            m_last = done;
        }
    }
    void finish()
    {
        if (m_callback && (!m_reported || m_last != m_total))
            m_callback(m_total);
    }

private:
    const ArchiveReader::SizeCallback &m_callback;
    uint64_t m_total;
    bool m_reported = false;
    uint64_t m_last = 0;
};

// The archive's bytes: a file read from `base` on, so that position 0 is where the archive begins.
struct Source
{
    int fd = -1;
    int64_t base = 0;
    int64_t position = 0; // relative to base
    // One 65536-byte block, reused by each read, so a returned block is valid only until the next
    // one.
    std::vector<char> buffer = std::vector<char>(1 << 16);

    ~Source()
    {
        if (fd >= 0)
            ::close(fd);
    }
    static Source *of(void *data) { return static_cast<Source *>(data); }

    static la_ssize_t read(archive *a, void *data, const void **block)
    {
        Source *source = of(data);
        ssize_t got;
        do {
            // pread leaves the descriptor's own offset alone; `position` is the only record of
            // where reading stands. A result of 0 tells libarchive that the data has ended.
            got = ::pread(source->fd, source->buffer.data(), source->buffer.size(),
                          source->base + source->position);
        } while (got < 0 && errno == EINTR);
        if (got < 0) {
            archive_set_error(a, errno, "read failed");
            return -1;
        }
        source->position += got;
        *block = source->buffer.data();
        return got;
    }
    static la_int64_t seek(archive *a, void *data, la_int64_t offset, int whence)
    {
        Source *source = of(data);
        int64_t target = offset;
        if (whence == SEEK_CUR) {
            target += source->position;
        } else if (whence == SEEK_END) {
            struct stat info;
            if (::fstat(source->fd, &info) != 0) {
                archive_set_error(a, errno, "stat failed");
                return ARCHIVE_FATAL;
            }
            // With a file of 1000 bytes and base 200, an offset of -22 from the end gives position
            // 778, which is byte 978 of the file.
            target += info.st_size - source->base;
        }
        // Refusing negative positions keeps reads from reaching the bytes in front of the archive.
        if (target < 0) {
            archive_set_error(a, EINVAL, "seek before the archive's start");
            return ARCHIVE_FATAL;
        }
        source->position = target;
        return target;
    }
    static la_int64_t skip(archive *, void *data, la_int64_t request)
    {
        // The end is not checked here; a skip past it makes the next read return 0.
        of(data)->position += request;
        return request;
    }
    static int close(archive *, void *data)
    {
        delete of(data);
        return ARCHIVE_OK;
    }
};

} // namespace

ArchiveReader::ArchiveReader(QString archivePath, Format format)
    : m_archivePath(std::move(archivePath))
    , m_format(format)
{}

// An empty result means refused and "." means the destination itself, so callers must tell the two
// apart. "./a//b/." becomes "a/b", while "a/../b" is refused although it would stay inside.
QString ArchiveReader::confinedEntryPath(const QString &entryPath)
{
    if (entryPath.isEmpty() || entryPath.startsWith(QLatin1Char('/')))
        return {};
    QStringList parts;
    for (const QString &part : entryPath.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (part == QLatin1String(".."))
            return {};
        if (part != QLatin1String("."))
            parts << part;
    }
    return parts.isEmpty() ? QStringLiteral(".") : parts.join(QLatin1Char('/'));
}

void ArchiveReader::setWriteErrorForTests(int error)
{
    writeErrorForTests.store(error);
}

bool ArchiveReader::isSingleFile() const
{
    return m_format == Format::GZip || m_format == Format::BZip2 || m_format == Format::Xz;
}

// Returns an opened reader that the caller must own and free. Until then the unique_ptr frees it
// on every throw.
archive *ArchiveReader::open() const
{
    ReadArchive reader(archive_read_new());
    archive *a = reader.get();
    // Only the reader of the stated format is registered, so content of another kind is an error
    // and not detected as something else. Tar gets no filter and therefore must be uncompressed.
    switch (m_format) {
    case Format::SevenZip:
        archive_read_support_format_7zip(a);
        break;
    case Format::Zip:
        // The seekable variant reads the directory at the end of the zip, which is why the seek
        // callback is needed.
        archive_read_support_format_zip_seekable(a);
        break;
    case Format::Rar5:
        archive_read_support_format_rar5(a);
        break;
    case Format::Tar:
        archive_read_support_format_tar(a);
        break;
    case Format::GZip:
        archive_read_support_filter_gzip(a);
        break;
    case Format::BZip2:
        archive_read_support_filter_bzip2(a);
        break;
    case Format::Xz:
        archive_read_support_filter_xz(a);
        break;
    }
    if (isSingleFile())
        archive_read_support_format_raw(a);
    if (!m_password.isEmpty())
        archive_read_add_passphrase(a, m_password.toUtf8().constData());
    // Until it is released below, the unique_ptr deletes the source when opening the file fails.
    auto source = std::make_unique<Source>();
    source->base = m_startOffset;
    source->fd = ::open(QFile::encodeName(m_archivePath).constData(), O_RDONLY | O_CLOEXEC);
    if (source->fd < 0)
        throw BitException((m_archivePath + QStringLiteral(": cannot open the file")).toStdString(),
                           BitException::codeOfErrno(errno));
    archive_read_set_read_callback(a, &Source::read);
    archive_read_set_seek_callback(a, &Source::seek);
    archive_read_set_skip_callback(a, &Source::skip);
    archive_read_set_close_callback(a, &Source::close);
    archive_read_set_callback_data(a, source.release()); // the close callback deletes it
    if (archive_read_open1(a) != ARCHIVE_OK)
        fail(a, m_archivePath);
    // The raw format takes any bytes; a single compressed file must have passed its filter.
    if (isSingleFile() && archive_filter_count(a) < 2)
        refuse(m_archivePath + QStringLiteral(": not a compressed stream of its kind"));
    return reader.release();
}

// For a single stream this is the compressed size from the start offset on, as its unpacked size
// is not known beforehand; otherwise it is the sum of the unpacked sizes of the regular files.
uint64_t ArchiveReader::totalSize() const
{
    if (isSingleFile())
        return static_cast<uint64_t>(
            std::max<int64_t>(0, QFileInfo(m_archivePath).size() - m_startOffset));
    ReadArchive reader(open());
    uint64_t total = 0;
    archive_entry *entry = nullptr;
    int result = ARCHIVE_OK;
    while ((result = archive_read_next_header(reader.get(), &entry)) == ARCHIVE_OK
           || result == ARCHIVE_WARN) {
        // Entries without a recorded size add nothing, so the sum can be too low; Progress caps
        // its reports for that case.
        if (archive_entry_filetype(entry) == AE_IFREG && archive_entry_size_is_set(entry))
            total += static_cast<uint64_t>(archive_entry_size(entry));
    }
    if (result != ARCHIVE_EOF)
        fail(reader.get(), m_archivePath);
    return total;
}

// Stops the work by throwing, so callers need no result check; without an abort flag it does
// nothing.
void ArchiveReader::checkAbort() const
{
    if (m_abort && m_abort->load())
        throw BitException("the operation was aborted", BitException::kAborted);
}

void ArchiveReader::extractTo(const QString &destination)
{
    if (!QDir().mkpath(destination))
        throw BitException(
            (destination + QStringLiteral(": cannot create the folder")).toStdString(),
            BitException::codeOfErrno(errno));
    // The folder must exist by now, because canonicalFilePath returns an empty string for a
    // missing one and the output paths below would then start at the file system's root.
    const QString root = QFileInfo(destination).canonicalFilePath();
    const uint64_t total = totalSize();
    // The total is announced before the first progress value.
    if (m_total)
        m_total(total);
    checkAbort();
    Progress progress(m_progress, total);

    ReadArchive reader(open());
    WriteArchive disk(archive_write_disk_new());
    // Entries are written under the destination's absolute, link-free path, so libarchive's
    // refusal of absolute paths cannot apply; confinedEntryPath refuses them before that.
    archive_write_disk_set_options(disk.get(), ARCHIVE_EXTRACT_TIME | ARCHIVE_EXTRACT_UNLINK
                                                   | ARCHIVE_EXTRACT_SECURE_NODOTDOT
                                                   | ARCHIVE_EXTRACT_SECURE_SYMLINKS);
    archive_write_disk_set_standard_lookup(disk.get());

    // One instance serves the whole extraction, so each link is checked by the same object.
    LinkConfinement links(root);
    uint64_t written = 0;
    archive_entry *entry = nullptr;
    int result = ARCHIVE_OK;
    while ((result = archive_read_next_header(reader.get(), &entry)) == ARCHIVE_OK
           || result == ARCHIVE_WARN) {
        checkAbort();
        // The raw format carries no useful entry name, so the archive's own is used without its
        // last suffix: "pak.tar.gz" unpacks to "pak.tar".
        const QString name
            = isSingleFile() ? QFileInfo(m_archivePath).completeBaseName() : entryName(entry);
        const QString relative = confinedEntryPath(name);
        if (relative.isEmpty())
            refuse(QStringLiteral("unsafe entry path: ") + name);
        if (relative == QLatin1String(".")) {
            // The destination itself, as "tar -C folder -cf x.tar ." records it.
            if (archive_entry_filetype(entry) != AE_IFDIR)
                refuse(QStringLiteral("unsafe entry path: ") + name);
            // No data is read for this entry; the next header call moves past it.
            continue;
        }
        // Must come before the header is written, since that call creates the link.
        if (archive_entry_filetype(entry) == AE_IFLNK) {
            const QString target = QFile::decodeName(archive_entry_symlink(entry));
            if (!links.admitSymLink(relative, target))
                refuse(QStringLiteral("link leaves the destination: %1 -> %2").arg(name, target));
        }
        // The archive names hard link targets relative to its own root. They are made absolute, or
        // libarchive would look for them from the working directory: "a/b" becomes "<root>/a/b".
        if (const char *hardlink = archive_entry_hardlink(entry)) {
            const QString target = confinedEntryPath(QFile::decodeName(hardlink));
            if (target.isEmpty() || target == QLatin1String(".") || !links.admitHardLink(target))
                refuse(QStringLiteral("link leaves the destination: %1 -> %2")
                           .arg(name, QFile::decodeName(hardlink)));
            archive_entry_set_hardlink_utf8(
                entry, (root + QLatin1Char('/') + target).toUtf8().constData());
        }
        const QString output = root + QLatin1Char('/') + relative;
        archive_entry_set_pathname_utf8(entry, output.toUtf8().constData());
        // The callback runs before the file is created or an old one replaced, and the second
        // abort check lets it stop the work at that point.
        if (m_file && archive_entry_filetype(entry) == AE_IFREG) {
            m_file(output);
            checkAbort();
        }
        // Warnings are tolerated: libarchive's failure codes are lower than ARCHIVE_WARN. A block
        // write below is stricter and accepts only ARCHIVE_OK.
        if (archive_write_header(disk.get(), entry) < ARCHIVE_WARN)
            fail(disk.get(), name,
                 archive_entry_filetype(entry) == AE_IFREG ? failedOutputStep(output)
                                                           : BitException::OutputStep::None);

        const void *block = nullptr;
        size_t size = 0;
        la_int64_t offset = 0;
        // Reuses `result`; after the last block, or at once for an entry without data, it is
        // ARCHIVE_EOF. The outer loop assigns it anew with the next header.
        while ((result = archive_read_data_block(reader.get(), &block, &size, &offset))
                   == ARCHIVE_OK
               || result == ARCHIVE_WARN) {
            if (!writeBlock(disk.get(), block, size, offset))
                fail(disk.get(), name);
            written += size;
            // Filter -1 is the one nearest the file, so this counts compressed bytes and matches
            // the total of a single stream.
            progress.report(isSingleFile()
                                ? static_cast<uint64_t>(archive_filter_bytes(reader.get(), -1))
                                : written);
            checkAbort();
        }
        if (result != ARCHIVE_EOF)
            fail(reader.get(), name);
        if (archive_write_finish_entry(disk.get()) < ARCHIVE_WARN)
            fail(disk.get(), name);
    }
    if (result != ARCHIVE_EOF)
        fail(reader.get(), m_archivePath);
    // Closing sets the folder times that were put off while files were still being added. It is
    // called explicitly because the deleter ignores the result.
    if (archive_write_close(disk.get()) < ARCHIVE_WARN)
        fail(disk.get(), destination);
    // Reached only on success, so after a failure or abort the total is not reported here.
    progress.finish();
}
