// The game scene's timer durations in one table, so that tests can shorten them. Milliseconds.
#pragma once

namespace scene {

struct SceneTimings
{
    // The web game page reloads itself this often until its first load succeeds or a retry
    // limit is reached.
    int webPageRetryMs = 60000;
    // After a load error below the limit, the web game page reloads after this delay.
    int webPageShortRetryMs = 5000;
    // A page made from the locally stored game information asks for the detail this much later.
    int localPageFetchDelayMs = 3000;

    static SceneTimings &current();
};

} // namespace scene
