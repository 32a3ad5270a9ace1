// Listeners of one shared queue that share no thread: each value queued goes to the next listener
// in turn, taken on the thread that queued it (or that added a listener while values waited), so
// that many listeners wait on a queue without a thread each.
#pragma once

#include "BoundedQueue.h"
#include "Context.h"

#include <functional>
#include <memory>

namespace fetchrelay {

// `take` gets the values of `queue` (with the other listeners of the same queue, in turn) until
// `listening` ends, `take` answers false, or the queue is closed. `take` runs on the thread that
// queued the value, one call at a time per queue, and must not block; a coded failure it raises
// is handled there (ErrorHandle) and ends only this listener. `queue` must be buffered.
void listenShared(const std::shared_ptr<BoundedQueue<bool>> &queue, const ContextPtr &listening,
                  std::function<bool()> take);

} // namespace fetchrelay
