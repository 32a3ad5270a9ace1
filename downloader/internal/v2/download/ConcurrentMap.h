// A map that many tasks read and write at once (Go's sync.Map as the engine uses it): each call
// is atomic on its own; a copy or a walk sees every entry's value from some moment during it.
#pragma once

#include <map>
#include <mutex>
#include <optional>

namespace fetchrelay::download {

template<class K, class V>
class ConcurrentMap
{
public:
    std::optional<V> Load(const K &key) const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const auto it = m_map.find(key);
        if (it == m_map.end())
            return std::nullopt;
        return it->second;
    }
    bool Contains(const K &key) const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_map.count(key) > 0;
    }
    void Store(const K &key, V value)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_map[key] = std::move(value);
    }
    void Delete(const K &key)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_map.erase(key);
    }
    std::size_t size() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_map.size();
    }
    std::map<K, V> copy() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_map;
    }
    void replace(std::map<K, V> entries)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_map = std::move(entries);
    }

private:
    mutable std::mutex m_mutex;
    std::map<K, V> m_map;
};

} // namespace fetchrelay::download
