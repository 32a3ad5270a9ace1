// A cancellation tree: a context is cancelled by its cancel function or with its parent, once,
// and every wait that watches it (queues, sleeps, sockets, requests) wakes at once.
#pragma once

#include "Error.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

namespace fetchrelay {

inline const ErrorKind kCanceled{"context canceled"};
inline const ErrorKind kDeadlineExceeded{"context deadline exceeded"};

class Context;
using ContextPtr = std::shared_ptr<Context>;
using CancelFunc = std::function<void()>;
using CancelCauseFunc = std::function<void(const Error &)>;

// Removes a callback from its context when it is reset or destroyed. When the callback is running
// on another thread at that moment, it waits for it to return, so whatever the callback uses may
// be released right afterwards.
class CancelRegistration
{
public:
    CancelRegistration() = default;
    CancelRegistration(CancelRegistration &&other) noexcept;
    CancelRegistration &operator=(CancelRegistration &&other) noexcept;
    ~CancelRegistration() { reset(); }

    void reset();

private:
    friend class Context;
    CancelRegistration(std::shared_ptr<const Context> ctx, std::uint64_t id);

    std::shared_ptr<const Context> m_ctx;
    std::uint64_t m_id = 0;
};

class Context : public std::enable_shared_from_this<Context>
{
public:
    // The root: never cancelled.
    static ContextPtr background();

    ~Context();
    Context(const Context &) = delete;
    Context &operator=(const Context &) = delete;

    bool done() const;
    // No error until cancelled; then "context canceled", "context deadline exceeded" or the
    // cause given to the cancel function.
    Error err() const;
    // Blocks until the context is cancelled.
    void wait() const;

    // Runs `fn` once when the context is cancelled, on the cancelling thread; at once on the
    // calling thread when it already is. `fn` must not block.
    [[nodiscard]] CancelRegistration onCancel(std::function<void()> fn) const;

private:
    friend std::pair<ContextPtr, CancelCauseFunc> WithCancelCause(const ContextPtr &parent);
    friend class CancelRegistration;
    struct State;

    Context();
    void cancel(const Error &cause);
    void removeCallback(std::uint64_t id) const;

    std::unique_ptr<State> m_state;
    CancelRegistration m_parentRegistration;
};

// A child of `parent`; the function cancels it (and its children) with "context canceled".
std::pair<ContextPtr, CancelFunc> WithCancel(const ContextPtr &parent);
// The same, with the error that err() reports given to the cancel function.
std::pair<ContextPtr, CancelCauseFunc> WithCancelCause(const ContextPtr &parent);

// The error of a context cancelled by its cancel function.
Error canceledError();

} // namespace fetchrelay
