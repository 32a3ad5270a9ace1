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

void applyMovedInstall(int gameId, const QString &source, const QString &destination)
{
    const auto repo = ModelProvider::getModel<RepositoryModel>();
    const auto state = ModelProvider::getModel<GameStateModel>();
    if (!repo || !state) {
        SPDLOG_ERROR("data move: models closed, records of game {} not moved to {}", gameId,
                     destination.toStdString());
        return;
    }
    const QString uninstaller = repo->uninstallPath(gameId);
    state->setGameInstallDir(gameId, destination);
    repo->setInstallPath(gameId, destination, QString());
    // An uninstaller inside the game's folder keeps its place below the new folder; the records
    // rewrite below takes it along with the game's other paths.
    if (!uninstaller.isEmpty() && !liesInside(uninstaller, source))
        repo->setUninstallPath(
            gameId, QDir(destination).absoluteFilePath(QFileInfo(uninstaller).fileName()));
    const int rewritten = repo->relocateGamePaths(toBaseGameId(gameId), source, destination);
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
}
