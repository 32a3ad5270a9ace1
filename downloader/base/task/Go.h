// Tasks: a function on a thread that it holds while it runs (detached; a wait group may count
// it), with the catch every long-running task of the downloader has. Threads whose task ended
// run the tasks started next.
#pragma once

#include "WaitGroup.h"

#include <functional>
#include <string>

namespace fetchrelay {

// Runs `body` inside ErrorHandle: a coded failure, a panic-level log line or any other failure is
// reported to the client and cancels the registered run. `name` names the thread (15 chars).
// When no thread can be started, raises the coded failure 101 (the group does not count it).
void go(const std::string &name, std::function<void()> body, WaitGroup *group = nullptr);

// Runs `body` with its own catch: a failure is only logged at error level as `label` followed
// by the failure's text ("Recovered from panic in progress callback:").
void goRecover(const std::string &name, const std::string &label, std::function<void()> body,
               WaitGroup *group = nullptr);

} // namespace fetchrelay
