// Stand-in for the acceleration library: an append job whose tasks are fetched with libcurl into
// memory on threads of its own, steered by a test script (HelvoStub.h).
#include "HelvoSDK.h"
#include "HelvoStub.h"

#include "RangeFetcher.h"
#include "StubScript.h"
#include "TokenBucket.h"
#include "TrustedRoots.h"

#include <nlohmann/json.hpp>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using json = nlohmann::json;
using Clock = std::chrono::steady_clock;

struct Task
{
    std::string id;
    std::string url;
    StubRule rule;
    std::atomic<bool> canceled{false};
    std::atomic<long long> received{0};
};

class Stub
{
public:
    static Stub &instance()
    {
        static Stub *stub = new Stub; // lives until the process ends; threads may outlive main
        return *stub;
    }

    void setCallbacks(HelvoProgressCallback progress, HelvoFinishCallback finish)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_progress = progress;
        m_finish = finish;
    }

    int setScript(const std::string &text) { return m_script.set(text); }

    void command(const std::string &text)
    {
        const json cmd = json::parse(text, nullptr, false);
        if (cmd.is_discarded() || !cmd.is_object())
            return;
        const std::string method = cmd.value("methodId", "");
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            ++m_counts[method];
        }
        if (method == "downloadappendstart")
            start(cmd);
        else if (method == "downloadappend")
            append(cmd);
        else if (method == "downloadappendcancel")
            cancelAll(true);
        else if (method == "downloadsetoptions")
            setNetLimit(cmd.value("appendoptions", json::object()).value("netlimit", 0LL));
    }

    int count(const std::string &method)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto it = m_counts.find(method);
        return it == m_counts.end() ? 0 : it->second;
    }

    long long netLimit() const { return m_netLimit; }

    void reset()
    {
        cancelAll(false);
        std::lock_guard<std::mutex> lock(m_mutex);
        m_counts.clear();
        m_script.clear();
        m_netLimit = -1;
        m_bucket.setRate(0);
    }

private:
    Stub()
        : m_script("HELVO_STUB_SCRIPT")
    {
    }

    void setNetLimit(long long limit)
    {
        m_netLimit = limit;
        m_bucket.setRate(limit);
    }

    void start(const json &cmd)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_jobId = cmd.value("downloadid", "");
        const std::string threads = cmd.value("threadnum", "10");
        m_threadLimit = std::max(1, std::atoi(threads.c_str()));
        m_interval = std::chrono::milliseconds(std::max(10, cmd.value("callback_interval", 1000)));
        if (!m_reporterStarted) {
            m_reporterStarted = true;
            std::thread([this] { report(); }).detach();
        }
    }

    void append(const json &cmd)
    {
        for (const json &file : cmd.value("downfile", json::array())) {
            auto task = std::make_shared<Task>();
            task->id = file.value("filepath", "");
            task->url = file.value("targeturl", "");
            {
                task->rule = m_script.take(task->url);
                std::lock_guard<std::mutex> lock(m_mutex);
                m_tasks[task->id] = task;
            }
            std::thread([this, task] { run(task); }).detach();
        }
    }

    void run(const std::shared_ptr<Task> &task)
    {
        const std::string &action = task->rule.action;
        if (action == "fail") {
            finishTask(task, false, task->rule.code, task->rule.error, {});
        } else if (action == "slow" || action == "hang") {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_changed.wait(lock, [&] { return task->canceled.load(); });
        } else {
            acquireSlot();
            std::string body;
            std::string error;
            const bool ok = fetch(*task, body, error);
            releaseSlot();
            if (!task->canceled)
                finishTask(task, ok, ok ? 0 : 1, error, body);
        }
        std::lock_guard<std::mutex> lock(m_mutex);
        m_tasks.erase(task->id);
    }

    void acquireSlot()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait(lock, [&] { return m_running < m_threadLimit; });
        ++m_running;
    }

    void releaseSlot()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        --m_running;
        m_changed.notify_all();
    }

    bool fetch(Task &task, std::string &body, std::string &error)
    {
        const std::string caFile = m_script.caFile();
        std::shared_ptr<const TrustedRoots> roots;
        if (!caFile.empty())
            roots = TrustedRoots::fromFile(caFile);
        RangeFetcher::Request request;
        request.url = task.url;
        request.roots = roots ? roots : TrustedRoots::none();
        request.cancelled = &task.canceled;
        request.received = [&task](long long bytes) { task.received += bytes; };
        RangeFetcher fetcher(m_bucket);
        const RangeFetcher::Result result = fetcher.fetch(request, body);
        error = result.error;
        return result.outcome == RangeFetcher::Outcome::Ok;
    }

    void finishTask(const std::shared_ptr<Task> &task, bool finished, int code,
                    const std::string &error, const std::string &body)
    {
        HelvoFinishCallback finish;
        json record;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            finish = m_finish;
            record = {{"downloadid", m_jobId}, {"helvoid", "stub-" + task->id},
                      {"type", "task"},        {"code", code},
                      {"filesize", (long long)body.size()},
                      {"bytes", (long long)body.size()},
                      {"filename", ""},       {"filepath", task->id},
                      {"finished", finished}, {"via", "cdn"},
                      {"error", error}};
        }
        if (finish)
            finish(record.dump().c_str(), finished ? body.data() : nullptr);
    }

    void cancelAll(bool withRecord)
    {
        HelvoFinishCallback finish;
        std::string jobId;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            for (auto &[id, task] : m_tasks)
                task->canceled = true;
            m_changed.notify_all();
            finish = m_finish;
            jobId = m_jobId;
        }
        if (withRecord && finish) {
            const json record = {{"downloadid", jobId}, {"helvoid", "stub-job"},
                                 {"type", "job"},       {"filename", "__DOWNLOAD_CANCEL__"},
                                 {"filepath", ""},     {"code", 12},
                                 {"size", 0},           {"bytes", 0},
                                 {"count", 0},          {"failed", 0},
                                 {"finished", false},   {"via", ""},
                                 {"error", "job canceled"}};
            finish(record.dump().c_str(), nullptr);
        }
    }

    void report()
    {
        long long lastReceived = 0;
        for (;;) {
            std::chrono::milliseconds interval;
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                interval = m_interval;
            }
            std::this_thread::sleep_for(interval);
            HelvoProgressCallback progress;
            long long received = 0;
            long long scripted = 0;
            bool active = false;
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                progress = m_progress;
                for (const auto &[id, task] : m_tasks) {
                    active = active || task->rule.action != "hang";
                    received += task->received;
                    if (task->rule.action == "slow")
                        scripted += task->rule.netspeed;
                }
            }
            const long long delta = std::max(0LL, received - lastReceived);
            lastReceived = received;
            if (!active || !progress)
                continue;
            const double seconds = std::chrono::duration<double>(interval).count();
            const long long netspeed = scripted + (long long)(double(delta) / seconds);
            const json record = {{"bytes", received}, {"cost", seconds},  {"netspeed", netspeed},
                                 {"speed", netspeed}, {"progress", 0.0}};
            progress(record.dump().c_str());
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_changed;
    HelvoProgressCallback m_progress = nullptr;
    HelvoFinishCallback m_finish = nullptr;
    StubScript m_script;
    TokenBucket m_bucket;
    std::map<std::string, int> m_counts;
    std::map<std::string, std::shared_ptr<Task>> m_tasks;
    std::string m_jobId;
    int m_threadLimit = 10;
    int m_running = 0;
    std::chrono::milliseconds m_interval{1000};
    bool m_reporterStarted = false;
    std::atomic<long long> m_netLimit{-1};
};

} // namespace

extern "C" {

const char *helvoVersion(void)
{
    return "stub-1";
}

void setHelvoDownloadCallback(HelvoProgressCallback progress, HelvoFinishCallback finish)
{
    Stub::instance().setCallbacks(progress, finish);
}

void helvoExtendFunc(const char *command)
{
    if (command)
        Stub::instance().command(command);
}

int helvoStubScript(const char *json)
{
    return Stub::instance().setScript(json ? json : "");
}

int helvoStubCommandCount(const char *methodId)
{
    return Stub::instance().count(methodId ? methodId : "");
}

long long helvoStubNetLimit(void)
{
    return Stub::instance().netLimit();
}

void helvoStubReset(void)
{
    Stub::instance().reset();
}

} // extern "C"
