// The downloader's entry routine and command loop: start-up in the designed order, the report of
// failures found before set-up, the event handler (at most one request a second, at most one run
// at a time), the heartbeat sender and the receive loop that runs the client's commands.
//
// The process ends through Process::exit only: on cancel (0), heartbeat time-out (1), after the
// 600 reports of a set-up failure (1), or after the version banner (0). Under a test exit hook the
// entry runs inside a test process: stop() then ends every task it started.
#pragma once

#include "Channel.h"
#include "Cmd.h"
#include "CmdOption.h"
#include "EventHandler.h"
#include "base/task/Clock.h"
#include "base/task/WaitGroup.h"

#include <atomic>
#include <memory>
#include <string>
#include <vector>

namespace fetchrelay::cmd {

using CmdInit = download::CmdInit;
using SendFunction = download::StateCallback;

// What the entry needs of the download engine: the one download command of the process and the
// engine's SSD flag.
class Engine
{
public:
    virtual ~Engine() = default;
    virtual std::unique_ptr<download::DownloadCommand> NewCmd(const CmdInit &init) = 0;
    virtual void SetDownloadIsSSD(bool isSSD) = 0;
};

class Entry : private ClientCommands
{
public:
    static constexpr const char *Version = "1.0.2.9.7";
    static constexpr int heartbeatCode = 10;
    static constexpr std::int64_t heartbeatWaitSeconds = 20;
    static constexpr Duration heartbeatGap = std::chrono::seconds(5);
    static constexpr std::uint64_t minAvailableSize = 1'048'576;

    // `args`: the whole command line, program name first. `ipcToken`: the client's channel token.
    Entry(std::vector<std::string> args, Clock &clock, Engine &engine, std::string ipcToken);
    ~Entry() override;
    Entry(const Entry &) = delete;
    Entry &operator=(const Entry &) = delete;

    // The entry routine. Ends the process; returns only once stop() was called.
    void main();
    // Ends every task of the entry (for tests, where the process outlives it).
    void stop();

private:
    struct Stopped
    {
    };

    void run();
    void startUp(bool &publisherUp, bool &subscriberUp);
    void Init(const CmdOption &options);
    void InitTallyo(const CmdOption &options);
    void ProgressCallback(SendFunction send);
    void ExceptionCallback(SendFunction send);
    void startHeartBeatRoutine();
    // False when the entry was stopped meanwhile.
    bool PauseAndWait();
    void LimitRate(const std::string &limit);
    void SetDownloadIsSSD(std::int64_t isSSD);
    void checkSetupErrorAndReport();
    void sendErrorsBeforeSetup(const std::string &path);
    void rawLog(const std::string &text);
    void sleepOrStop(Duration delay);

    // ClientCommands
    void Pause() override;
    void Download() override;
    void Cancel() override;
    void ReceiveHeartBeat() override;
    void HandleRateLimitMsg(const std::string &limit) override;

    const std::vector<std::string> m_args;
    Clock &m_clock;
    Engine &m_engine;
    Channel m_channel;
    ContextPtr m_process;
    CancelFunc m_stopProcess;
    WaitGroup m_tasks;
    WaitGroup m_initWait;
    std::unique_ptr<download::DownloadCommand> m_cmd;
    std::unique_ptr<EventHandler> m_eventHandler;
    std::vector<std::string> m_errorsBeforeSetup;
    std::string m_currentPath;
    std::atomic<std::int64_t> m_lastSendHeartBeatTime;
    std::atomic<std::int64_t> m_lastReceiveHeartBeatTime;
};

} // namespace fetchrelay::cmd
