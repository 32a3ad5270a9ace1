// Repair of missing access rights in the game folder. After a file operation failed with a
// permission error, FixTarget grants the current user read and write (and traverse on folders)
// of the nearest existing folder of the path and of the path itself, each path at most once per
// process, and only inside the bound root (the game folder); the operation is then tried again.
// Before each grant the security account of the path (user, groups, owners and access entries of
// the path and its parents) is written to the log.
#pragma once

#include "FileSecurity.h"

#include "base/task/Error.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace fetchrelay::permission {

// The switch (off at start); read atomically by the file operations.
void SetPermissionFixEnabled(bool on);
bool PermissionFixEnabled();

// The game folder; nothing outside it, and nothing at all while it is empty, is granted.
void SetBoundRoot(const std::string &root);
std::string BoundRoot();

// Repairs the nearest existing folder of `path` (inside the bound root) and `path` itself; true
// when at least one grant was attempted.
bool FixTarget(const std::string &path);

// One repair of one path: (attempted, the grant's error). A path already tried, a path outside
// the bound root or a link is not tried.
std::pair<bool, Error> FixPath(const std::string &path, bool inherit);

// Writes the security account of `path` to the log.
Error LogWindowsPermissions(const std::string &path);

// The names of the rights in an access mask, composite names first.
std::vector<std::string> parseWindowsPermissions(std::uint32_t mask);

// One text per access entry ("Allow: name (权限: [...], 编码: 0x...)"); an absent list reads as
// "无DACL（允许所有人访问）".
Result<std::vector<std::string>>
parseDACL(const std::optional<std::vector<platform::AccessEntry>> &dacl);

// The account name of a SID text; the text itself when it names none.
std::string sidToName(const std::string &sid);

// The nearest folder of `path`, from its parent up, that exists or cannot be examined, within
// the bound root; empty when there is none.
std::string nearestExistingDir(const std::string &path);

} // namespace fetchrelay::permission
