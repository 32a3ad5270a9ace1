#include "BackgroundCache.h"

#include "Downloader.h"
#include "File.h"
#include "Runner.h"

#include <QDir>
#include <QFile>

#include <spdlog/spdlog.h>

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

void storeVideo(const QString &path, std::string content, std::string failText,
                std::function<void()> written)
{
    Runner::runInThreadPool([path, content = std::move(content), failText = std::move(failText),
                             written = std::move(written)] {
        // The whole file or none: a cut-off copy would be played as cached for good.
        if (!Util::Net::writeWhole(path, content)) {
            SPDLOG_ERROR("{}", failText);
            return;
        }
        Runner::runInMainThread(written);
    });
}

} // namespace background
