// The ids of the push messages received so far, process-wide, so that a message delivered again
// (after a reconnect or a new token too) is dropped. Keeps the last 10,000 ids; the oldest goes
// first. Thread-safe; created once on first use and never destroyed.
#pragma once

#include <QSet>
#include <QString>

#include <deque>
#include <mutex>

namespace ws {

class MessageIdCache
{
public:
    static constexpr std::size_t kCapacity = 10000;

    static MessageIdCache &instance();

    bool contains(const QString &id) const;
    // Adds `id` (a known id stays where it is); beyond the capacity the oldest id goes.
    void put(const QString &id);

private:
    MessageIdCache() = default;

    mutable std::mutex m_mutex;
    std::deque<QString> m_order;
    QSet<QString> m_ids;
};

} // namespace ws
