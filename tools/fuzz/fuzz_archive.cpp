// The archive reader (prerequisites, patches, skins from the network): an archive of each format
// unpacked into a fresh folder. Nothing may appear outside that folder, and every failure is a
// BitException. The first byte picks the format.
#include "FuzzSupport.h"

#include "ArchiveReader.h"
#include "Directories.h"

#include <QDir>
#include <QFile>

#include <cstdio>
#include <cstdlib>

namespace {

constexpr ArchiveReader::Format kFormats[]
    = {ArchiveReader::Format::SevenZip, ArchiveReader::Format::Zip,  ArchiveReader::Format::Rar5,
       ArchiveReader::Format::Tar,      ArchiveReader::Format::GZip, ArchiveReader::Format::BZip2,
       ArchiveReader::Format::Xz};

// The folder that holds the archive and the destination; it must hold nothing else afterwards.
QString workFolder()
{
    static const QString folder = QString::fromStdString(fuzz::isolate()) + "/archive";
    return folder;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::isolate();
    fuzz::quietLogs();
    QDir().mkpath(workFolder());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    const QString work = workFolder();
    const QString archivePath = work + "/input.bin";
    const QString destination = work + "/out";
    {
        QFile file(archivePath);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::abort();
        file.write(reinterpret_cast<const char *>(data) + 1, qint64(size - 1));
    }
    ArchiveReader reader(archivePath, kFormats[data[0] % std::size(kFormats)]);
    std::uint64_t total = 0;
    std::uint64_t last = 0;
    reader.setTotalCallback([&total](std::uint64_t value) { total = value; });
    reader.setProgressCallback([&](std::uint64_t value) {
        if (value < last || value > total) {
            std::fprintf(stderr, "progress %llu after %llu, total %llu\n",
                         (unsigned long long)value, (unsigned long long)last,
                         (unsigned long long)total);
            std::abort();
        }
        last = value;
    });
    try {
        reader.extractTo(destination);
    } catch (const BitException &) {
    }
    const QStringList left = QDir(work).entryList(QDir::AllEntries | QDir::Hidden | QDir::System
                                                  | QDir::NoDotAndDotDot);
    for (const QString &name : left) {
        if (name != "input.bin" && name != "out") {
            std::fprintf(stderr, "an entry escaped the destination: %s\n", qPrintable(name));
            std::abort();
        }
    }
    Util::removeTree(destination);
    return 0;
}
