/*
 * Answers path questions from the text itself, from the disk layer's drive list, read anew on each
 * call, and from the file system. Both drive tests bring path and entry to one cleaned form with a
 * trailing slash before comparing. The root test also feeds the validity and writability answers,
 * so a root counts as writable without a probe.
 */
#include "InstallPathRules.h"

#include "DiskLayer.h"
#include "Directories.h"

#include <QDir>
#include <QFileInfo>

namespace InstallPathRules {

namespace {

// The path with one trailing "/", for comparing by components.
QString asFolder(const QString &path)
{
    const QString clean = QDir::cleanPath(path);
    // The slash ends the match at a component: "/mnt/d/" is no prefix of "/mnt/data/". A bare "/"
    // keeps its single slash.
    return clean.endsWith(QLatin1Char('/')) ? clean : clean + QLatin1Char('/');
}

} // namespace

bool isOffDrivePath(const QString &path)
{
    if (path.isEmpty() || !QDir::isAbsolutePath(path))
        return true;
    const QString folder = asFolder(path);
    for (const QString &entry : platform::DiskLayer::instance()->drives()) {
        if (folder.startsWith(asFolder(entry), Qt::CaseInsensitive))
            return false;
    }
    return true;
}

bool isDriveRoot(const QString &dir)
{
    if (dir.isEmpty())
        return false;
    const QString folder = asFolder(dir);
    if (folder == QLatin1String("/"))
        return true;
    for (const QString &entry : platform::DiskLayer::instance()->drives()) {
        if (folder.compare(asFolder(entry), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

bool isInvalidInstallDir(const QString &dir, const QString &folderName)
{
    if (isDriveRoot(dir) && !folderName.isEmpty())
        return false;
    return folderName.isEmpty() || dir.isEmpty();
}

bool hasForbiddenCharacter(const QString &dir)
{
    static const QString forbidden = QStringLiteral("?&*\"<>|%#@^.,;{}");
    for (const QChar c : dir) {
        if (forbidden.contains(c))
            return true;
    }
    return false;
}

QString browseStart(const QString &text, const QString &defaultGamePath)
{
    QString start = text;
    while (!start.isEmpty() && !QFileInfo::exists(start) && start.contains(QLatin1Char('/'))) {
        const int cut = start.lastIndexOf(QLatin1Char('/'));
        // With just "/mnt/d" present, "/mnt/d/new/x" shrinks to "/mnt/d/new", then "/mnt/d". A cut
        // at 0 must give "/", as left(0) would be empty.
        start = cut == 0 ? QStringLiteral("/") : start.left(cut);
    }
    if (start.isEmpty() || !QFileInfo::exists(start))
        start = defaultGamePath.isEmpty() ? QDir::rootPath() : defaultGamePath;
    if (!start.endsWith(QLatin1Char('/')))
        start += QLatin1Char('/');
    return QDir::toNativeSeparators(start);
}

bool isWritable(const QString &path)
{
    return isDriveRoot(path) || Util::isDirWritable(path);
}

QString withFolderName(const QString &dir, const QString &folderName)
{
    // Cleaning drops a trailing slash, which would leave fileName() empty and get the folder name
    // appended twice.
    const QString full = QDir::cleanPath(QFileInfo(dir).absoluteFilePath());
    if (QFileInfo(full).fileName().compare(folderName, Qt::CaseInsensitive) == 0)
        return full;
    return QDir(full).filePath(folderName);
}

} // namespace InstallPathRules
