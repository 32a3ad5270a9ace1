#include "GameRegularModel.h"

bool GameRegularModel::isDownloading(int) const
{
    return false;
}

bool GameRegularModel::isUndeletedErrorFile(const QString &path) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_undeletedErrorFiles.contains(path);
}

void GameRegularModel::removeUndeletedErrorFile(const QString &path)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_undeletedErrorFiles.remove(path);
}

void GameRegularModel::onAllTypeDownloadComplete(int gameId)
{
    emit sigDownloadComplete(gameId);
}
