// Games whose process the client starts but does not follow (the untracked-start set): the Start
// look and the view model test a game's resolved start id against it.
#pragma once

namespace fsm {

bool isUntrackedStartGame(int startGameId);

} // namespace fsm
