// fetchrelay_shell: the downloader's entry with a scripted download command, for process-level
// tests until the engine is linked. FETCHRELAY_SHELL_SCRIPT holds the command's script (JSON).
#include "Entry.h"
#include "IpcAuth.h"
#include "ScriptedCmd.h"
#include "ShellFakes.h"

#include <cstdlib>

using namespace fetchrelay;
using namespace fetchrelay::cmd;

int main(int argc, char **argv)
{
    ShellFakes fakes;
    const char *script = std::getenv("FETCHRELAY_SHELL_SCRIPT");
    ScriptedEngine engine(Script::fromJson(script ? script : ""));
    const char *token = std::getenv(ipcrelay::kTokenVariable);
    Entry entry(std::vector<std::string>(argv, argv + argc), Clock::real(), engine,
                token ? token : "");
    entry.main();
    return 0;
}
