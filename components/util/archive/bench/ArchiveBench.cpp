// Unpacking speed of Bit7zHelper against 7-Zip's own program on one solid LZMA2 7z archive,
// which the benchmark makes with 7zz (fastest level, so that making it stays short) from
// generated text-like data. Reports output MB/s and the
// peak resident memory of each (each runs as a child process), with the core count.
//
//   utilarchive_bench [size in MiB, default 1024] [work folder, default a temporary one]
#include "Bit7zHelper.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>
#include <cstring>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

extern char **environ;

namespace {

struct Run
{
    bool ok = false;
    double seconds = 0;
    long peakRssKiB = 0;
};

// Runs a program to its end and measures its wall time and peak resident memory.
Run measure(const QStringList &command)
{
    QList<QByteArray> storage;
    std::vector<char *> argv;
    for (const QString &part : command)
        storage << QFile::encodeName(part);
    for (QByteArray &part : storage)
        argv.push_back(part.data());
    argv.push_back(nullptr);

    Run run;
    QElapsedTimer timer;
    timer.start();
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return run;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid)
        return run;
    run.seconds = timer.nsecsElapsed() / 1e9;
    run.peakRssKiB = usage.ru_maxrss;
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return run;
}

// Text-like data: words of a 4096-word vocabulary in pseudo-random order, which LZMA2 packs to
// about a third.
void generate(const QString &folder, qint64 bytes)
{
    quint64 state = 0x9E3779B97F4A7C15ull;
    QDir().mkpath(folder);
    constexpr qint64 fileBytes = 32 << 20;
    for (int index = 0; qint64(index) * fileBytes < bytes; ++index) {
        QFile file(QStringLiteral("%1/part%2.dat").arg(folder).arg(index, 4, 10, QLatin1Char('0')));
        file.open(QIODevice::WriteOnly);
        const qint64 size = std::min(fileBytes, bytes - index * fileBytes);
        QByteArray content;
        content.reserve(static_cast<int>(size) + 16);
        while (content.size() < size) {
            state ^= state << 13;
            state ^= state >> 7;
            state ^= state << 17;
            content += 'w'
                       + QByteArray::number(static_cast<int>(state % 4096)).rightJustified(5, '0')
                       + ' ';
        }
        content.truncate(static_cast<int>(size));
        file.write(content);
    }
}

qint64 treeBytes(const QString &folder)
{
    qint64 total = 0;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        total += QFileInfo(it.next()).size();
    return total;
}

int extractWithHelper(const QString &archive, const QString &destination)
{
    bool failed = false;
    auto helper = std::make_shared<Bit7zHelper>();
    helper->setTotalCallback([](uint64_t) {});
    helper->setProgressCallback([](uint64_t) {});
    helper->setExceptionCallback([&](BitException error) {
        std::fprintf(stderr, "extract failed: %s\n", error.what());
        failed = true;
    });
    helper->run(Bit7zHelper::kExtract, archive, destination, {});
    return failed ? 1 : 0;
}

void report(const char *name, const Run &run, qint64 bytes)
{
    if (!run.ok) {
        std::printf("%-22s failed\n", name);
        return;
    }
    std::printf("%-22s %8.1f MB/s  %7.2f s  peak RSS %7.1f MiB\n", name, bytes / 1e6 / run.seconds,
                run.seconds, run.peakRssKiB / 1024.0);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc == 4 && std::strcmp(argv[1], "--extract") == 0)
        return extractWithHelper(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    if (argc == 4 && std::strcmp(argv[1], "--generate") == 0) {
        generate(QString::fromLocal8Bit(argv[2]), QByteArray(argv[3]).toLongLong());
        return 0;
    }

    QCoreApplication app(argc, argv);
    const qint64 mib = argc > 1 ? QByteArray(argv[1]).toLongLong() : 1024;
    QTemporaryDir temporary;
    const QString work = argc > 2 ? QString::fromLocal8Bit(argv[2]) : temporary.path();
    const QString data = work + QStringLiteral("/data");
    const QString archive = work + QStringLiteral("/bench.7z");

    std::printf("cores: %d\n", QThread::idealThreadCount());
    if (!QFile::exists(archive)) {
        // In a child of its own: a child's peak memory starts at its parent's, so the parent
        // stays small.
        measure({QCoreApplication::applicationFilePath(), "--generate", data,
                 QString::number(mib << 20)});
        const Run pack = measure({"7zz", "a", "-bd", "-bso0", "-t7z", "-m0=LZMA2", "-ms=on",
                                  "-mx=1", archive, data + QStringLiteral("/.")});
        if (!pack.ok) {
            std::printf("7zz could not make the archive\n");
            return 1;
        }
        std::printf("packing with 7zz: %.1f s\n", pack.seconds);
    }
    const qint64 unpacked = treeBytes(data);
    std::printf("archive: %.1f MiB unpacked, %.1f MiB packed (solid LZMA2)\n", unpacked / 1048576.0,
                QFileInfo(archive).size() / 1048576.0);

    const QString helperOut = work + QStringLiteral("/out-helper");
    const QString sevenZipOut = work + QStringLiteral("/out-7zz");
    QDir(helperOut).removeRecursively();
    QDir(sevenZipOut).removeRecursively();
    const Run helper
        = measure({QCoreApplication::applicationFilePath(), "--extract", archive, helperOut});
    const Run sevenZip = measure({"7zz", "x", "-bd", "-bso0", "-y", "-o" + sevenZipOut, archive});
    report("Bit7zHelper::run", helper, unpacked);
    report("7zz x", sevenZip, unpacked);
    if (helper.ok && treeBytes(helperOut) != unpacked)
        std::printf("Bit7zHelper::run unpacked %lld bytes instead of %lld\n", treeBytes(helperOut),
                    unpacked);
    QDir(helperOut).removeRecursively();
    QDir(sevenZipOut).removeRecursively();
    return helper.ok && sevenZip.ok ? 0 : 1;
}
