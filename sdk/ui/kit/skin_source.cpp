#include "skin_source.h"

#include <QDir>
#include <QFile>

#include <archive.h>
#include <archive_entry.h>

#include <memory>

namespace Tolv_DuiLib {

SkinSource &SkinSource::Current()
{
    static SkinSource skin;
    return skin;
}

QString SkinSource::NormalizePath(const QString &path)
{
    QString clean = path;
    clean.replace(QLatin1Char('\\'), QLatin1Char('/'));
    clean = QDir::cleanPath(clean);
    while (clean.startsWith(QLatin1String("./")))
        clean.remove(0, 2);
    while (clean.startsWith(QLatin1Char('/')))
        clean.remove(0, 1);
    return clean;
}

void SkinSource::SetFolder(const QString &folder)
{
    Clear();
    m_folder = folder;
}

bool SkinSource::SetZip(const QByteArray &zip)
{
    Clear();
    std::unique_ptr<archive, decltype(&archive_read_free)> reader(archive_read_new(),
                                                                  &archive_read_free);
    archive_read_support_format_zip(reader.get());
    if (archive_read_open_memory(reader.get(), zip.constData(), size_t(zip.size())) != ARCHIVE_OK)
        return false;
    QHash<QString, QByteArray> entries;
    archive_entry *entry = nullptr;
    int status;
    while ((status = archive_read_next_header(reader.get(), &entry)) == ARCHIVE_OK) {
        if (archive_entry_filetype(entry) != AE_IFREG)
            continue;
        QByteArray bytes;
        char buffer[16384];
        la_ssize_t got;
        while ((got = archive_read_data(reader.get(), buffer, sizeof buffer)) > 0)
            bytes.append(buffer, int(got));
        if (got < 0)
            return false;
        entries.insert(NormalizePath(QString::fromUtf8(archive_entry_pathname(entry))), bytes);
    }
    if (status != ARCHIVE_EOF)
        return false;
    m_entries = std::move(entries);
    m_zip = true;
    return true;
}

bool SkinSource::SetZipFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        Clear();
        return false;
    }
    return SetZip(file.readAll());
}

void SkinSource::Clear()
{
    m_folder.clear();
    m_zip = false;
    m_entries.clear();
}

std::optional<QByteArray> SkinSource::Read(const QString &path) const
{
    const QString clean = NormalizePath(path);
    if (clean.isEmpty() || clean.startsWith(QLatin1String("../")) || clean == QLatin1String(".."))
        return std::nullopt;
    if (m_zip) {
        const auto found = m_entries.constFind(clean);
        if (found == m_entries.constEnd())
            return std::nullopt;
        return *found;
    }
    if (m_folder.isEmpty())
        return std::nullopt;
    QFile file(QDir(m_folder).filePath(clean));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

std::optional<QByteArray> SkinSource::ReadIgnoringCase(const QString &path) const
{
    const QString clean = NormalizePath(path);
    for (auto entry = m_entries.constBegin(); entry != m_entries.constEnd(); ++entry) {
        if (entry.key().compare(clean, Qt::CaseInsensitive) == 0)
            return entry.value();
    }
    return std::nullopt;
}

} // namespace Tolv_DuiLib
