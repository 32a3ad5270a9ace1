#include "worker/DlTaskList.h"

#include "LauncherConfig.h"
#include "ServiceSettings.h"

#include <algorithm>

namespace DlTaskList {

qint64 blockCount(qint64 size)
{
    return size <= 0 ? 0 : (size + kBlockSize - 1) / kBlockSize;
}

QString path(const LauncherConfig &config)
{
    return config.editionFolder() + QStringLiteral("/dlfile.txt");
}

QString pieceUrl(LauncherConfig &config, int piece)
{
    const QString name = piece < config.getFirstPackageZipCount()
                             ? QStringLiteral("%1_%2").arg(QString::number(piece), config.getChannelName())
                             : QString::number(piece);
    return ServiceSettings::text(QStringLiteral("service/k204/packageBaseUrl"))
           + QStringLiteral("/vorm_%1_%2.7z").arg(config.getGameVersion(true), name);
}

QString md5ListError(const QJsonValue &md5s)
{
    if (md5s.isArray())
        return {};
    return QStringLiteral("[WorkerDlPrepare] dataMd5s is %1")
        .arg(md5s.isNull() ? QLatin1String("null") : QLatin1String("undefined"));
}

int appendPiece(QString &text, const QString &url, int piece, qint64 size, const QJsonArray &md5s,
                const QStringList &finished, qint64 *doneBytes)
{
    const QSet<QString> done(finished.begin(), finished.end());
    const qint64 blocks = blockCount(size);
    int lines = 0;
    for (qint64 i = 0; i < blocks; ++i) {
        const qint64 first = i * kBlockSize;
        const qint64 end = std::min(size, first + kBlockSize);
        if (done.contains(QString::number(i))) {
            if (doneBytes)
                *doneBytes += end - first;
            continue;
        }
        // One pass of arg: a "%" in the address must not be taken for a marker.
        text += QStringLiteral("%1,%2,%3,-1,%4,%5|%6|%2\n")
                    .arg(url, QString::number(first), QString::number(end),
                         md5s.at(int(i)).toString(), QString::number(piece), QString::number(i));
        ++lines;
    }
    return lines;
}

} // namespace DlTaskList
