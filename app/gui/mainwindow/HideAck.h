// The server's answer to a request to hide (action 1) or restore (action 0) a game, as both main
// window view models handle it: a restore the start command asked for is consumed once and
// changes nothing, a failed answer nothing either.
#pragma once

void applyHideAck(bool success, int gameId, int action);
