#include "Bit7zHelper.h"

#include "ArchiveReader.h"
#include "ZipWriter.h"

#include <spdlog/spdlog.h>

namespace {

struct FormatRow
{
    const char *extension;
    ArchiveReader::Format format;
    const char *logged;
};

const FormatRow kFormats[] = {
    {"gsp", ArchiveReader::Format::SevenZip, "[bit7z] unzip format is SevenZip"},
    {"gspp", ArchiveReader::Format::SevenZip, "[bit7z] unzip format is SevenZip"},
    {"7z", ArchiveReader::Format::SevenZip, "[bit7z] unzip format is SevenZip"},
    {"zip", ArchiveReader::Format::Zip, "[bit7z] unzip format is Zip"},
    {"rar", ArchiveReader::Format::Rar5, "[bit7z] unzip format is Rar"},
    {"bz2", ArchiveReader::Format::BZip2, "[bit7z] unzip format is BZip2"},
    {"xz", ArchiveReader::Format::Xz, "[bit7z] unzip format is Xz"},
    {"tar", ArchiveReader::Format::Tar, "[bit7z] unzip format is Tar"},
    {"gz", ArchiveReader::Format::GZip, "[bit7z] unzip format is GZip"},
};

ArchiveReader::Format formatOf(const QString &extension)
{
    for (const FormatRow &row : kFormats) {
        if (extension == QLatin1String(row.extension)) {
            SPDLOG_INFO("{}", row.logged);
            return row.format;
        }
    }
    if (extension == QLatin1String("wim")) {
        SPDLOG_INFO("[bit7z] unzip format is Wim");
        throw BitException("WIM archives are not supported", BitException::kFailed);
    }
    throw BitException("unknown archive extension: " + extension.toStdString(),
                       BitException::kFailed);
}

} // namespace

void Bit7zHelper::run(int type, const QString &source, const QString &destination,
                      const QString &password)
{
    if (type == kCompress)
        compress(source, destination);
    else if (type == kExtract)
        extract(source, destination, password);
}

void Bit7zHelper::report(const char *what, const BitException &error) const
{
    SPDLOG_ERROR("[bit7z] {0} exception: {1}, code=0x{2:08X}", what, error.what(),
                 static_cast<uint32_t>(error.code()));
    if (m_exception)
        m_exception(error);
}

void Bit7zHelper::compress(const QString &source, const QString &archive)
{
    if (source.isEmpty() || archive.isEmpty())
        return;
    SPDLOG_INFO("[bit7z] Bit7zLibrary created for compress");
    try {
        packZip(source, archive);
    } catch (const BitException &error) {
        report("compress", error);
    }
}

void Bit7zHelper::extract(const QString &archive, const QString &destination,
                          const QString &password)
{
    if (archive.isEmpty())
        return;
    const int dot = archive.lastIndexOf(QLatin1Char('.'));
    const QString extension = dot < 0 ? QString() : archive.mid(dot + 1);
    SPDLOG_INFO("[bit7z] Bit7zLibrary created for extract");
    try {
        ArchiveReader reader(archive, formatOf(extension));
        reader.setPassword(password);
        reader.setTotalCallback(m_total);
        reader.setProgressCallback(m_progress);
        reader.extractTo(destination);
    } catch (const BitException &error) {
        report("extract", error);
    }
}
