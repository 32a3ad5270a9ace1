/*
 * Runs each install script on its own thread and ends scripts by killing their process group.
 * run() stores an entry whose Run is shared with the thread; execute() publishes the group there,
 * waits, and reports through `done`. cancel() and stop() set the ended mark in the same Run, which
 * keeps `done` from being called. Where both locks are needed, m_mutex is taken before the Run's
 * mutex, and execute() takes just the second.
 */
#include "ScriptThreads.h"

#include "ProgramRunner.h"
#include "ShellLayer.h"

#include <spdlog/spdlog.h>

#include <cerrno>
#include <csignal>
#include <cstring>

// What the thread and its owner share. `group` is the script's process group while the script or
// a member of its group may still be waited for; `ended` says a cancel or the exit ended it.
struct ScriptThreads::Run
{
    std::mutex mutex;
    qint64 group = 0;
    bool ended = false;
    bool finished = false;

    // Kills the script's process group once it is known; called with `mutex` held.
    void endGroup()
    {
        ended = true;
        // A negative pid signals the whole group: group 4321 becomes kill(-4321, SIGKILL). Group 0
        // must not be passed on, as kill(0) would hit the client's own group. ESRCH means that the
        // group is already gone.
        if (group > 0 && ::kill(-pid_t(group), SIGKILL) != 0 && errno != ESRCH)
            SPDLOG_ERROR("install script group {} could not be ended: {}", group,
                         std::strerror(errno));
    }
};

ScriptThreads::~ScriptThreads()
{
    stop();
}

void ScriptThreads::run(int gameId, const QString &program, const QStringList &arguments,
                        Check check, Done done)
{
    // Held until the entry is stored, so stop() either finds the new thread in the list or has set
    // m_stopped before it could start.
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_stopped)
        return;
    joinFinished();
    auto run = std::make_shared<Run>();
    m_entries.push_back({gameId, run,
                         std::thread([run, program, arguments, check = std::move(check),
                                      done = std::move(done)] {
                             execute(run, program, arguments, check, done);
                         })});
}

void ScriptThreads::execute(const std::shared_ptr<Run> &run, const QString &program,
                            const QStringList &arguments, const Check &check, const Done &done)
{
    Outcome outcome;
    ProgramRunner runner(program, arguments);
    outcome.started = check() ? runner.start() : platform::kErrorFileNotFound;
    // Any other code skips the waits, and `done` gets it with pid 0 and no child codes.
    if (outcome.started == platform::kStartedElevated) {
        {
            std::lock_guard<std::mutex> lock(run->mutex);
            // The script leads its own process group; a cancel that came before it started ends
            // it now.
            outcome.pid = runner.pid();
            run->group = outcome.pid;
            if (run->ended)
                run->endGroup();
        }
        // Both waits run without the lock, so that cancel() can take it and kill the group
        // meanwhile.
        outcome.scriptCode = runner.waitForExit(-1);
        outcome.childCodes = runner.waitForChildren();
    }
    bool ended;
    {
        std::lock_guard<std::mutex> lock(run->mutex);
        // Once the waits are over the system may give the number to another process, so it is
        // cleared before a late cancel could signal it.
        run->group = 0;
        run->finished = true;
        // Read under the same lock that sets `finished`: a cancel either came first and suppresses
        // `done`, or finds the run finished and leaves it alone.
        ended = run->ended;
    }
    // joinFinished() may wait for this call with m_mutex held, so `done` must not call back into
    // this object.
    if (!ended)
        done(outcome);
}

bool ScriptThreads::cancel(int gameId)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    bool found = false;
    for (Entry &entry : m_entries) {
        if (entry.gameId != gameId)
            continue;
        std::lock_guard<std::mutex> runLock(entry.run->mutex);
        if (entry.run->finished || entry.run->ended)
            continue;
        entry.run->endGroup();
        found = true;
    }
    return found;
}

void ScriptThreads::stop()
{
    std::list<Entry> entries;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopped = true;
        // The entries are taken out so that the joins below run without m_mutex; a second stop()
        // finds an empty list.
        entries.swap(m_entries);
        for (Entry &entry : entries) {
            std::lock_guard<std::mutex> runLock(entry.run->mutex);
            if (!entry.run->finished)
                entry.run->endGroup();
        }
    }
    for (Entry &entry : entries)
        entry.thread.join();
}

int ScriptThreads::running() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    int count = 0;
    for (const Entry &entry : m_entries) {
        std::lock_guard<std::mutex> runLock(entry.run->mutex);
        // A cancelled run still counts until its waits have returned.
        count += entry.run->finished ? 0 : 1;
    }
    return count;
}

void ScriptThreads::joinFinished()
{
    for (auto entry = m_entries.begin(); entry != m_entries.end();) {
        // The inner lock must be released before the erase, which can destroy the Run together
        // with its mutex.
        bool finished;
        {
            std::lock_guard<std::mutex> runLock(entry->run->mutex);
            finished = entry->run->finished;
        }
        if (finished) {
            entry->thread.join();
            entry = m_entries.erase(entry);
        } else {
            ++entry;
        }
    }
}
