// Stand-in for a job object with the kill-on-close limit and its completion port.
//
// The client becomes a child subreaper, so the orphans of everything it starts come back to it.
// A member is a process put into the job: its end is seen through its pidfd; while members live,
// /proc is scanned every 250 ms and a process in a member-led process group, or whose parent is a
// member, joins the job (one that starts and ends between two scans is missed). Closing the job
// kills every member and every member-led group that is still the one recorded (checked by start
// time), never the client's own group.
//
// The job's thread (the "port thread") also reaps: the children handed to it (detached starts,
// dropped StartedChild handles) when they end, and orphans that stayed zombies for the grace time
// (10 s), except pids claimed by a caller that waits for them itself. It never waits for "any
// child", since QProcess reaps its own.
//
// Errors are errno values.
#pragma once

#include <QString>

#include <chrono>
#include <functional>
#include <memory>

namespace platform {

class Job
{
public:
    enum class Event { Created, Exited };
    // Called on the job's thread, and on the assigning thread for the assigned process itself.
    // `imagePath` is "???" when the executable could not be read.
    using Listener = std::function<void(Event, const QString &imagePath)>;

    // The process-wide job.
    static Job &instance();

    // Makes the client a subreaper, starts the job's thread and creates the job. Again after
    // close() for a new job.
    void init(Listener listener);
    // Stops the thread, kills the members and their groups, then reaps what is ours.
    void close();
    bool isOpen() const;

    // Puts a running process into the job; 0, ESRCH when it is gone, EINVAL when the job is not
    // open. A process already in the job stays in it once.
    int assignProcess(qint64 pid);

    // A claimed pid is reaped only by its claimer. StartedChild claims its own child.
    void claim(qint64 pid);
    void release(qint64 pid);
    bool isClaimed(qint64 pid) const;

    // The job's thread reaps the child when it ends; `pidfd` (or -1) passes to the job.
    void reapWhenEnded(qint64 pid, int pidfd);

    // Runs `task` on the job's thread and returns once it ran; false (task not run) when the job
    // is not open.
    bool runOnJobThread(const std::function<void()> &task);
    bool isJobThread() const;

    // How long an orphan may stay a zombie before the thread reaps it (10 s).
    void setOrphanGrace(std::chrono::milliseconds grace);

    ~Job();

private:
    Job();
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace platform
