// The call stack of the calling thread as text, one frame a line (glibc backtrace).
#pragma once

#include <string>

namespace fetchrelay {

// Frames below the caller, `skip` further frames left out. Empty when nothing can be read.
std::string captureStack(int skip = 0);

} // namespace fetchrelay
