#include "GameRegularModel.h"

bool GameRegularModel::isDownloading(int) const
{
    return false;
}
