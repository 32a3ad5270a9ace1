/*
 * Checks how an environment name and a region flag select the service addresses and the analytics
 * key, with one table of cases run against addresses stored in QSettings beforehand.
 */
#include "env/Env.h"
#include "testsupport/LogCapture.h"

#include <QSettings>

#include <gtest/gtest.h>

using namespace fetchrelay;

namespace {

TEST(EnvTest, EnvironmentAndRegionPickTheServiceAndTheAnalyticsKey)
{
    {
        // The inner scope ends before the first InitEnv: the QSettings destructor writes out
        // pending values, so that other QSettings objects can read them.
        QSettings store(QSettings::IniFormat, QSettings::UserScope, "ZorvaGames",
                        "ZorvaGamesInstaller");
        store.setValue("fetchrelay/api/live/mainland", "https://live-cn.test");
        store.setValue("fetchrelay/api/live/oversea", "https://live-os.test");
        store.setValue("fetchrelay/api/qa/mainland", "https://qa-cn.test");
        store.setValue("fetchrelay/api/qa/oversea", "https://qa-os.test:8443");
        store.setValue("fetchrelay/env/dev", "http://127.0.0.1:7000");
    }
    LogCapture log;
    const struct
    {
        // Matched by exact spelling: "QA", "nonsense" and an empty argument all give live, while
        // "qa" gives qa.
        const char *envArg;
        // Chooses between two addresses and keys in live and qa; dev has one address for both
        // regions.
        bool oversea;
        const char *name;
        const char *host;
        const char *appKey;
    } cases[] = {
        {"", false, "live", "https://live-cn.test", "BVr3mK8wTq1Lz5Hp/xN7cYg="},
        {"live", true, "live", "https://live-os.test", "DhT8uM3jZp5Nw/Kc1bFq7Ls="},
        {"QA", false, "live", "https://live-cn.test", "BVr3mK8wTq1Lz5Hp/xN7cYg="},
        {"nonsense", true, "live", "https://live-os.test", "DhT8uM3jZp5Nw/Kc1bFq7Ls="},
        {"qa", false, "qa", "https://qa-cn.test", "CgP2sW9kLm4Qt+Ry6nHv0Xk="},
        {"qa", true, "qa", "https://qa-os.test:8443", "EkV6rB2nGx9Jd+Mt4yWz8Pw="},
        {"dev", false, "dev", "http://127.0.0.1:7000", ""},
        {"dev", true, "dev", "http://127.0.0.1:7000", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.envArg) + (c.oversea ? " oversea" : " mainland"));
        EXPECT_EQ(env::InitEnv(c.envArg, c.oversea), c.name);
        EXPECT_EQ(env::ENV().EnvName, c.name);
        // The stored address is kept whole, scheme and port included, in front of a fixed path.
        EXPECT_EQ(env::ENV().DownloadApi.GetDownloadableUrl,
                  std::string(c.host) + "/app/v1/file_distribution_v2/manifest_url");
        EXPECT_EQ(env::ENV().DownloadApi.ReportErrorUrl,
                  std::string(c.host) + "/app/v1/file_distribution/report");
        // Takes only the region; the environment is the one set by InitEnv above, so the order of
        // these calls matters.
        EXPECT_EQ(env::GetTallyoAppKey(c.oversea), c.appKey);
    }
    // One message for each of the two dev rows, whose key is empty; the six other rows find
    // theirs.
    EXPECT_EQ(log.count("can not find tallyo key"), 2u);
}

} // namespace
