// Tasks that report what happens to them, for the loop, thread and timer tests.
#pragma once

#include "task.h"
#include "waitable_event.h"

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// The order in which tasks ran, by name.
class RunOrder
{
public:
    void add(const std::string &name)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_names.push_back(name);
    }
    std::vector<std::string> names() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_names;
    }

private:
    mutable std::mutex m_mutex;
    std::vector<std::string> m_names;
};

// What happened to one task: whether and where it ran and was destroyed.
struct Probe
{
    std::atomic<int> runs{0};
    std::atomic<int> destructions{0};
    std::thread::id runThread;
    std::thread::id destroyThread;
    qbase::WaitableEvent destroyed{true, false};
};

class ProbeTask : public qbase::Task
{
public:
    explicit ProbeTask(Probe &probe, std::function<void()> body = {})
        : m_probe(probe)
        , m_body(std::move(body))
    {}
    ~ProbeTask() override
    {
        m_probe.destroyThread = std::this_thread::get_id();
        ++m_probe.destructions;
        m_probe.destroyed.Signal();
    }
    void Run() override
    {
        m_probe.runThread = std::this_thread::get_id();
        ++m_probe.runs;
        if (m_body)
            m_body();
    }

private:
    Probe &m_probe;
    std::function<void()> m_body;
};

// A task that runs `body`.
inline qbase::Task *task(std::function<void()> body)
{
    return qbase::NewRunnableFunction(std::move(body));
}
