#include "EmptiedFolders.h"

#include "Directories.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <spdlog/spdlog.h>

namespace install {

namespace {

QString cleanAbsolute(const QString &path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

bool isBelow(const QString &path, const QString &folder)
{
    return path.startsWith(folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/'));
}

QStringList entriesOf(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System
                                  | QDir::NoDotAndDotDot);
}

QString parentOf(const QString &path)
{
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    return slash <= 0 ? QStringLiteral("/") : path.left(slash);
}

} // namespace

void removeFileAndEmptyFolders(const QString &root, const QString &file)
{
    if (root.isEmpty()) {
        SPDLOG_ERROR("remove file and empty folders: no root folder for {}", file.toStdString());
        return;
    }
    const QString base = cleanAbsolute(root);
    const QString target = cleanAbsolute(file);
    if (!isBelow(target, base)) {
        SPDLOG_ERROR("remove file and empty folders: {} is not below {}", target.toStdString(),
                     base.toStdString());
        return;
    }
    QString folder = parentOf(target);
    const QString realBase = QFileInfo(base).canonicalFilePath();
    const QString realFolder = QFileInfo(folder).canonicalFilePath();
    if (realFolder.isEmpty())
        return;
    if (realFolder != realBase && !isBelow(realFolder, realBase)) {
        SPDLOG_ERROR("remove file and empty folders: {} leads out of {}", folder.toStdString(),
                     base.toStdString());
        return;
    }

    const QFileInfo info(target);
    if ((info.isFile() || info.isSymLink()) && !QFile::remove(target))
        SPDLOG_WARN("remove file failed: {}", target.toStdString());
    if (!entriesOf(folder).isEmpty())
        return;

    while (folder != base) {
        const QString parent = parentOf(folder);
        const QStringList entries = entriesOf(parent);
        if (entries.size() > 1
            || (entries.size() == 1 && entries.front() != QFileInfo(folder).fileName()))
            break;
        folder = parent;
    }
    if (folder == base)
        SPDLOG_DEBUG("root already");
    if (!Util::removeTree(folder))
        SPDLOG_WARN("remove folder failed: {}", folder.toStdString());
}

} // namespace install
