// Removing an installed regular game: through its own uninstaller, or by the client from the
// version's file lists or as a whole folder.
#include "GameRegularModel.h"

#include "InstallPaths.h"
#include "ProgramRunner.h"
#include "ClientUninstallProtection.h"

#include "GameStateModel.h"
#include "K204Model.h"
#include "LauncherMgr.h"
#include "ModelProvider.h"
#include "MyGamesModel.h"
#include "RepositoryModel.h"

#include "Directories.h"
#include "DistributionData.h"
#include "File.h"
#include "ListedRemoval.h"
#include "ProcessUtil.h"
#include "ShellLayer.h"
#include "Shortcut.h"
#include "utils/K204Editions.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <spdlog/spdlog.h>

namespace {

constexpr int kSlowClosingGameId = 34;
constexpr int kY38MainAppId = 132;

bool isAnyK204PipelineUsingTheTitle()
{
    for (int edition = 0; edition <= 3; ++edition) {
        if (LauncherMgr::instanceOf(edition)->isPatchingOrExtendDownloading())
            return true;
    }
    return false;
}

// The version's file list (`suffix` "_patch" for the patch list) in the game's list folder;
// empty without a version, or when the version text would name a file elsewhere.
QString versionListPath(int gameId, const QString &version, const QString &suffix)
{
    const QString folder
        = Util::File::writeLocation(Util::File::kGame) + QLatin1Char('/') + QString::number(gameId);
    if (version.isEmpty() && suffix.isEmpty())
        return {};
    QString reason;
    const QString path = InstallPaths::confinedJoin(folder, version + suffix, &reason);
    if (path.isEmpty()) {
        SPDLOG_ERROR("file list of version {} refused for game {}: {}", version.toStdString(),
                     gameId, reason.toStdString());
        return {};
    }
    return path;
}

// The client's lines of a listed removal, for one game.
class UninstallLog : public Util::ListedRemovalLog
{
public:
    explicit UninstallLog(int gameId)
        : m_gameId(gameId)
    {}

    void line(Line line, const QString &path) override
    {
        switch (line) {
        case Line::MissingFolder:
        case Line::MissingFolderOnCleanup:
            qDebug() << "Directory does not exist:" + path;
            break;
        case Line::FileName:
            break;
        case Line::FullPath:
            qDebug() << "Full Path:" + path;
            break;
        case Line::RemovedFolder:
            qDebug() << "Removed empty directory:" + path;
            break;
        case Line::FailedFolder:
            qDebug() << "Failed to remove directory:" + path;
            break;
        }
    }

    void skipped(List list, const QString &entry, const QString &reason) override
    {
        SPDLOG_ERROR("{} list entry {} of game {} skipped: {}",
                     list == List::Patch ? "patch" : "file", entry.toStdString(), m_gameId,
                     reason.toStdString());
    }

private:
    int m_gameId;
};

} // namespace

bool GameRegularModel::uninstallGame(int gameId)
{
    const auto repo = ModelProvider::getModel<RepositoryModel>();
    if (!repo)
        return false;
    const QString uninstaller = repo->uninstallPath(gameId);
    const bool result = repo->hasInstallerFlag(gameId) && !uninstaller.isEmpty()
                            ? runGameUninstaller(gameId, uninstaller)
                            : removeGameByClient(gameId);
    createUninstallFileForServer(gameId);
    return result;
}

bool GameRegularModel::removeGameByClient(int gameId)
{
    const auto repo = ModelProvider::getModel<RepositoryModel>();
    const QString install = repo->installPath(gameId);
    // The games whose information the uninstall flow fetches first are those installed from
    // per-version file lists.
    const bool listed = needsGameInfoForUninstall(gameId);
    const bool present = !install.isEmpty() && QFileInfo(install).isDir();
    // A stored folder that is a root, a system or home folder, or one of the client's own is
    // never removed as a whole.
    if (present && !listed) {
        QString reason;
        if (!UninstallFolderGuard::mayRemove(install, clientUninstallProtection(), &reason)) {
            SPDLOG_ERROR("uninstall of game {} refused: install folder {} {}", gameId,
                         install.toStdString(), reason.toStdString());
            return false;
        }
    }

    removeShortcuts(gameId);
    if (present)
        removeInstallation(gameId, install, listed);
    // A K204 edition's working data goes whether or not its install folder was there.
    if (isK204EditionId(gameId)) {
        const auto title = K204Model::modelForGameId(gameId);
        if (title && !title->clearWriteLocation())
            SPDLOG_INFO("game {}: no K204 data folder to remove", gameId);
    }
    return true;
}

void GameRegularModel::removeInstallation(int gameId, const QString &install, bool listed)
{
    const auto repo = ModelProvider::getModel<RepositoryModel>();
    // A K204 edition's title stays while any edition's pipeline patches or extend-downloads
    // through it.
    if (!isK204EditionId(gameId) || !isAnyK204PipelineUsingTheTitle()) {
        const auto states = ModelProvider::getModel<GameStateModel>();
        const QString exe = states ? states->resolveGameExePath(gameId) : QString();
        if (!exe.isEmpty())
            Util::closeAllProcessesOfExecutable(exe, gameId == kSlowClosingGameId ? 15000 : 4000,
                                                2000, true, true, 100);
    }
    if (listed) {
        QString version = repo->updateVersionCode(gameId);
        if (version.isEmpty())
            version = repo->versionCode(gameId);
        if (version.isEmpty())
            version = repo->downloadVersionCode(gameId);
        removePatchFiles(gameId, version);
        removeInstalledFiles(gameId, version);
    } else {
        const bool removed = Util::removeTree(install);
        qDebug() << "delete " + install + "ret: " << removed;
    }
}

bool GameRegularModel::runGameUninstaller(int gameId, const QString &uninstaller)
{
    const auto repo = ModelProvider::getModel<RepositoryModel>();
    const auto games = ModelProvider::getModel<MyGamesModel>();
    // The uninstaller is game content: it runs only from inside the install folder and, when the
    // version's files list it, with their checksum.
    qint64 processId = 0;
    quint32 exitCode = quint32(-1);
    if (ProgramRunner::checkProgram(uninstaller, repo->installPath(gameId),
                                    games ? games->getGameVersionRecord(gameId).files
                                          : std::vector<DownloadFileEntry>())) {
        ProgramRunner runner(uninstaller, QProcess::splitCommand(repo->uninstParams(gameId)));
        const int started = runner.start();
        if (started == platform::kErrorCancelled)
            qDebug() << "elevation of privilege dennied.";
        else if (started == platform::kErrorFileNotFound)
            qDebug() << "execution of file not found.";
        if (started == platform::kStartedElevated) {
            exitCode = runner.waitForExit(-1);
            processId = runner.pid();
        }
    } else {
        qDebug() << "execution of file not found.";
    }
    const bool result = exitCode == 0;
    if (result) {
        if (!isV63PairInstalled(gameId)) {
            const QString shortcut = repo->shortcutPath(gameId);
            if (!shortcut.isEmpty()) {
                QFile::remove(shortcut);
                Util::refreshDesktop();
            }
            const QString startMenu = repo->startMenuPath(gameId);
            if (!startMenu.isEmpty())
                QFile::remove(startMenu);
        }
        if (QFileInfo::exists(uninstaller))
            QFile::remove(uninstaller);
    }
    qCritical() << "Script Uninstall Game with Exit Code: " << qint32(exitCode)
                << ", with id: " << processId;
    return result;
}

void GameRegularModel::removeShortcuts(int gameId)
{
    const auto repo = ModelProvider::getModel<RepositoryModel>();
    const auto games = ModelProvider::getModel<MyGamesModel>();
    if (!repo || !games)
        return;
    if (games->supportMultiPkg(gameId) && repo->isT559Game(gameId)) {
        int recorded = 0;
        for (const QString &package : games->getMultiPkgIds(gameId)) {
            if (!repo->versionCode(gameId, package.toStdString()).isEmpty())
                ++recorded;
        }
        if (recorded > 1)
            return;
    }
    if (isV63PairInstalled(gameId) || gameId == kY38MainAppId)
        return;
    const QString shortcut = repo->shortcutPath(gameId);
    if (!shortcut.isEmpty() && QFileInfo::exists(shortcut)) {
        QFile::remove(shortcut);
        Util::refreshDesktop();
    }
    const QString startMenu = repo->startMenuPath(gameId);
    if (!startMenu.isEmpty() && QFileInfo::exists(startMenu))
        QFile::remove(startMenu);
}

void GameRegularModel::removePatchFiles(int gameId, const QString &version)
{
    const auto repo = ModelProvider::getModel<RepositoryModel>();
    UninstallLog log(gameId);
    Util::ListedRemoval::removePatchListEntries(
        repo->installPath(gameId), versionListPath(gameId, version, QStringLiteral("_patch")), log);
}

void GameRegularModel::removeInstalledFiles(int gameId, const QString &version)
{
    const auto repo = ModelProvider::getModel<RepositoryModel>();
    UninstallLog log(gameId);
    Util::ListedRemoval::removeVersionListFiles(repo->installPath(gameId),
                                                versionListPath(gameId, version, QString()), log);
}
