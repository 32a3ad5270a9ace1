// The folder steps of a new version: its listed folders made or removed, and the files it drops
// removed with the folders they leave empty.
#include "RegularDownloadModel.h"

#include "EmptiedFolders.h"
#include "InstallPaths.h"
#include "ModelProvider.h"
#include "RepositoryModel.h"
#include "Runner.h"
#include "WeakSelf.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <spdlog/spdlog.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include <unistd.h>

// Entries are applied in list order and each folder is looked at afresh when its turn comes. With
// op 3 for "a/b" and then "a", both go if they hold nothing else; with "a" listed first, it still
// holds "b" and stays.
void RegularDownloadModel::applyDirectoryEntries(int gameId)
{
    // operator[] adds an empty record for an id that has none; its list is empty, so the method
    // ends at the next check.
    const std::vector<DownloadDirectoryEntry> directories = m_downloadData[gameId].directories;
    if (directories.empty())
        return;
    const auto repo = repository();
    const QString installFolder = repo ? repo->installPath(gameId) : QString();
    if (installFolder.isEmpty()) {
        // Without a folder of its own the paths would land in the client's working folder.
        spdlog::error("{}no install path, directories of {} left alone", logTag(), gameId);
        return;
    }
    for (const DownloadDirectoryEntry &entry : directories) {
        if (entry.op != 1 && entry.op != 3)
            continue;
        QString reason;
        const QString path =
            InstallPaths::confinedJoin(installFolder, QString::fromStdString(entry.path), &reason);
        if (path.isEmpty()) {
            spdlog::error("{}directory {} of {} refused: {}", logTag(), entry.path, gameId,
                          reason.toStdString());
            continue;
        }
        const QFileInfo folder(path);
        // Anything that exists at the path counts, a plain file too, so nothing is made over it.
        if (entry.op == 1 && !folder.exists()) {
            std::error_code error;
            // Makes missing parent folders as well. The error_code form reports a failure without
            // throwing, so one bad entry does not stop the others.
            std::filesystem::create_directories(QFile::encodeName(path).toStdString(), error);
            if (error)
                spdlog::error("{}create new directoy failed, path:{}, reason: {}", logTag(),
                              path.toStdString(), error.message());
        } else if (entry.op == 3 && folder.isDir() && !folder.isSymLink()
                   && QDir(path).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System
                                         | QDir::NoDotAndDotDot)) {
            // rmdir refuses a folder that is not empty, so a file that arrives after the check
            // above is not lost.
            if (::rmdir(QFile::encodeName(path).constData()) != 0)
                spdlog::error("{}remove new directoy failed, path:{}, reason: {}", logTag(),
                              path.toStdString(), std::strerror(errno));
        }
    }
}

void RegularDownloadModel::removeDeletedFiles(int gameId, std::function<void()> then)
{
    const QString installFolder = repository()->installPath(gameId);
    // An empty path has to stay empty: QDir takes it as the working folder, which would then
    // become the root for the deletions.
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
    // The pool task works on copies and a weak pointer, so it neither touches m_downloadData off
    // the model's thread nor keeps the model alive. If the model goes first, the files are still
    // removed and just `then` is dropped.
    const std::weak_ptr<RegularDownloadModel> self = weakSelf(this);
    Runner::runInThreadPool([self, root, targets, then = std::move(then)] {
        for (const QString &target : targets)
            install::removeFileAndEmptyFolders(root, target);
        if (!then)
            return;
        Runner::runInMainThread([self, then] {
            if (self.lock())
                then();
        });
    });
}
