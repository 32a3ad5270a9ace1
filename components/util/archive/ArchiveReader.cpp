#include "ArchiveReader.h"

#include "LinkConfinement.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <archive.h>
#include <archive_entry.h>

#include <algorithm>
#include <memory>

namespace {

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

[[noreturn]] void fail(archive *a, const QString &context)
{
    const char *text = archive_error_string(a);
    throw BitException(
        (context + QStringLiteral(": ") + QString::fromUtf8(text ? text : "error")).toStdString(),
        BitException::codeOfErrno(archive_errno(a)));
}

[[noreturn]] void refuse(const QString &reason)
{
    throw BitException(reason.toStdString(), BitException::kFailed);
}

QString entryName(archive_entry *entry)
{
    const char *utf8 = archive_entry_pathname_utf8(entry);
    return utf8 ? QString::fromUtf8(utf8) : QFile::decodeName(archive_entry_pathname(entry));
}

// Reports progress as the reader's contract says: never down, never past the total, and the
// total exactly at the end.
class Progress
{
public:
    Progress(const ArchiveReader::SizeCallback &callback, uint64_t total)
        : m_callback(callback)
        , m_total(total)
    {}
    void report(uint64_t done)
    {
        done = std::min(done, m_total);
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

} // namespace

ArchiveReader::ArchiveReader(QString archivePath, Format format)
    : m_archivePath(std::move(archivePath))
    , m_format(format)
{}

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

bool ArchiveReader::isSingleFile() const
{
    return m_format == Format::GZip || m_format == Format::BZip2 || m_format == Format::Xz;
}

archive *ArchiveReader::open() const
{
    ReadArchive reader(archive_read_new());
    archive *a = reader.get();
    switch (m_format) {
    case Format::SevenZip:
        archive_read_support_format_7zip(a);
        break;
    case Format::Zip:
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
    if (archive_read_open_filename(a, QFile::encodeName(m_archivePath).constData(), 1 << 16)
        != ARCHIVE_OK)
        fail(a, m_archivePath);
    // The raw format takes any bytes; a single compressed file must have passed its filter.
    if (isSingleFile() && archive_filter_count(a) < 2)
        refuse(m_archivePath + QStringLiteral(": not a compressed stream of its kind"));
    return reader.release();
}

uint64_t ArchiveReader::totalSize() const
{
    if (isSingleFile())
        return static_cast<uint64_t>(QFileInfo(m_archivePath).size());
    ReadArchive reader(open());
    uint64_t total = 0;
    archive_entry *entry = nullptr;
    int result = ARCHIVE_OK;
    while ((result = archive_read_next_header(reader.get(), &entry)) == ARCHIVE_OK
           || result == ARCHIVE_WARN) {
        if (archive_entry_filetype(entry) == AE_IFREG && archive_entry_size_is_set(entry))
            total += static_cast<uint64_t>(archive_entry_size(entry));
    }
    if (result != ARCHIVE_EOF)
        fail(reader.get(), m_archivePath);
    return total;
}

void ArchiveReader::extractTo(const QString &destination)
{
    if (!QDir().mkpath(destination))
        throw BitException(
            (destination + QStringLiteral(": cannot create the folder")).toStdString(),
            BitException::codeOfErrno(errno));
    const QString root = QFileInfo(destination).canonicalFilePath();
    const uint64_t total = totalSize();
    if (m_total)
        m_total(total);
    Progress progress(m_progress, total);

    ReadArchive reader(open());
    WriteArchive disk(archive_write_disk_new());
    // Entries are written under the destination's absolute, link-free path, so libarchive's
    // refusal of absolute paths cannot apply; confinedEntryPath refuses them before that.
    archive_write_disk_set_options(disk.get(), ARCHIVE_EXTRACT_TIME | ARCHIVE_EXTRACT_UNLINK
                                                   | ARCHIVE_EXTRACT_SECURE_NODOTDOT
                                                   | ARCHIVE_EXTRACT_SECURE_SYMLINKS);
    archive_write_disk_set_standard_lookup(disk.get());

    LinkConfinement links(root);
    uint64_t written = 0;
    archive_entry *entry = nullptr;
    int result = ARCHIVE_OK;
    while ((result = archive_read_next_header(reader.get(), &entry)) == ARCHIVE_OK
           || result == ARCHIVE_WARN) {
        const QString name
            = isSingleFile() ? QFileInfo(m_archivePath).completeBaseName() : entryName(entry);
        const QString relative = confinedEntryPath(name);
        if (relative.isEmpty())
            refuse(QStringLiteral("unsafe entry path: ") + name);
        if (relative == QLatin1String(".")) {
            // The destination itself, as "tar -C folder -cf x.tar ." records it.
            if (archive_entry_filetype(entry) != AE_IFDIR)
                refuse(QStringLiteral("unsafe entry path: ") + name);
            continue;
        }
        if (archive_entry_filetype(entry) == AE_IFLNK) {
            const QString target = QFile::decodeName(archive_entry_symlink(entry));
            if (!links.admitSymLink(relative, target))
                refuse(QStringLiteral("link leaves the destination: %1 -> %2").arg(name, target));
        }
        if (const char *hardlink = archive_entry_hardlink(entry)) {
            const QString target = confinedEntryPath(QFile::decodeName(hardlink));
            if (target.isEmpty() || target == QLatin1String(".") || !links.admitHardLink(target))
                refuse(QStringLiteral("link leaves the destination: %1 -> %2")
                           .arg(name, QFile::decodeName(hardlink)));
            archive_entry_set_hardlink_utf8(
                entry, (root + QLatin1Char('/') + target).toUtf8().constData());
        }
        archive_entry_set_pathname_utf8(entry,
                                        (root + QLatin1Char('/') + relative).toUtf8().constData());
        if (archive_write_header(disk.get(), entry) < ARCHIVE_WARN)
            fail(disk.get(), name);

        const void *block = nullptr;
        size_t size = 0;
        la_int64_t offset = 0;
        while ((result = archive_read_data_block(reader.get(), &block, &size, &offset))
                   == ARCHIVE_OK
               || result == ARCHIVE_WARN) {
            if (archive_write_data_block(disk.get(), block, size, offset) < ARCHIVE_WARN)
                fail(disk.get(), name);
            written += size;
            progress.report(isSingleFile()
                                ? static_cast<uint64_t>(archive_filter_bytes(reader.get(), -1))
                                : written);
        }
        if (result != ARCHIVE_EOF)
            fail(reader.get(), name);
        if (archive_write_finish_entry(disk.get()) < ARCHIVE_WARN)
            fail(disk.get(), name);
    }
    if (result != ARCHIVE_EOF)
        fail(reader.get(), m_archivePath);
    if (archive_write_close(disk.get()) < ARCHIVE_WARN)
        fail(disk.get(), destination);
    progress.finish();
}
