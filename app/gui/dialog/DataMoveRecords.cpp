#include "DataMoveRecords.h"

#include "GameRegularModel.h"
#include "GameRunTables.h"
#include "GameStateModel.h"
#include "ModelProvider.h"
#include "RepositoryModel.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <spdlog/spdlog.h>

namespace {

bool liesInside(const QString &path, const QString &folder)
{
    return QDir::cleanPath(path).startsWith(QDir::cleanPath(folder) + QLatin1Char('/'));
}

} // namespace

bool applyMovedInstall(int gameId, const QString &source, const QString &destination)
{
    const auto repo = ModelProvider::getModel<RepositoryModel>();
    const auto state = ModelProvider::getModel<GameStateModel>();
    if (!repo || !state) {
        SPDLOG_ERROR("data move: models closed, records of game {} not moved to {}", gameId,
                     destination.toStdString());
        return false;
    }
    const QString uninstaller = repo->uninstallPath(gameId);
    const QString installPath = repo->installPath(gameId);
    const QString installDir = state->getGameInstallDir(gameId);
    state->setGameInstallDir(gameId, destination);
    repo->setInstallPath(gameId, destination, QString());
    // An uninstaller inside the game's folder keeps its place below the new folder; the records
    // rewrite below takes it along with the game's other paths.
    const bool uninstallerMoved = !uninstaller.isEmpty() && !liesInside(uninstaller, source);
    if (uninstallerMoved)
        repo->setUninstallPath(
            gameId, QDir(destination).absoluteFilePath(QFileInfo(uninstaller).fileName()));
    const int rewritten = repo->relocateGamePaths(toBaseGameId(gameId), source, destination);
    if (!repo->sync()) {
        SPDLOG_ERROR("data move: records of game {} cannot be written, the game stays in {}",
                     gameId, source.toStdString());
        repo->relocateGamePaths(toBaseGameId(gameId), destination, source);
        state->setGameInstallDir(gameId, installDir);
        repo->setInstallPath(gameId, installPath, QString());
        if (uninstallerMoved)
            repo->setUninstallPath(gameId, uninstaller);
        return false;
    }
    SPDLOG_INFO("data move: game {} now in {}, {} more records moved", gameId,
                destination.toStdString(), rewritten);

    // The shortcut reads the library model, which belongs to the GUI thread.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [gameId] {
            if (const auto regular = ModelProvider::getModel<GameRegularModel>())
                regular->createDesktopShortcutDefault(gameId);
        },
        Qt::QueuedConnection);
    return true;
}
