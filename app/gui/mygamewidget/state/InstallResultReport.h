// The usage report of a finished or failed installation, sent by the state handlers that end a
// download or an update.
#pragma once

namespace fsm {

// Reports the outcome of the game's download, update or install to the analytics service, and for
// the QB806 title its own event. A failure of download type 2 with error state 9 is not reported.
// A success whose record was never stamped reports no use time.
void reportInstallResult(int gameId, bool success);

} // namespace fsm
