#include "ListedRemoval.h"

#include "ConfinedPath.h"
#include "Directories.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

namespace Util::ListedRemoval {
namespace {

constexpr int kShortestInstallPath = 3;

QString comparableListKey(const QString &absolutePath)
{
    return QDir::toNativeSeparators(QDir::cleanPath(absolutePath))
        .toLower()
        .replace(QLatin1Char('\\'), QLatin1Char('/'));
}

// The entry joined below `install`, or empty with the reason: the name must be relative and
// plain, and the folder that will hold it must resolve inside `install`.
QString confinedEntry(const QString &install, const QString &entry, QString *reason)
{
    std::string why;
    const std::string name = QFile::encodeName(entry).toStdString();
    const auto joined = SafeJoin(QFile::encodeName(install).toStdString(), name, &why);
    if (joined) {
        const std::size_t separator = name.find_last_of("/\\");
        if (separator == std::string::npos
            || SafeJoinInside(QFile::encodeName(install).toStdString(), name.substr(0, separator),
                              &why))
            return QFile::decodeName(QByteArray::fromStdString(*joined));
    }
    *reason = QString::fromStdString(why);
    return {};
}

void removeEntry(const QString &path)
{
    const QFileInfo info(path);
    if (info.isSymLink())
        QFile::remove(path);
    else if (info.isDir())
        removeTree(path);
    else if (info.exists())
        QFile::remove(path);
}

} // namespace

void removePatchListEntries(const QString &install, const QString &listPath, ListedRemovalLog &log)
{
    QFile list(listPath);
    if (listPath.isEmpty() || !list.exists() || install.size() < kShortestInstallPath)
        return;
    if (list.open(QIODevice::ReadOnly | QIODevice::Text)) {
        const QString folder = QDir(install).absolutePath();
        QTextStream lines(&list);
        while (!lines.atEnd()) {
            const QString line = lines.readLine();
            if (line.isEmpty())
                break;
            QString reason;
            const QString target = confinedEntry(folder, line, &reason);
            if (target.isEmpty())
                log.skipped(ListedRemovalLog::List::Patch, line, reason);
            else
                removeEntry(target);
        }
        list.close();
    }
    list.remove();
}

void removeVersionListFiles(const QString &install, const QString &listPath, ListedRemovalLog &log)
{
    QFile list(listPath);
    if (listPath.isEmpty() || !list.exists() || install.size() < kShortestInstallPath)
        return;
    const QString folder = QDir(install).absolutePath();
    QString joined;
    if (list.open(QIODevice::ReadOnly | QIODevice::Text)) {
        QTextStream lines(&list);
        while (!lines.atEnd()) {
            const QString line = lines.readLine();
            if (line.trimmed().isEmpty())
                continue;
            std::string why;
            const auto target = SafeJoin(QFile::encodeName(folder).toStdString(),
                                         QFile::encodeName(line).toStdString(), &why);
            if (!target) {
                log.skipped(ListedRemovalLog::List::Version, line, QString::fromStdString(why));
                continue;
            }
            if (joined.isEmpty())
                joined = QStringLiteral(",");
            joined += comparableListKey(QFile::decodeName(QByteArray::fromStdString(*target)))
                      + QLatin1Char(',');
        }
        list.close();
    }
    removeListedFiles(folder, joined, log);
    // Dot-names are ordinary entries here, so the downloader's working data goes before the
    // search for empty folders, or the install folder would never count as empty.
    const QFileInfo storage(QDir(folder).filePath(QStringLiteral(".dlstorage")));
    if (storage.isDir() && !storage.isSymLink())
        removeTree(storage.filePath());
    removeEmptyFolders(folder, log);
    list.remove();
}

void removeListedFiles(const QString &folder, const QString &list, ListedRemovalLog &log)
{
    const QDir dir(folder);
    if (!dir.exists()) {
        log.line(ListedRemovalLog::Line::MissingFolder, folder);
        return;
    }
    const QFileInfoList files
        = dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo &file : files) {
        log.line(ListedRemovalLog::Line::FileName, file.fileName());
        if (list.contains(QLatin1Char(',') + comparableListKey(file.absoluteFilePath())
                          + QLatin1Char(',')))
            QFile::remove(file.absoluteFilePath());
        log.line(ListedRemovalLog::Line::FullPath, file.absoluteFilePath());
    }
    const QFileInfoList folders
        = dir.entryInfoList(QDir::Dirs | QDir::Hidden | QDir::NoSymLinks | QDir::NoDotAndDotDot);
    for (const QFileInfo &sub : folders)
        removeListedFiles(sub.absoluteFilePath(), list, log);
}

bool removeEmptyFolders(const QString &folder, ListedRemovalLog &log)
{
    QDir dir(folder);
    if (!dir.exists()) {
        log.line(ListedRemovalLog::Line::MissingFolderOnCleanup, folder);
        return false;
    }
    const QFileInfoList folders
        = dir.entryInfoList(QDir::Dirs | QDir::Hidden | QDir::NoSymLinks | QDir::NoDotAndDotDot);
    for (const QFileInfo &sub : folders)
        removeEmptyFolders(sub.absoluteFilePath(), log);
    if (!dir.isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
        return false;
    const QString path = dir.absolutePath();
    if (QDir().rmdir(folder)) {
        log.line(ListedRemovalLog::Line::RemovedFolder, path);
        return true;
    }
    log.line(ListedRemovalLog::Line::FailedFolder, path);
    return false;
}

} // namespace Util::ListedRemoval
