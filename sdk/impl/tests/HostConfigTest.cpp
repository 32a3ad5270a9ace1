// The host table: built-in entries over the configuration file, environments and overrides.
#include "host_config.h"
#include "tolv_config.h"

#include "Sandbox.h"

#include <gtest/gtest.h>

namespace {

class HostConfigTest : public SandboxTest
{
protected:
    void SetUp() override
    {
        TolvConfig::LoadFrom(writeFile("tolv.json", R"({
            "tolv/host/production": "https://prod.example",
            "tolv/host/test": "https://test.example",
            "tolv/host/sandbox1": "https://sb1.example",
            "tolv/host/sandbox4": "https://sb4.example",
            "tolv/host/bindMobileProduction": "https://bind.example",
            "tolv/host/bindMobileTest": "https://bindtest.example",
            "tolv/host/commonServerProduction": "https://common.example",
            "tolv/host/commonServerTest": "https://guide.example/guide/",
            "tolv/host/translation": "https://i18n.example/lang",
            "tolv/billing/production": "jifei:prod",
            "tolv/billing/test": "jifei:test",
            "tolv/billing/sandbox": "jifei:sandbox",
            "tolv/httpdns/server": "https://hd.example/hdserver"
        })").toStdString());
    }
};

} // namespace

TEST_F(HostConfigTest, EnvironmentsReadTheConfiguredHosts)
{
    HostConfig hosts;
    EXPECT_EQ(hosts.GetBaseUrl(), "https://prod.example/tolv/");
    EXPECT_EQ(hosts.GetClientVersion(), "c4.17.2");
    EXPECT_EQ(hosts.GetUpdaterVersion(), "c1.0.0");
    EXPECT_EQ(hosts.GetBillingAuth(), "jifei:prod");
    EXPECT_EQ(hosts.GetBindMobileHost(), "https://bind.example/");
    EXPECT_EQ(hosts.GetRealnameGuideHost(), "https://common.example/");
    EXPECT_EQ(hosts.GetTranslationBaseUrl(), "https://i18n.example/lang/") << "the setting's own path";
    hosts.SetRealnameGuideEnvironment(2);
    EXPECT_EQ(hosts.GetRealnameGuideHost(), "https://guide.example/guide/") << "no second slash";
    hosts.SetRealnameGuideEnvironment(1);
    EXPECT_EQ(hosts.GetHttpDnsServer(), "https://hd.example/hdserver");

    const struct
    {
        int environment;
        const char *base;
        const char *billing;
    } rows[] = {
        {2, "https://test.example/tolv_test/", "jifei:test"},
        {3, "https://sb4.example/tolv_sandbox/", "jifei:sandbox"},
        {4, "https://sb1.example/tolv_sandbox/", "jifei:sandbox"},
        {11, "https://prod.example/tolv/", "jifei:prod"},
        {14, "https://sb1.example/tolv_test/", "jifei:test"},
        {12, "", ""},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.environment);
        ASSERT_TRUE(hosts.SetEnvironment(row.environment));
        EXPECT_EQ(hosts.GetBaseUrl(), row.base);
        EXPECT_EQ(hosts.GetBillingAuth(), row.billing);
    }
    EXPECT_EQ(hosts.GetClientVersion(), "") << "environment 12 without a custom URL";
    EXPECT_EQ(hosts.GetBindMobileHost(), "");
}

TEST_F(HostConfigTest, EnvironmentOutsideTheRangeIsRefused)
{
    HostConfig hosts;
    ASSERT_TRUE(hosts.SetEnvironment(2));
    EXPECT_FALSE(hosts.SetEnvironment(0));
    EXPECT_FALSE(hosts.SetEnvironment(15));
    EXPECT_EQ(hosts.GetBaseUrl(), "https://test.example/tolv_test/");
}

TEST_F(HostConfigTest, CustomUrlsAndOverrides)
{
    for (const char *url : {"https://own.example/api", "https://own.example/api/"}) {
        SCOPED_TRACE(url);
        HostConfig hosts;
        hosts.SetCustomServiceUrl(url);
        EXPECT_EQ(hosts.GetBaseUrl(), "https://prod.example/tolv/") << "environment unchanged";
        ASSERT_TRUE(hosts.SetEnvironment(12));
        EXPECT_EQ(hosts.GetBaseUrl(), "https://own.example/api/tolv/");
        EXPECT_EQ(hosts.GetClientVersion(), "c4.17.2");
        EXPECT_EQ(hosts.GetBillingAuth(), "jifei:prod");
        hosts.SetCustomBindMobileServiceUrl("https://bind.own/");
        EXPECT_EQ(hosts.GetBindMobileHost(), "https://bind.own/");
    }
    HostConfig hosts;
    hosts.SetRealnameGuideEnvironment(3);
    EXPECT_EQ(hosts.GetRealnameGuideHost(), "");
    hosts.SetCustomRealnameGuideServiceUrl("https://guide.own/");
    EXPECT_EQ(hosts.GetRealnameGuideHost(), "https://guide.own/");
    hosts.SetCustomHttpDnsServiceUrl("https://hd.own/hdserver");
    EXPECT_EQ(hosts.GetHttpDnsServer(), "https://hd.own/hdserver");
}

TEST_F(HostConfigTest, WithoutAFileHostsAndCredentialsAreEmpty)
{
    TolvConfig::LoadFrom(path("missing.json").toStdString());
    HostConfig hosts;
    EXPECT_EQ(hosts.GetBaseUrl(), "");
    EXPECT_EQ(hosts.GetBillingAuth(), "");
    EXPECT_EQ(hosts.GetHttpDnsServer(), "");
    EXPECT_EQ(hosts.GetClientVersion(), "c4.17.2");
}

TEST_F(HostConfigTest, AReloadReadsTheConfigurationAgainAndForgetsTheOverrides)
{
    HostConfig hosts;
    ASSERT_TRUE(hosts.SetEnvironment(2));
    hosts.SetCustomServiceUrl("https://own.example/");
    hosts.SetCustomBindMobileServiceUrl("https://bind.own/");
    hosts.SetRealnameGuideEnvironment(2);
    hosts.SetCustomHttpDnsServiceUrl("https://hd.own/hdserver");
    TolvConfig::LoadFrom(writeFile("other.json", R"({
        "tolv/host/production": "https://other.example",
        "tolv/host/bindMobileProduction": "https://bind.other",
        "tolv/host/commonServerProduction": "https://common.other",
        "tolv/verify/extraHosts": "verify.other"
    })").toStdString());
    EXPECT_EQ(hosts.GetBindMobileHost(), "https://bind.own/") << "read once until reloaded";

    hosts.Reload();
    EXPECT_EQ(hosts.GetBaseUrl(), "https://other.example/tolv/") << "environment 1 again";
    EXPECT_EQ(hosts.GetBindMobileHost(), "https://bind.other/");
    EXPECT_EQ(hosts.GetRealnameGuideHost(), "https://common.other/");
    EXPECT_EQ(hosts.GetHttpDnsServer(), "") << "neither the custom nor the earlier file's server";
    EXPECT_EQ(hosts.GetExtraVerifyHosts(), std::vector<std::string>{"verify.other"});
    ASSERT_TRUE(hosts.SetEnvironment(12));
    EXPECT_EQ(hosts.GetBaseUrl(), "") << "the custom service address is forgotten";
}
