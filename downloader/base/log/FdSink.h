// A spdlog sink that writes each formatted entry whole to a file descriptor, unbuffered.
#pragma once

#include <spdlog/common.h>

namespace fetchrelay::log {

// Owns `fd` when `ownsFd` (closed with the sink). With `safe` (the console's `safeWriter`),
// a failed write is ignored; otherwise it is reported through spdlog's error handler.
spdlog::sink_ptr makeFdSink(int fd, bool ownsFd, bool safe);

} // namespace fetchrelay::log
