#include "File.h"

#include "Directories.h"
#include "Locations.h"
#include "Runner.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QSaveFile>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QStandardPaths>
#include <QTextStream>
#include <QUrl>

#include <spdlog/spdlog.h>

#include <iterator>

namespace Util::File {
namespace {

// Relative folders of kinds 0 to 13, in the order of LocationType.
const char *const kLocationFolders[] = {
    "logs",  "download",     "images",       "cache",          "sql",
    "varsk", "update",       "game/k204",    "game",           "game/k204PTR",
    "icon",  "game/k204Oct", "game/k204Two", "game/driftwing",
};

// Shell special-folder numbers that the client asks for.
enum Csidl {
    kCsidlDesktop = 0,
    kCsidlPrograms = 2,
    kCsidlCommonDesktop = 25,
    kCsidlLocalAppData = 28,
    kCsidlCommonAppData = 35,
};

const QString kQtRenderFile = QStringLiteral("QtRender.txt");

QString dataFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

// Creates `relative` under `base` and returns its path, created or not.
QString madeUnder(const QString &base, const QString &relative)
{
    QDir(base).mkpath(relative);
    return base + QLatin1Char('/') + relative;
}

QMap<QByteArray, QByteArray> parseCsv(const QByteArray &text)
{
    QMap<QByteArray, QByteArray> table;
    for (QByteArray line : text.split('\n')) {
        line.replace("\r", "");
        const QList<QByteArray> fields = line.split(',');
        if (fields.size() == 2)
            table.insert(fields.at(0), fields.at(1));
    }
    return table;
}

// The table of the newest "*.csv" in `folder`; empty when there is none.
QMap<QByteArray, QByteArray> readNewestCsv(const QString &folder)
{
    const QFileInfoList found
        = QDir(folder).entryInfoList({QStringLiteral("*.csv")}, QDir::Files, QDir::Time);
    if (found.isEmpty())
        return {};
    QFile file(found.first().absoluteFilePath());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return parseCsv(file.readAll());
}

// Deletes `folder` with its content, never through a link; logs when something stays.
bool removeLogged(const QString &folder)
{
    if (Util::removeTree(folder))
        return true;
    SPDLOG_ERROR("[removeDirDeferred] could not remove {} completely", folder.toStdString());
    return false;
}

QString &qtRenderFolderOverride()
{
    static QString folder;
    return folder;
}

QString qtRenderFilePath()
{
    const QString &folder = qtRenderFolderOverride();
    if (!folder.isEmpty())
        return QDir(folder).filePath(kQtRenderFile);
    return QFileInfo(QCoreApplication::applicationDirPath()).dir().filePath(kQtRenderFile);
}

} // namespace

QString urlFileName(const QByteArray &url)
{
    QString name = QUrl::fromEncoded(url).fileName(QUrl::FullyDecoded);
    for (const QChar forbidden : QStringLiteral("\\/:*?\"<>|"))
        name.remove(forbidden);
    return name;
}

QString writeLocation(LocationType kind)
{
    if (kind == kSystemDownload) {
        const QString downloads
            = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
        SPDLOG_INFO("[td] kSystemDownload path {}", downloads.toStdString());
        return downloads;
    }
    if (kind < 0 || kind >= static_cast<int>(std::size(kLocationFolders)))
        return dataFolder();
    return madeUnder(dataFolder(), QString::fromLatin1(kLocationFolders[kind]));
}

LocationType standardLocationOf(int edition)
{
    switch (edition) {
    case 1:
        return kK204PTR;
    case 2:
        return kK204Oct;
    case 3:
        return kK204Two;
    default:
        return kK204;
    }
}

QString imageLocation(bool folderOnly, int gameId)
{
    const QString gameFolder
        = madeUnder(dataFolder(), QStringLiteral("mygames/") + QString::number(gameId));
    return folderOnly ? gameFolder : madeUnder(gameFolder, QStringLiteral("background"));
}

QByteArray cacheFileName(const QByteArray &url, const QByteArray &prefix)
{
    if (url.isEmpty())
        return {};
    return prefix + '_' + urlFileName(url).toUtf8();
}

QString cacheFilePath(const QByteArray &url, const QByteArray &content, bool overwrite)
{
    const QString name = urlFileName(url);
    if (name.count(QLatin1Char('.')) == name.size()) // empty, ".", ".." and the like
        return {};
    const QString path = writeLocation(kCache) + QLatin1Char('/') + name;
    if (!overwrite && QFileInfo::exists(path))
        return path;
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(content);
    return path;
}

QString specialFolderPath(int csidl)
{
    switch (csidl) {
    case kCsidlDesktop:
    case kCsidlCommonDesktop:
        return QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    case kCsidlPrograms:
        return QStandardPaths::writableLocation(QStandardPaths::ApplicationsLocation);
    case kCsidlLocalAppData:
        return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    case kCsidlCommonAppData:
        return platform::machineRoot();
    default:
        return {};
    }
}

QString serviceGamesFolder()
{
    const QString folder
        = specialFolderPath(kCsidlCommonAppData) + QStringLiteral("/ZorvaGamesService/games/");
    if (!QFileInfo(folder).isDir())
        QDir().mkpath(folder);
    return QDir::toNativeSeparators(folder);
}

QString readFromFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        SPDLOG_WARN("File open fail: {}", path.toStdString());
        return {};
    }
    QTextStream in(&file);
    in.setCodec("UTF-8");
    QString text;
    while (!in.atEnd())
        text += in.readLine();
    return text;
}

QByteArray readBytes(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return {};
    return file.readAll();
}

QMap<QByteArray, QByteArray> readCsvMap(const QString &folder)
{
    // Not std::call_once: a call that finds nothing must leave the next call free to look again.
    static QMutex mutex;
    static QMap<QByteArray, QByteArray> table;
    const QMutexLocker lock(&mutex);
    if (table.isEmpty())
        table = readNewestCsv(folder);
    return table;
}

bool removeDirDeferred(const QString &path)
{
    const QFileInfo folder(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
    if (path.isEmpty() || folder.fileName().isEmpty()) {
        SPDLOG_ERROR("[removeDirDeferred] refusing to remove '{}'", path.toStdString());
        return false;
    }
    if (!folder.exists())
        return true;

    QDir parent = folder.dir();
    const QString aside
        = QStringLiteral("%1_tobedelete_%2")
              .arg(folder.fileName(), QString::number(QDateTime::currentSecsSinceEpoch()));
    if (parent.rename(folder.fileName(), aside)) {
        Runner::runInThreadPool(
            [renamed = parent.absoluteFilePath(aside)] { removeLogged(renamed); });
        return true;
    }

    // The new name is unusable (or the folder is held open): delete it now, under its own
    // name, so that no later task can hit a folder that the caller re-creates meanwhile.
    SPDLOG_WARN("[removeDirDeferred] cannot rename {} to {}, removing it in place",
                folder.filePath().toStdString(), aside.toStdString());
    return removeLogged(folder.filePath());
}

bool qtRenderFileExists()
{
    const QFileInfo marker(qtRenderFilePath());
    return marker.exists() || marker.isSymLink();
}

void setQtRenderFolder(const QString &folder)
{
    qtRenderFolderOverride() = folder;
}

void createQtRenderFile()
{
    QFile marker(qtRenderFilePath());
    if (!marker.open(QIODevice::WriteOnly))
        SPDLOG_WARN("[createQtRenderFile] cannot create {}: {}", marker.fileName().toStdString(),
                    marker.errorString().toStdString());
}

bool removeQtRenderFile()
{
    return QFile::remove(qtRenderFilePath());
}

// Unbuffered, so that a short write (a full disk, a size limit) is seen here: a buffered one
// is cut short at commit without an error, and a truncated file would replace the old one.
bool writeAtomically(const QString &path, const QByteArray &content)
{
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)
        && file.write(content) == content.size() && file.commit();
}

} // namespace Util::File
