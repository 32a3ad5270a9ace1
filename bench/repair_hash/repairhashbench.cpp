// The repair model's streaming XXH64 and MD5 of one file, side by side with the xxhsum and
// md5sum programs on the same file (read from the page cache after a first warming read).
// Reports MB/s (10^6 bytes per second), the best of three runs each, the processors, and the
// bench's own peak RSS (the model's hashing; the programs run as children and are not counted),
// which must not grow with the file.
//
//   repairhashbench [size in MiB, default 1024]
#include "../common/RunProgram.h"
#include "RepairModel.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <functional>

#include <sys/resource.h>

namespace {

double bestRate(qint64 bytes, const std::function<bool()> &run)
{
    double best = 0;
    for (int i = 0; i < 3; ++i) {
        QElapsedTimer timer;
        timer.start();
        if (!run())
            return -1;
        const qint64 ns = std::max<qint64>(timer.nsecsElapsed(), 1);
        best = std::max(best, double(bytes) * 1000.0 / double(ns));
    }
    return best;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const qint64 mib = argc > 1 ? QByteArray(argv[1]).toLongLong() : 1024;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("content.bin"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return 1;
        QByteArray block(1 << 20, Qt::Uninitialized);
        for (int i = 0; i < block.size(); ++i)
            block[i] = char((i * 2654435761u) >> 24);
        for (qint64 i = 0; i < mib; ++i) {
            block[0] = char(i);
            file.write(block);
        }
    }
    const qint64 bytes = mib << 20;
    RepairModel::xxh64sum(path); // warms the page cache

    std::printf("file: %lld MiB, %d processors\n", static_cast<long long>(mib),
                QThread::idealThreadCount());
    std::printf("RepairModel::xxh64sum  %8.0f MB/s\n",
                bestRate(bytes, [&] { return !RepairModel::xxh64sum(path).isEmpty(); }));
    std::printf("xxhsum -H64            %8.0f MB/s\n",
                bestRate(bytes, [&] { return bench::runProgram("xxhsum", {"-H64", path}); }));
    std::printf("RepairModel::checksum  %8.0f MB/s\n", bestRate(bytes, [&] {
                    RepairModel::checksum(path, QStringLiteral("0"));
                    return true;
                }));
    std::printf("md5sum                 %8.0f MB/s\n",
                bestRate(bytes, [&] { return bench::runProgram("md5sum", {path}); }));
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("peak RSS of the model's hashing: %.1f MiB\n", double(usage.ru_maxrss) / 1024.0);
    return 0;
}
