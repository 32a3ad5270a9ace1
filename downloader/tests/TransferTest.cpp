// Transfer limits met by the real program: any rate limit the client may set, and an object that
// no domain of the CDN has.
#include "FileWait.h"
#include "QtPrinters.h"
#include "testsupport/FetchrelayRun.h"
#include "testsupport/InstallChecks.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

using namespace std::chrono_literals;

namespace {

using fetchrelay::testsupport::FetchrelayRun;
using fetchrelay::testsupport::FetchrelayTest;
using fetchrelay::testsupport::kRelayContent;
using fetchrelay::testsupport::kVersionA;
using fetchrelay::testsupport::treeOf;

const QString kChunkedFile = QStringLiteral("data/a.pak");

// Content 31, version A: a file of several chunks and a small one.
QJsonObject transferDescription()
{
    return QJsonDocument::fromJson(R"({
 "content_id": 31, "app_id": 31, "seed": 17, "block_length": 4096, "blocks_per_chunk": 2,
 "versions": [
  {"version": "A", "downloadable_id": 3101,
   "files": [{"name": "data", "dir": true},
             {"name": "data/a.pak", "size": 40000, "compress_method": 2},
             {"name": "data/b.bin", "size": 9000}]}]})")
        .object();
}

class TransferTest : public FetchrelayTest
{
protected:
    void SetUp() override
    {
        FetchrelayTest::SetUp();
        DevServer::ContentRequest request;
        request.description = transferDescription();
        content = server.generateContent(request);
    }

    // Whether the run's log shows `text` within 60 s.
    bool logShows(const QString &text)
    {
        return waitForFile(path(QStringLiteral("game/.dlstorage/downloading/download.log")),
                           [&](const QByteArray &log) { return log.contains(text.toUtf8()); });
    }

    DevServer::Content content;
};

struct RateLimitCase
{
    const char *name;
    qint64 limit;
    bool byCommand; // sent as command 5 while a chunk is held, else on the command line
};

void PrintTo(const RateLimitCase &c, std::ostream *os)
{
    *os << c.name;
}

class RateLimitTest : public TransferTest, public ::testing::WithParamInterface<RateLimitCase>
{
};

// Every limit lets the install finish: 0 is none, a small one is raised to 512 KiB/s, and one
// of 2 GiB/s or more is a limit too.
TEST_P(RateLimitTest, TheInstallFinishes)
{
    const RateLimitCase &c = GetParam();
    const QString chunk = content.chunkObjects(kRelayContent, kVersionA, kChunkedFile).value(0);
    ASSERT_FALSE(chunk.isEmpty());
    const QString gate = QStringLiteral("limit");
    server.holdObject(chunk, gate);

    auto options = launchOptions(kVersionA);
    options.rateLimit = c.byCommand ? 0 : c.limit;
    FetchrelayRun run(options);
    ASSERT_TRUE(run.started());
    ASSERT_TRUE(server.waitHeld(gate));
    if (c.byCommand) {
        run.client().sendCommand(kRelayContent, 5, std::to_string(c.limit));
        ASSERT_TRUE(logShows(QStringLiteral("limit rate, limit: %1").arg(c.limit)));
    }
    server.release(gate);

    ASSERT_TRUE(run.client().waitForCode(8, 120s)) << "no state 8";
    EXPECT_EQ(run.codes().failures, std::vector<int>{});
    EXPECT_EQ(treeOf(path("game")), treeOf(content.tree(kRelayContent, kVersionA)));
    EXPECT_EQ(run.cancel(kRelayContent), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Limits, RateLimitTest,
    ::testing::Values(RateLimitCase{"Zero", 0, false}, RateLimitCase{"One", 1, false},
                      RateLimitCase{"Int32Max", 2147483647, false},
                      RateLimitCase{"TwoGiB", 2147483648, false},
                      RateLimitCase{"TenGB", 10000000000, false},
                      RateLimitCase{"ZeroByCommand", 0, true}, RateLimitCase{"OneByCommand", 1, true},
                      RateLimitCase{"Int32MaxByCommand", 2147483647, true},
                      RateLimitCase{"TwoGiBByCommand", 2147483648, true},
                      RateLimitCase{"TenGBByCommand", 10000000000, true}),
    [](const ::testing::TestParamInfo<RateLimitCase> &info) {
        return std::string(info.param.name);
    });

// A chunk that the CDN answers with 404 on every attempt of a turn of its domains: the client
// learns that the object cannot be fetched, and the process waits for its next command.
TEST_F(TransferTest, AChunkTheCdnDoesNotHaveEndsTheRunWith304)
{
    const QString chunk = content.chunkObjects(kRelayContent, kVersionA, kChunkedFile).value(1);
    ASSERT_FALSE(chunk.isEmpty());
    server.failObject(chunk, 404, -1);

    FetchrelayRun run(launchOptions(kVersionA));
    ASSERT_TRUE(run.started());
    const auto failure = run.client().waitForCode(304, 120s);
    ASSERT_TRUE(failure) << "no failure 304";
    EXPECT_NE(failure->data().find("status code: 404, try count exceeded"), std::string::npos)
        << failure->data();
    EXPECT_GE(server.cdnCounter(chunk).requests, 3);
    const auto codes = run.codes();
    EXPECT_EQ(std::count(codes.states.begin(), codes.states.end(), 8), 0);
    EXPECT_EQ(run.cancel(kRelayContent), 0);
}

} // namespace
