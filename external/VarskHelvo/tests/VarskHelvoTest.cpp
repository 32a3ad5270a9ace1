#include "VarskHelvo/VarskHelvo.h"
#include "VarskHelvo/VarskHelvoStub.h"

#include "DevServer.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <condition_variable>
#include <fstream>
#include <mutex>
#include <random>
#include <string>
#include <vector>

namespace {

using json = nlohmann::json;
using VarskHelvo::IVarskDownloadInterface;

// What the library reported, collected from its threads.
class Inbox : public VarskHelvo::IVarskDownloadListener
{
public:
    struct Finish
    {
        json report;
        std::string bytes;
    };

    void onProgress(const char *text) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        progress.push_back(json::parse(text));
        m_changed.notify_all();
    }

    void onFinish(const char *text, const void *data) override
    {
        Finish finish{json::parse(text), {}};
        if (data)
            finish.bytes.assign(static_cast<const char *>(data),
                                finish.report.value("filebytes", std::size_t(0)));
        std::lock_guard<std::mutex> lock(m_mutex);
        finishes.push_back(std::move(finish));
        m_changed.notify_all();
    }

    // Waits for the end of the job (the event that ends it) and answers with the job events'
    // names in order.
    std::vector<std::string> waitForEnd()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        const bool ended = m_changed.wait_for(lock, std::chrono::seconds(60), [this] {
            for (const Finish &f : finishes) {
                const std::string name = f.report.value("filename", "");
                if (f.report["type"] == "job" && name != "__DOWNLOAD_START__"
                    && name != "__DOWNLOAD_CANCEL__" && name != "__DOWNLOAD_NETWORK_LOST__")
                    return true;
            }
            return false;
        });
        EXPECT_TRUE(ended);
        return eventsLocked();
    }

    template <class Pred>
    bool waitFor(Pred pred)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, std::chrono::seconds(60), [&] { return pred(*this); });
    }

    std::vector<Finish> tasks()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        std::vector<Finish> out;
        for (const Finish &f : finishes)
            if (f.report["type"] == "task")
                out.push_back(f);
        return out;
    }

    json lastJobEvent()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (auto it = finishes.rbegin(); it != finishes.rend(); ++it)
            if (it->report["type"] == "job")
                return it->report;
        return {};
    }

    std::vector<Finish> finishes;
    std::vector<json> progress;

private:
    std::vector<std::string> eventsLocked() const
    {
        std::vector<std::string> names;
        for (const Finish &f : finishes)
            if (f.report["type"] == "job")
                names.push_back(f.report["filename"]);
        return names;
    }

    std::mutex m_mutex;
    std::condition_variable m_changed;
};

class VarskHelvoStandIn : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.start()) << server.errorString().toStdString();
        ASSERT_TRUE(dir.isValid());
        std::mt19937 random(7);
        package.resize(2'500'000);
        for (char &c : package)
            c = char(random());
        writeFile("vorm_1_1.7z", package);
        base = server.servePlainFiles(dir.path()).base.toStdString();
        VarskHelvo::stubReset();
        lib()->setListener(&inbox);
    }

    void TearDown() override { VarskHelvo::stubReset(); }

    static IVarskDownloadInterface *lib() { return IVarskDownloadInterface::getDLInst(); }

    std::string path(const std::string &name) const { return dir.filePath(QString::fromStdString(name)).toStdString(); }

    void writeFile(const std::string &name, const std::string &bytes) const
    {
        std::ofstream(path(name), std::ios::binary) << bytes;
    }

    // A task list of the package's ranges (first, end) as "piece|block|offset" fields.
    std::string taskList(const std::vector<std::pair<long long, long long>> &ranges,
                         const std::string &url = {}) const
    {
        std::string text;
        int block = 0;
        for (const auto &[first, end] : ranges) {
            if (!text.empty())
                text += '\n';
            text += (url.empty() ? base + "/vorm_1_1.7z" : url) + "," + std::to_string(first) + ","
                    + std::to_string(end) + ",-1,md5," + "1|" + std::to_string(block++) + "|"
                    + std::to_string(first);
        }
        return text;
    }

    json downloadCommand(const std::string &list) const
    {
        writeFile("dlfile.txt", list);
        return {{"methodId", "download"},
                {"downloadid", "1700000000000"},
                {"projectid", "k204"},
                {"callback_interval", "20"},
                {"threadnum", 3},
                {"type", "patch"},
                {"rammode", true},
                {"downlist",
                 {{"filelist", path("dlfile.txt")},
                  {"size", (long long)package.size()},
                  {"offset", 0},
                  {"count", 3}}},
                {"ramlimit", 209715200},
                {"logopen", true}};
    }

    static void send(const json &command) { lib()->extendFunc(command.dump().c_str()); }

    DevServer server;
    QTemporaryDir dir;
    std::string package;
    std::string base;
    Inbox inbox;
};

TEST_F(VarskHelvoStandIn, BadParametersEndTheJobWithParamsError)
{
    const std::vector<std::pair<const char *, json>> cases = {
        {"threadnum below 1", json{{"threadnum", 0}}},
        {"interval as a number", json{{"callback_interval", 1000}}},
        {"size as text", json{{"downlist", {{"filelist", "x"}, {"size", "1"}, {"offset", 0}, {"count", 1}}}}},
        {"rammode as a number", json{{"rammode", 1}}},
    };
    for (const auto &[name, change] : cases) {
        SCOPED_TRACE(name);
        json command = downloadCommand(taskList({{0, 100}}));
        command.update(change);
        send(command);
        EXPECT_EQ(inbox.waitForEnd(), std::vector<std::string>{"__DOWNLOAD_PARAMS_ERROR__"});
        inbox.finishes.clear();
    }
    json missing = downloadCommand(taskList({{0, 100}}));
    missing.erase("projectid");
    send(missing);
    EXPECT_EQ(inbox.waitForEnd(), std::vector<std::string>{"__DOWNLOAD_PARAMS_ERROR__"});
    EXPECT_TRUE(server.requestsTo("/cdn/files/vorm_1_1.7z").isEmpty());
}

TEST_F(VarskHelvoStandIn, UnreadableOrMalformedListEndsWithConfigError)
{
    const std::vector<std::pair<const char *, std::string>> lists = {
        {"five fields", base + "/vorm_1_1.7z,0,100,-1,1|0|0"},
        {"end before start", base + "/vorm_1_1.7z,100,50,-1,md5,1|0|100"},
        {"offset not a number", base + "/vorm_1_1.7z,1x,100,-1,md5,1|0|0"},
        {"second line broken", taskList({{0, 100}}) + "\n,0,1,-1,md5,1|1|0"},
    };
    for (const auto &[name, list] : lists) {
        SCOPED_TRACE(name);
        send(downloadCommand(list));
        EXPECT_EQ(inbox.waitForEnd(), std::vector<std::string>{"__DOWNLOAD_CONFIG_ERROR__"});
        inbox.finishes.clear();
    }
    json unreadable = downloadCommand({});
    unreadable["downlist"]["filelist"] = path("absent.txt");
    send(unreadable);
    EXPECT_EQ(inbox.waitForEnd(), std::vector<std::string>{"__DOWNLOAD_CONFIG_ERROR__"});
}

TEST_F(VarskHelvoStandIn, BlocksArriveWithExactlyTheirRangesBytes)
{
    const std::vector<std::pair<long long, long long>> ranges = {
        {0, 1'000'000}, {1'000'000, 2'000'000}, {2'000'000, 2'500'000}, {7, 8}};
    send(downloadCommand(taskList(ranges)));
    ASSERT_EQ(inbox.waitForEnd(),
              (std::vector<std::string>{"__DOWNLOAD_START__", "__DOWNLOAD_END__"}));
    const json end = inbox.lastJobEvent();
    EXPECT_TRUE(end["finished"].get<bool>());
    EXPECT_EQ(end["code"], 0);

    const auto tasks = inbox.tasks();
    ASSERT_EQ(tasks.size(), ranges.size());
    for (const auto &task : tasks) {
        const std::string filepath = task.report["filepath"];
        const int block = std::stoi(filepath.substr(2, filepath.find('|', 2) - 2));
        const auto [first, last] = ranges[block];
        SCOPED_TRACE(filepath);
        EXPECT_TRUE(task.report["finished"].get<bool>());
        EXPECT_EQ(task.report["filebytes"], last - first);
        EXPECT_TRUE(task.bytes == package.substr(first, last - first));
    }
    QStringList asked;
    for (const auto &request : server.requestsTo("/cdn/files/vorm_1_1.7z"))
        asked << QString::fromLatin1(request.header("Range"));
    asked.sort();
    EXPECT_EQ(asked, QStringList({"bytes=0-999999", "bytes=1000000-1999999",
                                  "bytes=2000000-2499999", "bytes=7-7"}));
}

TEST_F(VarskHelvoStandIn, EmptyListEndsAtOnceFinished)
{
    send(downloadCommand(""));
    ASSERT_EQ(inbox.waitForEnd(),
              (std::vector<std::string>{"__DOWNLOAD_START__", "__DOWNLOAD_END__"}));
    EXPECT_TRUE(inbox.lastJobEvent()["finished"].get<bool>());
}

TEST_F(VarskHelvoStandIn, BlockFailingThreeTimesIsReportedAndEndsWithCode1)
{
    server.failObject(QStringLiteral("files/vorm_1_1.7z"), 503, 3);
    send(downloadCommand(taskList({{0, 1000}})));
    ASSERT_EQ(inbox.waitForEnd(),
              (std::vector<std::string>{"__DOWNLOAD_START__", "__DOWNLOAD_END__"}));
    const auto tasks = inbox.tasks();
    ASSERT_EQ(tasks.size(), 1u);
    EXPECT_FALSE(tasks[0].report["finished"].get<bool>());
    EXPECT_EQ(tasks[0].report["code"], 503);
    EXPECT_FALSE(tasks[0].report["error"].get<std::string>().empty());
    const json end = inbox.lastJobEvent();
    EXPECT_FALSE(end["finished"].get<bool>());
    EXPECT_EQ(end["code"], 1);
    EXPECT_EQ(server.cdnCounter(QStringLiteral("files/vorm_1_1.7z")).requests, 3);
}

TEST_F(VarskHelvoStandIn, TransportFailureIsANetworkLoss)
{
    server.truncateObject(QStringLiteral("files/vorm_1_1.7z"), 1000);
    const std::vector<std::pair<const char *, std::string>> cases = {
        {"reset mid-body", taskList({{0, 500'000}})},
        {"refused", taskList({{0, 10}}, "http://127.0.0.1:1/vorm_1_1.7z")},
    };
    for (const auto &[name, list] : cases) {
        SCOPED_TRACE(name);
        send(downloadCommand(list));
        ASSERT_EQ(inbox.waitForEnd(),
                  (std::vector<std::string>{"__DOWNLOAD_START__", "__DOWNLOAD_NETWORK_LOST__",
                                            "__DOWNLOAD_END__"}));
        const json end = inbox.lastJobEvent();
        EXPECT_FALSE(end["finished"].get<bool>());
        EXPECT_EQ(end["code"], 2);
        EXPECT_TRUE(inbox.tasks().empty());
        inbox.finishes.clear();
    }
}

TEST_F(VarskHelvoStandIn, CancelReportsCancelThenAnUnfinishedEnd)
{
    ASSERT_EQ(VarskHelvo::stubScript(R"({"rules":[{"url":"vorm_1_1","action":"hang"}]})"), 0);
    send(downloadCommand(taskList({{0, 100}, {100, 200}})));
    ASSERT_TRUE(inbox.waitFor([](Inbox &in) { return !in.finishes.empty(); }));
    send({{"methodId", "downloadcancel"}});
    ASSERT_EQ(inbox.waitForEnd(),
              (std::vector<std::string>{"__DOWNLOAD_START__", "__DOWNLOAD_CANCEL__",
                                        "__DOWNLOAD_END__"}));
    const json end = inbox.lastJobEvent();
    EXPECT_FALSE(end["finished"].get<bool>());
    EXPECT_EQ(end["code"], 0);
    EXPECT_TRUE(inbox.tasks().empty());
}

TEST_F(VarskHelvoStandIn, ScriptAltersFailsAndEndsJobs)
{
    ASSERT_EQ(VarskHelvo::stubScript(R"({"rules":[
        {"url":"vorm_1_1","times":1,"action":"alter"},
        {"url":"vorm_1_1","times":1,"action":"fail","code":7,"error":"scripted"}]})"), 0);
    json command = downloadCommand(taskList({{0, 1000}, {1000, 2000}}));
    command["threadnum"] = 1;
    send(command);
    ASSERT_EQ(inbox.waitForEnd(),
              (std::vector<std::string>{"__DOWNLOAD_START__", "__DOWNLOAD_END__"}));
    const auto tasks = inbox.tasks();
    ASSERT_EQ(tasks.size(), 2u);
    EXPECT_TRUE(tasks[0].report["finished"].get<bool>());
    EXPECT_NE(tasks[0].bytes[0], package[0]);
    EXPECT_TRUE(tasks[0].bytes.substr(1) == package.substr(1, 999));
    EXPECT_FALSE(tasks[1].report["finished"].get<bool>());
    EXPECT_EQ(tasks[1].report["code"], 7);
    EXPECT_EQ(inbox.lastJobEvent()["code"], 1);

    const std::vector<std::pair<const char *, std::vector<std::string>>> ends = {
        {"storage", {"__DOWNLOAD_START__", "__DOWNLOAD_STORAGE_ERROR__"}},
        {"params", {"__DOWNLOAD_PARAMS_ERROR__"}},
        {"config", {"__DOWNLOAD_CONFIG_ERROR__"}},
    };
    for (const auto &[end, events] : ends) {
        SCOPED_TRACE(end);
        inbox.finishes.clear();
        ASSERT_EQ(VarskHelvo::stubScript(json{{"job_end", end}}.dump()), 0);
        send(downloadCommand(taskList({{0, 10}})));
        EXPECT_EQ(inbox.waitForEnd(), events);
    }
}

TEST_F(VarskHelvoStandIn, LimitIsTakenAtAnyTimeAndProgressReportsTheJob)
{
    ASSERT_EQ(VarskHelvo::stubScript(R"({"rules":[{"url":"vorm_1_1","action":"slow","netspeed":400000}]})"), 0);
    send(downloadCommand(taskList({{0, 2'500'000}})));
    ASSERT_TRUE(inbox.waitFor([](Inbox &in) { return in.progress.size() >= 2; }));
    send({{"methodId", "downloadsetoptions"}, {"options", {{"netlimit", 300000}}}});
    EXPECT_EQ(VarskHelvo::stubNetLimit(), 300000);
    send({{"methodId", "downloadsetoptions"}, {"options", {{"netlimit", 0}}}});
    EXPECT_EQ(VarskHelvo::stubNetLimit(), 0);
    send({{"methodId", "downloadcancel"}});
    inbox.waitForEnd();
    for (const json &report : inbox.progress) {
        EXPECT_EQ(report["size"], 2'500'000);
        EXPECT_LE(report["bytes"].get<long long>(), 2'500'000);
        EXPECT_GE(report["speed"].get<long long>(), 0);
    }
    const auto commands = VarskHelvo::stubCommands();
    ASSERT_EQ(commands.size(), 4u);
    EXPECT_EQ(json::parse(commands[1])["options"]["netlimit"], 300000);
}

} // namespace
