// A spdlog sink that writes each formatted entry whole to a file descriptor, unbuffered. Entries
// are formatted on the logging threads at once, so its formatter must allow that (the plain
// formatter of Log.h does).
#pragma once

#include <spdlog/common.h>

namespace fetchrelay::log {

// Owns `fd` when `ownsFd` (closed with the sink). With `safe` (the console's `safeWriter`),
// a failed write is ignored; otherwise it is reported through spdlog's error handler.
spdlog::sink_ptr makeFdSink(int fd, bool ownsFd, bool safe);

} // namespace fetchrelay::log
