#include "ZipWriter.h"

#include "BitException.h"
#include "Directories.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <archive.h>
#include <archive_entry.h>

#include <memory>

namespace {

struct WriteFree
{
    void operator()(archive *a) const { archive_write_free(a); }
};
struct EntryFree
{
    void operator()(archive_entry *entry) const { archive_entry_free(entry); }
};

[[noreturn]] void fail(archive *a, const QString &context)
{
    const char *text = archive_error_string(a);
    throw BitException(
        (context + QStringLiteral(": ") + QString::fromUtf8(text ? text : "error")).toStdString(),
        BitException::codeOfErrno(archive_errno(a)));
}

void addFolder(archive *zip, const QString &name, const QFileInfo &info)
{
    std::unique_ptr<archive_entry, EntryFree> entry(archive_entry_new());
    archive_entry_set_pathname_utf8(entry.get(), (name + QLatin1Char('/')).toUtf8().constData());
    archive_entry_set_filetype(entry.get(), AE_IFDIR);
    archive_entry_set_perm(entry.get(), 0755);
    archive_entry_set_mtime(entry.get(), info.lastModified().toSecsSinceEpoch(), 0);
    if (archive_write_header(zip, entry.get()) < ARCHIVE_WARN)
        fail(zip, name);
}

void addFile(archive *zip, const QString &name, const QFileInfo &info)
{
    QFile file(info.filePath());
    if (!file.open(QIODevice::ReadOnly))
        throw BitException(
            (info.filePath() + QStringLiteral(": ") + file.errorString()).toStdString(),
            BitException::codeOfErrno(info.exists() ? EACCES : ENOENT));
    std::unique_ptr<archive_entry, EntryFree> entry(archive_entry_new());
    archive_entry_set_pathname_utf8(entry.get(), name.toUtf8().constData());
    archive_entry_set_filetype(entry.get(), AE_IFREG);
    archive_entry_set_perm(entry.get(), info.isExecutable() ? 0755 : 0644);
    archive_entry_set_size(entry.get(), file.size());
    archive_entry_set_mtime(entry.get(), info.lastModified().toSecsSinceEpoch(), 0);
    if (archive_write_header(zip, entry.get()) < ARCHIVE_WARN)
        fail(zip, name);
    char buffer[1 << 16];
    for (qint64 read; (read = file.read(buffer, sizeof buffer)) > 0;) {
        if (archive_write_data(zip, buffer, static_cast<size_t>(read)) < 0)
            fail(zip, name);
    }
    if (file.error() != QFileDevice::NoError)
        throw BitException(
            (info.filePath() + QStringLiteral(": ") + file.errorString()).toStdString(),
            BitException::kFailed);
}

void addLink(archive *zip, const QString &name, const QString &target)
{
    std::unique_ptr<archive_entry, EntryFree> entry(archive_entry_new());
    archive_entry_set_pathname_utf8(entry.get(), name.toUtf8().constData());
    archive_entry_set_filetype(entry.get(), AE_IFLNK);
    archive_entry_set_perm(entry.get(), 0777);
    archive_entry_set_symlink_utf8(entry.get(), target.toUtf8().constData());
    if (archive_write_header(zip, entry.get()) < ARCHIVE_WARN)
        fail(zip, name);
}

} // namespace

void packZip(const QString &source, const QString &archivePath)
{
    const QFileInfo root(source);
    if (!root.exists())
        throw BitException((source + QStringLiteral(": no such file or folder")).toStdString(),
                           BitException::kFileNotFound);
    std::unique_ptr<archive, WriteFree> zip(archive_write_new());
    archive_write_set_format_zip(zip.get());
    archive_write_zip_set_compression_deflate(zip.get());
    if (archive_write_open_filename(zip.get(), QFile::encodeName(archivePath).constData())
        != ARCHIVE_OK)
        fail(zip.get(), archivePath);

    if (root.isDir()) {
        // Links are packed as links, so nothing outside the folder gets into the archive.
        const bool walked = Util::walkTree(source, true, [&](const Util::TreeEntry &entry) {
            switch (entry.kind) {
            case Util::EntryKind::Folder:
                addFolder(zip.get(), entry.relativePath, entry.info);
                return true;
            case Util::EntryKind::File:
                addFile(zip.get(), entry.relativePath, entry.info);
                return true;
            case Util::EntryKind::Link:
                addLink(zip.get(), entry.relativePath, entry.linkTarget);
                return true;
            case Util::EntryKind::Other:
                break;
            }
            throw BitException(
                (entry.info.filePath() + QStringLiteral(": not a file, folder or link"))
                    .toStdString(),
                BitException::kFailed);
        });
        if (!walked)
            throw BitException(
                (source + QStringLiteral(": a folder in it cannot be read")).toStdString(),
                BitException::kAccessDenied);
    } else {
        addFile(zip.get(), root.fileName(), root);
    }
    if (archive_write_close(zip.get()) != ARCHIVE_OK)
        fail(zip.get(), archivePath);
}
