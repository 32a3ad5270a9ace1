// A scripted download command for the entry's tests and the fetchrelay_shell program: records its
// calls, sends given records through the state callback, can block until its run is cancelled and
// can raise a coded failure. Its pause cancels the run and waits for it (or, scripted, never
// returns until released).
#pragma once

#include "Entry.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace fetchrelay::cmd {

struct ScriptedRun
{
    std::vector<std::pair<int, std::string>> send; // sent through the callback when the run starts
    std::optional<std::pair<int, std::string>> raise;
    bool blockUntilCancelled = false;
};

struct Script
{
    std::vector<ScriptedRun> runs; // run i follows runs[i], the last one repeats
    bool pauseNeverReturns = false;

    // {"runs":[{"send":[[2,"..."]],"raise":[302,"..."],"block":true}],"pauseNeverReturns":false}
    static Script fromJson(const std::string &text);
};

class ScriptedCmd final : public download::DownloadCommand
{
public:
    explicit ScriptedCmd(Script script)
        : m_script(std::move(script))
    {}

    void Download(const ContextPtr &ctx) override;
    void Pause(const CancelFunc &cancel) override;
    bool IsDownloading() const override;
    bool IsPausing() const override;
    void InitCallback(SendFunction send) override;

    // "download N", "cancelled N", "pause", in call order.
    std::vector<std::string> calls() const;
    std::size_t runs() const;
    // Waits (real time, up to `limit`) until `count` runs started.
    bool waitForRuns(std::size_t count, std::chrono::milliseconds limit = std::chrono::seconds(20));
    bool waitForCall(const std::string &call,
                     std::chrono::milliseconds limit = std::chrono::seconds(20));
    // Lets a pause that never returns return.
    void releasePause();

private:
    void send(int code, const std::string &data);

    const Script m_script;
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<std::string> m_calls;
    std::size_t m_runs = 0;
    bool m_downloading = false;
    bool m_pausing = false;
    bool m_released = false;
    SendFunction m_send;
};

class ScriptedEngine final : public Engine
{
public:
    explicit ScriptedEngine(Script script)
        : m_script(std::move(script))
    {}

    std::unique_ptr<download::DownloadCommand> NewCmd(const CmdInit &init) override;
    void SetDownloadIsSSD(bool isSSD) override;

    // The command made by NewCmd (owned by the entry), waiting for it up to `limit`; null when it
    // was not made in time.
    ScriptedCmd *waitForCmd(std::chrono::milliseconds limit = std::chrono::seconds(20));
    // Null until NewCmd ran.
    ScriptedCmd *cmd() const;
    std::optional<CmdInit> init() const;
    std::optional<bool> ssd() const;

private:
    Script m_script;
    mutable std::mutex m_mutex;
    std::condition_variable m_made;
    ScriptedCmd *m_cmd = nullptr;
    std::optional<CmdInit> m_init;
    std::optional<bool> m_ssd;
};

} // namespace fetchrelay::cmd
