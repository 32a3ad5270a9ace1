// The T8 state button's delays in one table, so that tests can shorten them. Milliseconds.
#pragma once

namespace t8 {

struct StateTimings
{
    // A programmatic click presses the button this long after it was asked for; the uninstall
    // request of the system's entry and the forced-uninstall check wait as long after a show.
    int clickDelayMs = 300;
    // The start click that follows a finished switch-to-new uninstall.
    int simulatedStartDelayMs = 1000;
    // Switching to the page runs its deferred start-up checks this long after the switch.
    int switchGameDelayMs = 600;
    // The checking text after a start that needs a patch first.
    int patchTextDelayMs = 500;

    static StateTimings &current();
};

} // namespace t8
