// The data move moves a game's folder to another file system with Util::moveDirectory and the
// commit step (a flush of the destination's file system, then the records). This bench moves
// two generated trees between the disk and a tmpfs in both directions: 2 GiB in 5,000 files of
// mixed sizes, and 1 GiB in one file. It reports MB/s, files/s, the time to the first progress
// event and the flush's share of the move, side by side with coreutils' mv of the same tree
// between the same folders. Figures only; nothing is asserted.
//
//   datamovebench [disk folder, default the current folder] [tmpfs folder, default /dev/shm]
//                 [size scale, default 1.0]
#include "Directories.h"
#include "Machine.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QStorageInfo>
#include <QTemporaryDir>

#include <cstdio>

namespace {

constexpr qint64 kMiB = 1024 * 1024;

struct TreeSpec
{
    const char *name;
    int files;
    qint64 bytes;
};

// `spec.files` files whose sizes vary from small to a few MiB around the mean, in folders of 100.
void generateTree(const QString &root, const TreeSpec &spec)
{
    QRandomGenerator random(42);
    const qint64 mean = spec.bytes / spec.files;
    QByteArray block(int(qMin<qint64>(spec.bytes, 8 * kMiB)), '\0');
    for (char &c : block)
        c = char(random.generate());
    qint64 left = spec.bytes;
    for (int i = 0; i < spec.files; ++i) {
        const QString folder = root + QStringLiteral("/d%1").arg(i / 100);
        QDir().mkpath(folder);
        qint64 size = i + 1 == spec.files
                          ? left
                          : qMin(left, qint64(mean * (0.1 + 1.8 * random.generateDouble())));
        left -= size;
        QFile file(folder + QStringLiteral("/f%1.bin").arg(i));
        file.open(QIODevice::WriteOnly);
        while (size > 0) {
            const qint64 chunk = qMin<qint64>(size, block.size());
            file.write(block.constData(), chunk);
            size -= chunk;
        }
    }
    Util::syncFileSystem(root);
}

struct Figures
{
    double seconds = 0;
    double firstProgressMs = -1;
    double flushSeconds = 0;
};

Figures moveWithCommit(const QString &source, const QString &destination)
{
    Figures figures;
    QElapsedTimer clock;
    bool first = true;
    const Util::CopyProgress progress = [&](qint64, const QString &) {
        if (first) {
            figures.firstProgressMs = double(clock.nsecsElapsed()) / 1e6;
            first = false;
        }
        return true;
    };
    const Util::MoveCommit commit{[&] {
                                      QElapsedTimer flush;
                                      flush.start();
                                      Util::syncFileSystem(destination);
                                      figures.flushSeconds = double(flush.nsecsElapsed()) / 1e9;
                                      return true;
                                  },
                                  nullptr};
    clock.start();
    Util::FileErrorInfo error;
    if (!Util::moveDirectory(source, destination, progress, &error, commit))
        std::fprintf(stderr, "move failed: %s\n", qPrintable(error.text));
    figures.seconds = double(clock.nsecsElapsed()) / 1e9;
    return figures;
}

double moveWithMv(const QString &source, const QString &destination)
{
    QElapsedTimer clock;
    clock.start();
    QProcess mv;
    mv.start(QStringLiteral("mv"), {QStringLiteral("--"), source, destination});
    mv.waitForFinished(-1);
    // The same durability as the data move's commit step.
    Util::syncFileSystem(destination);
    if (mv.exitCode() != 0)
        std::fprintf(stderr, "mv failed: %s\n", mv.readAllStandardError().constData());
    return double(clock.nsecsElapsed()) / 1e9;
}

void report(const char *tool, const TreeSpec &spec, const QString &from, const QString &to,
            double seconds, double firstMs, double flushSeconds)
{
    std::printf("%-10s %-14s %-10s -> %-10s %8.1f MB/s %9.1f files/s", tool, spec.name,
                qPrintable(from), qPrintable(to), double(spec.bytes) / kMiB / seconds,
                spec.files / seconds);
    if (firstMs >= 0)
        std::printf("  first progress %7.2f ms  flush %4.1f %%", firstMs,
                    100.0 * flushSeconds / seconds);
    std::printf("\n");
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QString diskBase = args.value(1, QDir::currentPath());
    const QString tmpfsBase = args.value(2, QStringLiteral("/dev/shm"));
    const double scale = args.value(3, QStringLiteral("1.0")).toDouble();

    QTemporaryDir disk(diskBase + QStringLiteral("/datamovebench-XXXXXX"));
    QTemporaryDir tmpfs(tmpfsBase + QStringLiteral("/datamovebench-XXXXXX"));
    if (!disk.isValid() || !tmpfs.isValid()
        || QStorageInfo(disk.path()).device() == QStorageInfo(tmpfs.path()).device()) {
        std::fprintf(stderr, "need two writable folders on two file systems\n");
        return 1;
    }
    std::printf("%s\n", qPrintable(describeMachine(disk.path())));
    std::printf("tmpfs: %s\n", qPrintable(tmpfs.path()));

    const TreeSpec trees[] = {
        {"5000 files", 5000, qint64(2048 * kMiB * scale)},
        {"one file", 1, qint64(1024 * kMiB * scale)},
    };
    struct Side
    {
        const char *name;
        QString folder;
    };
    const Side disks[] = {{"disk", disk.path()}, {"tmpfs", tmpfs.path()}};
    for (const TreeSpec &spec : trees) {
        for (int direction = 0; direction < 2; ++direction) {
            const Side &from = disks[direction];
            const Side &to = disks[1 - direction];
            const QString source = from.folder + QStringLiteral("/game");
            const QString target = to.folder + QStringLiteral("/game");

            generateTree(source, spec);
            const Figures moved = moveWithCommit(source, target);
            report("moveDir", spec, from.name, to.name, moved.seconds, moved.firstProgressMs,
                   moved.flushSeconds);
            Util::removeTree(target);

            generateTree(source, spec);
            report("mv", spec, from.name, to.name, moveWithMv(source, target), -1, 0);
            Util::removeTree(target);
            Util::removeTree(source);
        }
    }
    return 0;
}
