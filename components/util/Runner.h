// Moving work off the GUI thread and bringing results back onto it.
#pragma once

#include <QObject>
#include <QRunnable>
#include <QThreadPool>

#include <atomic>
#include <functional>

// Set once the application is quitting (by the main window's view model on aboutToQuit), never
// cleared. From then on Runner::runInThreadPool drops new tasks.
extern std::atomic<bool> appQuitting;

// A task on the process-wide thread pool. The pool deletes the Runner after run() has returned,
// which releases everything the task captured.
class Runner : public QObject, public QRunnable
{
public:
    using Task = std::function<void()>;

    explicit Runner(Task task);
    ~Runner() override;

    // Calls the task; an empty task does nothing.
    void run() override;

    // Starts `task` on threadPool() and returns at once. Once appQuitting is set, the task is
    // destroyed on the calling thread without running. Callable from any thread.
    static void runInThreadPool(Task task);

    // QThreadPool::globalInstance(), given at least 16 threads at the first call whatever the
    // processor count: its tasks mostly wait on servers, disks and other programs.
    static QThreadPool *threadPool();

    // Runs `task` on the GUI thread: at once when called there, otherwise queued behind the
    // tasks queued earlier from the same thread. The task must not be empty and is destroyed on
    // the GUI thread after it has run. Needs the application object. Callable from any thread.
    static void runInMainThread(Task task);

private:
    Task m_task;
};
