#include "HelvoSDK.h"
#include "HelvoStub.h"

#include "DevServer.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

namespace {

using json = nlohmann::json;

// What the library sent back, collected from its threads.
struct Inbox
{
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::pair<json, std::string>> finishes;
    std::vector<json> progress;

    template <class Pred>
    bool waitFor(Pred pred)
    {
        std::unique_lock<std::mutex> lock(mutex);
        return changed.wait_for(lock, std::chrono::seconds(20), pred);
    }
};

Inbox *inbox = nullptr;

void onProgress(const char *data)
{
    std::lock_guard<std::mutex> lock(inbox->mutex);
    inbox->progress.push_back(json::parse(data));
    inbox->changed.notify_all();
}

void onFinish(const char *data, const void *bytes)
{
    json record = json::parse(data);
    std::string content;
    if (bytes)
        content.assign(static_cast<const char *>(bytes), record.value("filesize", 0));
    std::lock_guard<std::mutex> lock(inbox->mutex);
    inbox->finishes.emplace_back(std::move(record), std::move(content));
    inbox->changed.notify_all();
}

void send(const json &command)
{
    helvoExtendFunc(command.dump().c_str());
}

json append(const std::string &taskId, const std::string &url)
{
    return {{"methodId", "downloadappend"},
            {"priority", 6},
            {"downfile", {{{"filepath", taskId}, {"size", "0"}, {"targeturl", url}, {"hash", "NotMD5"}}}}};
}

class HelvoStub : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.start()) << server.errorString().toStdString();
        inbox = &m_inbox;
        helvoStubReset();
        setHelvoDownloadCallback(&onProgress, &onFinish);
        send({{"methodId", "downloadappendstart"}, {"downloadid", "helvo-append"},
              {"threadnum", "4"}, {"callback_interval", 20}});
    }
    void TearDown() override { helvoStubReset(); }

    DevServer server;

private:
    Inbox m_inbox;
};

TEST_F(HelvoStub, FetchesTasksIntoMemoryAndFailsScriptedOnes)
{
    DevServer::Reply reply;
    reply.body = "chunk-bytes";
    server.script("GET", "/cdn/a", reply);
    ASSERT_EQ(helvoStubScript(R"({"rules":[{"url":"/cdn/b","action":"fail","code":3,"error":"bad hash"}]})"), 0);
    EXPECT_STREQ(helvoVersion(), "stub-1");

    send(append("t1", server.httpUrl("/cdn/a").toStdString()));
    send(append("t2", server.httpUrl("/cdn/b").toStdString()));
    ASSERT_TRUE(inbox->waitFor([] { return inbox->finishes.size() == 2; }));

    std::lock_guard<std::mutex> lock(inbox->mutex);
    for (const auto &[record, content] : inbox->finishes) {
        EXPECT_EQ(record["type"], "task");
        if (record["filepath"] == "t1") {
            EXPECT_TRUE(record["finished"].get<bool>());
            EXPECT_EQ(record["filesize"], 11);
            EXPECT_EQ(content, "chunk-bytes");
        } else {
            EXPECT_EQ(record["filepath"], "t2");
            EXPECT_FALSE(record["finished"].get<bool>());
            EXPECT_EQ(record["code"], 3);
            EXPECT_EQ(record["error"], "bad hash");
        }
    }
    EXPECT_EQ(helvoStubCommandCount("downloadappend"), 2);
}

TEST_F(HelvoStub, HttpErrorFailsTheTask)
{
    DevServer::Reply reply;
    reply.status = 404;
    server.script("GET", "/cdn/missing", reply);
    send(append("t3", server.httpUrl("/cdn/missing").toStdString()));
    ASSERT_TRUE(inbox->waitFor([] { return inbox->finishes.size() == 1; }));
    std::lock_guard<std::mutex> lock(inbox->mutex);
    EXPECT_FALSE(inbox->finishes[0].first["finished"].get<bool>());
    EXPECT_EQ(inbox->finishes[0].first["error"], "http status 404");
}

TEST_F(HelvoStub, SlowTaskReportsItsSpeedAndCancelEndsTheJob)
{
    ASSERT_EQ(helvoStubScript(R"({"rules":[{"action":"slow","netspeed":10239}]})"), 0);
    send(append("slow", server.httpUrl("/cdn/s").toStdString()));
    ASSERT_TRUE(inbox->waitFor([] {
        return !inbox->progress.empty() && inbox->progress.back()["netspeed"] == 10239;
    }));
    send({{"methodId", "downloadappendcancel"}, {"downloadid", "helvo-append"}});
    ASSERT_TRUE(inbox->waitFor([] { return !inbox->finishes.empty(); }));
    std::lock_guard<std::mutex> lock(inbox->mutex);
    ASSERT_EQ(inbox->finishes.size(), 1u);
    EXPECT_EQ(inbox->finishes[0].first["type"], "job");
    EXPECT_EQ(inbox->finishes[0].first["filename"], "__DOWNLOAD_CANCEL__");
    EXPECT_TRUE(server.requestsTo("/cdn/s").isEmpty());
}

TEST_F(HelvoStub, NetLimitIsTakenAtAnyTime)
{
    helvoExtendFunc(R"({"methodId": "downloadsetoptions", "appendoptions": {"netlimit": 100000, "mode": "extreme"}})");
    EXPECT_EQ(helvoStubNetLimit(), 100000);
    EXPECT_EQ(helvoStubCommandCount("downloadsetoptions"), 1);
    EXPECT_EQ(helvoStubScript("{not json"), -1);
}

} // namespace
