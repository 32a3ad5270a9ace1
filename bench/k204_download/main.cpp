// The K204 download road over loopback: packages served by the local platform server's CDN role
// as plain files, described by a launcher list that the server answers, fetched in 10 MiB ranges
// through the acceleration-library stand-in and the download worker, and written by the package
// writer, which renames them when complete; side by side with curl fetching the same ranges to
// disk with the same number of parallel transfers. Then the verification while downloading
// (whole-package and block digests) against md5sum of the same files.
//
// Prints MB/s (10^6 bytes per second), and this process's peak resident memory during the
// download next to the design's bound: the library's 200 MiB in memory plus 51 waiting blocks of
// 10 MiB. Runs in a temporary home of its own, so it never touches the user's settings.
//
//   k204_download_bench [total MiB, default 2048] [--work DIR]
#include "../common/PeakMemory.h"
#include "../common/RunProgram.h"
#include "DevServer.h"
#include "EditionLists.h"
#include "LauncherConfig.h"
#include "ServiceSettings.h"
#include "worker/DlTaskList.h"
#include "worker/DownloadBlock.h"
#include "worker/WorkDlPrepare.h"
#include "worker/WorkerDlVerifySync.h"
#include "worker/WorkerDownload.h"
#include "worker/WorkerWriteFile.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

// Writes ten package files, serves them locally, and takes four timings one after the other:
// download(), verify(), md5sum and curlRanges(). The order matters, since verify() and md5sum read
// the files that download() left in the download folder. describe() and the service settings come
// before loadEditionLists(), which fills the shared LauncherConfig instance that verify() and
// main() take the total size from. Each stage reports through a rate that stays at -1 unless it
// completed, and main() derives the exit code from three of those rates.
constexpr qint64 MiB = 1048576;
constexpr int kPieces = 10;
const QString kVersion = QStringLiteral("1.0.0.1");

// Decimal megabytes per second up to the moment of the call, so it must be called right when the
// work ends. For example, 1048576000 bytes after 2 seconds give about 524.3.
double rate(qint64 bytes, const QElapsedTimer &timer)
{
    return double(bytes) / 1e6 / (double(timer.nsecsElapsed()) / 1e9);
}

struct Package
{
    QString name; // as served
    qint64 size = 0;
    QString md5;
    // One digest per block in file order; the last covers the shorter rest.
    QJsonArray blockMd5s;
};

// The packages: pieces of about total / 10 bytes, not a whole number of blocks, under the names
// the task list asks for (the first one is the channel's archive of the first package set).
std::vector<Package> writePackages(const QString &folder, qint64 total)
{
    const QString digits = QString(kVersion).remove(QLatin1Char('.'));
    std::vector<Package> packages;
    QByteArray chunk(int(MiB), Qt::Uninitialized);
    // Fills the chunk with the top byte of a wrapping 32-bit product: i = 1 gives 0x9E and i = 2
    // gives 0x3C. The multiplication is unsigned, so its overflow is well defined.
    for (int i = 0; i < chunk.size(); ++i)
        chunk[i] = char((i * 2654435761u) >> 24);
    for (int p = 0; p < kPieces; ++p) {
        // With 2048 MiB in total, piece 0 has 214748364 + 12345 = 214760709 bytes: 20 full blocks
        // of 10 MiB and a rest of 5045509 bytes, so 21 block digests. The added 12345 * (p + 1)
        // also gives each piece a size of its own.
        Package package;
        package.name = p == 0 ? QStringLiteral("vorm_%1_0_zorvan.7z").arg(digits)
                              : QStringLiteral("vorm_%1_%2.7z").arg(digits).arg(p);
        package.size = total / kPieces + 12345 * (p + 1);
        QFile file(folder + QLatin1Char('/') + package.name);
        if (!file.open(QIODevice::WriteOnly))
            return {};
        QCryptographicHash whole(QCryptographicHash::Md5);
        QCryptographicHash block(QCryptographicHash::Md5);
        for (qint64 written = 0; written < package.size;) {
            // Only this byte changes between chunks. Block b of piece p starts with 10 * b + p
            // (modulo 256), so at the default size, where the highest value is 209, no two blocks
            // are the same and a block written to the wrong place changes the digests.
            chunk[0] = char(written / MiB + p);
            const qint64 n = std::min<qint64>(chunk.size(), package.size - written);
            file.write(chunk.constData(), n);
            whole.addData(chunk.constData(), int(n));
            block.addData(chunk.constData(), int(n));
            written += n;
            // `written` grows by whole MiB until the last chunk, so it lands exactly on each block
            // boundary. The second condition closes the short last block; joining the two with
            // "or" keeps a piece that ends on a boundary from getting an extra digest.
            if (written % DlTaskList::kBlockSize == 0 || written == package.size) {
                package.blockMd5s.append(QString::fromLatin1(block.result().toHex()));
                // result() leaves the hash state as it is, so without the reset the next digest
                // would also cover the blocks before it.
                block.reset();
            }
        }
        package.md5 = QString::fromLatin1(whole.result().toHex());
        packages.push_back(package);
    }
    return packages;
}

// The launcher list and patch list of the packages, answered by the server.
void describe(DevServer &server, const std::vector<Package> &packages)
{
    // The three arrays run in parallel: entry i of each belongs to package i. `blocks` holds one
    // nested array per package.
    QJsonArray sizes, md5s, blocks;
    qint64 rest = 0;
    for (const Package &p : packages) {
        sizes.append(p.size);
        md5s.append(p.md5);
        blocks.append(p.blockMd5s);
        // Adds up all packages but the first, which is counted separately below as the zip. The
        // test compares addresses, so the loop variable has to stay a reference.
        rest += &p == &packages.front() ? 0 : p.size;
    }
    const QJsonObject list{{QStringLiteral("gameVersion"), kVersion},
                           {QStringLiteral("channels"), QJsonArray{QStringLiteral("zorvan")}},
                           {QStringLiteral("checkDataMd5s"), blocks},
                           {QStringLiteral("checkMD5"), md5s},
                           {QStringLiteral("gameSize"), sizes},
                           {QStringLiteral("firstPackageZipCount"), 1},
                           {QStringLiteral("firstPackagePakCount"), kPieces - 1},
                           {QStringLiteral("firstPackageSize"), rest},
                           {QStringLiteral("paks"), QJsonArray{}},
                           {QStringLiteral("gameOriginSize"), rest},
                           {QStringLiteral("isLauncherCmpVersion"), true}};
    DevServer::Reply reply;
    reply.body = QJsonDocument(list).toJson(QJsonDocument::Compact) + "#bench\n";
    server.script("GET", "/k204/launcher_list_release_v2", reply);
    const QJsonObject patch{{QStringLiteral("client_version"), QStringLiteral("1.0.0.1")},
                            {QStringLiteral("ext_size_info"),
                             QJsonObject{{QStringLiteral("must_ext_size"), 0},
                                         {QStringLiteral("other_ext_size"), 0}}}};
    reply.body = "[patchlist]\n##########" + QJsonDocument(patch).toJson(QJsonDocument::Compact)
                 + "###\n[end]\n";
    server.script("GET", "/k204/patchlst_win_release_v2", reply);
}

struct Run
{
    // -1 marks a stage that did not complete, which main() tells apart by testing for a positive
    // rate.
    double megabytesPerSecond = -1;
    qint64 bytes = 0;
    double peakMiB = 0;
};

// What the download state does: the download worker and the writer on the shared list, the
// writer's backlog samples driving the automatic limit, until the writer reports completion.
Run download()
{
    // The preparation writes the task list and the records the writer resumes from.
    WorkDlPrepare prepare(0);
    prepare.start();
    // Polls until the preparation reports success or an error; messages with other codes are
    // dropped. The download workers are created only after success, since they depend on what it
    // writes.
    for (WorkerMessage message;;) {
        if (!prepare.takeMessage(message)) {
            QThread::msleep(5);
            continue;
        }
        if (message.code == WorkerCode::Success)
            break;
        if (message.code >= WorkerCode::FirstError && message.code <= WorkerCode::LastError) {
            std::fprintf(stderr, "preparation: %d %s\n", message.code, qPrintable(message.msg));
            return {};
        }
    }

    // Shared by worker and writer, and guarded by `lock`. Both are declared before the two workers
    // and therefore destroyed after them, so the pointers handed over below stay valid for the
    // workers' whole life.
    QList<DownloadBlock *> blocks;
    QMutex lock;
    WorkerDownload worker(0);
    WorkerWriteFile writer(0);
    worker.setBlockList(&blocks, &lock);
    writer.setBlockList(&blocks, &lock);
    // Started after the preparation, whose time is thus not part of the download rate.
    QElapsedTimer timer;
    timer.start();
    worker.start();
    writer.start();
    bool complete = false;
    // Only the writer's end or an error from either side ends the loop. The worker running out of
    // work does not, because blocks may still be waiting to be written.
    for (bool ended = false; !ended;) {
        WorkerMessage message;
        bool any = false;
        while (worker.takeMessage(message)) {
            any = true;
            if (message.code >= WorkerCode::FirstError && message.code <= WorkerCode::LastError) {
                std::fprintf(stderr, "download worker: %d %s\n", message.code, qPrintable(message.msg));
                ended = true;
            }
        }
        while (writer.takeMessage(message)) {
            any = true;
            if (message.code == WorkerCode::Success)
                complete = true;
            else if (message.code == WorkerCode::ThreadEnded)
                ended = true;
            else if (message.code == WorkerCode::WriteSpeedSample && worker.status() == WorkerBase::Running)
                worker.onWriteSlowLimit(message.value < 0);
            else if (message.code >= WorkerCode::FirstError && message.code <= WorkerCode::LastError) {
                std::fprintf(stderr, "writer: %d %s\n", message.code, qPrintable(message.msg));
                ended = true;
            }
        }
        // Sleeps only when both queues were empty in this round, so a burst of messages is handled
        // without delay.
        if (!any)
            QThread::msleep(5); // the state's tick, shortened
    }
    Run run;
    run.bytes = writer.writtenBytes();
    run.peakMiB = bench::ownPeakMiB();
    if (complete)
        run.megabytesPerSecond = rate(run.bytes, timer);
    // Both are told to stop before the remaining blocks are freed, since both hold the address of
    // the list. Blocks remain here when an error ended the loop early.
    worker.stop();
    writer.stop();
    QMutexLocker locker(&lock);
    qDeleteAll(blocks);
    return run;
}

// Runs on the files download() has finished, so the rate is that of the verifier without a
// download beside it. An error is printed and the loop goes on until the thread reports its end.
Run verify()
{
    WorkerDlVerifySync verifier(0);
    QElapsedTimer timer;
    timer.start();
    verifier.start();
    bool passed = false;
    for (WorkerMessage message;;) {
        if (!verifier.takeMessage(message)) {
            QThread::msleep(5);
            continue;
        }
        // Success is not enough by itself: allVerified() decides whether the run counts.
        if (message.code == WorkerCode::Success)
            passed = verifier.allVerified();
        else if (message.code >= WorkerCode::FirstError && message.code <= WorkerCode::LastError)
            std::fprintf(stderr, "verifier: %d %s\n", message.code, qPrintable(message.msg));
        if (message.code == WorkerCode::ThreadEnded)
            break;
    }
    Run run;
    if (passed)
        run.megabytesPerSecond = rate(LauncherConfig::instanceOf(0)->getTotalSize(), timer);
    return run;
}

// curl with the same ranges, to disk, on as many parallel processes as the worker's threads.
Run curlRanges(const QString &base, const std::vector<Package> &packages, const QString &out,
               int threads)
{
    // One curl config per process. `threads` must be at least 1, as it is the divisor below.
    std::vector<QStringList> configs(threads);
    int n = 0;
    qint64 total = 0;
    for (const Package &p : packages) {
        for (qint64 first = 0; first < p.size; first += DlTaskList::kBlockSize, ++n) {
            // HTTP ranges include their last byte, hence the - 1: the first block is 0-10485759,
            // and the last one of the default piece 0 is 209715200-214760708.
            const qint64 last = std::min(p.size, first + DlTaskList::kBlockSize) - 1;
            // Ranges are dealt out in turn: with 4 processes, process 0 gets 0, 4, 8 and so on.
            // `n` runs on across packages, so each range has an output file of its own.
            configs[n % threads] << QStringLiteral("url = \"%1/%2\"\nrange = %3-%4\noutput = \"%5/%6\"\n")
                                        .arg(base, p.name, QString::number(first), QString::number(last),
                                             out, QString::number(n));
            total += last + 1 - first;
        }
    }
    std::vector<std::unique_ptr<QProcess>> processes;
    const QString curl = QStandardPaths::findExecutable(QStringLiteral("curl"));
    if (curl.isEmpty())
        return {};
    QElapsedTimer timer;
    timer.start();
    for (int t = 0; t < threads; ++t) {
        QFile file(QStringLiteral("%1/curl%2.cfg").arg(out).arg(t));
        if (!file.open(QIODevice::WriteOnly))
            return {};
        // "next" starts a new transfer in a curl config, so each range applies only to its own
        // address. join() puts it between the entries and not after the last. Closing the file
        // flushes it before curl reads it.
        file.write(configs[t].join(QStringLiteral("next\n")).toUtf8());
        file.close();
        processes.push_back(std::make_unique<QProcess>());
        processes.back()->start(curl, {QStringLiteral("-sSf"), QStringLiteral("-K"), file.fileName()});
    }
    bool ok = true;
    // `ok` stands last in the chain so that each process is still waited for after an earlier one
    // has failed. The time is therefore that of the slowest process.
    for (auto &process : processes)
        ok = process->waitForFinished(-1) && process->exitCode() == 0 && ok;
    Run run;
    run.bytes = total;
    if (ok)
        run.megabytesPerSecond = rate(total, timer);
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

    // Any argument other than --work with a folder is read as the size. Text that is not a number
    // gives 0, and the pieces then have 12345 to 123450 bytes.
    qint64 totalMiB = 2048;
    QString workRoot = QDir::tempPath();
    const QStringList args = app.arguments().mid(1);
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--work") && i + 1 < args.size())
            workRoot = args[++i];
        else
            totalMiB = args[i].toLongLong();
    }
    // The X's are replaced by a unique suffix, and the folder goes with its contents when main()
    // returns.
    QTemporaryDir work(workRoot + QStringLiteral("/k204bench-XXXXXX"));
    const QString packagesDir = work.filePath(QStringLiteral("packages"));
    const QString downloads = work.filePath(QStringLiteral("downloads"));
    const QString curlOut = work.filePath(QStringLiteral("curl"));
    for (const QString &folder : {packagesDir, downloads, curlOut})
        QDir().mkpath(folder);

    const std::vector<Package> packages = writePackages(packagesDir, totalMiB * MiB);
    if (packages.empty()) {
        std::fprintf(stderr, "cannot write the packages under %s\n", qPrintable(work.path()));
        return 1;
    }
    DevServer server;
    if (!server.start({QStringLiteral("--roles"), QStringLiteral("k204")})) {
        std::fprintf(stderr, "devserver: %s\n", qPrintable(server.errorString()));
        return 1;
    }
    const QString base = server.servePlainFiles(packagesDir).base;
    // These settings and the scripted lists must be in place before loadEditionLists(), which
    // needs them to find the server and its certificate.
    ServiceSettings::setValue(QStringLiteral("service/caFile"), server.caFile());
    ServiceSettings::setValue(QStringLiteral("service/k204/updateBaseUrl"), server.httpsUrl(QStringLiteral("/k204")));
    ServiceSettings::setValue(QStringLiteral("service/k204/packageBaseUrl"), base);
    describe(server, packages);
    LauncherConfig *config = LauncherConfig::instanceOf(0);
    if (!loadEditionLists(*config)) {
        std::fprintf(stderr, "the launcher list did not load\n");
        return 1;
    }
    config->setDownLoadPath(downloads);
    // The same count goes to curl, so both sides run with equal parallelism.
    const int threads = WorkerDownload::threadCount(QThread::idealThreadCount());

    std::printf("packages: %d pieces, %lld MiB, %d parallel transfers, blocks of 10 MiB\n", kPieces,
                static_cast<long long>(totalMiB), threads);
    const Run ours = download();
    const Run verified = verify();
    QStringList files;
    for (const QString &name : QDir(downloads).entryList({QStringLiteral("*.7z")}, QDir::Files))
        files << downloads + QLatin1Char('/') + name;
    QElapsedTimer md5Timer;
    md5Timer.start();
    // An incomplete download leaves fewer than ten .7z files; md5sum is then not started and its
    // rate stays at -1.
    const bool md5ok
        = files.size() == kPieces && bench::runProgram(QStringLiteral("md5sum"), files);
    const double md5Rate = md5ok ? rate(config->getTotalSize(), md5Timer) : -1;
    // Frees the space before curl writes its own copy, so the work folder holds about twice the
    // total at its fullest instead of three times.
    QDir(downloads).removeRecursively();
    const Run curl = curlRanges(base, packages, curlOut, threads);

    std::printf("WorkerDownload + WorkerWriteFile %8.0f MB/s  (%lld bytes)\n", ours.megabytesPerSecond,
                static_cast<long long>(ours.bytes));
    std::printf("curl, same ranges to disk        %8.0f MB/s\n", curl.megabytesPerSecond);
    std::printf("peak RSS while downloading       %8.0f MiB  (design bound: 200 MiB ramlimit + 51 x "
                "10 MiB waiting = 710 MiB)\n",
                ours.peakMiB);
    std::printf("WorkerDlVerifySync               %8.0f MB/s\n", verified.megabytesPerSecond);
    std::printf("md5sum, same files               %8.0f MB/s\n", md5Rate);
    // 0 when download, curl and verification all completed, and 2 when one did not; a failed
    // set-up has already returned 1. The md5sum rate has no say in it.
    return ours.megabytesPerSecond > 0 && curl.megabytesPerSecond > 0 && verified.megabytesPerSecond > 0
               ? 0
               : 2;
}
