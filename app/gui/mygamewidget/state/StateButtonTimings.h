// The state button's timer durations in one table, so that tests can shorten them. Milliseconds.
#pragma once

namespace fsm {

struct StateButtonTimings
{
    // A simulated click presses the button this long after it was asked for; the same delay
    // separates showing a game's page from its deferred checks.
    int clickDelayMs = 300;
    // A started game whose process is not followed leaves the in-between state after this long.
    int untrackedStartMs = 5000;
    // The menu part takes presses again this long after the context menu closed.
    int menuCloseDelayMs = 150;
    // The emulator's install or update starts this long after its package is unpacked, and the
    // package and its download record go after the second delay.
    int nuboSetupDelayMs = 500;
    int nuboArchiveRemovalMs = 5000;
    // One step of the simulated progress of the emulator's and of a game package's install.
    int nuboProgressTickMs = 1000;

    static StateButtonTimings &current();
};

} // namespace fsm
