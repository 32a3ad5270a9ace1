// fetchrelay: the downloader program, started by the client once per content id.
#include "Entry.h"
#include "IpcAuth.h"
#include "Program.h"

#include <cstdlib>

using namespace fetchrelay;
using namespace fetchrelay::cmd;

int main(int argc, char **argv)
{
    installEngineServices();
    ProgramEngine engine;
    const char *token = std::getenv(ipcrelay::kTokenVariable);
    Entry entry(std::vector<std::string>(argv, argv + argc), Clock::real(), engine,
                token ? token : "");
    entry.main();
    return 0;
}
