// The process-lock report of a file failure: the security account of each path, the processes
// that hold it (through the restart manager), one text for the failure message, and an analytics
// event per holder.
#pragma once

#include "FileHolders.h"

#include "base/task/Error.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace fetchrelay::download {

using ProcessInfos = std::vector<platform::RM_PROCESS_INFO>;

// (number of paths held by a process, "{...}" text); empty paths are skipped.
std::pair<int, std::string> CheckProcessLock(const std::vector<std::string> &paths);

// The processes that hold the file at `path` (none for a folder), logged.
Result<ProcessInfos> LogFileProcessLock(const std::string &path);

// "(process_name: …, status: …, path: …)" per holder, joined by " | "; "no process lock" when
// there is none.
std::string genLockProcessInfoMsg(const std::map<std::string, ProcessInfos> &pathMapProcessInfos);

} // namespace fetchrelay::download
