// The last-build request of a game as the state button asks it: the game's id through the
// build-id map (37 is asked as 69, 49 as 51), the members of its group with the group main app's
// grayscale tags, and the DLC ids wanted for its next update, else those to download.
#pragma once

#include "MyGamesTypes.h"

namespace fsm {

int lastBuildAppId(int gameId);
MyGames::GameBuildInfo::Req lastBuildRequest(int gameId);

} // namespace fsm
