// Path and small file helpers. Both "\" and "/" separate path parts. Wide paths are UTF-16 and
// reach the system as UTF-8. Files these helpers create get mode 0600. Failures are results only
// (false, null or -1); nothing is logged.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace qbase {

// The directory part of `path` with its last separator (the whole path when it ends with one).
// False, `directory` untouched, for a path of fewer than two characters or without a separator
// after its first character.
bool FilePathApartDirectory(const std::string &path, std::string &directory);
bool FilePathApartDirectory(const std::u16string &path, std::u16string &directory);
// The part after the last separator; false as above, and when the path ends with a separator.
bool FilePathApartFileName(const std::string &path, std::string &file_name);
// The directory part of `path` followed by `file_name`; false, `result` untouched, when the path
// has no directory part.
bool FilePathReplaceFileName(const std::string &path, const std::string &file_name,
                             std::string &result);
bool FilePathReplaceFileName(const std::u16string &path, const std::u16string &file_name,
                             std::u16string &result);
// Whether the path exists (with `directory_only`, as a directory).
bool FilePathExists(const std::u16string &path, bool directory_only);

// fopen's modes ("r", "w", "a", each with "+" and "b"); null on failure or for another mode.
std::FILE *OpenFile(const std::u16string &path, const char *mode);
// Appends the whole file to `content`; false when it cannot be opened or read.
bool ReadFileToString(const std::u16string &path, std::string &content);
// Creates or truncates the file and writes `content`; its length, or -1.
std::int32_t WriteFile(const std::u16string &path, const std::string &content);
bool DeleteFile(const std::string &path);
bool DeleteFile(const std::u16string &path);

} // namespace qbase
