// Counts the calls running inside the emulator's interface library, so that it is freed only
// when none runs: every call through one of its function pointers enters the gate before it
// reads the pointer and leaves it after the call returns; the unload closes the gate and waits.
#pragma once

#include <condition_variable>
#include <mutex>

class RuvoCallGate
{
public:
    static RuvoCallGate &instance();

    // One call in the library while it lives; false (and nothing to leave) while the gate is
    // closed.
    class Entry
    {
    public:
        Entry();
        ~Entry();
        Entry(const Entry &) = delete;
        Entry &operator=(const Entry &) = delete;
        explicit operator bool() const { return m_entered; }

    private:
        bool m_entered;
    };

    // Lets no further call in and returns once none runs. Never from inside a call.
    void close();
    // Lets calls in again.
    void open();
    // Whether close() has begun (and open() not followed): for tests that wait on it.
    bool closing() const;

private:
    RuvoCallGate() = default;
    bool enter();
    void leave();

    mutable std::mutex m_mutex;
    std::condition_variable m_idle;
    int m_inFlight = 0;
    bool m_closed = false;
};
