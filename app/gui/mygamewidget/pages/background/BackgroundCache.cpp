#include "BackgroundCache.h"

#include "File.h"

#include <QDir>
#include <QFile>

namespace background {
namespace {

constexpr char kVideoPrefix[] = "backgroundVideo";

} // namespace

QString imageCachePath(const std::string &url)
{
    const QString name = Util::File::urlFileName(QByteArray::fromStdString(url));
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return {};
    return QDir(Util::File::writeLocation(Util::File::kImages)).filePath(name);
}

QString videoCachePath(int gameId, const std::string &url)
{
    const QByteArray name = Util::File::cacheFileName(QByteArray::fromStdString(url), kVideoPrefix);
    return QDir(Util::File::imageLocation(false, gameId))
        .filePath(QString::fromUtf8(name) + QStringLiteral(".mp4"));
}

QString findCachedVideo(int gameId, const std::string &url)
{
    const QString expected = QFileInfo(videoCachePath(gameId, url)).fileName();
    const QDir folder(Util::File::imageLocation(false, gameId));
    for (const QString &name : folder.entryList({QStringLiteral("*.mp4")},
                                                QDir::Files | QDir::NoSymLinks, QDir::Unsorted)) {
        if (!name.startsWith(QLatin1String(kVideoPrefix)))
            continue;
        if (name == expected)
            return folder.filePath(name);
        QFile::remove(folder.filePath(name)); // an older video of this game
    }
    return {};
}

} // namespace background
