// What the program puts behind the entry: the engine's shared services that the shell calls, and
// the engine that makes the one download command of the process.
#pragma once

#include "Entry.h"

#include "Cmd.h"

#include <atomic>

namespace fetchrelay::cmd {

// Installs the engine's services into download::services().
void installEngineServices();

class ProgramEngine final : public Engine
{
public:
    std::unique_ptr<download::DownloadCommand> NewCmd(const CmdInit &init) override;
    // Before the command is made the flag waits for it.
    void SetDownloadIsSSD(bool isSSD) override;

private:
    std::atomic<bool> m_isSSD{true};
    std::atomic<download::Cmd *> m_cmd{nullptr};
};

} // namespace fetchrelay::cmd
