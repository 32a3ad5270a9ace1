// Byte buffers handed out by capacity class and taken back, so block-sized buffers are reused
// instead of allocated afresh. One process-wide pool, BytesPool(), serves every task.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <vector>

namespace fetchrelay::utils {

using Bytes = std::vector<char>;

class BytePool
{
public:
    // An empty buffer whose capacity is the class of `size`: the first of 4, 8, ... 65,536 that
    // holds it, above that `size` rounded up to a multiple of 131,072.
    Bytes Get(int size);
    // Takes a buffer back; the caller no longer uses it.
    void Put(Bytes b);

    static std::size_t capacityClass(int size);

private:
    // Idle buffers of one capacity.
    struct Idle
    {
        std::mutex mutex;
        std::vector<Bytes> buffers;
    };

    std::map<std::size_t, std::unique_ptr<Idle>> m_pool;
    std::vector<std::size_t> m_size; // capacities with a pool, ascending
    mutable std::shared_mutex m_lock;
};

BytePool &BytesPool();

} // namespace fetchrelay::utils
