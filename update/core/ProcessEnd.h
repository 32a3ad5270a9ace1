// How the updater ends: every way out of the update ends the process at once with its exit code,
// after the logs are flushed. Tests install a terminator of their own to run the dialog in
// process.
#pragma once

#include <functional>

namespace update {

using Terminator = std::function<void(int code)>;

// Flushes every logger, then _exit(code); or calls the installed terminator.
void terminateProcess(int code);
// An empty terminator restores the real end.
void setTerminator(Terminator terminator);

} // namespace update
