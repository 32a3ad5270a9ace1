// The download statuses that the download, install, verify, repair and uninstall machinery reports
// for a game, with sigUpdateStatus(gameId, status), and that the game's state machine takes.
// Header-only, so that the models and the worker thread use it without linking a GUI library.
//
// The values run from 0 to 31 without gaps, in the order of the list below; the list also gives
// the declared names (DeclaredNames.h), so that names and values cannot drift apart.
#pragma once

#include <QMetaType>

#define ZG_DOWNLOAD_STATUSES(X)                                                                    \
    X(None)                                                                                        \
    X(Start)                                                                                       \
    X(Loading)                                                                                     \
    X(StartError)                                                                                  \
    X(Pause)                                                                                       \
    X(Pausing)                                                                                     \
    X(PauseError)                                                                                  \
    X(Resume)                                                                                      \
    X(Resuming)                                                                                    \
    X(ResumeError)                                                                                 \
    X(DownloadError)                                                                               \
    X(DownloadComplete)                                                                            \
    X(DownloadCancel)                                                                              \
    X(Uninstalling)                                                                                \
    X(DownloadInstall)                                                                             \
    X(DownloadVerify)                                                                              \
    X(Verify)                                                                                      \
    X(VerifyComplete)                                                                              \
    X(Repair)                                                                                      \
    X(RepairLoading)                                                                               \
    X(RepairComplete)                                                                              \
    X(Validate)                                                                                    \
    X(ValidateComplete)                                                                            \
    X(ValidateDone)                                                                                \
    X(CrashVerify)                                                                                 \
    X(CrashVerifyComplete)                                                                         \
    X(Update)                                                                                      \
    X(UpdateLoading)                                                                               \
    X(DownloadLoading)                                                                             \
    X(DownloadCompact)                                                                             \
    X(DownloadCleanup)                                                                             \
    X(RequiredResourcesComplete)

namespace CGDownloadCode {

#define ZG_ENUMERATOR(name) name,
enum DownloadStatus : int { ZG_DOWNLOAD_STATUSES(ZG_ENUMERATOR) };
#undef ZG_ENUMERATOR

static_assert(Start == 1 && DownloadError == 10 && Update == 26 && RequiredResourcesComplete == 31,
              "the download statuses keep their reported values");

} // namespace CGDownloadCode

Q_DECLARE_METATYPE(CGDownloadCode::DownloadStatus)
