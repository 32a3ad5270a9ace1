// Window and control timers (SetTimer/KillTimer). Each timer is keyed by its owner (a window or a
// control) and its id; starting a running key restarts it with the new elapse. An elapse below
// kMinimumElapseMs runs at that minimum, the system's shortest interval. Both kinds of timer run
// on one source, which tests replace with a ManualTimerSource. GUI thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <utility>

class QTimer;

namespace Tolv_DuiLib {

constexpr int kMinimumElapseMs = 10;

class TimerSource
{
public:
    using Tick = std::function<void()>;
    using Key = std::pair<const void *, unsigned>;

    virtual ~TimerSource() = default;
    virtual void Start(Key key, int elapse_ms, Tick tick) = 0;
    // False when no such timer runs.
    virtual bool Stop(Key key) = 0;
    virtual void StopAll(const void *owner) = 0;
    virtual bool IsRunning(Key key) const = 0;
};

// The source every kit timer uses; the Qt-timer one unless a test installed another. Installing
// null restores the Qt-timer source.
TimerSource &CurrentTimerSource();
void SetTimerSource(TimerSource *source);

// Starts (or restarts) the timer through the current source, raising the elapse to the minimum.
// A stop reaches the Qt-timer source as well as an installed one.
void StartKitTimer(const void *owner, unsigned id, int elapse_ms, TimerSource::Tick tick);
bool StopKitTimer(const void *owner, unsigned id);
void StopKitTimers(const void *owner);

class QtTimerSource : public TimerSource
{
public:
    QtTimerSource();
    ~QtTimerSource() override;
    void Start(Key key, int elapse_ms, Tick tick) override;
    bool Stop(Key key) override;
    void StopAll(const void *owner) override;
    bool IsRunning(Key key) const override;

private:
    std::map<Key, QTimer *> m_timers;
};

// A hand-driven source: Advance moves its clock and fires every timer that falls due on the way,
// in the order of their due times (ties in the order they were started).
class ManualTimerSource : public TimerSource
{
public:
    void Start(Key key, int elapse_ms, Tick tick) override;
    bool Stop(Key key) override;
    void StopAll(const void *owner) override;
    bool IsRunning(Key key) const override;

    void Advance(int ms);
    std::int64_t Now() const { return m_now; }
    // The elapse a running timer was started with; 0 when it does not run.
    int ElapseOf(Key key) const;

private:
    struct Entry
    {
        int elapse;
        std::int64_t due;
        std::uint64_t order;
        std::shared_ptr<Tick> tick;
    };
    std::map<Key, Entry> m_timers;
    std::int64_t m_now = 0;
    std::uint64_t m_started = 0;
};

} // namespace Tolv_DuiLib
