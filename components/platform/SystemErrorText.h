// Stand-in for the Windows system message texts (FormatMessage of a Win32 error code, US English).
//
// Code written for Windows sorts file errors by the words of the system's message ("Access is
// denied", "by another process", "not enough space", "The device is not ready"). This layer gives
// a Linux errno the US-English Windows message of the matching Win32 error, so those classifiers
// keep working unchanged; an errno without a Windows counterpart keeps its strerror text. Qt-free.
#pragma once

#include <string>

namespace platform {

// The Windows message text for `err`. For ENOENT, `path` (when given) decides between "file"
// (ERROR_FILE_NOT_FOUND) and "path" (ERROR_PATH_NOT_FOUND): the latter when its parent folder is
// missing. Looks at the file system only in that case.
std::string systemErrorText(int err, const std::string &path = {});

// "<op> <path>: <systemErrorText>", the form of a failed file operation's error message.
std::string fileErrorText(const std::string &op, const std::string &path, int err);

} // namespace platform
