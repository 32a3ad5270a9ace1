// Listeners of one shared queue that share one task: each value taken goes to the next listener
// in turn, so that many listeners wait on a queue without a thread each. The task runs only while
// someone listens.
#pragma once

#include "BoundedQueue.h"
#include "Context.h"

#include <functional>
#include <memory>

namespace fetchrelay {

// `take` gets the values of `queue` (with the other listeners of the same queue, in turn) until
// `listening` ends, `take` answers false, or the queue is closed. `take` runs on the shared task;
// a coded failure it raises is handled there (ErrorHandle) and ends only this listener.
void listenShared(const std::shared_ptr<BoundedQueue<bool>> &queue, const ContextPtr &listening,
                  std::function<bool()> take);

} // namespace fetchrelay
