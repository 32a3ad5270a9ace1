#include "GameRegularModel.h"

bool GameRegularModel::isPatcherGame(int gameId)
{
    return gameId == 36 || gameId == 37 || gameId == 49;
}

void GameRegularModel::init()
{
    RegularDownloadModel::init();
    connectInstallCompletion();
}
