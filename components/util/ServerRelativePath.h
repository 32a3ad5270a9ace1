// A path that a server names relative to a local folder (a game's screenshot folder, a menu
// item's program or working folder), confined to that folder.
#pragma once

#include <QString>

#include <optional>
#include <string>

namespace Util {

// `relative` below `folder`: the leading separators that servers write ("/Screenshots") are
// dropped, then the rest is joined with SafeJoinInside (no "..", no drive letter, no link leading
// out, never the folder itself). Nothing when refused, with the warning
// "<what> '<relative>' refused: <reason>" logged.
std::optional<QString> confinedBelow(const QString &folder, const std::string &relative,
                                     const char *what);

} // namespace Util
