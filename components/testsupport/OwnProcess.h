// A case whose code under test keeps state once per process (an engine made on first use, a
// library initialised once, a script read at the first start) runs that code through
// inOwnProcess: in a child process that runs only this case, so the binary passes run whole.
#pragma once

#include <functional>

// Runs `body` in a fresh child process (a thread-safe death test that expects exit 0). The
// child prints each of its failures to standard error, where the parent's verdict shows them,
// and the case fails here when one failed there.
void inOwnProcess(const std::function<void()> &body);
