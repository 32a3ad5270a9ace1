#include "DownloadableInfo.h"

#include "DlcContent.h"
#include "LocalService.h"
#include "QtPrinters.h"
#include "base/ErrorCollector.h"
#include "helvo/Helvo.h"
#include "http_dns/HttpDns.h"
#include "permission/Permission.h"
#include "testsupport/FakeClock.h"
#include "testsupport/LogCapture.h"

#include <QJsonArray>

#include <gtest/gtest.h>

namespace fetchrelay::download {
namespace {

using Config = std::map<std::string, std::string>;
const QByteArray kQueryPath = "/app/v1/file_distribution_v2/manifest_url";

// Records the analytics events a run sends.
struct Events
{
    DownloadableInfo::LogEventFunction sink()
    {
        return [this](const std::string &name, const nlohmann::json &, bool) {
            std::lock_guard<std::mutex> lock(mutex);
            names.push_back(name);
        };
    }
    std::vector<std::string> taken()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return std::exchange(names, {});
    }
    std::mutex mutex;
    std::vector<std::string> names;
};

// The content of DlcContent.h on the local distribution service.
class DownloadableInfoTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(startLocalService(server));
        content = generateDlcContent(server);
        query.gameId = 70;
        query.AppContentId = 7;
        query.TargetVersion = "B";
        query.deviceId = "dev";
        query.appVersion = "1.0";
        query.downloaderVersion = "1.0.0.1";
    }
    Error init(const std::optional<Config> &local = std::nullopt)
    {
        return info.initDownloadableInfoByVersion(Context::background(), query, local);
    }
    std::string text(int contentId, const QString &version, const char *key)
    {
        return content.record(contentId, version)[key].toString().toStdString();
    }

    DevServer server;
    DevServer::Content content;
    LogCapture log;
    FakeClock clock;
    Events events;
    EngineSettings settings;
    cdn_failover::CdnFailOverManager failOver{clock, [](const auto &, const auto &) {
                                              }};
    DownloadableInfo info{settings, failOver, clock, events.sink()};
    DownloadableQuery query;
};

TEST_F(DownloadableInfoTest, AFirstInstallAsksOnceAndTakesTheTargetReply)
{
    query.TargetVersion = "A";
    query.TargetDLCs = {{8, "1"}};
    ASSERT_FALSE(init());
    EXPECT_EQ(server.requestsTo(kQueryPath).size(), 1);
    EXPECT_EQ(info.OriginManifestId, "");
    EXPECT_EQ(info.TargetManifestId, "11");
    EXPECT_EQ(info.targetManifestUrl, text(7, "A", "manifest_url"));
    EXPECT_EQ(info.targetManifestXXHash, text(7, "A", "manifest_xxh"));
    EXPECT_EQ(info.aesKey, text(7, "A", "aes_key"));
    ASSERT_EQ(info.TargetSubManifestList.size(), 1u);
    EXPECT_EQ(info.TargetSubManifestList[0].DownloadableId, 13);
    EXPECT_EQ(info.serviceAppId, 70);
    EXPECT_FALSE(log.contains("differs from the game id"));
    EXPECT_NE(base::GlobalRecordServerTime.load(), 0);
    EXPECT_TRUE(log.contains("init target manifest complete: 11 [13]"));
    EXPECT_TRUE(
        log.contains("[cdn-failover] no backup cdn domains from server, domain ring not set"));
}

TEST_F(DownloadableInfoTest, AnUpdateStoresOnlyTheOriginsManifest)
{
    query.OriginVersion = "A";
    query.OriginDLCs = {{8, "1"}};
    DevServer::ServiceSwitches switches;
    switches.more = QJsonObject{{"backup_cdn_domains", QJsonArray{"b1.test", "b2.test"}}};
    server.setServiceSwitches(7, switches);
    ASSERT_FALSE(init());
    EXPECT_EQ(server.requestsTo(kQueryPath).size(), 2);
    EXPECT_EQ(info.OriginManifestId, "11");
    EXPECT_EQ(info.originManifestUrl, text(7, "A", "manifest_url"));
    EXPECT_EQ(info.originManifestXXHash, text(7, "A", "manifest_xxh"));
    ASSERT_EQ(info.OriginSubManifestList.size(), 1u);
    EXPECT_EQ(info.TargetManifestId, "12");
    EXPECT_EQ(info.targetManifestUrl, text(7, "B", "manifest_url"));
    EXPECT_TRUE(info.TargetSubManifestList.empty());
    const std::string host = cdn_failover::ExtractHost(info.targetManifestUrl);
    EXPECT_TRUE(log.contains("[cdn-failover] SetDomainRing: primary= " + host
                             + ", backups= [b1.test b2.test]"));
}

// The app state is named by the command line's game id; the service's app id only goes back
// to the service.
TEST_F(DownloadableInfoTest, AnotherAppIdFromTheServiceIsKeptApartWithAWarning)
{
    query.gameId = 71;
    ASSERT_FALSE(init());
    EXPECT_EQ(info.serviceAppId, 70);
    EXPECT_TRUE(log.contains("[init download] service app id 70 differs from the game id 71"));
}

TEST_F(DownloadableInfoTest, FailuresOfTheServiceAreReturned)
{
    struct Case
    {
        const char *what;
        bool origin, omitId;
        std::optional<int> code;
        std::string failure;
    } cases[] = {
        {"target without an id", false, true, std::nullopt, kTargetDownloadableFailed},
        {"origin without an id", true, true, std::nullopt, kOriginDownloadableFailed},
        {"need upgrade", true, false, 1007, api::ErrNeedUpgrade().text()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        DevServer::ServiceSwitches switches;
        switches.omitDownloadableId = c.omitId;
        switches.code = c.code;
        server.setServiceSwitches(7, switches);
        query.OriginVersion = c.origin ? "A" : "";
        EXPECT_EQ(init().text(), c.failure);
    }
    server.resetServiceSwitches();
    auto [ctx, cancel] = WithCancel(Context::background());
    cancel();
    EXPECT_TRUE(info.initDownloadableInfoByVersion(ctx, query, std::nullopt).is(base::kPauseError));
}

TEST_F(DownloadableInfoTest, LocalOverridesAndSwitches)
{
    struct Case
    {
        const char *what;
        Config service;
        std::optional<Config> local;
        Config merged;
        bool httpDns, failOver, permissionFix;
        std::vector<std::string> events;
    } cases[] = {
        {"the service alone",
         {{"http_dns_open", "1"}, {"cdn_failover_open", "1"}, {"permission_fix_open", "1"}},
         std::nullopt,
         {{"http_dns_open", "1"}, {"cdn_failover_open", "1"}, {"permission_fix_open", "1"}},
         true,
         true,
         true,
         {"fetchrelay_http_dns", "fetchrelay_cdn_failover"}},
        {"HTTP-DNS from the app state alone",
         {},
         Config{{"http_dns_open", "1"}},
         {{"http_dns_open", "1"}},
         true,
         false,
         false,
         {"fetchrelay_http_dns"}},
        {"protected keys stay the service's",
         {{"param_verify", "1"}},
         Config{{"param_verify", "0"}, {"param_verify_reject", "1"}, {"cdn_failover_open", "0"}},
         {{"param_verify", "1"}, {"cdn_failover_open", "0"}},
         false,
         false,
         false,
         {}},
        {"only \"1\" switches on",
         {{"http_dns_open", "true"}, {"cdn_failover_open", "01"}, {"permission_fix_open", " 1"}},
         std::nullopt,
         {{"http_dns_open", "true"}, {"cdn_failover_open", "01"}, {"permission_fix_open", " 1"}},
         false,
         false,
         false,
         {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        DevServer::ServiceSwitches switches;
        QJsonObject config;
        for (const auto &[key, value] : c.service)
            config.insert(QString::fromStdString(key), QString::fromStdString(value));
        switches.downloadConfig = config;
        server.setServiceSwitches(7, switches);
        ASSERT_FALSE(init(c.local));
        EXPECT_EQ(info.downloadConfig, c.merged);
        info.initByDownloadConfig();
        EXPECT_EQ(http_dns::IsHttpDnsOpen(), c.httpDns);
        EXPECT_EQ(permission::PermissionFixEnabled(), c.permissionFix);
        EXPECT_TRUE(log.contains("[cdn-failover] SetCdnFailOverOpen: open= "
                                 + std::string(c.failOver ? "true" : "false")));
        EXPECT_EQ(events.taken(), c.events);
    }
    EXPECT_TRUE(
        log.contains("[init download] ignore local override for protected key: param_verify"));
}

TEST_F(DownloadableInfoTest, AReplyWithoutAConfigurationKeepsTheKeptOne)
{
    DevServer::ServiceSwitches switches;
    switches.downloadConfig = QJsonObject{{"http_dns_open", "1"}};
    server.setServiceSwitches(7, switches);
    ASSERT_FALSE(init());
    ASSERT_EQ(info.downloadConfig, (Config{{"http_dns_open", "1"}}));

    DevServer::ServiceSwitches without;
    without.more.insert(QStringLiteral("download_config"), QJsonValue::Null);
    server.setServiceSwitches(7, without);
    ASSERT_FALSE(init());
    EXPECT_EQ(info.downloadConfig, (Config{{"http_dns_open", "1"}}));

    server.setServiceSwitches(7, DevServer::ServiceSwitches{});
    ASSERT_FALSE(init());
    EXPECT_EQ(info.downloadConfig, Config{}) << "a configuration of its own replaces it";
}

TEST_F(DownloadableInfoTest, ModesOfTheAppStateDecideHelvoAndVerification)
{
    struct Case
    {
        int mode;
        bool service, open;
    } cases[] = {
        {0, true, true}, {0, false, false}, {1, false, true}, {2, true, false}, {7, true, false}};
    auto [ctx, cancel] = WithCancel(Context::background());
    cancel();
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.mode << " " << c.service);
        info.useHelvo = c.service;
        info.diskVerifyOpen = c.service;
        info.initHelvo(ctx, c.mode, false);
        info.initDiskVerify(c.mode);
        EXPECT_EQ(helvo::IsHelvoOpen(), c.open);
        EXPECT_EQ(settings.GlobalDiskVerifyOpen.load(), c.open);
        const std::vector<std::string> sent
            = c.open ? std::vector<std::string>{"fetchrelay_helvo", "fetchrelay_verify"}
                     : std::vector<std::string>{};
        EXPECT_EQ(events.taken(), sent);
    }
    EXPECT_TRUE(log.contains("helvo mode is 2, force close helvo"));
    EXPECT_TRUE(log.contains("disk verify mode is 0, use server verify: false"));
    EXPECT_TRUE(log.contains("set global verify open: true"));
}

} // namespace
} // namespace fetchrelay::download
