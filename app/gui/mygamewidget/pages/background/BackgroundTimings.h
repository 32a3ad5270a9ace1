// The page background's timer durations in one table, so that tests can shorten them.
// Milliseconds.
#pragma once

namespace pages {

struct BackgroundTimings
{
    // A failed picture or video download is tried again this long after, without a limit.
    int retryMs = 30000;

    static BackgroundTimings &current();
};

} // namespace pages
