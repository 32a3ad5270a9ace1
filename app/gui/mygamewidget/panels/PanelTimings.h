// The panels' timer durations in one table, so that tests can shorten them. Milliseconds.
#pragma once

namespace panels {

struct PanelTimings
{
    // The countdown ticks once a second and asks the server for the time again every five
    // minutes while it runs.
    int countdownTickMs = 1000;
    int countdownRefreshMs = 300000;
    // A switch button takes clicks again this long after its menu hid, so the click that
    // dismissed the menu does not open it again.
    int menuUnblockMs = 150;
    // The slide views turn a page this often, and a turn slides for this long.
    int slideIntervalMs = 4000;
    int slideTransitionMs = 200;
    // The banner carousel turns faster once all its pictures have arrived.
    int bannerIntervalMs = 3000;
    // The light sweeps across the loading pattern once in this time.
    int loadingSweepMs = 1500;

    static PanelTimings &current();
};

} // namespace panels
