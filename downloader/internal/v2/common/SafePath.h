// Path safety of the download storage: the check that keeps the guarded file operations inside
// the game folder, and the one helper that turns an outside name (a manifest name, a checksum
// index's path, a chunk id) into a path under a folder.
#pragma once

#include "base/task/Error.h"

#include <string>

namespace fetchrelay::common {

// The root of the path-safety check (the game folder); empty accepts every path.
void SetSafeCheckRootPath(const std::string &root);
std::string SafeCheckRootPath();

// An error "path not safe: <path>, root: <root>" unless `path`, cleaned and made absolute, is the
// root or lies below it (whole components compared).
Error checkSafePath(const std::string &path);

// An error unless `name` is a relative name made of elements separated by "\" or "/": none of
// them empty, "." or "..", no NUL, no leading separator, no drive letter.
Error ValidateName(const std::string &name);

// `folder` joined with the elements of `name` by "/"; the ValidateName error for a refused name.
Result<std::string> SafeJoin(const std::string &folder, const std::string &name);

// `folder` joined with `id`, which must be one file name (no separator at all).
Result<std::string> SafeJoinFileName(const std::string &folder, const std::string &id);

} // namespace fetchrelay::common
