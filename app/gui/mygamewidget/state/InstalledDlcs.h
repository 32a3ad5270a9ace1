// The installed DLCs of a game as the settings store keeps them ("game/<id>/dlcs").
#pragma once

#include <string>
#include <vector>

namespace fsm {

// The content ids of a "game/<id>/dlcs" text; an empty or unreadable text gives none.
std::vector<int> installedDlcIds(const std::string &text);

} // namespace fsm
