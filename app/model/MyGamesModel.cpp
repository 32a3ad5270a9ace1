#include "MyGamesModel.h"

bool isV63Game(int gameId)
{
    return gameId == 1 || gameId == 81;
}

bool MyGamesModel::supportMultiPkg(int) const
{
    return false;
}

std::vector<MultiPkgInfo> MyGamesModel::getMultiPkgInfo(int) const
{
    return {};
}

QStringList MyGamesModel::getMultiPkgIds(int gameId) const
{
    QStringList ids;
    for (const MultiPkgInfo &entry : getMultiPkgInfo(gameId))
        ids << QString::fromStdString(entry.pkg_index);
    return ids;
}

bool MyGamesModel::getAppType(int) const
{
    return false;
}

QString MyGamesModel::getPatchMd5FilePath(int) const
{
    return {};
}
