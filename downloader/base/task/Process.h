// Ending the process. The one seam through which the downloader ends itself, so that its entry
// can run inside a test process: there a hook records the code instead.
#pragma once

#include <functional>

namespace fetchrelay {

// Unwinds a task whose process "ended" under a test hook; tasks end quietly on it.
struct ProcessExit
{
    int code;
};

namespace Process {

// Flushes the logs and ends the process with `code`. With a hook installed, calls it and throws
// ProcessExit instead.
[[noreturn]] void exit(int code);

// Installs (or, with an empty function, removes) the test hook.
void setExitHook(std::function<void(int code)> hook);

} // namespace Process
} // namespace fetchrelay
