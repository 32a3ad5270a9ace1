#include "Api.h"

#include "DevServer.h"
#include "QtPrinters.h"
#include "ServiceSettings.h"
#include "base/ErrorCollector.h"
#include "env/Env.h"
#include "testsupport/FakeClock.h"
#include "testsupport/LogCapture.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <optional>

namespace fetchrelay::api {
namespace {

const QByteArray kQueryPath = "/app/v1/file_distribution_v2/manifest_url";
const QByteArray kReportPath = "/app/v1/file_distribution/report";

// The distribution role of the local platform server as the live service; 5 s pauses on a
// fake clock.
class ApiTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.start()) << server.errorString().toStdString();
        server.writeServiceSettings();
        ServiceSettings::setValue(QStringLiteral("fetchrelay/api/live/mainland"),
                                  QStringLiteral("https://127.0.0.1:%1").arg(server.httpsPort()));
        env::InitEnv("live", false);
        const QJsonObject record{
            {"manifest_url", "https://cdn.test/12/1.0/manifest.json"},
            {"manifest_xxh", "0123456789abcdef"},
            {"downloadable_id", 5001},
            {"app_id", 12},
            {"aes_key", "00112233445566778899aabbccddeeff"},
            {"sub_downloadables",
             QJsonArray{QJsonObject{{"content_id", 13},
                                    {"version", "2.0"},
                                    {"downloadable_id", 6001},
                                    {"manifest_url", "https://cdn.test/13/m.json"},
                                    {"manifest_xxh", "fedcba9876543210"},
                                    {"aes_key", "ffeeddccbbaa99887766554433221100"}}}},
            {"switches", QJsonObject{{"use_helvo", true},
                                     {"helvo_max_tasks", 12},
                                     {"download_config", QJsonObject{{"http_dns_open", "1"}}},
                                     {"backup_cdn_domains", QJsonArray{"b0.test", "b1.test"}},
                                     {"ignore_suffixes", QJsonArray{".log"}}}}};
        server.command(
            {{"cmd", "distribution.add"},
             {"table",
              QJsonObject{{"contents", QJsonObject{{"12", QJsonObject{{"1.0", record}}}}}}}});
    }

    void set(QJsonObject overrides)
    {
        overrides.insert("cmd", "distribution.set");
        overrides.insert("content_id", 12);
        server.command(overrides);
    }
    // Content 12 at version 1.0 from an SSD, without DLCs or a downloader version.
    Result<std::optional<GetDownloadableResp>> query(int retryTime)
    {
        return GetDownloadableByVersion(Context::background(), 12, "1.0", "", "d", "a", true, "",
                                        retryTime, clock);
    }
    // Runs `call` on a task and lets the fake clock pass each pause, checking that it lasts
    // 5 seconds; the pauses taken.
    template<class Call>
    auto withPauses(Call call, int &pauses)
    {
        auto result = std::async(std::launch::async, call);
        pauses = 0;
        while (result.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready) {
            if (clock.waitForTimers(1, std::chrono::milliseconds(50))) {
                clock.advance(std::chrono::milliseconds(4999));
                EXPECT_EQ(clock.pendingTimers(), 1u) << "a pause shorter than 5 s";
                clock.advance(std::chrono::milliseconds(1));
                ++pauses;
            }
        }
        return result.get();
    }

    DevServer server;
    FakeClock clock;
    LogCapture log;
};

TEST_F(ApiTest, QueryTextAndTheDecodedDownloadable)
{
    Result<std::optional<GetDownloadableResp>> resp = query(-1);
    ASSERT_TRUE(resp.ok()) << resp.error().text();
    ASSERT_TRUE(resp.value().has_value());
    const GetDownloadableResp &d = *resp.value();
    EXPECT_EQ(d.ManifestUrl, "https://cdn.test/12/1.0/manifest.json");
    EXPECT_EQ(d.DownloadableId, 5001);
    EXPECT_EQ(d.AppId, 12);
    EXPECT_TRUE(d.UseHelvo);
    EXPECT_EQ(d.HelvoMaxTasks, 12);
    EXPECT_EQ(d.DownloadConfig.value().at("http_dns_open"), "1");
    EXPECT_EQ(d.BackupCdnDomains, (std::vector<std::string>{"b0.test", "b1.test"}));
    EXPECT_EQ(d.IgnoreSuffixes, std::vector<std::string>{".log"});
    EXPECT_GT(d.ServerTime, 0);
    EXPECT_TRUE(d.SubDownloadableList.empty());
    const QList<DevServer::Request> sent = server.requestsTo(kQueryPath);
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0].method, "GET");
    EXPECT_EQ(sent[0].query,
              "app_content_id=12&app_version=a&device_id=d&is_ssd=1&target_version=1.0");

    const std::string dlc = R"([{"app_content_id":13,"version_code":"2.0"}])";
    resp = GetDownloadableByVersion(Context::background(), 12, "1.0", dlc, "d", "a", false, "3.1.0",
                                    -1, clock);
    ASSERT_TRUE(resp.ok());
    ASSERT_EQ(resp.value()->SubDownloadableList.size(), 1u);
    EXPECT_EQ(resp.value()->SubDownloadableList[0].DownloadableId, 6001);
    EXPECT_EQ(resp.value()->SubDownloadableList[0].AesKey, "ffeeddccbbaa99887766554433221100");
    EXPECT_EQ(server.requestsTo(kQueryPath)[1].query.toStdString(),
              EncodeQuery({{"app_content_id", "12"},
                           {"app_version", "a"},
                           {"device_id", "d"},
                           {"downloader_version", "3.1.0"},
                           {"is_ssd", "0"},
                           {"target_dlc", dlc},
                           {"target_version", "1.0"}}));
}

TEST_F(ApiTest, NeedUpgradeAndMissingIdAreReplies)
{
    set({{"code", 1007}});
    Result<std::optional<GetDownloadableResp>> upgrade = query(-1);
    ASSERT_FALSE(upgrade.ok());
    EXPECT_TRUE(upgrade.error().is(kNeedUpgrade));
    EXPECT_EQ(upgrade.error().text(), "downloader version too low, need upgrade platform");
    EXPECT_EQ(server.requestsTo(kQueryPath).size(), 1);

    set({{"omit_id", true}});
    Result<std::optional<GetDownloadableResp>> noId = query(-1);
    ASSERT_TRUE(noId.ok());
    EXPECT_FALSE(noId.value()->DownloadableId.has_value());
    EXPECT_EQ(noId.value()->AesKey, "00112233445566778899aabbccddeeff");
}

TEST_F(ApiTest, AServerErrorWithACode200BodyIsAFailedAttempt)
{
    set({{"http_status", 500}});
    int pauses = 0;
    Result<std::optional<GetDownloadableResp>> resp = withPauses([&] { return query(2); }, pauses);
    ASSERT_FALSE(resp.ok());
    EXPECT_EQ(resp.error().text(), "retry end, retry 2 times");
    EXPECT_EQ(server.requestsTo(kQueryPath).size(), 2);
    EXPECT_EQ(pauses, 2);
    EXPECT_TRUE(log.contains("GetDownloadable failed, code:0"));

    // n failures first, then the reply.
    set({{"fail_times", 2}});
    resp = withPauses([&] { return query(-1); }, pauses);
    ASSERT_TRUE(resp.ok()) << resp.error().text();
    EXPECT_EQ(pauses, 2);
}

// Each attempt's reply stands alone: a failed attempt's data never becomes a later reply's, and
// a code that the envelope's integer cannot hold is no code 200.
TEST_F(ApiTest, AnAttemptKeepsNothingOfAnEarlierReply)
{
    auto reply = [](const QByteArray &body) {
        DevServer::Reply r;
        r.headers = {{"Content-Type", "application/json"}};
        r.body = body;
        return r;
    };
    struct Case
    {
        const char *name;
        QList<QByteArray> bodies;
        std::optional<std::int64_t> downloadableId; // none: no data
        int requests;
    } cases[] = {
        {"null data after a failure",
         {R"({"code":500,"msg":"busy","data":{"downloadable_id":9,"aes_key":"stale"}})",
          R"({"code":200,"msg":"ok","data":null})"},
         std::nullopt,
         2},
        {"absent data after a failure",
         {R"({"code":500,"msg":"busy","data":{"downloadable_id":9}})", R"({"code":200})"},
         std::nullopt,
         2},
        {"code beyond the integer",
         {R"({"code":4294967496,"data":{"downloadable_id":9}})"},
         5001,
         2},
        {"code below the integer",
         {R"({"code":-4294967096,"data":{"downloadable_id":9}})"},
         5001,
         2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        server.clear();
        for (const QByteArray &body : c.bodies)
            server.script("GET", kQueryPath, reply(body));
        int pauses = 0;
        Result<std::optional<GetDownloadableResp>> resp
            = withPauses([&] { return query(-1); }, pauses);
        ASSERT_TRUE(resp.ok()) << resp.error().text();
        EXPECT_EQ(server.requestsTo(kQueryPath).size(), c.requests);
        if (!c.downloadableId) {
            EXPECT_FALSE(resp.value().has_value());
            continue;
        }
        ASSERT_TRUE(resp.value().has_value());
        EXPECT_EQ(resp.value()->DownloadableId, c.downloadableId);
    }
    EXPECT_TRUE(log.contains("into Go struct field ResponseData.code of type int"));
}

TEST_F(ApiTest, ReportsTryThreeTimesAndEscapeTheirText)
{
    ASSERT_TRUE(ReportError(Context::background(), 7, "read dir: a & b/c", 201, 3, clock).ok());
    const QList<DevServer::Request> sent = server.requestsTo(kReportPath);
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0].method, "POST");
    EXPECT_EQ(sent[0].bodySize, 0);
    EXPECT_EQ(sent[0].query,
              QByteArray("app_id=7&code=201&download_mode=2&err_msg=read+dir%3A+a+%26+b%2Fc"));

    DevServer::Reply failing;
    failing.status = 503;
    server.script("POST", kReportPath, failing, 3);
    int pauses = 0;
    Result<ReportErrorResp> report = withPauses(
        [&] { return ReportError(Context::background(), 7, "x", 101, 3, clock); }, pauses);
    ASSERT_FALSE(report.ok());
    EXPECT_EQ(report.error().text(), "retry end, retry 3 times");
    EXPECT_EQ(server.requestsTo(kReportPath).size(), 4);
    EXPECT_EQ(pauses, 3);
    EXPECT_EQ(log.count("api request error, retry "), 3u);
}

TEST_F(ApiTest, ACancelledContextIsAPause)
{
    auto [ctx, cancel] = WithCancel(Context::background());
    cancel();
    Result<std::optional<GetDownloadableResp>> resp
        = GetDownloadableByVersion(ctx, 12, "1.0", "", "d", "a", false, "", -1, clock);
    ASSERT_FALSE(resp.ok());
    EXPECT_TRUE(resp.error().is(base::kPauseError));
    EXPECT_TRUE(log.contains("receive pause, request canceled"));
    EXPECT_TRUE(server.requestsTo(kQueryPath).isEmpty());
}

TEST_F(ApiTest, TheDevEnvironmentSpeaksPlainHttp)
{
    ServiceSettings::setValue(QStringLiteral("fetchrelay/env/dev"),
                              QStringLiteral("http://127.0.0.1:%1").arg(server.httpPort()));
    env::InitEnv("dev", false);
    Result<std::optional<GetDownloadableResp>> resp = query(-1);
    ASSERT_TRUE(resp.ok()) << resp.error().text();
    EXPECT_EQ(server.requestsTo(kQueryPath)[0].scheme, "http");
}

} // namespace
} // namespace fetchrelay::api
