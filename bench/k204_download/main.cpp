// The K204 download road over loopback: packages served by the local platform server's CDN role
// as plain files, fetched in 10 MiB ranges through the acceleration-library stand-in and the
// download worker, each block written to its package file at its offset as it arrives; side by
// side with curl fetching the same ranges to disk with the same number of parallel transfers.
//
// Prints MB/s (10^6 bytes per second) for both, and this process's peak resident memory next to
// the design's bound: the library's 200 MiB in memory plus 51 waiting blocks of 10 MiB.
// Runs in a temporary home of its own, so it never touches the user's settings.
//
//   k204_download_bench [total MiB, default 2048] [--work DIR]
#include "DevServer.h"
#include "LauncherConfig.h"
#include "ServiceSettings.h"
#include "worker/DlTaskList.h"
#include "worker/DownloadBlock.h"
#include "worker/WorkerDownload.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <atomic>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr qint64 MiB = 1048576;
constexpr int kPieces = 10;

double ownPeakMiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    status.open(QIODevice::ReadOnly);
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return 0;
}

// The packages: pieces of about total / 10 bytes, not a whole number of blocks.
std::vector<qint64> writePackages(const QString &folder, qint64 total)
{
    std::vector<qint64> sizes;
    QByteArray chunk(int(MiB), Qt::Uninitialized);
    for (int i = 0; i < chunk.size(); ++i)
        chunk[i] = char((i * 2654435761u) >> 24);
    for (int p = 0; p < kPieces; ++p) {
        const qint64 size = total / kPieces + 12345 * (p + 1);
        QFile file(QStringLiteral("%1/vorm_1_%2.7z").arg(folder).arg(p));
        if (!file.open(QIODevice::WriteOnly))
            return {};
        for (qint64 written = 0; written < size; written += chunk.size()) {
            chunk[0] = char(written / MiB + p);
            file.write(chunk.constData(), std::min<qint64>(chunk.size(), size - written));
        }
        sizes.push_back(size);
    }
    return sizes;
}

struct Run
{
    double megabytesPerSecond = -1;
    qint64 bytes = 0;
    int mostWaiting = 0;
};

// The worker's road: blocks taken from the shared list and written to their package files on a
// thread of their own, as the package writer does.
Run ours(const QString &base, const std::vector<qint64> &sizes, const QString &out)
{
    QString text;
    qint64 lines = 0;
    for (int p = 0; p < int(sizes.size()); ++p)
        lines += DlTaskList::appendPiece(text, QStringLiteral("%1/vorm_1_%2.7z").arg(base).arg(p),
                                         p, sizes[p], QJsonArray{}, {});
    text.chop(1);
    LauncherConfig *config = LauncherConfig::instanceOf(0);
    QFile list(DlTaskList::path(*config));
    if (!list.open(QIODevice::WriteOnly) || list.write(text.toLocal8Bit()) < 0)
        return {};
    list.close();
    config->settings().setValue(EditionSettings::Download, QStringLiteral("total_piece"), lines);

    QList<DownloadBlock *> blocks;
    QMutex lock;
    std::atomic<bool> ended{false};
    Run run;
    std::vector<std::unique_ptr<QFile>> files;
    for (int p = 0; p < int(sizes.size()); ++p) {
        files.push_back(std::make_unique<QFile>(QStringLiteral("%1/vorm_1_%2.tmp").arg(out).arg(p)));
        if (!files.back()->open(QIODevice::ReadWrite))
            return {};
    }
    std::thread writer([&] {
        for (;;) {
            DownloadBlock *block = nullptr;
            {
                QMutexLocker locker(&lock);
                run.mostWaiting = std::max(run.mostWaiting, int(blocks.size()));
                if (!blocks.isEmpty())
                    block = blocks.takeFirst();
            }
            if (!block) {
                if (ended)
                    return;
                QThread::msleep(10); // the writer's idle wait
                continue;
            }
            QFile &file = *files[block->piece];
            file.seek(block->offset);
            file.write(block->data);
            run.bytes += block->length();
            delete block;
        }
    });

    WorkerDownload worker(0);
    worker.setBlockList(&blocks, &lock);
    QElapsedTimer timer;
    timer.start();
    worker.start();
    bool finished = false;
    for (WorkerMessage message; !finished;) {
        if (!worker.takeMessage(message)) {
            QThread::msleep(5);
            continue;
        }
        if (message.code == WorkerCode::DownloadJobEnded) {
            finished = message.msg == QLatin1String("1");
            if (!finished)
                break;
        }
    }
    ended = true;
    writer.join();
    for (auto &file : files)
        file->flush();
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    if (finished)
        run.megabytesPerSecond = double(run.bytes) / 1e6 / seconds;
    return run;
}

// curl with the same ranges, to disk, on as many parallel processes as the worker's threads.
Run theirs(const QString &base, const std::vector<qint64> &sizes, const QString &out, int threads)
{
    const QString curl = QStandardPaths::findExecutable(QStringLiteral("curl"));
    if (curl.isEmpty())
        return {};
    std::vector<QStringList> configs(threads);
    int n = 0;
    qint64 total = 0;
    for (int p = 0; p < int(sizes.size()); ++p) {
        for (qint64 first = 0; first < sizes[p]; first += DlTaskList::kBlockSize, ++n) {
            const qint64 last = std::min(sizes[p], first + DlTaskList::kBlockSize) - 1;
            configs[n % threads] << QStringLiteral("url = \"%1/vorm_1_%2.7z\"\nrange = %3-%4\n"
                                                   "output = \"%5/%2.%6\"\n")
                                        .arg(base)
                                        .arg(p)
                                        .arg(first)
                                        .arg(last)
                                        .arg(out)
                                        .arg(first / DlTaskList::kBlockSize);
            total += last + 1 - first;
        }
    }
    std::vector<std::unique_ptr<QProcess>> processes;
    QElapsedTimer timer;
    timer.start();
    for (int t = 0; t < threads; ++t) {
        QFile file(QStringLiteral("%1/curl%2.cfg").arg(out).arg(t));
        if (!file.open(QIODevice::WriteOnly))
            return {};
        file.write(configs[t].join(QStringLiteral("next\n")).toUtf8());
        file.close();
        processes.push_back(std::make_unique<QProcess>());
        processes.back()->start(curl, {QStringLiteral("-sSf"), QStringLiteral("-K"), file.fileName()});
    }
    bool ok = true;
    for (auto &process : processes)
        ok = process->waitForFinished(-1) && process->exitCode() == 0 && ok;
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    Run run;
    run.bytes = total;
    if (ok)
        run.megabytesPerSecond = double(total) / 1e6 / seconds;
    return run;
}

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toUtf8());
    qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toUtf8());
    QCoreApplication app(argc, argv);

    qint64 totalMiB = 2048;
    QString workRoot = QDir::tempPath();
    const QStringList args = app.arguments().mid(1);
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--work") && i + 1 < args.size())
            workRoot = args[++i];
        else
            totalMiB = args[i].toLongLong();
    }
    QTemporaryDir work(workRoot + QStringLiteral("/k204bench-XXXXXX"));
    const QString packages = work.filePath(QStringLiteral("packages"));
    const QString oursOut = work.filePath(QStringLiteral("ours"));
    const QString curlOut = work.filePath(QStringLiteral("curl"));
    for (const QString &folder : {packages, oursOut, curlOut})
        QDir().mkpath(folder);

    const std::vector<qint64> sizes = writePackages(packages, totalMiB * MiB);
    if (sizes.empty()) {
        std::fprintf(stderr, "cannot write the packages under %s\n", qPrintable(work.path()));
        return 1;
    }
    DevServer server;
    if (!server.start({QStringLiteral("--roles"), QStringLiteral("cdn")})) {
        std::fprintf(stderr, "devserver: %s\n", qPrintable(server.errorString()));
        return 1;
    }
    const QString base = server.servePlainFiles(packages).base;
    const int threads = WorkerDownload::threadCount(QThread::idealThreadCount());

    std::printf("packages: %d pieces, %lld MiB, %d parallel transfers, blocks of 10 MiB\n",
                kPieces, static_cast<long long>(totalMiB), threads);
    const Run worker = ours(base, sizes, oursOut);
    const double peak = ownPeakMiB();
    QDir(oursOut).removeRecursively();
    const Run curl = theirs(base, sizes, curlOut, threads);
    std::printf("WorkerDownload + writer %8.0f MB/s  (%lld bytes, at most %d blocks waiting)\n",
                worker.megabytesPerSecond, static_cast<long long>(worker.bytes), worker.mostWaiting);
    std::printf("curl, same ranges       %8.0f MB/s\n", curl.megabytesPerSecond);
    std::printf("peak RSS                %8.0f MiB  (design bound: 200 MiB ramlimit + 51 x 10 MiB "
                "waiting = 710 MiB)\n",
                peak);
    return worker.megabytesPerSecond > 0 && curl.megabytesPerSecond > 0 ? 0 : 2;
}
