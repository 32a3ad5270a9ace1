#include "Helvo.h"

#include "HelvoSDK.h"
#include "Random.h"
#include "tallyo/Tallyo.h"

#include "base/Json.h"
#include "base/log/Log.h"
#include "base/task/Go.h"

#include <nlohmann/json.hpp>

#include <atomic>
#include <map>
#include <shared_mutex>

namespace fetchrelay::helvo {
namespace {

const std::string AppendDownloadID = "helvo-append";
constexpr auto TaskTimeout = std::chrono::seconds(600);
constexpr int MaxFailedReportCount = 15;
constexpr std::int64_t NetSpeedCleanTime = 2000;
constexpr std::int64_t LowSpeedThreshold = 10240;
constexpr int MaxLowSpeedTime = 60;
constexpr std::int64_t MaxFailedTimes = 30;
constexpr auto kMonitorCycle = std::chrono::seconds(2);
constexpr const char *kCancelCommand
    = R"({"methodId":"downloadappendcancel","downloadid":"helvo-append"})";

std::atomic<bool> GlobalHelvoOpen{false};
std::atomic<int> GlobalIsOversea{0};
std::atomic<int> maxConcurrentTasks{10};
std::atomic<std::int64_t> GlobalFailedTimes{0};
std::atomic<int> GlobalFailedReportCount{0};
std::atomic<std::int64_t> CurrentNetSpeed{0};
std::atomic<std::int64_t> LastProgressCallbackTime{0};
std::atomic<Clock *> packageClock{nullptr};

std::mutex textsMutex;
std::string projectId = "b27";
std::string threadNum = "10";

Clock &clock()
{
    Clock *c = packageClock.load();
    return c ? *c : Clock::real();
}

std::int64_t unixMillis()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               clock().wallNow().time_since_epoch())
        .count();
}

// A duration in Go's short form ("1.5s", "250ms").
std::string shortDuration(Duration d)
{
    const double seconds = std::chrono::duration<double>(d).count();
    if (seconds >= 1 || seconds == 0)
        return fmt::format("{}s", seconds);
    return fmt::format("{}ms", seconds * 1000);
}

const std::map<int, std::string> jobCodes = {
    {-1, "Download started."},
    {0, "Download success."},
    {1, "Error occurred."},
    {5, "Storage Not Enough"},
    {12, "Job Canceled"},
    {14, "Argument Error."},
    {15, "Network Error."},
    {1001, "Downloading Job Canceled."},
    {1002, "Pending Job Canceled."},
};
const std::map<int, std::string> taskCodes = {
    {0, "Download success."},     {1, "Connect Error."},    {2, "FileSize Error"},
    {3, "Hash Error."},           {4, "Write File Error."}, {5, "Storage Not Enough"},
    {11, "Unknown Error."},       {111, "SSL Error."},      {401, "Verify Error - 401."},
    {403, "Verify Error - 403."},
};

std::string codeMessage(const std::map<int, std::string> &table, int code, const std::string &error)
{
    auto it = table.find(code);
    return fmt::format("{}, {}, {}", it == table.end() ? std::string() : it->second, code, error);
}

// The fields of a record, each read when present with the expected type; the first mismatch is
// reported, the other fields still read.
struct Record
{
    nlohmann::json object;
    Error err;

    explicit Record(const char *text)
    {
        try {
            object = nlohmann::json::parse(text ? text : "");
        } catch (const nlohmann::json::exception &e) {
            err = Error(e.what());
        }
        if (!err && !object.is_object())
            err = Error("json: cannot unmarshal " + std::string(object.type_name())
                        + " into Go value of type struct");
    }
    std::string text(const char *key)
    {
        const nlohmann::json *v = jsonFind(object, key);
        if (v && v->is_string())
            return v->get<std::string>();
        mismatch(v, key);
        return {};
    }
    std::int64_t integer(const char *key)
    {
        const nlohmann::json *v = jsonFind(object, key);
        if (v && v->is_number_integer())
            return v->get<std::int64_t>();
        mismatch(v, key);
        return 0;
    }
    bool boolean(const char *key)
    {
        const nlohmann::json *v = jsonFind(object, key);
        if (v && v->is_boolean())
            return v->get<bool>();
        mismatch(v, key);
        return false;
    }

private:
    void mismatch(const nlohmann::json *v, const char *key)
    {
        if (v && !v->is_null() && !err)
            err = Error(fmt::format("json: cannot unmarshal {} into Go struct field .{}",
                                    v->type_name(), key));
    }
};

} // namespace

// The task table and the bridge's operations on it.
struct Bridge
{
    std::shared_mutex mu;
    std::map<std::string, std::shared_ptr<DownloadTask>> helvoTasks;

    static Bridge &getManager();
    static void helvoAppendStart();
    static std::string genUniqueId();

    std::shared_ptr<DownloadTask> take(const std::string &taskId)
    {
        auto it = helvoTasks.find(taskId);
        if (it == helvoTasks.end())
            return nullptr;
        std::shared_ptr<DownloadTask> task = it->second;
        helvoTasks.erase(it);
        return task;
    }
    void removeTask(const std::string &taskId)
    {
        std::unique_lock<std::shared_mutex> lock(mu);
        helvoTasks.erase(taskId);
    }
    void setTaskSuccess(const std::string &taskId, const void *fileBytes, std::int64_t size);
    void setTaskFailedWithLock(const std::string &taskId, const Error &err, bool lockMgr,
                               bool reportError, const std::string &callbackStr);
    void setTaskFailed(const std::string &taskId, const Error &err, const std::string &callbackStr)
    {
        setTaskFailedWithLock(taskId, err, true, true, callbackStr);
    }
    void setAllTaskCanceled(const Error &err);
    static Result<std::shared_ptr<DownloadTask>> download(const ContextPtr &ctx,
                                                          const std::string &downloadUrl,
                                                          std::int64_t size,
                                                          const std::string &path);
    static void monitor(const ContextPtr &ctx);
    static void finish(DownloadTask &task, const Error &err)
    {
        task.err = err;
        task.done = true;
        task.cond.notify_all();
    }
};

Bridge &Bridge::getManager()
{
    static Bridge *manager = [] {
        auto *made = new Bridge; // lives as long as the library may call back
        setHelvoDownloadCallback(helvoProgressCallback, helvoFinishCallback);
        FR_LOG.info("helvo init callback success");
        helvoAppendStart();
        return made;
    }();
    return *manager;
}

void Bridge::helvoAppendStart()
{
    nlohmann::ordered_json command;
    command["methodId"] = "downloadappendstart";
    command["logopen"] = false;
    command["downloadid"] = AppendDownloadID;
    command["projectid"] = ProjectID();
    command["skiphead"] = 1;
    command["threadnum"] = ThreadNum();
    command["type"] = "patch";
    command["rammode"] = "true";
    command["ramlimit"] = 504960000;
    command["callback_interval"] = 1000;
    command["pcdn"] = 1;
    std::string text;
    try {
        text = command.dump();
    } catch (const nlohmann::json::exception &e) {
        FR_LOG.withError(Error(e.what())).error("helvo append start error, close helvo");
        SetGlobalHelvoOpen(false);
        return;
    }
    helvoExtendFunc(text.c_str());
    FR_LOG.info("helvo set append mode start:", text);
}

std::string Bridge::genUniqueId()
{
    const std::int64_t nanos = std::chrono::duration_cast<std::chrono::nanoseconds>(
                                   std::chrono::system_clock::now().time_since_epoch())
                                   .count();
    return fmt::format("{}-{}", nanos, Util::randomBetween(0, 99999999));
}

void Bridge::setTaskSuccess(const std::string &taskId, const void *fileBytes, std::int64_t size)
{
    std::shared_ptr<DownloadTask> task;
    {
        std::unique_lock<std::shared_mutex> lock(mu);
        task = take(taskId);
    }
    if (!task)
        return;
    std::lock_guard<std::mutex> lock(task->mutex);
    if (task->done)
        return;
    if (fileBytes)
        task->data.assign(static_cast<const char *>(fileBytes),
                          std::size_t(std::max<std::int64_t>(size, 0)));
    FR_LOG.infof("helvo task finish, taskId: {}, path: {}, data len: {}, usage time: {}", taskId,
                 task->path, size, shortDuration(clock().now() - task->startTime));
    finish(*task, {});
}

void Bridge::setTaskFailedWithLock(const std::string &taskId, const Error &err, bool lockMgr,
                                   bool reportError, const std::string &callbackStr)
{
    std::shared_ptr<DownloadTask> task;
    if (lockMgr) {
        std::unique_lock<std::shared_mutex> lock(mu);
        task = take(taskId);
    } else {
        task = take(taskId);
    }
    if (!task)
        return;
    {
        std::lock_guard<std::mutex> lock(task->mutex);
        if (task->done)
            return;
    }
    if (reportError) {
        int sent = GlobalFailedReportCount.load();
        while (sent < MaxFailedReportCount
               && !GlobalFailedReportCount.compare_exchange_weak(sent, sent + 1)) {
        }
        if (sent < MaxFailedReportCount)
            tallyo::LogEvent("fetchrelay_helvo_failed",
                             {{"input", task->configJson}, {"output", callbackStr}}, false);
    }
    std::lock_guard<std::mutex> lock(task->mutex);
    FR_LOG.infof("set task failed: {}, path: {}, err: {}", taskId, task->path, err);
    finish(*task, err);
}

void Bridge::setAllTaskCanceled(const Error &err)
{
    {
        std::unique_lock<std::shared_mutex> lock(mu);
        std::vector<std::string> ids;
        for (const auto &entry : helvoTasks)
            ids.push_back(entry.first);
        for (const std::string &id : ids)
            setTaskFailedWithLock(id, err, false, false, "");
    }
    CurrentNetSpeed = 0;
}

Result<std::string> DownloadTask::WaitForResult()
{
    std::unique_lock<std::mutex> lock(mutex);
    cond.wait(lock, [&] { return done || bool(err) || ctx->done(); });
    if (ctx->done())
        return ctx->err();
    if (err)
        return err;
    return data;
}

Error DownloadTask::Close()
{
    cancel();
    return {};
}

void UseClock(Clock &c)
{
    packageClock.store(&c);
}

int MaxConcurrentTasks()
{
    return maxConcurrentTasks.load();
}

std::string ThreadNum()
{
    std::lock_guard<std::mutex> lock(textsMutex);
    return threadNum;
}

std::string ProjectID()
{
    std::lock_guard<std::mutex> lock(textsMutex);
    return projectId;
}

std::string formatJobCodeMessage(int code, const std::string &error)
{
    return codeMessage(jobCodes, code, error);
}

std::string formatTaskCodeMessage(int code, const std::string &error)
{
    return codeMessage(taskCodes, code, error);
}

std::string Version()
{
    const char *version = helvoVersion();
    return version ? version : "";
}

void SetGlobalHelvoOpen(bool helvoOpen)
{
    GlobalHelvoOpen = helvoOpen;
    FR_LOG.info("set global helvo open:", helvoOpen);
}

bool IsHelvoOpen()
{
    return GlobalHelvoOpen.load();
}

std::int64_t GetCurrentNetSpeed()
{
    return CurrentNetSpeed.load();
}

void Init(const std::string &project, bool isOversea, bool helvoOpen, int helvoMaxTasks)
{
    {
        std::lock_guard<std::mutex> lock(textsMutex);
        if (!project.empty())
            projectId = project;
    }
    if (project.empty())
        FR_LOG.info("helvo project id is empty, use default b27");
    GlobalIsOversea = isOversea ? 1 : 0;
    if (helvoMaxTasks >= 1 && helvoMaxTasks <= 25) {
        maxConcurrentTasks = helvoMaxTasks;
        {
            std::lock_guard<std::mutex> lock(textsMutex);
            threadNum = std::to_string(helvoMaxTasks);
        }
        FR_LOG.info("set helvo max tasks and threads:", helvoMaxTasks);
    } else {
        FR_LOG.infof("helvo max tasks is invalid ({}), use default 10", helvoMaxTasks);
    }
    SetGlobalHelvoOpen(helvoOpen);
    CurrentNetSpeed = 0;
    GlobalFailedTimes = 0;
    FR_LOG.infof("init helvo success, helvoVersion: {}, project id: {}, isOversea: {}, helvoOpen: "
                 "{}, helvoMaxTasks: {}, threadNum: {}",
                 Version(), ProjectID(), GlobalIsOversea.load(), helvoOpen, MaxConcurrentTasks(),
                 ThreadNum());
}

Result<std::shared_ptr<DownloadTask>> Download(const ContextPtr &ctx,
                                               const std::string &downloadUrl, std::int64_t size,
                                               const std::string &path)
{
    return Bridge::download(ctx, downloadUrl, size, path);
}

Result<std::shared_ptr<DownloadTask>> Bridge::download(const ContextPtr &ctx,
                                                       const std::string &downloadUrl,
                                                       std::int64_t size, const std::string &path)
{
    Bridge &manager = getManager();
    auto [child, cancel] = WithCancel(ctx);
    const std::string id = genUniqueId();
    nlohmann::ordered_json file;
    file["filepath"] = id;
    file["size"] = std::to_string(size);
    file["targeturl"] = downloadUrl;
    file["hash"] = "NotMD5";
    nlohmann::ordered_json command;
    command["methodId"] = "downloadappend";
    command["priority"] = 6;
    command["downfile"] = nlohmann::ordered_json::array({file});
    std::string cfg;
    try {
        cfg = command.dump();
    } catch (const nlohmann::json::exception &e) {
        cancel();
        return Error(e.what());
    }
    FR_LOG.info("start helvo download, cfg:", cfg);

    std::shared_ptr<DownloadTask> task(new DownloadTask);
    task->m_id = id;
    task->ctx = child;
    task->cancel = cancel;
    task->startTime = clock().now();
    task->configJson = cfg;
    task->url = downloadUrl;
    task->path = path;
    DownloadTask *raw = task.get();
    task->wake = child->onCancel([raw] {
        std::lock_guard<std::mutex> lock(raw->mutex);
        raw->cond.notify_all();
    });
    {
        std::unique_lock<std::shared_mutex> lock(manager.mu);
        manager.helvoTasks[id] = task;
    }
    if (child->done()) {
        manager.removeTask(id);
        return child->err();
    }
    if (!IsHelvoOpen()) {
        manager.removeTask(id);
        cancel();
        return Error("helvo is not open");
    }
    helvoExtendFunc(cfg.c_str());
    go("helvo-watch", [task, &manager] {
        task->ctx->wait();
        bool present = false;
        {
            std::unique_lock<std::shared_mutex> lock(manager.mu);
            auto it = manager.helvoTasks.find(task->id());
            if (it != manager.helvoTasks.end() && it->second == task) {
                manager.helvoTasks.erase(it);
                present = true;
            }
        }
        if (!present)
            return;
        std::lock_guard<std::mutex> lock(task->mutex);
        if (!task->done)
            finish(*task, task->ctx->err());
    });
    return task;
}

void CancelAllTask()
{
    helvoExtendFunc(kCancelCommand);
    FR_LOG.info("canceled all helvo tasks:", kCancelCommand);
}

void SetNetLimit(std::int64_t limit)
{
    if (!IsHelvoOpen()) {
        FR_LOG.info("helvo not open, skip set net limit");
        return;
    }
    const std::string command = fmt::format(
        R"({{"methodId": "downloadsetoptions", "appendoptions": {{"netlimit": {}, "mode": "extreme"}}}})",
        limit);
    helvoExtendFunc(command.c_str());
    FR_LOG.info("set helvo net limit:", limit);
}

void Bridge::monitor(const ContextPtr &ctx)
{
    FR_LOG.info("start helvo monitor");
    int lowSpeedTime = 0;
    while (!ctx->done()) {
        Bridge &manager = getManager();
        const std::int64_t last = LastProgressCallbackTime.load();
        if (last > 0 && unixMillis() - last > NetSpeedCleanTime) {
            FR_LOG.info("helvo net speed clean, last progress time:", last);
            CurrentNetSpeed = 0;
        }

        bool hung = false;
        std::shared_ptr<DownloadTask> hungTask;
        std::size_t count = 0;
        const auto lockStart = std::chrono::steady_clock::now();
        {
            std::unique_lock<std::shared_mutex> lock(manager.mu);
            const TimePoint now = clock().now();
            for (const auto &[id, task] : manager.helvoTasks) {
                if (now - task->startTime > TaskTimeout) {
                    FR_LOG.errorf("helvo task timeout: {}, url: {}, id: {}", task->path, task->url,
                                  id);
                    hung = true;
                    hungTask = task;
                }
            }
            count = manager.helvoTasks.size();
        }
        FR_LOG.info("current helvo tasks:", count,
                    "lock time:", shortDuration(std::chrono::steady_clock::now() - lockStart));

        if (count != 0 && CurrentNetSpeed < LowSpeedThreshold) {
            lowSpeedTime += 2;
            FR_LOG.infof("detect low speed, current net speed: {}, low speed time: {}",
                         CurrentNetSpeed.load(), lowSpeedTime);
        } else {
            lowSpeedTime = 0;
        }

        int fallbackType = 0;
        if (!IsHelvoOpen()) {
            FR_LOG.infof("helvo closed, low speed time: {}, failed times: {}", lowSpeedTime,
                         GlobalFailedTimes.load());
        } else if (lowSpeedTime > MaxLowSpeedTime) {
            FR_LOG.error("helvo download low speed, try canceled all helvo task and fallback");
            fallbackType = 1;
        } else if (GlobalFailedTimes > MaxFailedTimes) {
            FR_LOG.error("helvo failed too much, try canceled all helvo task and fallback");
            fallbackType = 2;
        } else if (hung) {
            FR_LOG.error("find timeout helvo task, try canceled all helvo task and fallback");
            tallyo::LogEvent("fetchrelay_helvo_timeout", {{"input", hungTask->configJson}}, false);
            fallbackType = 3;
        }
        if (fallbackType != 0) {
            SetGlobalHelvoOpen(false);
            CancelAllTask();
            tallyo::LogEvent("fetchrelay_helvo_fallback", {{"related_type", fallbackType}}, false);
        }
        clock().sleepFor(ctx, kMonitorCycle);
    }
    FR_LOG.info("helvo monitor stopped");
}

void StartHelvoMonitor(const ContextPtr &ctx)
{
    if (!IsHelvoOpen()) {
        FR_LOG.info("helvo not open, skip start helvo monitor");
        return;
    }
    go("helvo-listen", [ctx] {
        FR_LOG.info("start helvo context listener");
        ctx->wait();
        FR_LOG.info("context canceled, try canceled all helvo task");
        CancelAllTask();
    });
    go("helvo-monitor", [ctx] { Bridge::monitor(ctx); });
}

} // namespace fetchrelay::helvo

using fetchrelay::helvo::Bridge;

extern "C" void helvoProgressCallback(const char *jsonData)
{
    using namespace fetchrelay::helvo;
    const std::string text = jsonData ? jsonData : "";
    Record record(jsonData);
    const std::int64_t netspeed = record.integer("netspeed");
    if (record.err) {
        FR_LOG.withError(record.err).error("helvo progress callback error:", text);
        return;
    }
    CurrentNetSpeed = netspeed;
    LastProgressCallbackTime = unixMillis();
    FR_LOG.info("helvo progress, callback:", text);
}

extern "C" void helvoFinishCallback(const char *jsonData, const void *fileBytes)
{
    using namespace fetchrelay::helvo;
    const std::string text = jsonData ? jsonData : "";
    FR_LOG.info("helvo download finish callback, config:", text,
                "bytes address:", fmt::ptr(fileBytes));
    Record base(jsonData);
    const std::string type = base.text("type");
    if (base.err)
        FR_LOG.withError(base.err).error("helvo finish callback base unmarshal failed:", text);
    Bridge &manager = Bridge::getManager();
    if (type == "task") {
        Record info(jsonData);
        const std::string filepath = info.text("filepath");
        const bool finished = info.boolean("finished");
        const std::int64_t filesize = info.integer("filesize");
        const int code = int(info.integer("code"));
        const std::string error = info.text("error");
        if (info.err)
            FR_LOG.withError(info.err).error("helvo finish callback unmarshal failed:", text);
        if (finished) {
            FR_LOG.info("helvo download success:", filepath);
            manager.setTaskSuccess(filepath, fileBytes, filesize);
        } else {
            manager.setTaskFailed(filepath, fetchrelay::Error("helvo task failed: " + text), text);
            FR_LOG.info("helvo download failed:", text);
            ++GlobalFailedTimes;
            FR_LOG.error(formatTaskCodeMessage(code, error));
        }
    } else if (type == "job") {
        Record info(jsonData);
        const std::string filename = info.text("filename");
        const std::string filepath = info.text("filepath");
        const int code = int(info.integer("code"));
        const bool finished = info.boolean("finished");
        const std::string error = info.text("error");
        if (info.err)
            FR_LOG.withError(info.err).error("helvo finish callback unmarshal failed:", text);
        if (filename == "__DOWNLOAD_END__") {
            if (finished)
                FR_LOG.info("helvo job download success:", filepath);
            else
                FR_LOG.error(formatJobCodeMessage(code, error));
        } else if (filename == "__DOWNLOAD_CANCEL__") {
            FR_LOG.info("helvo job canceled:", text);
            manager.setAllTaskCanceled(fetchrelay::Error("helvo job canceled: " + text));
        } else if (code > 0) {
            FR_LOG.error(formatJobCodeMessage(code, error));
        } else {
            FR_LOG.info("helvo job callback:", formatJobCodeMessage(code, error));
        }
    } else if (type == "global") {
        FR_LOG.info("helvo global set options:", text);
    } else {
        FR_LOG.error("helvo finish unknown callback type:", text);
    }
}
