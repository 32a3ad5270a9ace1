// One run of the start-up launcher: prepare a folder, or forward the request to the running
// client, or start the client (or the repair program, or the download page).
#pragma once

#include <string>
#include <vector>

namespace launcher {

struct LauncherOptions
{
    // How long PortableInit may run.
    int portableInitBoundMs = 30000;
};

// Whether a process of this user runs the client's program.
bool isClientProcessRunning();

// `arguments` are argv[1..]. Sets up the log, makes the one decision and returns the exit code
// (1 or -1 for a folder preparation, else 0) with the logs flushed; the caller ends the process
// with it at once (the channel's window thread is never joined).
int run(const std::vector<std::string> &arguments, const LauncherOptions &options = {});

} // namespace launcher
