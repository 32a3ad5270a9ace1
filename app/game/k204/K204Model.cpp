#include "K204Model.h"

#include "LauncherMgr.h"
#include "ModelProvider.h"

#include <spdlog/spdlog.h>

std::shared_ptr<K204Model> K204Model::modelForEdition(int edition)
{
    switch (edition) {
    case 1:
        return ModelProvider::getModel<K204PTRModel>();
    case 2:
        return ModelProvider::getModel<K204OctModel>();
    case 3:
        return ModelProvider::getModel<K204TwoModel>();
    default:
        return ModelProvider::getModel<K204Model>();
    }
}

void K204Model::init()
{
    SPDLOG_INFO("[k204] model init");
}

void K204Model::uninit()
{
    SPDLOG_INFO("[k204] model uninit");
}

void K204Model::setGameWinId(quint64 id)
{
    SPDLOG_INFO("[k204] setGameWinId {}", id);
    m_gameWinId = id;
    LauncherMgr::instanceOf(edition())->gameWindow = id;
}

void K204Model::setPatchFromGame(bool fromGame)
{
    QMutexLocker locker(&m_lock);
    m_patchFromGame = fromGame;
}

bool K204Model::isPatchFromGame() const
{
    if (edition() != 0)
        return false;
    QMutexLocker locker(&m_lock);
    return m_patchFromGame;
}
