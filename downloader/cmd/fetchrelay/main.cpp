// fetchrelay: the downloader program, started by the client once per content id.
#include "Entry.h"
#include "IpcAuth.h"
#include "Program.h"

#include <cstdlib>

#include <malloc.h>

using namespace fetchrelay;
using namespace fetchrelay::cmd;

int main(int argc, char **argv)
{
    // glibc would give each fetch and build thread a malloc arena of its own, each keeping the
    // memory freed in it: with two, a first install peaks about 13 MiB lower at the same speed.
    mallopt(M_ARENA_MAX, 2);
    installEngineServices();
    ProgramEngine engine;
    const char *token = std::getenv(ipcrelay::kTokenVariable);
    Entry entry(std::vector<std::string>(argv, argv + argc), Clock::real(), engine,
                token ? token : "");
    entry.main();
    return 0;
}
