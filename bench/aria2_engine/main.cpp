// The aria2 engine's figures on loopback, printed as one table with the machine line:
//  (a) AriaDownloader on the real aria2c against bare "aria2c -i <list>" with the same options
//      and no RPC, both fetching the same files from one nginx: wall time, and the engine's RPC
//      calls per second (counted in aria2's own log);
//  (b) the client verification (three workers, items 1-6, 7-12 and the rest) in MB/s, by xxHash64
//      and by MD5, beside xxhsum and md5sum over the same files (page cache warm).
// Each figure is the median of --runs runs.
#include "AriaChecksumPass.h"
#include "AriaDownloader.h"
#include "Directories.h"
#include "File.h"
#include "Machine.h"
#include "Nginx.h"
#include "ProgramFolder.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <functional>
#include <mutex>
#include <xxhash.h>

namespace {

// Rates are in decimal megabytes while --mib counts in units of 2^20 bytes: 1024 MiB are about
// 1074 MB.
constexpr double kMB = 1e6;

// The name is relative, such as "d3/f23.bin", and serves as URL path, as path below each target
// folder and as argument for the checksum programs. Both digests are lower-case hex.
struct ServedFile
{
    QString name;
    qint64 size = 0;
    QByteArray md5;
    QByteArray xxh;
};

// Takes a copy because it sorts. An even number of values yields the upper of the middle two: 1,
// 2, 3, 4 gives 3.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// `count` files of about `total` bytes together, sizes between half and one and a half times
// the mean, filled with a cheap pseudo-random stream.
QList<ServedFile> makeDataSet(const QString &folder, int count, qint64 total)
{
    QList<ServedFile> files;
    const qint64 mean = total / count;
    // A fixed start value makes the data the same on every run. It must not be zero, since the
    // shifts and XORs below would then yield nothing but zeros.
    quint64 state = 0x9E3779B97F4A7C15ull;
    qint64 left = total;
    QByteArray block(1 << 20, Qt::Uninitialized);
    for (int i = 0; i < count; ++i) {
        // With a mean of 2,000,000, file 1 gets 1,000,000 + 919 * 2,000 = 2,838,000 bytes. The
        // last file takes whatever is left, so that the sizes add up to exactly the total by which
        // the rates are computed.
        const qint64 size
            = i + 1 == count ? left : mean / 2 + qint64((i * 7919) % 1000) * mean / 1000;
        left -= size;
        ServedFile file{QStringLiteral("d%1/f%2.bin").arg(i % 10).arg(i), size, {}, {}};
        QDir(folder).mkpath(QFileInfo(file.name).path());
        QFile out(folder + QLatin1Char('/') + file.name);
        // An empty list tells main that the set-up failed.
        if (!out.open(QIODevice::WriteOnly))
            return {};
        QCryptographicHash md5(QCryptographicHash::Md5);
        XXH64_state_t *xxh = XXH64_createState();
        XXH64_reset(xxh, 0);
        for (qint64 written = 0; written < size;) {
            auto *words = reinterpret_cast<quint64 *>(block.data());
            for (int w = 0; w < block.size() / 8; ++w) {
                state ^= state << 13;
                state ^= state >> 7;
                state ^= state << 17;
                words[w] = state;
            }
            // The block is always filled whole, but only the part still needed is used: 2.5 MiB
            // are written as 1, 1 and 0.5 MiB. File and both digests get the same piece, so
            // nothing is read back.
            const int piece = int(std::min<qint64>(block.size(), size - written));
            out.write(block.constData(), piece);
            md5.addData(block.constData(), piece);
            XXH64_update(xxh, block.constData(), size_t(piece));
            written += piece;
        }
        file.md5 = md5.result().toHex();
        // number() drops leading zeros, so short values are padded to the full 16 digits: ab
        // becomes fourteen zeros and "ab".
        file.xxh = QByteArray::number(quint64(XXH64_digest(xxh)), 16).rightJustified(16, '0');
        XXH64_freeState(xxh);
        files << file;
    }
    return files;
}

// Only the bare run takes its options from here; runEngine passes none to the engine. The
// comparison holds only while this list matches what the engine uses.
QStringList sharedOptions()
{
    return {"--check-certificate=true",
            "--max-concurrent-downloads=20",
            "--max-connection-per-server=5",
            "--async-dns=false",
            "--continue",
            "--file-allocation=trunc",
            "--auto-save-interval=30",
            "--auto-file-renaming=false",
            "--allow-overwrite=true",
            "--connect-timeout=60",
            "--max-tries=10",
            "--retry-wait=5",
            "--timeout=120",
            "--piece-length=4M",
            "--disk-cache=128M",
            "--log-level=info"};
}

// One engine job; the wall time in seconds and the RPC calls aria2 logged, or -1.
std::pair<double, qint64> runEngine(const QList<ServedFile> &files, int nginxPort,
                                    const QString &target)
{
    QMap<QString, AriaFileTask> tasks;
    for (const ServedFile &file : files) {
        AriaFileTask task;
        task.url = QStringLiteral("http://127.0.0.1:%1/%2").arg(nginxPort).arg(file.name).toUtf8();
        task.md5 = file.md5;
        task.xxh = file.xxh;
        task.path = file.name.toUtf8();
        task.size = file.size;
        tasks.insert(file.name, task);
    }
    AriaDownloader engine(tasks, Nginx::freePort());
    // The id appears again in the name of the log read below, "7_0.log"; change both together.
    engine.setGameId(7);
    engine.setPath(target);
    QEventLoop loop;
    bool done = false;
    // Either signal ends the loop, but only this one sets done, so an engine that exits early is
    // reported as -1.
    QObject::connect(&engine, &AbstractDownloader::downloadComplete, &loop, [&] {
        done = true;
        loop.quit();
    });
    QObject::connect(&engine, &AbstractDownloader::sigExit, &loop, [&] { loop.quit(); });
    QElapsedTimer timer;
    // Started before the engine, so launching aria2c is part of the time, as it is in runBare.
    timer.start();
    if (!engine.start(true))
        return {-1, 0};
    loop.exec();
    // Read before the process is ended, so that the shutdown does not count.
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    engine.killDownloadProcess();
    QFile log(Util::File::writeLocation(Util::File::kLogs) + QStringLiteral("/7_0.log"));
    // A log that cannot be opened leaves the calls at 0 and does not void the time.
    qint64 calls = 0;
    if (log.open(QIODevice::ReadOnly))
        calls = log.readAll().count("POST /rpc");
    return {done ? seconds : -1, calls};
}

double runBare(const QList<ServedFile> &files, int nginxPort, const QString &target,
               const QString &aria2c)
{
    // The list and the log lie beside the target folder, not in it, and go with the work folder at
    // the end.
    const QString list = target + QStringLiteral(".list");
    QFile out(list);
    if (!out.open(QIODevice::WriteOnly))
        return -1;
    for (const ServedFile &file : files) {
        // In aria2's input format the indented lines are options of the URL above them. Each file
        // needs its own dir because the names contain a subfolder, and the checksum makes aria2
        // verify the MD5 itself.
        out.write(QStringLiteral("http://127.0.0.1:%1/%2\n  dir=%3\n  checksum=md5=%4\n")
                      .arg(nginxPort)
                      .arg(file.name, QFileInfo(target + QLatin1Char('/') + file.name).path(),
                           QString::fromLatin1(file.md5))
                      .toUtf8());
    }
    // Closing flushes the list before aria2c reads it.
    out.close();
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    QElapsedTimer timer;
    timer.start();
    process.start(aria2c, sharedOptions() + QStringList{"--log=" + target + ".log", "-i", list});
    // Waits without a time limit. A program that did not start or that ended with an error gives
    // -1 instead of a time.
    if (!process.waitForFinished(-1) || process.exitCode() != 0)
        return -1;
    return double(timer.nsecsElapsed()) / 1e9;
}

double verifyRate(const QList<ServedFile> &files, const QString &root, qint64 bytes, bool byXxh)
{
    QList<AriaChecksumPass::Item> items;
    for (const ServedFile &file : files) {
        // An empty xxHash digest leaves the pass only the MD5 to check by.
        items.append({file.name, root + QLatin1Char('/') + file.name, root,
                      byXxh ? file.xxh : QByteArray(), file.md5});
    }
    // The callbacks run on the pass's own threads, so the mutex guards the counter and the flag
    // they share with this function.
    std::mutex mutex;
    std::condition_variable finished;
    bool over = false;
    int failed = 0;
    QElapsedTimer timer;
    timer.start();
    // There is no separate start call, so the clock has to run before this line. The callbacks
    // refer to the locals above, which are declared first and therefore outlive the pass.
    AriaChecksumPass pass(items, {},
                          {[](const QString &) {},
                           [&](const QString &) {
                               std::lock_guard<std::mutex> lock(mutex);
                               ++failed;
                           },
                           [&] {
                               std::lock_guard<std::mutex> lock(mutex);
                               over = true;
                               finished.notify_all();
                           }});
    std::unique_lock<std::mutex> lock(mutex);
    // Testing the flag covers a pass that finished before the wait began, as well as wake-ups
    // without cause.
    finished.wait(lock, [&] { return over; });
    // A single failed file voids the rate. Otherwise, 1,073,741,824 bytes in 0.5 s give about 2147
    // MB/s.
    return failed ? -1 : double(bytes) / kMB / (double(timer.nsecsElapsed()) / 1e9);
}

double programRate(const QString &name, const QStringList &arguments, const QString &folder,
                   qint64 bytes)
{
    const QString path = QStandardPaths::findExecutable(name);
    // A program that is not installed costs only its own figure, shown as -1, not the whole
    // benchmark.
    if (path.isEmpty())
        return -1;
    QProcess process;
    // The names are relative to this folder.
    process.setWorkingDirectory(folder);
    process.setStandardOutputFile(QProcess::nullDevice());
    QElapsedTimer timer;
    timer.start();
    process.start(path, arguments);
    if (!process.waitForFinished(-1) || process.exitCode() != 0)
        return -1;
    return double(bytes) / kMB / (double(timer.nsecsElapsed()) / 1e9);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("aria2 engine and client verification figures."));
    parser.addHelpOption();
    const QCommandLineOption runsOption("runs", "Runs per figure.", "n", "3");
    const QCommandLineOption filesOption("files", "Number of files.", "n", "500");
    const QCommandLineOption mibOption("mib", "Total size in MiB.", "n", "1024");
    const QCommandLineOption workOption("work", "Work folder.", "dir", QDir::tempPath());
    parser.addOptions({runsOption, filesOption, mibOption, workOption});
    parser.process(app);
    // Text that is not a number converts to 0 and so becomes 1, as do zero and negative values.
    const int runs = std::max(1, parser.value(runsOption).toInt());
    const int count = std::max(1, parser.value(filesOption).toInt());
    const qint64 total = parser.value(mibOption).toLongLong() << 20;

    // Holds everything the benchmark writes through this path and is deleted with it. Nginx is
    // declared later and so is destroyed before its folder goes.
    QTemporaryDir work(parser.value(workOption) + QStringLiteral("/aria2bench-XXXXXX"));
    const QString served = work.filePath(QStringLiteral("served"));
    const QString programs = work.filePath(QStringLiteral("programs"));
    const QString aria2c = QStandardPaths::findExecutable(QStringLiteral("aria2c"));
    QString error;
    const QString nginxProgram = Nginx::program(&error);
    if (aria2c.isEmpty() || nginxProgram.isEmpty()) {
        std::fprintf(stderr, "missing aria2c or nginx: %s\n", qPrintable(error));
        return 1;
    }
    QDir().mkpath(programs);
    // The engine looks for its program in this folder, so the link makes it run the same aria2c as
    // the bare run. It has to be in place before the first engine is created.
    QFile::link(aria2c, programs + QStringLiteral("/aria2c"));
    ProgramFolder::setForTests(programs);

    const QList<ServedFile> files = makeDataSet(served, count, total);
    Nginx nginx(work.filePath(QStringLiteral("nginx")));
    const int port = Nginx::freePort();
    // nginx is not started when the data set could not be written.
    if (files.isEmpty() || !nginx.start(nginxProgram, served, port, &error)) {
        std::fprintf(stderr, "set-up failed: %s\n", qPrintable(error));
        return 1;
    }

    std::vector<double> engineTimes, bareTimes, rpcRates, xxhRates, md5Rates, xxhsumRates,
        md5sumRates;
    QStringList names;
    for (const ServedFile &file : files)
        names << file.name;
    for (int run = 0; run < runs; ++run) {
        // New folders for each run: with --continue, files left by an earlier run would count as
        // already fetched.
        const QString engineTarget = work.filePath(QStringLiteral("engine%1").arg(run));
        const QString bareTarget = work.filePath(QStringLiteral("bare%1").arg(run));
        // Alternate which goes first, so neither always finds the other's page cache.
        double bare = 0;
        std::pair<double, qint64> engine;
        // Even runs begin with the engine and odd ones with the bare program, so the default of
        // three runs starts with the engine twice.
        if (run % 2) {
            bare = runBare(files, port, bareTarget, aria2c);
            engine = runEngine(files, port, engineTarget);
        } else {
            engine = runEngine(files, port, engineTarget);
            bare = runBare(files, port, bareTarget, aria2c);
        }
        engineTimes.push_back(engine.first);
        bareTimes.push_back(bare);
        // A failed run has a time of -1 and gets a rate of 0, not a negative one.
        rpcRates.push_back(engine.first > 0 ? double(engine.second) / engine.first : 0);
        // From here on everything reads the files the engine has just written, so all four rates
        // refer to the same data in the page cache.
        xxhRates.push_back(verifyRate(files, engineTarget, total, true));
        md5Rates.push_back(verifyRate(files, engineTarget, total, false));
        xxhsumRates.push_back(
            programRate("xxhsum", QStringList{"-H64"} + names, engineTarget, total));
        md5sumRates.push_back(programRate("md5sum", names, engineTarget, total));
        // Only after the checksum programs are done with the files. Each run leaves two full
        // copies, 2 GiB by default, which would add up.
        Util::removeTree(engineTarget);
        Util::removeTree(bareTarget);
    }

    std::printf("machine: %s\n", qPrintable(describeMachine(work.path())));
    std::printf("data: %d files, %.0f MiB, median of %d runs\n", count, double(total) / (1 << 20),
                runs);
    const double engine = median(engineTimes);
    const double bare = median(bareTimes);
    std::printf("AriaDownloader (real aria2c, RPC)   %8.2f s   %6.1f RPC calls/s\n", engine,
                median(rpcRates));
    std::printf("bare aria2c -i <list>               %8.2f s\n", bare);
    // Bare time over engine time, so above 1 the engine is the faster one: 10 s bare against 12.5
    // s gives 0.800x.
    std::printf("engine speed relative to bare       %8.3fx\n", engine > 0 ? bare / engine : 0);
    std::printf("verification, xxHash64 (3 workers)  %8.0f MB/s\n", median(xxhRates));
    std::printf("xxhsum -H64                         %8.0f MB/s\n", median(xxhsumRates));
    std::printf("verification, MD5 (3 workers)       %8.0f MB/s\n", median(md5Rates));
    std::printf("md5sum                              %8.0f MB/s\n", median(md5sumRates));
    return 0;
}
