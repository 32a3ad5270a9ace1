// A game's download timing, shared by the state handlers that start, pause and resume a transfer,
// the install-result report and the time-left estimate. Times in seconds since the epoch.
#pragma once

#include <QtGlobal>

namespace fsm {

struct DownloadBehavior
{
    qint64 startTime = 0;       // when the download, update or repair began
    qint64 rateStartTime = 0;   // when the current run of the transfer began
    qint64 downloadedBytes = 0; // the latest progress report's size
    qint64 rateStartBytes = 0;  // the size when the transfer last paused
};

// The game's record, created with all fields zero on first use. It lives until the last machine of
// the game is destroyed. GUI thread only.
DownloadBehavior &behaviorFor(int gameId);

} // namespace fsm
