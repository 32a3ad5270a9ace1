// Stand-in for the acceleration library that the client links: a `download` job fetches the byte
// ranges of a task list with libcurl into memory on threads of its own and hands every block to
// the listener. Scripted by tests through VarskHelvoStub.h.
#include "VarskHelvo/VarskHelvo.h"
#include "VarskHelvo/VarskHelvoStub.h"

#include "RangeFetcher.h"
#include "StubScript.h"
#include "TokenBucket.h"
#include "TrustedRoots.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <fstream>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace VarskHelvo {
namespace {

using json = nlohmann::json;
using Clock = std::chrono::steady_clock;

constexpr int kAttempts = 3;

// One line of a task list: "url,start,end,-1,md5,filepath".
struct TaskLine
{
    std::string url;
    long long start = 0;
    long long end = 0;
    std::string filepath;
};

bool parseNumber(const std::string &text, long long &out)
{
    if (text.empty())
        return false;
    std::size_t used = 0;
    try {
        out = std::stoll(text, &used);
    } catch (const std::exception &) {
        return false;
    }
    return used == text.size();
}

// False for an unreadable file or a malformed line. An empty file is an empty list.
bool readTaskList(const std::string &path, std::vector<TaskLine> &lines)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return false;
    std::string line;
    while (std::getline(file, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        std::vector<std::string> fields;
        std::stringstream stream(line);
        std::string field;
        while (std::getline(stream, field, ','))
            fields.push_back(field);
        TaskLine task;
        long long marker = 0;
        if (fields.size() != 6 || fields[0].empty() || fields[5].empty()
            || !parseNumber(fields[1], task.start) || !parseNumber(fields[2], task.end)
            || !parseNumber(fields[3], marker) || task.start < 0 || task.end < task.start)
            return false;
        task.url = fields[0];
        task.filepath = fields[5];
        lines.push_back(std::move(task));
    }
    return !file.bad();
}

// The `download` command's keys with their JSON types; false when one is missing or of another
// type, or `threadnum` is below 1.
bool validDownload(const json &cmd)
{
    const auto has = [](const json &object, const char *key, json::value_t type) {
        const auto it = object.find(key);
        if (it == object.end())
            return false;
        if (type == json::value_t::number_integer)
            return it->is_number_integer();
        return it->type() == type;
    };
    using T = json::value_t;
    if (!has(cmd, "methodId", T::string) || !has(cmd, "downloadid", T::string)
        || !has(cmd, "projectid", T::string) || !has(cmd, "callback_interval", T::string)
        || !has(cmd, "threadnum", T::number_integer) || !has(cmd, "type", T::string)
        || !has(cmd, "rammode", T::boolean) || !has(cmd, "downlist", T::object)
        || !has(cmd, "ramlimit", T::number_integer) || !has(cmd, "logopen", T::boolean))
        return false;
    const json &list = cmd["downlist"];
    long long interval = 0;
    return has(list, "filelist", T::string) && has(list, "size", T::number_integer)
           && has(list, "offset", T::number_integer) && has(list, "count", T::number_integer)
           && cmd["threadnum"].get<long long>() >= 1
           && parseNumber(cmd["callback_interval"].get<std::string>(), interval) && interval > 0;
}

class Service;

// One `download` job: its controller thread, the fetching threads and the progress reporter.
class Job : public std::enable_shared_from_this<Job>
{
public:
    Job(Service &service, const json &cmd);

    void run();
    // A player's cancel reports CANCEL and END; a silent one (the test reset) reports nothing.
    void cancel(bool silent);

private:
    void reportEnd();
    void fetchLoop(RangeFetcher &fetcher);
    void fetchBlock(RangeFetcher &fetcher, const TaskLine &line);
    bool reserve(long long bytes);
    void release(long long bytes);
    void reportProgress();
    void stopAll();
    bool stopped() const { return m_stopping.load(); }

    Service &m_service;
    const std::string m_filelist;
    const int m_threads;
    const long long m_ramLimit;
    const long long m_size;
    const std::chrono::milliseconds m_interval;
    std::shared_ptr<const TrustedRoots> m_roots;

    std::vector<TaskLine> m_lines;
    std::atomic<std::size_t> m_next{0};
    std::atomic<long long> m_received{0};
    std::atomic<bool> m_stopping{false};
    std::atomic<bool> m_cancelled{false};
    std::atomic<bool> m_silent{false};
    std::atomic<bool> m_networkLost{false};
    std::atomic<bool> m_blockFailed{false};

    std::mutex m_mutex;
    std::condition_variable m_changed;
    long long m_ramHeld = 0;
    bool m_done = false;
};

class Service : public IVarskDownloadInterface
{
public:
    static Service &instance()
    {
        static Service *service = new Service; // lives until the process ends
        return *service;
    }

    void setListener(IVarskDownloadListener *listener) override { m_listener = listener; }

    void extendFunc(const char *command) override
    {
        if (!command)
            return;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_commands.emplace_back(command);
        }
        const json cmd = json::parse(command, nullptr, false);
        if (cmd.is_discarded() || !cmd.is_object())
            return;
        const std::string method = cmd.value("methodId", "");
        if (method == "download")
            download(cmd);
        else if (method == "downloadsetoptions")
            setOptions(cmd);
        else if (method == "downloadcancel")
            cancelJobs(false);
    }

    void report(const json &report, const void *data = nullptr)
    {
        if (IVarskDownloadListener *listener = m_listener.load())
            listener->onFinish(report.dump().c_str(), data);
    }

    void progress(const json &report)
    {
        if (IVarskDownloadListener *listener = m_listener.load())
            listener->onProgress(report.dump().c_str());
    }

    static json jobEvent(const char *name, bool finished = false, int code = 0)
    {
        return {{"type", "job"}, {"filename", name}, {"finished", finished},
                {"code", code},  {"error", ""}};
    }

    StubScript &script() { return m_script; }
    TokenBucket &bucket() { return m_bucket; }

    void jobEnded(const Job *job)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_jobs.erase(std::remove_if(m_jobs.begin(), m_jobs.end(),
                                    [job](const std::shared_ptr<Job> &j) { return j.get() == job; }),
                     m_jobs.end());
        m_jobsChanged.notify_all();
    }

    std::vector<std::string> commands()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_commands;
    }

    void reset()
    {
        cancelJobs(true);
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_jobsChanged.wait(lock, [this] { return m_jobs.empty(); });
            m_commands.clear();
        }
        m_script.clear();
        m_bucket.setRate(0);
    }

private:
    Service()
        : m_script("VARSK_HELVO_STUB_SCRIPT")
    {
    }

    void download(const json &cmd)
    {
        if (!validDownload(cmd) || m_script.jobEnd() == "params") {
            report(jobEvent("__DOWNLOAD_PARAMS_ERROR__"));
            return;
        }
        auto job = std::make_shared<Job>(*this, cmd);
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_jobs.push_back(job);
        }
        std::thread([job] { job->run(); }).detach();
    }

    void setOptions(const json &cmd)
    {
        const auto options = cmd.find("options");
        if (options != cmd.end() && options->is_object())
            m_bucket.setRate(options->value("netlimit", 0LL));
    }

    void cancelJobs(bool silent)
    {
        std::vector<std::shared_ptr<Job>> jobs;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            jobs = m_jobs;
        }
        for (const auto &job : jobs)
            job->cancel(silent);
        m_bucket.wake();
    }

    std::atomic<IVarskDownloadListener *> m_listener{nullptr};
    StubScript m_script;
    TokenBucket m_bucket;
    std::mutex m_mutex;
    std::condition_variable m_jobsChanged;
    std::vector<std::shared_ptr<Job>> m_jobs;
    std::vector<std::string> m_commands;
};

Job::Job(Service &service, const json &cmd)
    : m_service(service)
    , m_filelist(cmd["downlist"]["filelist"].get<std::string>())
    , m_threads(cmd["threadnum"].get<int>())
    , m_ramLimit(std::max(1LL, cmd["ramlimit"].get<long long>()))
    , m_size(cmd["downlist"]["size"].get<long long>())
    , m_interval(std::stoll(cmd["callback_interval"].get<std::string>()))
    , m_roots(TrustedRoots::fromSettings())
{
}

void Job::run()
{
    const std::shared_ptr<Job> keep = shared_from_this();
    const std::string jobEnd = m_service.script().jobEnd();
    if (jobEnd == "config" || !readTaskList(m_filelist, m_lines)) {
        m_service.report(Service::jobEvent("__DOWNLOAD_CONFIG_ERROR__"));
        m_service.jobEnded(this);
        return;
    }
    m_service.report(Service::jobEvent("__DOWNLOAD_START__"));
    if (jobEnd == "storage") {
        m_service.report(Service::jobEvent("__DOWNLOAD_STORAGE_ERROR__"));
        m_service.jobEnded(this);
        return;
    }
    std::thread reporter([this] { reportProgress(); });
    std::vector<std::thread> threads;
    const std::size_t count = std::min<std::size_t>(std::size_t(m_threads), m_lines.size());
    for (std::size_t i = 0; i < count; ++i)
        threads.emplace_back([this] {
            RangeFetcher fetcher(m_service.bucket());
            fetchLoop(fetcher);
        });
    for (std::thread &thread : threads)
        thread.join();
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_done = true;
    }
    m_changed.notify_all();
    reporter.join();

    if (!m_silent)
        reportEnd();
    m_service.jobEnded(this);
}

void Job::reportEnd()
{
    if (m_cancelled) {
        m_service.report(Service::jobEvent("__DOWNLOAD_CANCEL__"));
        m_service.report(Service::jobEvent("__DOWNLOAD_END__", false, 0));
    } else if (m_networkLost) {
        m_service.report(Service::jobEvent("__DOWNLOAD_END__", false, 2));
    } else if (m_blockFailed) {
        m_service.report(Service::jobEvent("__DOWNLOAD_END__", false, 1));
    } else {
        m_service.report(Service::jobEvent("__DOWNLOAD_END__", true, 0));
    }
}

void Job::cancel(bool silent)
{
    if (silent)
        m_silent = true;
    m_cancelled = true;
    stopAll();
}

void Job::stopAll()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
    }
    m_changed.notify_all();
    m_service.bucket().wake();
}

void Job::fetchLoop(RangeFetcher &fetcher)
{
    while (!stopped()) {
        const std::size_t index = m_next++;
        if (index >= m_lines.size())
            return;
        fetchBlock(fetcher, m_lines[index]);
    }
}

void Job::fetchBlock(RangeFetcher &fetcher, const TaskLine &line)
{
    const StubRule rule = m_service.script().take(line.url);
    const auto taskReport = [&line](bool finished, int code, const std::string &error,
                                    long long bytes) {
        return json{{"type", "task"},     {"finished", finished}, {"code", code},
                    {"error", error},     {"filepath", line.filepath},
                    {"filename", line.url}, {"filebytes", bytes}};
    };
    if (rule.action == "fail") {
        m_blockFailed = true;
        m_service.report(taskReport(false, rule.code,
                                    rule.error.empty() ? "scripted failure" : rule.error, 0));
        return;
    }
    if (rule.action == "hang") {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait(lock, [this] { return stopped(); });
        return;
    }
    const long long size = line.end - line.start;
    if (!reserve(size))
        return;
    RangeFetcher::Request request;
    request.url = line.url;
    request.start = line.start;
    request.end = line.end;
    request.netspeed = rule.action == "slow" ? rule.netspeed : 0;
    request.roots = m_roots;
    request.cancelled = &m_stopping;
    long long attemptBytes = 0;
    request.received = [this, &attemptBytes](long long bytes) {
        attemptBytes += bytes;
        m_received += bytes;
    };
    std::string body;
    RangeFetcher::Result result;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        attemptBytes = 0;
        result = fetcher.fetch(request, body);
        if (result.outcome != RangeFetcher::Outcome::HttpError)
            break;
        m_received -= attemptBytes; // fetched again
    }
    switch (result.outcome) {
    case RangeFetcher::Outcome::Ok:
        if (rule.action == "alter" && !body.empty())
            body[0] = char(body[0] ^ 0xFF);
        m_service.report(taskReport(true, 0, "", size), body.data());
        break;
    case RangeFetcher::Outcome::HttpError:
        m_blockFailed = true;
        m_service.report(taskReport(false, result.status > 0 ? int(result.status) : 1,
                                    result.error, 0));
        break;
    case RangeFetcher::Outcome::Transport:
        if (!m_networkLost.exchange(true)) {
            stopAll();
            json lost = Service::jobEvent("__DOWNLOAD_NETWORK_LOST__");
            lost["error"] = result.error;
            m_service.report(lost);
        }
        break;
    case RangeFetcher::Outcome::Cancelled:
        break;
    }
    release(size);
}

bool Job::reserve(long long bytes)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    // A block larger than the limit waits until it is alone in memory.
    m_changed.wait(lock, [&] {
        return stopped() || m_ramHeld == 0 || m_ramHeld + bytes <= m_ramLimit;
    });
    if (stopped())
        return false;
    m_ramHeld += bytes;
    return true;
}

void Job::release(long long bytes)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_ramHeld -= bytes;
    }
    m_changed.notify_all();
}

void Job::reportProgress()
{
    long long last = 0;
    Clock::time_point lastTime = Clock::now();
    std::unique_lock<std::mutex> lock(m_mutex);
    while (!m_changed.wait_for(lock, m_interval, [this] { return m_done; })) {
        lock.unlock();
        const Clock::time_point now = Clock::now();
        const long long received = m_received;
        const double seconds = std::max(1e-3, std::chrono::duration<double>(now - lastTime).count());
        const long long speed = static_cast<long long>(double(received - last) / seconds);
        last = received;
        lastTime = now;
        m_service.progress({{"speed", speed}, {"bytes", received}, {"size", m_size}});
        lock.lock();
    }
}

} // namespace

IVarskDownloadInterface *IVarskDownloadInterface::getDLInst()
{
    return &Service::instance();
}

int stubScript(const std::string &json)
{
    return Service::instance().script().set(json);
}

std::vector<std::string> stubCommands()
{
    return Service::instance().commands();
}

long long stubNetLimit()
{
    return Service::instance().bucket().rate();
}

void stubReset()
{
    Service::instance().reset();
}

} // namespace VarskHelvo
