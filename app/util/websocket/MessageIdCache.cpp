#include "MessageIdCache.h"

namespace ws {

MessageIdCache &MessageIdCache::instance()
{
    static MessageIdCache *cache = new MessageIdCache; // never destroyed: used until exit
    return *cache;
}

bool MessageIdCache::contains(const QString &id) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_ids.contains(id);
}

void MessageIdCache::put(const QString &id)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_ids.contains(id))
        return;
    m_ids.insert(id);
    m_order.push_back(id);
    if (m_order.size() > kCapacity) {
        m_ids.remove(m_order.front());
        m_order.pop_front();
    }
}

} // namespace ws
