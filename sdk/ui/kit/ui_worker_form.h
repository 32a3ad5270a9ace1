// The core's hidden worker window: the road of work to the game's UI thread. Each posted task
// runs once on the thread that created the window, in posting order, as message 1025.
#pragma once

#include "posted_message.h"
#include "task.h"

#include <atomic>
#include <functional>

class CUIWorkerForm
{
public:
    static constexpr unsigned kTaskMessage = tkit::kWmTask;

    // Creates the window on the calling thread (the application object must exist); a window
    // made earlier is closed first.
    bool CreateWorkerWindow();
    // Queues `task`; false, with the task released unrun, without a window.
    bool PostTask(qbase::Task *task);
    // The same for a function, which runs once.
    bool PostTask(std::function<void()> work);
    // Posts the close: tasks queued ahead of it still run, those behind it are released.
    void DestroyWorkerWindow();
    bool IsCreated() const { return m_window != 0; }

private:
    std::atomic<tkit::WindowHandle> m_window{0};
};
