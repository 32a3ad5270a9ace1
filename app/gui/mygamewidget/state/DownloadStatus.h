// The download states that the install models report to a game's state machine with
// sigUpdateStatus(gameId, status). Header-only, so that the models and the worker thread use it
// without linking a GUI library.
#pragma once

#include <QMetaType>

namespace CGDownloadCode {

enum DownloadStatus : int {
    Start = 1,
    StartError = 3,
    Pause = 4,
    Pausing = 5,
    PauseError = 6,
    Resume = 7,
    Resuming = 8,
    ResumeError = 9,
    DownloadError = 10,
    DownloadComplete = 11,
    DownloadCancel = 12,
    Uninstalling = 13,
    DownloadVerify = 15,
    DownloadCompact = 29,
    DownloadCleanup = 30,
    RequiredResourcesComplete = 31,
};

} // namespace CGDownloadCode

Q_DECLARE_METATYPE(CGDownloadCode::DownloadStatus)
