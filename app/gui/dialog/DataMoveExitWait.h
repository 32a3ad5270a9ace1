// The client's exit while a data move runs: every move is asked to stop, and a loading window
// shows the stop until the last move's thread has ended (its roll-back done, or the records of a
// move that completed meanwhile written).
#pragma once

namespace DataMoveExitWait {

// Returns once no data move runs; shows nothing when none ran. On the GUI thread, with no other
// event loop to return to (the window's own loop runs the application's events meanwhile).
void run();

} // namespace DataMoveExitWait
