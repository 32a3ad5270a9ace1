// A scope guard: runs a function when the scope ends, unwinding included.
#pragma once

#include <utility>

namespace fetchrelay {

template<class F>
class OnExit
{
public:
    explicit OnExit(F fn)
        : m_fn(std::move(fn))
    {}
    ~OnExit() { m_fn(); }
    OnExit(const OnExit &) = delete;
    OnExit &operator=(const OnExit &) = delete;

private:
    F m_fn;
};

} // namespace fetchrelay
