// The fetch queue's reading chain (count, AES-128-CTR, then zstd or gzip, handed on in pieces of
// at most 102,400 bytes) over generated chunks, on one core, side by side with the openssl
// program piped into the zstd or gzip program on the same chunk files, on the same core ("pipe")
// and free to use every core ("pipe free", the two programs then run in parallel).
//
// The content generator of the local platform server writes two files of the given size (one
// zstd, one gzip) as the CDN serves them; the chain decodes every chunk from memory, fed in the
// pieces curl hands to the fetch queue. Reports MB/s (10^6 bytes per second) of plain output,
// the best of three runs each.
//
//   fetchrelay_chain [size in MiB per method, default 256] [blocks per chunk, default 16]
#include "AesKey.h"
#include "RateCalculator.h"
#include "compress/Compress.h"

#include <xxhash.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <sched.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using namespace fetchrelay;

constexpr int kBlockLength = 1 << 20;
constexpr qint64 kFileMiB = 64;
constexpr std::size_t kCurlPiece = 16384; // what curl hands its write callback at most
constexpr int kRuns = 3;

struct Method
{
    const char *name;
    int compressMethod;
    const char *decompressor; // the reference program
};
constexpr Method kMethods[] = {{"zstd", 2, "zstd -d -q -c"}, {"gzip", 0, "gzip -d -c"}};

struct Chunk
{
    QString path;
    std::string stored;
};

// The cores this process may run on, and one of them.
struct Cores
{
    cpu_set_t all;
    cpu_set_t one;
    int first = 0;
};

Cores cores()
{
    Cores c;
    CPU_ZERO(&c.all);
    sched_getaffinity(0, sizeof c.all, &c.all);
    while (c.first < CPU_SETSIZE && !CPU_ISSET(c.first, &c.all))
        ++c.first;
    CPU_ZERO(&c.one);
    CPU_SET(c.first, &c.one);
    return c;
}

// Runs `work` with this process (and what it starts) on the cores of `set`.
template<class Work>
auto on(const cpu_set_t &set, Work work)
{
    sched_setaffinity(0, sizeof set, &set);
    return work();
}

// Writes the content with the generator; returns the content's key, or an empty text.
std::string generate(const QString &dir, qint64 sizeMiB, int chunkBlocks)
{
    QJsonArray files;
    for (const Method &m : kMethods) {
        for (qint64 at = 0, part = 0; at < sizeMiB; at += kFileMiB, ++part)
            files.append(QJsonObject{{"name", QStringLiteral("bench/%1.%2").arg(m.name).arg(part)},
                                     {"size", std::min(kFileMiB, sizeMiB - at) * 1024 * 1024},
                                     {"compress_method", m.compressMethod}});
    }
    const QJsonObject description{
        {"content_id", 90},
        {"block_length", kBlockLength},
        {"blocks_per_chunk", chunkBlocks},
        {"versions",
         QJsonArray{QJsonObject{{"version", "A"}, {"downloadable_id", 91}, {"files", files}}}}};
    QFile file(dir + QStringLiteral("/description.json"));
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write(QJsonDocument(description).toJson());
    file.close();

    QProcess generator;
    generator.setProcessChannelMode(QProcess::ForwardedChannels);
    generator.start(QStringLiteral("/usr/bin/python3"),
                    {QStringLiteral(ZG_CONTENT_SCRIPT), file.fileName(),
                     dir + QStringLiteral("/cdn"), QStringLiteral("--cdn-base"),
                     QStringLiteral("http://127.0.0.1/cdn")});
    if (!generator.waitForFinished(-1) || generator.exitCode() != 0)
        return {};
    QFile table(dir + QStringLiteral("/cdn/service.json"));
    if (!table.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(table.readAll())["contents"]["90"]["A"]["aes_key"]
        .toString()
        .toStdString();
}

std::vector<Chunk> readChunks(const QString &folder)
{
    std::vector<Chunk> chunks;
    for (const QFileInfo &info : QDir(folder).entryInfoList(QDir::Files, QDir::Name)) {
        QFile f(info.filePath());
        f.open(QIODevice::ReadOnly);
        const QByteArray bytes = f.readAll();
        chunks.push_back({info.filePath(), bytes.toStdString()});
    }
    return chunks;
}

// One object through the chain as the fetch queue runs it; the plain bytes' XXH64 and count.
struct Decoded
{
    bool ok = false;
    std::uint64_t plainBytes = 0;
    XXH64_hash_t digest = 0;
};

Decoded decode(const Chunk &chunk, const std::string &key, int method,
               downloader::RateCalculator &meter, bool digest)
{
    Decoded out;
    Result<std::unique_ptr<utils::AesCtr>> aes = utils::AesCtr::create(key);
    if (!aes.ok())
        return out;
    std::unique_ptr<compress::Decoder> decoder = compress::NewDecoder(method);
    XXH64_state_t *state = XXH64_createState();
    XXH64_reset(state, 0);
    std::string scratch;
    const compress::Sink write = [&](const char *data, std::size_t len) {
        for (std::size_t at = 0; at < len; at += 102400) {
            const std::size_t piece = std::min<std::size_t>(102400, len - at);
            out.plainBytes += piece;
            if (digest)
                XXH64_update(state, data + at, piece);
        }
        return Error();
    };
    out.ok = true;
    for (std::size_t at = 0; at < chunk.stored.size() && out.ok; at += kCurlPiece) {
        const std::size_t len = std::min(kCurlPiece, chunk.stored.size() - at);
        meter.Add(std::int64_t(len));
        scratch.assign(chunk.stored, at, len);
        aes.value()->apply(scratch.data(), len);
        out.ok = !decoder->feed(scratch.data(), len, write);
    }
    out.ok = out.ok && !decoder->finish();
    out.digest = XXH64_digest(state);
    XXH64_freeState(state);
    return out;
}

// The reference pipeline for one chunk, as a shell command.
QString reference(const Chunk &chunk, const std::string &key, const Method &m)
{
    return QStringLiteral("openssl enc -d -aes-128-ctr -K %1 -iv 00000000000000000000000000000000 "
                          "-in '%2' | %3")
        .arg(QString::fromStdString(key), chunk.path, QString::fromLatin1(m.decompressor));
}

// The reference's plain bytes of one chunk (for the check that both decode alike).
QByteArray referenceOutput(const Chunk &chunk, const std::string &key, const Method &m)
{
    QProcess shell;
    shell.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), reference(chunk, key, m)});
    shell.waitForFinished(-1);
    return shell.readAllStandardOutput();
}

// Seconds for the reference over every chunk (one pipeline per chunk, as each chunk is an object
// of its own with its own key stream); output discarded.
double referenceSeconds(const std::vector<Chunk> &chunks, const std::string &key, const Method &m)
{
    QString script = QStringLiteral("set -e\n");
    for (const Chunk &chunk : chunks)
        script += reference(chunk, key, m) + QStringLiteral(" > /dev/null\n");
    QProcess shell;
    QElapsedTimer timer;
    timer.start();
    shell.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), script});
    shell.waitForFinished(-1);
    const double seconds = timer.nsecsElapsed() / 1e9;
    if (shell.exitCode() != 0) {
        std::fprintf(stderr, "reference failed: %s\n", shell.readAllStandardError().constData());
        return -1;
    }
    return seconds;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const qint64 sizeMiB = argc > 1 ? std::atoll(argv[1]) : 256;
    const int chunkBlocks = argc > 2 ? std::atoi(argv[2]) : 16;
    QTemporaryDir dir;
    if (sizeMiB <= 0 || chunkBlocks <= 0 || !dir.isValid()) {
        std::fprintf(stderr, "usage: fetchrelay_chain [size MiB] [blocks per chunk]\n");
        return 2;
    }
    std::printf("generating 2 x %lld MiB in chunks of %d MiB...\n", sizeMiB, chunkBlocks);
    std::fflush(stdout);
    const std::string key = generate(dir.path(), sizeMiB, chunkBlocks);
    if (key.empty()) {
        std::fprintf(stderr, "the content generator failed\n");
        return 1;
    }
    const Cores c = cores();
    std::printf("one core: %d of %d\n", c.first, CPU_COUNT(&c.all));
    std::printf("%-6s %7s %10s %9s %11s %11s %7s %15s\n", "method", "chunks", "stored MB",
                "plain MB", "chain MB/s", "pipe MB/s", "ratio", "pipe free MB/s");
    downloader::RateCalculator meter;
    for (const Method &m : kMethods) {
        const std::vector<Chunk> chunks
            = readChunks(dir.path() + QStringLiteral("/cdn/90/chunks/m%1").arg(m.compressMethod));
        std::uint64_t stored = 0;
        for (const Chunk &c : chunks)
            stored += c.stored.size();

        // Both sides decode the first chunk alike.
        const Decoded ours = decode(chunks.front(), key, m.compressMethod, meter, true);
        const QByteArray theirs = referenceOutput(chunks.front(), key, m);
        if (!ours.ok || ours.digest != XXH64(theirs.constData(), std::size_t(theirs.size()), 0)) {
            std::fprintf(stderr,
                         "%s: the chain (%llu bytes) and the reference (%lld bytes) decode "
                         "%s differently\n",
                         m.name, static_cast<unsigned long long>(ours.plainBytes),
                         static_cast<long long>(theirs.size()), qPrintable(chunks.front().path));
            return 1;
        }

        double best = 0, bestReference = 0, bestFree = 0;
        std::uint64_t plain = 0;
        for (int run = 0; run < kRuns; ++run) {
            plain = 0;
            const double seconds = on(c.one, [&] {
                QElapsedTimer timer;
                timer.start();
                for (const Chunk &chunk : chunks) {
                    const Decoded d = decode(chunk, key, m.compressMethod, meter, false);
                    if (!d.ok)
                        return -1.0;
                    plain += d.plainBytes;
                }
                return timer.nsecsElapsed() / 1e9;
            });
            const double referenceTook
                = on(c.one, [&] { return referenceSeconds(chunks, key, m); });
            const double freeTook = on(c.all, [&] { return referenceSeconds(chunks, key, m); });
            if (seconds <= 0 || referenceTook <= 0 || freeTook <= 0) {
                std::fprintf(stderr, "%s: a chunk failed to decode\n", m.name);
                return 1;
            }
            best = std::max(best, double(plain) / seconds / 1e6);
            bestReference = std::max(bestReference, double(plain) / referenceTook / 1e6);
            bestFree = std::max(bestFree, double(plain) / freeTook / 1e6);
        }
        std::printf("%-6s %7zu %10.1f %9.1f %11.1f %11.1f %7.2f %15.1f\n", m.name, chunks.size(),
                    double(stored) / 1e6, double(plain) / 1e6, best, bestReference,
                    best / bestReference, bestFree);
    }
    return 0;
}
