// The panels' timer durations in one table, so that tests can shorten them. Milliseconds.
#pragma once

struct PanelTimings
{
    // A switch button takes clicks again this long after its menu hid, so the click that
    // dismissed the menu does not open it again.
    int menuUnblockMs = 150;

    static PanelTimings &current();
};
