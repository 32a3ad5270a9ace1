#include "Context.h"

#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

namespace fetchrelay {

struct Context::State
{
    mutable std::mutex mutex;
    mutable std::condition_variable changed;
    bool done = false;
    Error err;
    std::uint64_t nextId = 1;
    std::map<std::uint64_t, std::function<void()>> callbacks;
    // The callback being run by the cancelling thread, so that removing it can wait for it.
    std::uint64_t runningId = 0;
    std::thread::id runner;
};

CancelRegistration::CancelRegistration(std::shared_ptr<const Context> ctx, std::uint64_t id)
    : m_ctx(std::move(ctx))
    , m_id(id)
{}

CancelRegistration::CancelRegistration(CancelRegistration &&other) noexcept
    : m_ctx(std::move(other.m_ctx))
    , m_id(std::exchange(other.m_id, 0))
{}

CancelRegistration &CancelRegistration::operator=(CancelRegistration &&other) noexcept
{
    if (this != &other) {
        reset();
        m_ctx = std::move(other.m_ctx);
        m_id = std::exchange(other.m_id, 0);
    }
    return *this;
}

void CancelRegistration::reset()
{
    if (m_ctx)
        m_ctx->removeCallback(m_id);
    m_ctx.reset();
    m_id = 0;
}

Context::Context()
    : m_state(std::make_unique<State>())
{}

Context::~Context() = default;

ContextPtr Context::background()
{
    static const ContextPtr root(new Context);
    return root;
}

bool Context::done() const
{
    std::lock_guard<std::mutex> lock(m_state->mutex);
    return m_state->done;
}

Error Context::err() const
{
    std::lock_guard<std::mutex> lock(m_state->mutex);
    return m_state->err;
}

void Context::wait() const
{
    std::unique_lock<std::mutex> lock(m_state->mutex);
    m_state->changed.wait(lock, [this] { return m_state->done; });
}

CancelRegistration Context::onCancel(std::function<void()> fn) const
{
    std::unique_lock<std::mutex> lock(m_state->mutex);
    if (m_state->done) {
        lock.unlock();
        fn();
        return {};
    }
    const std::uint64_t id = m_state->nextId++;
    m_state->callbacks.emplace(id, std::move(fn));
    return CancelRegistration(shared_from_this(), id);
}

void Context::removeCallback(std::uint64_t id) const
{
    std::unique_lock<std::mutex> lock(m_state->mutex);
    if (m_state->callbacks.erase(id) > 0)
        return;
    if (m_state->runner == std::this_thread::get_id())
        return; // removed from inside a callback of this cancellation
    m_state->changed.wait(lock, [&] { return m_state->runningId != id; });
}

void Context::cancel(const Error &cause)
{
    std::unique_lock<std::mutex> lock(m_state->mutex);
    if (m_state->done)
        return;
    m_state->done = true;
    m_state->err = cause;
    m_state->runner = std::this_thread::get_id();
    m_state->changed.notify_all();
    while (!m_state->callbacks.empty()) {
        auto first = m_state->callbacks.begin();
        m_state->runningId = first->first;
        std::function<void()> fn = std::move(first->second);
        m_state->callbacks.erase(first);
        lock.unlock();
        fn();
        lock.lock();
        m_state->runningId = 0;
        m_state->changed.notify_all();
    }
    m_state->runner = {};
    lock.unlock();
    m_parentRegistration.reset();
}

Error canceledError()
{
    static const Error canceled("context canceled", 0, &kCanceled);
    return canceled;
}

std::pair<ContextPtr, CancelCauseFunc> WithCancelCause(const ContextPtr &parent)
{
    ContextPtr child(new Context);
    std::weak_ptr<Context> weak = child;
    child->m_parentRegistration = parent->onCancel([weak, parent = std::weak_ptr<Context>(parent)] {
        const ContextPtr c = weak.lock();
        const ContextPtr p = parent.lock();
        if (c)
            c->cancel(p ? p->err() : canceledError());
    });
    return {child, [weak](const Error &cause) {
                if (const ContextPtr c = weak.lock())
                    c->cancel(cause);
            }};
}

std::pair<ContextPtr, CancelFunc> WithCancel(const ContextPtr &parent)
{
    auto [ctx, cancel] = WithCancelCause(parent);
    return {ctx, [cancel = std::move(cancel)] {
                cancel(canceledError());
            }};
}

} // namespace fetchrelay
