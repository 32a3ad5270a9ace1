// The record that a K204 worker posts to the state that owns it, and the codes that every worker
// and state of the pipeline share.
#pragma once

#include <QString>

namespace WorkerCode {
enum : int {
    Success = 0,         // the job finished successfully
    PrepareProgress = 1, // progress text of the download preparation
    // 2 to 98: errors; the number is the pipeline's error code.
    NetworkError = 2,
    FileSizeError = 3,
    FileHashError = 4,
    WriteError = 5,
    DiskSpaceError = 6,
    NotPermittedError = 7,
    FileIoError = 8,
    FilePermissionError = 9,
    FileOpenError = 10,
    InstallFileMissing = 11,
    UnknownError = 12,
    FileVerifyFailed = 13,
    ExtractorCreateError = 14,
    SevenZipSizeError = 15,
    ExtractError = 16,
    GameProgramMissing = 17,
    PatcherExitedAbnormally = 18,
    PatcherMissing = 19,
    RenameDownloadedError = 21,
    DownloadParameterError = 22,
    DownloadBadData = 23,
    FirstError = 2,
    LastError = 98,
    DownloadCancelled = 99, // paused
    NetworkRetryEnded = 100,
    DownloadJobEnded = 101, // msg: the finished flag as a number
    ReportRequest = 102,    // msg: log text, param: report sub-type, reason: error name
    WriteSpeedSample = 103, // value < 0: the writer is too slow
    StartInstallSync = 104,
    VerifyFileNumber = 107,  // param: the number of the file in work
    InstallFileNumber = 108, // param: the number of the file in work
    PatchNeeded = 109,
    PatchCheckingClient = 110,
    PatchClientRunning = 111,
    PatchRefreshingEngine = 112,
    PatchClientEnded = 114,
    PatchNotNeeded = 115,
    ThreadEnded = 117, // sent last by the workers whose state keeps them to the end
};

// Whether a message code is one of the pipeline's error codes.
constexpr bool isError(int code)
{
    return code >= FirstError && code <= LastError;
}
} // namespace WorkerCode

struct WorkerMessage
{
    int code = WorkerCode::Success;
    float value = 0; // a progress figure in hundredths of a percent, a speed sample's sign, ...
    QString msg;     // a readable line: log text, error text, progress template
    QString param;   // the detail: a file name or path, a file number, a report sub-type
    QString reason;  // a symbolic error name ("NoSpaceError", ...) or empty
};
