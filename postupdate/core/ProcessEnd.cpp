/*
 * Flushes the logs first, because no caller code runs after std::exit.
 */
#include "core/ProcessEnd.h"

#include "SpdLog.h"

#include <cstdlib>

namespace postupdate {

void endProcess(int code)
{
    flushSpdLog();
    std::exit(code);
}

} // namespace postupdate
