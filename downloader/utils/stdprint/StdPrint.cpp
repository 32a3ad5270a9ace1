/*
 * Holds the program-wide switch that Println reads before it prints anything.
 */
#include "StdPrint.h"

#include <atomic>

namespace fetchrelay::stdprint {
namespace {

std::atomic<bool> enabled{true};

} // namespace

void SetEnabled(bool on)
{
    enabled = on;
}

bool Enabled()
{
    return enabled;
}

} // namespace fetchrelay::stdprint
