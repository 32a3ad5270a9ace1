// The benchmark's content, as a description for the content generator: version "A", and two
// successors of A: "B" changes whole chunks, "C" changes single blocks scattered over the same
// chunks. At scale 1 a version is about 1 GiB: 2,000 files of at most 10 KiB, 300 of 10 KiB to
// 1 MiB, 40 of 1 to 64 MiB and 2 of 256 MiB; every other file is served compressed, the rest as
// stored bytes. With `copies` the whole set repeats in further folders, for a run on content
// doubled in files and bytes.
#pragma once

#include <QJsonObject>
#include <QString>

struct DataSetShape
{
    int contentId = 31;
    double scale = 1.0; // file counts scale with it; below 1 the two largest files shrink instead
    int blockLength = 65536;
    int blocksPerChunk = 16;
    int copies = 1; // above 1: the whole file set again in folders "copy2", "copy3", ...
};

struct DataSet
{
    QJsonObject description;
    int files = 0;
    qint64 plainBytes = 0; // of every version: edits replace blocks in place
};

DataSet describeDataSet(const DataSetShape &shape);

// The versions' names.
inline const QString kVersionA = QStringLiteral("A");
inline const QString kVersionAligned = QStringLiteral("B");
inline const QString kVersionScattered = QStringLiteral("C");
