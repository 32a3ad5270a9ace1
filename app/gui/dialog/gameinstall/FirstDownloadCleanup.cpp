/*
 * Vets the install path and confines each file name on the calling thread, then hands the
 * deletions to one pool task that owns copies of the root and targets. A refused name drops out
 * alone, while a refused root ends the call before any work is queued. The root is tried last,
 * since the earlier removals may be what empties it.
 */
#include "FirstDownloadCleanup.h"

#include "InstallPathRules.h"

#include "Directories.h"
#include "EmptiedFolders.h"
#include "InstallPaths.h"
#include "Runner.h"

#include <QDir>
#include <QFileInfo>

#include <spdlog/spdlog.h>

namespace install {

void removeFirstDownloadFiles(const QString &installPath, const QStringList &files, int gameId)
{
    if (installPath.isEmpty() || QDir::isRelativePath(installPath)
        || InstallPathRules::isDriveRoot(installPath)) {
        SPDLOG_WARN("first download of {} failed again; install path \"{}\" left alone", gameId,
                    installPath.toStdString());
        return;
    }
    const QString root = QDir::cleanPath(installPath);
    QStringList targets;
    for (const QString &file : files) {
        QString reason;
        const QString target = InstallPaths::confinedJoinWithin(
            root, InstallPaths::withoutLeadingSeparators(file), &reason);
        if (target.isEmpty()) {
            SPDLOG_ERROR("download file {} of {} refused: {}", file.toStdString(), gameId,
                         reason.toStdString());
            continue;
        }
        targets << target << target + QStringLiteral(".aria2");
    }
    Runner::runInThreadPool([root, targets] {
        const QString storage = root + QStringLiteral("/.dlstorage");
        const QFileInfo storageInfo(storage);
        // isDir() follows links, so the second test keeps a link to a folder elsewhere out of the
        // recursive removal.
        if (storageInfo.isDir() && !storageInfo.isSymLink())
            Util::removeTree(storage);
        for (const QString &target : targets) {
            // isFile() is false for a dangling link, which isSymLink() still catches; a real
            // folder of that name stays.
            if (QFileInfo(target).isFile() || QFileInfo(target).isSymLink())
                removeFileAndEmptyFolders(root, target);
        }
        QDir folder(root);
        if (folder.exists()
            && folder.isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
            folder.rmdir(root);
    });
}

} // namespace install
