#include "GameRegularModel.h"
#include "PatcherTable.h"

#include "RepositoryModel.h"

#include <QFileInfo>

bool GameRegularModel::isPatcherGame(int gameId)
{
    return !PatcherTable::tablePath(gameId).isEmpty();
}

bool GameRegularModel::hasPatcher(int gameId)
{
    const auto repo = repository();
    const QString folder = repo ? repo->installPath(gameId) : QString();
    return !folder.isEmpty() && QFileInfo::exists(PatcherTable::executable(folder, gameId));
}

void GameRegularModel::init()
{
    RegularDownloadModel::init();
    connectInstallCompletion();
}
