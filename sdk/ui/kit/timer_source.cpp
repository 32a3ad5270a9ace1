/*
 * Runs repeating callbacks keyed by owner and id on one current source: Qt timers, or a
 * replacement while one is installed. The free functions check the thread and route starts to the
 * current source, while stops go to both, so a timer begun before an install is still found. Both
 * sources keep a map ordered by owner and then id, which puts one owner's timers side by side. An
 * owner has to stop its timers before it goes away.
 */
#include "timer_source.h"

#include "ui_defs.h"

#include <QCoreApplication>
#include <QThread>
#include <QTimer>

#include <algorithm>

namespace Tolv_DuiLib {
namespace {

// Not owned: the installed object has to stay alive until SetTimerSource is given null or another
// source.
TimerSource *g_installed = nullptr;

QtTimerSource &QtSource()
{
    // Never destroyed: timers of windows that outlive the application must not be touched.
    static QtTimerSource *qt_source = new QtTimerSource;
    return *qt_source;
}

} // namespace

void AssertGuiThread()
{
    Q_ASSERT_X(QCoreApplication::instance()
                   && QThread::currentThread() == QCoreApplication::instance()->thread(),
               "tkit", "window and timer calls belong to the GUI thread");
}

TimerSource &CurrentTimerSource()
{
    return g_installed ? *g_installed : QtSource();
}

void SetTimerSource(TimerSource *source)
{
    g_installed = source;
}

void StartKitTimer(const void *owner, unsigned id, int elapse_ms, TimerSource::Tick tick)
{
    AssertGuiThread();
    CurrentTimerSource().Start({owner, id}, std::max(elapse_ms, kMinimumElapseMs), std::move(tick));
}

// A timer stops on the source that started it: one started before a source was installed keeps
// running on the Qt timers, and its tick would reach an owner that is gone.
bool StopKitTimer(const void *owner, unsigned id)
{
    AssertGuiThread();
    const bool installed = g_installed && g_installed->Stop({owner, id});
    // The Qt source is asked first so that || cannot skip it; the result tells whether either
    // source had the timer.
    return QtSource().Stop({owner, id}) || installed;
}

void StopKitTimers(const void *owner)
{
    AssertGuiThread();
    if (g_installed)
        g_installed->StopAll(owner);
    QtSource().StopAll(owner);
}

QtTimerSource::QtTimerSource() = default;

QtTimerSource::~QtTimerSource()
{
    for (auto &entry : m_timers)
        delete entry.second;
}

void QtTimerSource::Start(Key key, int elapse_ms, Tick tick)
{
    // emplace leaves an existing key as it is, so the old timer has to go first.
    Stop(key);
    auto *timer = new QTimer;
    timer->setInterval(elapse_ms);
    QObject::connect(timer, &QTimer::timeout, timer, std::move(tick));
    timer->start();
    m_timers.emplace(key, timer);
}

bool QtTimerSource::Stop(Key key)
{
    const auto found = m_timers.find(key);
    if (found == m_timers.end())
        return false;
    found->second->stop();
    found->second->deleteLater(); // the tick being delivered may be the one stopping it
    m_timers.erase(found);
    return true;
}

void QtTimerSource::StopAll(const void *owner)
{
    // Id 0 sorts before the owner's other ids, so this finds its first timer whatever the id.
    auto it = m_timers.lower_bound({owner, 0});
    while (it != m_timers.end() && it->first.first == owner) {
        it->second->stop();
        it->second->deleteLater();
        it = m_timers.erase(it);
    }
}

bool QtTimerSource::IsRunning(Key key) const
{
    return m_timers.count(key) != 0;
}

void ManualTimerSource::Start(Key key, int elapse_ms, Tick tick)
{
    m_timers[key]
        = Entry{elapse_ms, m_now + elapse_ms, m_started++, std::make_shared<Tick>(std::move(tick))};
}

bool ManualTimerSource::Stop(Key key)
{
    return m_timers.erase(key) != 0;
}

void ManualTimerSource::StopAll(const void *owner)
{
    auto it = m_timers.lower_bound({owner, 0});
    while (it != m_timers.end() && it->first.first == owner)
        it = m_timers.erase(it);
}

bool ManualTimerSource::IsRunning(Key key) const
{
    return m_timers.count(key) != 0;
}

int ManualTimerSource::ElapseOf(Key key) const
{
    const auto found = m_timers.find(key);
    return found == m_timers.end() ? 0 : found->second.elapse;
}

// Timers of 10 and 25 ms started at 0 fire at 10, 20, 25 and 30 on Advance(30). The search begins
// again after each tick, because a tick may start or stop timers and so make a kept iterator
// invalid.
void ManualTimerSource::Advance(int ms)
{
    const std::int64_t until = m_now + ms;
    for (;;) {
        auto next = m_timers.end();
        for (auto it = m_timers.begin(); it != m_timers.end(); ++it) {
            if (it->second.due > until)
                continue;
            if (next == m_timers.end() || it->second.due < next->second.due
                || (it->second.due == next->second.due && it->second.order < next->second.order))
                next = it;
        }
        if (next == m_timers.end())
            break;
        m_now = next->second.due;
        // The next due time is set before the tick runs, so a tick that restarts its own timer has
        // the last word on it.
        next->second.due += next->second.elapse;
        const std::shared_ptr<Tick> tick = next->second.tick; // the tick may stop its own timer
        (*tick)();
    }
    m_now = until;
}

} // namespace Tolv_DuiLib
