// Printing to the console, only while it is enabled (it is when the program starts).
#pragma once

#include "base/log/Log.h"

#include <cstdio>

namespace fetchrelay::stdprint {

void SetEnabled(bool enabled);
bool Enabled();

// The values separated by spaces and ended by a line break, on standard output.
template<class... Values>
void Println(const Values &...values)
{
    if (Enabled()) {
        const std::string line = log::join(values...) + '\n';
        std::fwrite(line.data(), 1, line.size(), stdout);
        std::fflush(stdout);
    }
}

} // namespace fetchrelay::stdprint
