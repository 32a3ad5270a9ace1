/*
 * Keeps returned byte buffers in lists by capacity and hands them out again before allocating new
 * ones. Get works under the shared lock plus the mutex of one list, so requests for different
 * capacities do not block each other; Put takes the lock exclusively because it may add a list.
 */
#include "BytesPool.h"

#include <limits>

namespace fetchrelay::utils {
namespace {

constexpr std::size_t kLargestClass = 65536;
constexpr std::size_t kIncCap = 131072;

} // namespace

std::size_t BytePool::capacityClass(int size)
{
    // Also catches zero and negative sizes, which would turn into huge values in the conversion
    // below.
    if (size <= 4)
        return 4;
    const std::size_t wanted = std::size_t(size);
    if (wanted <= kLargestClass) {
        std::size_t c = 4;
        while (c < wanted)
            c <<= 1;
        return c;
    }
    // Rounds up: 200,000 + 131,071 divided by 131,072 is 2, which gives 262,144.
    return (wanted + kIncCap - 1) / kIncCap * kIncCap;
}

Bytes BytePool::Get(int size)
{
    const std::size_t capacity = capacityClass(size);
    {
        std::shared_lock<std::shared_mutex> lock(m_lock);
        auto it = m_pool.find(capacity);
        if (it != m_pool.end()) {
            Idle &idle = *it->second;
            std::lock_guard<std::mutex> idleLock(idle.mutex);
            if (!idle.buffers.empty()) {
                Bytes b = std::move(idle.buffers.back());
                idle.buffers.pop_back();
                m_idleBytes -= capacity;
                b.clear();
                return b;
            }
        }
    }
    Bytes b;
    b.reserve(capacity);
    return b;
}

void BytePool::Put(Bytes b)
{
    const std::size_t capacity = b.capacity();
    // The int limit is tested before the cast that relies on it. A capacity of 100 is dropped, as
    // its class is 128.
    if (capacity == 0 || capacity > std::size_t(std::numeric_limits<int>::max())
        || capacityClass(int(capacity)) != capacity)
        return;
    std::unique_lock<std::shared_mutex> lock(m_lock);
    // Only Put raises the total, and it does so under the exclusive lock, so a Get cannot push it
    // past the budget between this test and the addition.
    if (m_idleBytes + capacity > BytePool::kIdleBudget)
        return;
    auto it = m_pool.find(capacity);
    if (it == m_pool.end())
        it = m_pool.emplace(capacity, std::make_unique<Idle>()).first;
    Idle &idle = *it->second;
    std::lock_guard<std::mutex> idleLock(idle.mutex);
    m_idleBytes += capacity;
    idle.buffers.push_back(std::move(b));
}

std::size_t BytePool::idleBytes() const
{
    return m_idleBytes;
}

BytePool &BytesPool()
{
    static BytePool pool;
    return pool;
}

} // namespace fetchrelay::utils
