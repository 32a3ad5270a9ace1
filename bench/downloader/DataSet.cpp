/*
 * Builds the JSON description of the benchmark's content; no file bytes are made here.
 * describeDataSet lists the files once through filesOf, writes them with their sizes as the first
 * version, then derives two successors from the same list. A successor states no sizes: a file in
 * it is either marked as the same or carries block replacements. A file's position in the list
 * matters throughout, since it decides the compression kind and which chunks change. Everything
 * follows from the shape alone, so equal shapes give equal descriptions.
 */
#include "DataSet.h"

#include <QJsonArray>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr qint64 kKiB = 1024;
constexpr qint64 kMiB = 1024 * kKiB;
// One chunk in this many of every file is changed, offset by the file's index.
constexpr int kChangeStride = 16;

// Sizes spread over [least, most]: evenly, or geometrically with `skew` pulling them towards
// the least (so that the set's total stays near 1 GiB).
struct SizeClass
{
    const char *folder;
    int count;
    qint64 least;
    qint64 most;
    double skew; // 0: even spread; else the exponent of a geometric spread

    qint64 size(int index) const
    {
        // A low-discrepancy sequence in [0, 1): deterministic and evenly covered.
        const double u = std::fmod(index * 0.6180339887498949, 1.0);
        // An even spread needs its own formula: pow(u, 0) is 1 for every u, so the geometric one
        // below would give `most` each time.
        if (skew == 0)
            return least + std::llround(u * static_cast<double>(most - least));
        // The inner pow stays within 0 to 1, so the result stays within the class. For 1 to 64 MiB
        // with skew 1.5, u = 0.25 gives 0.25^1.5 = 0.125 and 64^0.125 = 1.68, so about 1.7 MiB;
        // skew 1 would give 64^0.25, about 2.8 MiB.
        return std::llround(least * std::pow(static_cast<double>(most) / least, std::pow(u, skew)));
    }
};

QString copyFolder(int copy)
{
    return QStringLiteral("copy%1").arg(copy);
}

struct File
{
    // The path within the version, such as "small/f00007.bin", or "copy2/small/f00007.bin" in a
    // copy.
    QString name;
    qint64 size;
    // Every other file is random bytes, served gzip; the others compress well, served zstd.
    bool incompressible;

    // The part common to all versions. The first version adds the size to it, a successor adds
    // "same" or "edits".
    QJsonObject entry() const
    {
        return {{"name", name},
                {"compress_method", incompressible ? 0 : 2},
                {"incompressible", incompressible}};
    }
};

std::vector<File> filesOf(const DataSetShape &shape)
{
    const auto scaled = [&](int count) {
        // At least one file per class, so that a tiny scale still covers each size range: 300 *
        // 0.001 rounds to 0 and becomes 1.
        return std::max(1, static_cast<int>(std::lround(count * shape.scale)));
    };
    // Below scale 1 the two largest files stay two and shrink, so the mix of sizes stays.
    const bool shrinkHuge = shape.scale < 1;
    // At scale 0.25 a huge file has 64 MiB; from scale 1/256 down the floor of 1 MiB holds.
    const qint64 hugeSize = shrinkHuge ? std::max<qint64>(kMiB, std::llround(256 * kMiB * shape.scale))
                                       : 256 * kMiB;
    const SizeClass classes[] = {{"small", scaled(2000), 1, 10 * kKiB, 0},
                                 {"medium", scaled(300), 10 * kKiB, kMiB, 1},
                                 {"large", scaled(40), kMiB, 64 * kMiB, 1.5},
                                 {"huge", shrinkHuge ? 2 : scaled(2), hugeSize, hugeSize, 0}};
    std::vector<File> files;
    for (const SizeClass &sizeClass : classes) {
        for (int i = 0; i < sizeClass.count; ++i) {
            const qint64 size = sizeClass.size(i);
            // The running index over all classes, not `i`, alternates the compression and later
            // picks the changed chunks.
            const int index = static_cast<int>(files.size());
            files.push_back({QStringLiteral("%1/f%2.bin")
                                 .arg(QLatin1String(sizeClass.folder))
                                 .arg(i, 5, 10, QLatin1Char('0')),
                             size, index % 2 == 1});
        }
    }
    const std::size_t once = files.size();
    for (int copy = 2; copy <= shape.copies; ++copy) {
        for (std::size_t i = 0; i < once; ++i) {
            // Taken by value because push_back can reallocate the vector. The bound `once` keeps
            // the loop on the originals, so copies are not copied again.
            File file = files[i];
            file.name = copyFolder(copy) + QLatin1Char('/') + file.name;
            files.push_back(file);
        }
    }
    return files;
}

// Edits of one file: in each changed chunk, every block (aligned) or a single one (scattered).
QJsonArray editsOf(const File &file, int index, const DataSetShape &shape, bool aligned)
{
    // Both divisions round up, so a partial last block or chunk counts: with 64 KiB blocks and 16
    // per chunk, 1.5 MiB is 24 blocks in 2 chunks.
    const qint64 blocks = (file.size + shape.blockLength - 1) / shape.blockLength;
    const qint64 chunks = (blocks + shape.blocksPerChunk - 1) / shape.blocksPerChunk;
    QJsonArray edits;
    // Starts at the first chunk where chunk + index is a multiple of the stride: index 0 at chunk
    // 0, index 1 at chunk 15, index 16 at chunk 0 again. A file of one chunk thus changes only
    // when its index is a multiple of 16.
    for (qint64 chunk = (kChangeStride - index % kChangeStride) % kChangeStride; chunk < chunks;
         chunk += kChangeStride) {
        const qint64 first = chunk * shape.blocksPerChunk;
        const qint64 end = std::min(blocks, first + shape.blocksPerChunk);
        if (aligned) {
            for (qint64 block = first; block < end; ++block)
                edits.append(QJsonObject{{"op", "replace"}, {"block", block}});
        } else {
            // The block moves on by one with each changed chunk: in file 0, chunks 0, 16 and 32
            // change blocks 0, 257 and 514. The modulus is the chunk's real length, so a short
            // last chunk is not overrun.
            const qint64 block = first + (chunk / kChangeStride) % (end - first);
            edits.append(QJsonObject{{"op", "replace"}, {"block", block}});
        }
    }
    return edits;
}

QJsonArray folders(int copies)
{
    QJsonArray list;
    for (int copy = 1; copy <= copies; ++copy) {
        // Copy 1 is the original set without a prefix, so it has no parent folder to list.
        const QString prefix = copy == 1 ? QString() : copyFolder(copy) + QLatin1Char('/');
        if (copy > 1)
            list.append(QJsonObject{{"name", copyFolder(copy)}, {"dir", true}});
        for (const char *name : {"small", "medium", "large", "huge"})
            list.append(QJsonObject{{"name", prefix + QLatin1String(name)}, {"dir", true}});
    }
    return list;
}

QJsonObject successor(const QString &version, int downloadableId, const std::vector<File> &files,
                      const DataSetShape &shape, bool aligned)
{
    QJsonArray list = folders(shape.copies);
    for (std::size_t i = 0; i < files.size(); ++i) {
        const File &file = files[i];
        QJsonObject entry = file.entry();
        // `i` has to be the position from filesOf. Both successors then touch the same chunks and
        // differ only in the blocks within them.
        const QJsonArray edits = editsOf(file, static_cast<int>(i), shape, aligned);
        if (edits.isEmpty())
            entry.insert(QStringLiteral("same"), true);
        else
            entry.insert(QStringLiteral("edits"), edits);
        list.append(entry);
    }
    return {{"version", version}, {"downloadable_id", downloadableId}, {"base", kVersionA},
            {"cross_file_index", true}, {"files", list}};
}

} // namespace

DataSet describeDataSet(const DataSetShape &shape)
{
    const std::vector<File> files = filesOf(shape);
    DataSet dataSet;
    QJsonArray first = folders(shape.copies);
    for (const File &file : files) {
        QJsonObject entry = file.entry();
        entry.insert(QStringLiteral("size"), file.size);
        first.append(entry);
        dataSet.plainBytes += file.size;
    }
    dataSet.files = static_cast<int>(files.size());
    const int id = shape.contentId;
    // Content 31 gets the ids 3101, 3102 and 3103, so different contents do not share one.
    const QJsonArray versions{
        QJsonObject{{"version", kVersionA}, {"downloadable_id", id * 100 + 1}, {"files", first}},
        successor(kVersionAligned, id * 100 + 2, files, shape, true),
        successor(kVersionScattered, id * 100 + 3, files, shape, false)};
    dataSet.description = {{"content_id", id},
                           {"app_id", id},
                           {"seed", 11},
                           {"block_length", shape.blockLength},
                           {"blocks_per_chunk", shape.blocksPerChunk},
                           {"versions", versions}};
    return dataSet;
}
