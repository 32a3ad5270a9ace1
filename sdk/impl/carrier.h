// A carrier: a move-only callable that owns copies of its inputs, for results that cross from
// the net thread to the game's UI thread (and work that crosses the other way). It never points
// into a record its sender keeps.
#pragma once

#include <memory>
#include <type_traits>
#include <utility>

class Carrier
{
public:
    Carrier() = default;
    template <class Callable,
              class = std::enable_if_t<!std::is_same_v<std::decay_t<Callable>, Carrier>>>
    Carrier(Callable callable)
        : m_body(std::make_unique<Body<Callable>>(std::move(callable)))
    {}
    Carrier(Carrier &&) = default;
    Carrier &operator=(Carrier &&) = default;
    Carrier(const Carrier &) = delete;
    Carrier &operator=(const Carrier &) = delete;

    explicit operator bool() const { return m_body != nullptr; }
    void operator()() { m_body->Run(); }

private:
    struct Base
    {
        virtual ~Base() = default;
        virtual void Run() = 0;
    };
    template <class Callable>
    struct Body : Base
    {
        explicit Body(Callable c)
            : callable(std::move(c))
        {}
        void Run() override { callable(); }
        Callable callable;
    };

    std::unique_ptr<Base> m_body;
};
