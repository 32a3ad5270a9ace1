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
    // memory freed in it. The threads allocate little besides their buffers (mostly served from
    // the thread caches), so one arena costs no speed, and a first install peaks lower than with
    // two.
    mallopt(M_ARENA_MAX, 1);
    // Write buffers of medium and large files (up to the largest flush size) are mapped on their
    // own and unmapped when freed. By default glibc raises this threshold to the size of every
    // mapped buffer freed, so that later ones land in the arenas and keep their pages there.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
    installEngineServices();
    ProgramEngine engine;
    const char *token = std::getenv(ipcrelay::kTokenVariable);
    Entry entry(std::vector<std::string>(argv, argv + argc), Clock::real(), engine,
                token ? token : "");
    entry.main();
    return 0;
}
