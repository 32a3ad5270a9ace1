// The task list that the acceleration library fetches ("dlfile.txt" in the edition's folder):
// one line "url,first,end,-1,md5,piece|block|first" per 10 MiB block still to fetch. Download
// preparation writes it and the download worker rebuilds it for a retry; both build the lines
// here.
#pragma once

#include <QJsonArray>
#include <QSet>
#include <QString>
#include <QStringList>

class LauncherConfig;

namespace DlTaskList {

inline constexpr qint64 kBlockSize = 10485760;

// ceil(size / 10 MiB).
qint64 blockCount(qint64 size);

// The edition's task list path: its folder + "/dlfile.txt".
QString path(const LauncherConfig &config);

// The package address of `piece`: the setting packageBaseUrl + "/vorm_<version>_<piece>.7z",
// with "<piece>_<channel>" for a package of the first package set (index below
// firstPackageZipCount).
QString pieceUrl(LauncherConfig &config, int piece);

// The error text of a piece's entry of the block-MD5 lists that is null or no list
// ("[WorkerDlPrepare] dataMd5s is null" / "... is undefined"); empty for a list.
QString md5ListError(const QJsonValue &md5s);

// Appends one line per block of the package that `finished` (decimal block indexes) does not
// hold, each ended by "\n", the block's MD5 taken from `md5s` (empty when it has no such
// element). Returns the number of lines; `doneBytes`, when given, grows by the finished blocks'
// lengths.
int appendPiece(QString &text, const QString &url, int piece, qint64 size, const QJsonArray &md5s,
                const QStringList &finished, qint64 *doneBytes = nullptr);

} // namespace DlTaskList
