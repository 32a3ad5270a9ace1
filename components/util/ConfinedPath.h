// The confined join: a name that comes from outside (a server's task path, a manifest entry, a
// repair list) becomes a path below a chosen folder, or is refused. The rule is lexical: a link
// inside the folder is not looked at.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Util {

// True when `name` is a relative name made of elements separated by "/" or "\": not empty, no
// element empty, "." or "..", no NUL byte, no leading separator, no drive letter ("C:"). A
// refused name leaves the reason in `reason` when given: "empty name", "NUL byte", "leading
// separator", "drive letter", "empty element" or "\".\" or \"..\" element".
bool ValidateName(std::string_view name, std::string *reason = nullptr);

// `folder` followed by "/" and each element of `name` ("a\b" gives "<folder>/a/b"); nothing when
// ValidateName refuses the name, with its reason in `reason` when given.
std::optional<std::string> SafeJoin(std::string_view folder, std::string_view name,
                                    std::string *reason = nullptr);

// SafeJoin, and also confined on disk: the folder exists, and the joined path with the symbolic
// links of its existing part resolved lies strictly inside the folder's own resolved path (never
// the folder itself). Reasons beyond SafeJoin's: "folder does not exist", "leaves the folder".
std::optional<std::string> SafeJoinInside(std::string_view folder, std::string_view name,
                                          std::string *reason = nullptr);

} // namespace Util
