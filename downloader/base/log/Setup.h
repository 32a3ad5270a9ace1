// The downloader's log files: "<name>.log" in a folder, the previous one kept as
// "<name>_old.log", a recent small log reused across restarts.
#pragma once

#include "base/File.h"

#include <functional>
#include <string>

namespace fetchrelay::log {

using OpenFunction = std::function<Result<File>(const std::string &path, int flags, unsigned perm)>;
using RenameFunction = std::function<Error(const std::string &oldPath, const std::string &newPath)>;

// The file operations of the set-up; replaceable before Setup (the entry installs the retrying
// operations of the game's file layer). Their defaults are the two functions below.
extern OpenFunction OpenFunc;
extern RenameFunction RenameFunc;

// Opens `path` with `flags` plus create-if-missing, making missing folders (0755); retries a file
// held by another process, and when it is still missing creates it and opens it again.
Result<File> OpenFileAutoCreate(const std::string &path, int flags, unsigned perm);
// Renames, replacing the target; up to 6 tries 0.5 s apart. A missing source ends the tries.
Error RenameFile(const std::string &oldPath, const std::string &newPath);

// Sets up the process logger and DebugLogger on "<folder>/<name>.log": level info in the live
// environment, debug otherwise; with `enableStdout` also the console. The log is reused when
// `reuse` is on and it is under 20 MiB and younger than 72 hours; otherwise it is moved to
// "_old". Fails when the log cannot be opened; logging then goes on to standard error.
Error Setup(const std::string &folder, const std::string &name, bool reuse, bool enableStdout);

} // namespace fetchrelay::log
