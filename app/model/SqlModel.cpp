#include "SqlModel.h"

void SqlModel::appendHiddenGame(const QString &gameId)
{
    const int id = gameId.toInt();
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_hiddenGames.append(id);
    }
    emit sigAppendHiddenGame(id);
}

void SqlModel::removeHiddenGame(const QString &gameId)
{
    const int id = gameId.toInt();
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_hiddenGames.removeOne(id))
            return;
    }
    emit sigRemoveHiddenGame(id);
}

QList<int> SqlModel::hiddenGames() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_hiddenGames;
}
