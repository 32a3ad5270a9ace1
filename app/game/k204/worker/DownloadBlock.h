// One finished block of a package, handed from the download worker to the package file writer
// through the download state's shared list. The download worker allocates it; the writer deletes
// it once written, and the download state deletes any left when it leaves.
#pragma once

#include <QByteArray>
#include <QtGlobal>

struct DownloadBlock
{
    QByteArray data;     // the block's bytes
    qint32 piece = 0;    // package index
    qint32 block = 0;    // block index within the package
    qint64 offset = 0;   // first byte of the block in its package file
    qint64 length() const { return data.size(); }
};
