// Removal of the files a new version drops, with the folders they leave empty.
#include "RegularDownloadModel.h"

#include "Directories.h"
#include "InstallPaths.h"
#include "ModelProvider.h"
#include "RepositoryModel.h"
#include "Runner.h"
#include "WeakSelf.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <spdlog/spdlog.h>

namespace {

QStringList entriesOf(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System
                                  | QDir::NoDotAndDotDot);
}

// Deletes the dropped file `target` below `root`, then the folder it leaves empty and each
// parent that holds nothing but that chain, never climbing above `root`.
void removeFileAndEmptyFolders(const QString &target, const QString &root)
{
    const QFileInfo file(target);
    if ((file.isFile() || file.isSymLink()) && !QFile::remove(target))
        SPDLOG_WARN("failed to remove dropped file {}", target.toStdString());

    QString folder = QDir::cleanPath(file.absolutePath());
    if (!QFileInfo(folder).isDir())
        return;
    // A link inside the install folder must not lead the removal elsewhere.
    const QString canonicalFolder = QFileInfo(folder).canonicalFilePath();
    const QString canonicalRoot = QFileInfo(root).canonicalFilePath();
    if (canonicalRoot.isEmpty() || !InstallPaths::isInsideOrSame(canonicalFolder, canonicalRoot))
        return;
    if (!entriesOf(folder).isEmpty())
        return;

    QString candidate = folder;
    while (candidate != root) {
        const QString up = QDir::cleanPath(candidate + QStringLiteral("/.."));
        const QStringList entries = entriesOf(up);
        if (entries.size() > 1
            || (entries.size() == 1 && entries.front() != QFileInfo(candidate).fileName()))
            break;
        candidate = up;
        if (candidate == root)
            SPDLOG_DEBUG("root already");
    }
    if (!Util::removeTree(candidate))
        SPDLOG_WARN("failed to remove emptied folder {}", candidate.toStdString());
}

} // namespace

void RegularDownloadModel::removeDeletedFiles(int gameId, std::function<void()> then)
{
    const QString installFolder = repository()->installPath(gameId);
    const QString root =
        installFolder.isEmpty() ? QString() : QDir::cleanPath(QDir(installFolder).absolutePath());
    QStringList targets;
    for (const DownloadFileEntry &entry : m_downloadData.value(gameId).files) {
        if (entry.op != 3)
            continue;
        QString reason;
        const QString target =
            InstallPaths::confinedJoin(root, QString::fromStdString(entry.path), &reason);
        if (target.isEmpty())
            SPDLOG_ERROR("dropped file {} of {} refused: {}", entry.path, gameId,
                         reason.toStdString());
        else
            targets.append(target);
    }
    const std::weak_ptr<RegularDownloadModel> self = weakSelf(this);
    Runner::runInThreadPool([self, root, targets, then = std::move(then)] {
        for (const QString &target : targets)
            removeFileAndEmptyFolders(target, root);
        if (!then)
            return;
        Runner::runInMainThread([self, then] {
            if (self.lock())
                then();
        });
    });
}
