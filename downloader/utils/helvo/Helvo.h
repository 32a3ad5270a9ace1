// The bridge to the download-acceleration library (HelvoSDK, linked when the program loads).
// While the SDK path is on, the fetch queue fetches chunks through it: each fetch is a task of
// the library's one append job, its content handed back from memory by the finish callback. A
// monitor watches the library's speed, failures and task ages, and switches the path off for the
// rest of the run when it is too slow, fails too often or a task hangs.
#pragma once

#include "base/task/Clock.h"

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

namespace fetchrelay::helvo {

class DownloadTask
{
public:
    // Blocks until the content, the task's failure or the end of its context (checked in this
    // order: the context's error, the failure, the content).
    Result<std::string> WaitForResult();
    // Ends the task (cancels its context); always no error.
    Error Close();

    const std::string &id() const { return m_id; }

private:
    friend struct Bridge;
    DownloadTask() = default;

    std::string m_id;
    std::string data;
    TimePoint startTime;
    std::string configJson;
    std::string url;
    std::string path;
    Error err;
    bool done = false;
    std::mutex mutex;
    std::condition_variable cond;
    ContextPtr ctx;
    CancelFunc cancel;
    CancelRegistration wake;
};

// Set-up for one run.
void Init(const std::string &projectId, bool isOversea, bool helvoOpen, int helvoMaxTasks);
// Starts the context listener and the monitor while the SDK path is on.
void StartHelvoMonitor(const ContextPtr &ctx);
// Starts one fetch through the library.
Result<std::shared_ptr<DownloadTask>> Download(const ContextPtr &ctx,
                                               const std::string &downloadUrl, std::int64_t size,
                                               const std::string &path);
void SetNetLimit(std::int64_t limit);
void CancelAllTask();
std::string Version();
void SetGlobalHelvoOpen(bool helvoOpen);
bool IsHelvoOpen();
std::int64_t GetCurrentNetSpeed();

// Package values read by other parts.
int MaxConcurrentTasks();
std::string ThreadNum();
std::string ProjectID();

// "%s, %d, %s" with the code's text (empty when unknown), the code and the record's error.
std::string formatJobCodeMessage(int code, const std::string &error);
std::string formatTaskCodeMessage(int code, const std::string &error);

// The clock of the monitor, task ages and progress times (the real clock unless a test sets
// another first).
void UseClock(Clock &clock);

} // namespace fetchrelay::helvo

// The callbacks the library calls, on any of its threads.
extern "C" {
void helvoProgressCallback(const char *jsonData);
void helvoFinishCallback(const char *jsonData, const void *fileBytes);
}
