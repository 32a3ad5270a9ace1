#include "worker/DownloadTurn.h"

DownloadTurn &DownloadTurn::instance()
{
    static DownloadTurn turn;
    return turn;
}

bool DownloadTurn::take(int edition)
{
    QMutexLocker locker(&m_lock);
    if (m_holder != -1 && m_holder != edition)
        return false;
    m_holder = edition;
    return true;
}

void DownloadTurn::release(int edition)
{
    QMutexLocker locker(&m_lock);
    if (m_holder == edition)
        m_holder = -1;
}

int DownloadTurn::holder() const
{
    QMutexLocker locker(&m_lock);
    return m_holder;
}
