// Byte buffers handed out by capacity class and taken back, so block-sized buffers are reused
// instead of allocated afresh. One process-wide pool, BytesPool(), serves every task.
#pragma once

#include <atomic>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <type_traits>
#include <utility>
#include <vector>

namespace fetchrelay::utils {

// Makes new elements without a value: a buffer grown to a block's size costs memory only for the
// bytes later written into it.
template<class T>
struct DefaultInitAllocator : std::allocator<T>
{
    template<class U>
    struct rebind
    {
        using other = DefaultInitAllocator<U>;
    };
    DefaultInitAllocator() = default;
    template<class U>
    DefaultInitAllocator(const DefaultInitAllocator<U> &) noexcept
    {}
    template<class U>
    void construct(U *at) noexcept(std::is_nothrow_default_constructible_v<U>)
    {
        ::new (static_cast<void *>(at)) U;
    }
    template<class U, class... Args>
    void construct(U *at, Args &&...args)
    {
        ::new (static_cast<void *>(at)) U(std::forward<Args>(args)...);
    }
};

using Bytes = std::vector<char, DefaultInitAllocator<char>>;

// Appends `n` bytes with one copy: insert and assign would construct them one by one through the
// allocator above.
inline void append(Bytes &to, const char *data, std::size_t n)
{
    const std::size_t at = to.size();
    to.resize(at + n);
    if (n != 0)
        std::memcpy(to.data() + at, data, n);
}

class BytePool
{
public:
    // The most bytes idle buffers of all classes hold together.
    static constexpr std::size_t kIdleBudget = 1u << 20;

    // An empty buffer whose capacity is the class of `size`: the first of 4, 8, ... 65,536 that
    // holds it, above that `size` rounded up to a multiple of 131,072.
    Bytes Get(int size);
    // Takes a buffer back; the caller no longer uses it. A buffer whose capacity is no class, or
    // one that would raise the idle bytes of all classes together past kIdleBudget, is freed: the pool
    // keeps what the next few blocks and write buffers need, and idle buffers beyond that would
    // only hold memory that a download at its peak never gives back.
    void Put(Bytes b);

    // Bytes held by idle buffers.
    std::size_t idleBytes() const;

    static std::size_t capacityClass(int size);

private:
    // Idle buffers of one capacity.
    struct Idle
    {
        std::mutex mutex;
        std::vector<Bytes> buffers;
    };

    std::map<std::size_t, std::unique_ptr<Idle>> m_pool;
    mutable std::shared_mutex m_lock;
    std::atomic<std::size_t> m_idleBytes{0};
};

BytePool &BytesPool();

} // namespace fetchrelay::utils
