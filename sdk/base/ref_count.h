// Reference counting shared by tasks and message pumps.
#pragma once

#include <atomic>
#include <cstdint>
#include <utility>

namespace qbase {

// An object made with `new` that deletes itself when the last reference is released. The count
// starts at 0: whoever takes the first reference owns it from then on.
class ThreadSafeRefCount
{
public:
    ThreadSafeRefCount(const ThreadSafeRefCount &) = delete;
    ThreadSafeRefCount &operator=(const ThreadSafeRefCount &) = delete;

    void AddRef() const { m_count.fetch_add(1, std::memory_order_relaxed); }
    // Deletes the object when this was the last reference; the caller must not touch it after.
    void Release() const
    {
        if (m_count.fetch_sub(1, std::memory_order_acq_rel) == 1)
            delete this;
    }

protected:
    ThreadSafeRefCount() = default;
    virtual ~ThreadSafeRefCount() = default;

private:
    mutable std::atomic<std::int32_t> m_count{0};
};

// One counted reference, taken on construction and released on destruction.
template<typename T>
class RefPtr
{
public:
    RefPtr() = default;
    RefPtr(T *object)
        : m_object(object)
    {
        if (m_object)
            m_object->AddRef();
    }
    RefPtr(const RefPtr &other)
        : RefPtr(other.m_object)
    {}
    RefPtr(RefPtr &&other) noexcept
        : m_object(std::exchange(other.m_object, nullptr))
    {}
    ~RefPtr() { reset(); }
    RefPtr &operator=(RefPtr other) noexcept
    {
        std::swap(m_object, other.m_object);
        return *this;
    }

    void reset()
    {
        if (T *object = std::exchange(m_object, nullptr))
            object->Release();
    }
    T *get() const { return m_object; }
    T *operator->() const { return m_object; }
    explicit operator bool() const { return m_object != nullptr; }

private:
    T *m_object = nullptr;
};

} // namespace qbase
