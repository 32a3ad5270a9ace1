// Tasks: the units of work that one thread hands to another thread's message loop.
//
// A task is made with `new` (count 0); posting it to a loop gives the loop the only reference,
// the loop runs it once on its thread and releases it, or releases it unrun when the loop ends.
#pragma once

#include "ref_count.h"

#include <functional>
#include <tuple>
#include <type_traits>
#include <utility>

namespace qbase {

class Task : public ThreadSafeRefCount
{
public:
    virtual void Run() = 0;
};

class CancelableTask : public Task
{
public:
    // After this, Run does nothing.
    virtual void Cancel() = 0;
};

// Calls `method` of `receiver` with copies of the arguments stored when the task was made. The
// receiver is not kept alive: its owner makes sure it outlives the loop, or cancels the task.
template<typename T, typename Method, typename Params>
class RunnableMethod : public CancelableTask
{
public:
    RunnableMethod(T *receiver, Method method, Params params)
        : m_receiver(receiver)
        , m_method(method)
        , m_params(std::move(params))
    {}

    void Run() override
    {
        if (m_receiver)
            std::apply([this](auto &...args) { (m_receiver->*m_method)(args...); }, m_params);
    }
    void Cancel() override { m_receiver = nullptr; }

private:
    T *m_receiver;
    Method m_method;
    Params m_params;
};

// A task over a member function; reference parameters get a reference to the stored copy.
template<typename T, typename... MethodArgs, typename... Args>
CancelableTask *NewRunnableMethod(T *receiver, void (T::*method)(MethodArgs...), Args &&...args)
{
    using Params = std::tuple<std::decay_t<Args>...>;
    return new RunnableMethod<T, void (T::*)(MethodArgs...), Params>(
        receiver, method, Params(std::forward<Args>(args)...));
}

// Calls a free function (which may be null: then nothing happens) with a copy of each stored
// argument.
template<typename Function, typename Params>
class RunnableFunction : public Task
{
public:
    RunnableFunction(Function function, Params params)
        : m_function(function)
        , m_params(std::move(params))
    {}

    void Run() override
    {
        if (m_function)
            std::apply([this](const auto &...args) { m_function(args...); }, m_params);
    }

private:
    Function m_function;
    Params m_params;
};

using Closure = std::function<void()>;
using ClosureInvoker = void (*)(Closure);

// The invoker that calls its copy of the closure once.
void InvokeClosure(Closure closure);

// A task that runs `invoker` with a copy of `closure`; the stored closure stays intact. Posters
// post only non-empty closures.
Task *NewRunnableFunction(ClosureInvoker invoker, Closure closure);
// The same with InvokeClosure.
Task *NewRunnableFunction(Closure closure);

} // namespace qbase
