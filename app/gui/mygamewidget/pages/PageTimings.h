// The game pages' timer durations in one table, so that tests can shorten them. Milliseconds.
#pragma once

namespace pages {

struct PageTimings
{
    // The page's top columns slide between their rolled-up and full heights in this time.
    int rollMs = 200;
    // The updating tip stays this long after an automatic update started.
    int updatingTipMs = 3000;
    // A background picture or video that failed to download is tried again after this long.
    int backgroundRetryMs = 30000;

    static PageTimings &current();
};

} // namespace pages
