// The engine's report of a file or folder operation that failed for good: it decides what the
// client is told (disk full with the bytes needed, a device error, a file held by another
// process, a missing parent folder, a missing file, denied access, or the caller's code) and
// builds one message that also carries the state of the paths, their holders and the disk.
#pragma once

#include "EngineSettings.h"

#include "base/task/Error.h"

#include <string>

namespace fetchrelay::download {

// Logs `msg` at error level, then raises code 206 with the disk-full text of the last need.
[[noreturn]] void PanicDiskFull(const EngineSettings &settings, const Error &err,
                                const std::string &msg);

// Nothing when `err` is no error; otherwise raises the coded failure of operation `msg` on
// `path` (and `path2`, the second path of a move). A caller's 206 becomes 201 when another cause
// is found.
void panicFileError(const EngineSettings &settings, const Error &err, const std::string &msg,
                    const std::string &path, const std::string &path2, int defaultPanicCode);

// "{path: <name>, size: n, is dir: b}", or "{empty path}", "{not exist: <path>}",
// "{stat error: <error> <path>}".
std::string getPathBaseInfoMsg(const std::string &path);
// "{Path: <path>, Disk Size: n, AvailableSize: n, Error: <error or <nil>>}" of the volume of the
// path's folder; "{empty path}" for an empty path.
std::string genDiskInfoMsg(const std::string &path);
// No error when the folder part of `path` is an existing folder (links not followed).
Error CheckParentDirExists(const std::string &path);

} // namespace fetchrelay::download
