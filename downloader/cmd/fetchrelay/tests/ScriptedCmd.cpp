#include "ScriptedCmd.h"

#include "base/ErrorCollector.h"

#include <nlohmann/json.hpp>

namespace fetchrelay::cmd {

// Reads a script such as {"runs":[{"send":[[2,"x"]],"raise":[302,"y"],"block":true}]}. Absent keys
// get defaults and an empty text gives an empty script, while malformed JSON throws.
Script Script::fromJson(const std::string &text)
{
    Script script;
    if (text.empty())
        return script;
    const nlohmann::json json = nlohmann::json::parse(text);
    for (const nlohmann::json &run : json.value("runs", nlohmann::json::array())) {
        ScriptedRun scripted;
        for (const nlohmann::json &record : run.value("send", nlohmann::json::array()))
            scripted.send.emplace_back(record.at(0).get<int>(), record.at(1).get<std::string>());
        if (run.contains("raise"))
            scripted.raise.emplace(run["raise"].at(0).get<int>(),
                                   run["raise"].at(1).get<std::string>());
        scripted.blockUntilCancelled = run.value("block", false);
        script.runs.push_back(scripted);
    }
    script.pauseNeverReturns = json.value("pauseNeverReturns", false);
    return script;
}

void ScriptedCmd::send(int code, const std::string &data)
{
    SendFunction send;
    {
        // Like the engine's state queue: a record sent before the forwarder is set is lost.
        std::lock_guard<std::mutex> lock(m_mutex);
        // The function is copied under the lock and called outside it, so a callback may call back
        // into this object without a deadlock.
        send = m_send;
    }
    if (send)
        send(code, data);
}

void ScriptedCmd::Download(const ContextPtr &ctx)
{
    std::size_t run = 0;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Runs count from 1, and the number shows up in the recorded calls, as in "download 1".
        run = ++m_runs;
        m_downloading = true;
        m_calls.push_back("download " + std::to_string(run));
    }
    m_changed.notify_all();
    // Clears the running flag on every way out, an exception included; without that, Pause would
    // wait forever.
    struct Done
    {
        ScriptedCmd &cmd;
        ~Done()
        {
            {
                std::lock_guard<std::mutex> lock(cmd.m_mutex);
                cmd.m_downloading = false;
            }
            cmd.m_changed.notify_all();
        }
    } done{*this};
    auto [registered, cancel] = WithCancel(ctx);
    base::SetCurrentContext(registered, cancel);
    // Run n plays script n, and later runs repeat the last one: with two scripts, run 5 takes
    // index min(5, 2) - 1 = 1. With no scripts, a run does nothing and ends.
    const ScriptedRun scripted = m_script.runs.empty()
                                     ? ScriptedRun{}
                                     : m_script.runs[std::min(run, m_script.runs.size()) - 1];
    for (const auto &[code, data] : scripted.send)
        send(code, data);
    if (scripted.raise)
        base::ErrorCollector.Panic(Error(), scripted.raise->second, scripted.raise->first);
    if (scripted.blockUntilCancelled) {
        registered->wait();
        std::lock_guard<std::mutex> lock(m_mutex);
        // Recorded before the running flag is cleared, so a Pause that returned has this entry in
        // the list. The destructor of done wakes the waiters.
        m_calls.push_back("cancelled " + std::to_string(run));
    }
    base::UnsetCurrentContext();
}

// Records the call before the cancel, so "pause" comes ahead of "cancelled 1". The lock is free
// during the cancel, because the run needs it to finish.
void ScriptedCmd::Pause(const CancelFunc &cancel)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_pausing = true;
        m_calls.push_back("pause");
    }
    m_changed.notify_all();
    cancel();
    std::unique_lock<std::mutex> lock(m_mutex);
    // The scripted hang ignores the end of the run and waits for releasePause() alone.
    if (m_script.pauseNeverReturns)
        m_changed.wait(lock, [this] { return m_released; });
    else
        m_changed.wait(lock, [this] { return !m_downloading; });
    m_pausing = false;
    // send() takes the same mutex, which is not recursive, so the lock has to be given up first.
    lock.unlock();
    send(6, R"({"StateFlags":6})");
}

bool ScriptedCmd::IsDownloading() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_downloading;
}

bool ScriptedCmd::IsPausing() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_pausing;
}

void ScriptedCmd::InitCallback(SendFunction send)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_send = std::move(send);
    }
    m_changed.notify_all();
}

std::vector<std::string> ScriptedCmd::calls() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_calls;
}

std::size_t ScriptedCmd::runs() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_runs;
}

bool ScriptedCmd::waitForRuns(std::size_t count, std::chrono::milliseconds limit)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_changed.wait_for(lock, limit, [&] { return m_runs >= count; });
}

bool ScriptedCmd::waitForCall(const std::string &call, std::chrono::milliseconds limit)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    // Looks through all the calls so far, so a call made before the wait began counts as well.
    return m_changed.wait_for(lock, limit, [&] {
        return std::find(m_calls.begin(), m_calls.end(), call) != m_calls.end();
    });
}

void ScriptedCmd::releasePause()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // The release is lasting: pauses that come later return at once too.
        m_released = true;
    }
    m_changed.notify_all();
}

std::unique_ptr<download::DownloadCommand> ScriptedEngine::NewCmd(const CmdInit &init)
{
    auto made = std::make_unique<ScriptedCmd>(m_script);
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_init = init;
        // The caller owns the command; this plain pointer is valid for only as long as the caller
        // keeps it.
        m_cmd = made.get();
    }
    m_made.notify_all();
    return made;
}

void ScriptedEngine::SetDownloadIsSSD(bool isSSD)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_ssd = isSSD;
}

ScriptedCmd *ScriptedEngine::waitForCmd(std::chrono::milliseconds limit)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    // When the limit passes, the pointer is still null and is returned as such, so callers have to
    // check it.
    m_made.wait_for(lock, limit, [this] { return m_cmd != nullptr; });
    return m_cmd;
}

ScriptedCmd *ScriptedEngine::cmd() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_cmd;
}

std::optional<CmdInit> ScriptedEngine::init() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Empty until a command has been made, which lets a test tell "not called" from default
    // values.
    return m_init;
}

std::optional<bool> ScriptedEngine::ssd() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_ssd;
}

} // namespace fetchrelay::cmd
