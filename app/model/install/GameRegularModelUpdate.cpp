// After-update actions: the installers an update's script names, run before the install
// completion, and the deletions the installed build's script names, run after it.
#include "GameRegularModel.h"
#include "GameRegularModelInstallerTask.h"

#include "Directories.h"
#include "InstallPaths.h"
#include "ModelProvider.h"
#include "MyGamesModel.h"
#include "RepositoryModel.h"

#include <QFile>
#include <QFileInfo>

#include <spdlog/spdlog.h>

namespace {

bool runsAsInstaller(const UpdateAction &action)
{
    return action.type == 2 && action.admin_required != 0;
}

} // namespace

void GameRegularModel::afterUpdate(int gameId)
{
    const std::vector<UpdateAction> actions =
        library()->getVersionUpdateActions(gameId);
    if (actions.empty()) {
        onInstallSuccess(gameId);
        return;
    }
    const int installers = int(std::count_if(actions.begin(), actions.end(), runsAsInstaller));
    if (installers == 0) {
        SPDLOG_WARN("no dx installed, will invoke onInstallSuccess");
        onInstallSuccess(gameId);
        return;
    }
    // The count is set before any installer starts: a missing one reports at once.
    m_preReqFinished[gameId] = 0;
    m_preReqPending[gameId] = installers;
    for (const UpdateAction &action : actions)
        if (runsAsInstaller(action))
            afterUpdateHandle(gameId, true, QString::fromStdString(action.path));
}

void GameRegularModel::afterUpdateHandle(int gameId, bool, const QString &path)
{
    const QString installFolder = repository()->installPath(gameId);
    QString reason;
    const QString full = InstallPaths::confinedJoin(
        installFolder, InstallPaths::withoutLeadingSeparators(path), &reason);
    if (full.isEmpty() || !QFileInfo(full).isFile()) {
        if (full.isEmpty())
            SPDLOG_ERROR("after-update installer {} refused: {}", path.toStdString(),
                         reason.toStdString());
        const QString shown = full.isEmpty() ? installFolder + path : full;
        SPDLOG_INFO("will install update dx, but file not exist {}",
                    (QLatin1Char('"') + shown + QLatin1Char('"')).toStdString());
        emit sigAfterUpdateActionFinish(gameId, kUpdateSetupTask.codes.notFound);
        return;
    }
    runInstaller(gameId, full, kUpdateSetupTask, [](GameRegularModel &model, int id, quint32 code) {
        emit model.sigAfterUpdateActionFinish(id, code);
    });
}

void GameRegularModel::checkAfterUpdateActions(int gameId)
{
    const auto games = library();
    std::vector<UpdateAction> actions = games->getInstalledBuildUpdateActions(gameId);
    if (actions.empty())
        actions = games->getUpdateActions(gameId);
    SPDLOG_INFO("RegularModel: {} after update actions need to delete", actions.size());
    const QString installFolder = repository()->installPath(gameId);
    for (const UpdateAction &action : actions) {
        if (action.type != 1 || action.scene != 2)
            continue;
        QString reason;
        const QString target = InstallPaths::confinedJoin(
            installFolder,
            InstallPaths::withoutLeadingSeparators(QString::fromStdString(action.path)), &reason);
        if (target.isEmpty()) {
            SPDLOG_ERROR("after-update deletion {} refused: {}", action.path,
                         reason.toStdString());
            continue;
        }
        const QFileInfo entry(target);
        if (!entry.exists() && !entry.isSymLink()) {
            SPDLOG_INFO("Path does not exist:{}", target.toStdString());
        } else if (entry.isDir() && !entry.isSymLink()) {
            if (Util::removeTree(target))
                SPDLOG_INFO("Deleted directory:{}", target.toStdString());
            else
                SPDLOG_INFO("Failed to delete directory:{}", target.toStdString());
        } else if (QFile::remove(target)) {
            SPDLOG_INFO("Deleted file:{}", target.toStdString());
        } else {
            SPDLOG_INFO("Failed to delete file:{}", target.toStdString());
        }
    }
}
