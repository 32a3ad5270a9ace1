// The common parameters, the device description and the request-row routine, read from the
// core's initialisation, options and settings.
#include "RequestHarness.h"

#include "common_params.h"
#include "host_config.h"
#include "request_row.h"

#include <QRegularExpression>

#include <unistd.h>

using CommonParamsTest = RequestTest;

namespace {

bool IsVersionText(const std::string &text)
{
    int dots = 0;
    for (const char c : text) {
        if (c == '.')
            ++dots;
        else if (c < '0' || c > '9')
            return false;
    }
    return dots == 2 && text.front() != '.' && text.back() != '.';
}

} // namespace

TEST_F(CommonParamsTest, TheFullSetFromInitialisationAndSettings)
{
    RequestParams params;
    params["game_id"] = "replaced";
    AddCommonParams(params);
    const RequestParams fixed = {
        {"game_id", "123"},        {"cv", "c4.17.2"},        {"updater_cv", "c1.0.0"},
        {"app_type", "games"},     {"app_mode", "2"},        {"app_channel", "channel"},
        {"arch", "win_x64"},       {"jf_game_id", "jf"},
        {"process_id", std::to_string(::getpid())},
        {"mcount_app_key", TolvConfig::Value("tolv/mcount/appKey")},
    };
    for (const auto &[name, value] : fixed)
        EXPECT_EQ(params[name], value) << name;
    EXPECT_EQ(params["mcount_app_key"].size(), 32u);
    EXPECT_TRUE(IsVersionText(params["sv"])) << params["sv"];
    EXPECT_EQ(params["sv"], GetOsVersionText());
    EXPECT_FALSE(params["gv"].empty());
    EXPECT_FALSE(params["mcount_transaction_id"].empty());
    for (const char *name : {"vsk_transaction_id", "transid"})
        EXPECT_EQ(params.count(name), 1u) << name;
    for (const char *name : {"gas_env", "is_outer_browser_open", "bill_pid", "_cloud_extra_base64"})
        EXPECT_EQ(params.count(name), 0u) << name << " without its option";
    EXPECT_EQ(params.size(), 15u);

    ASSERT_TRUE(core.Init("123", "udid-1", "channel", "reserved", "jf", &game, 1));
    params.clear();
    AddCommonParams(params);
    EXPECT_EQ(params["app_mode"], "1") << "debug";
}

TEST_F(CommonParamsTest, TheOptionalFourFollowTheirOptions)
{
    struct Case
    {
        const char *name;
        std::function<void()> set;
        const char *param;
        const char *value; // nullptr: not sent
    };
    const bool on = true;
    const bool off = false;
    const int one = 1;
    const int two = 2;
    const Case cases[] = {
        {"test-env-on", [&] { core.SetOption("tolv_option_is_jf_test_env", &on); }, "gas_env", "test"},
        {"test-env-off", [&] { core.SetOption("tolv_option_is_jf_test_env", &off); }, "gas_env", nullptr},
        {"outer-browser-1", [&] { core.SetOption("tolv_option_web_verify_is_outer_browser_open", &one); },
         "is_outer_browser_open", "1"},
        {"outer-browser-2", [&] { core.SetOption("tolv_option_web_verify_is_outer_browser_open", &two); },
         "is_outer_browser_open", nullptr},
        {"bill-pid", [&] { core.SetOption("tolv_option_bill_pid", "pid-7"); }, "bill_pid", "pid-7"},
        {"bill-pid-empty", [&] { core.SetOption("tolv_option_bill_pid", ""); }, "bill_pid", nullptr},
        {"device-info", [&] { core.SetOption("tolv_option_custom_device_info", "e30="); },
         "_cloud_extra_base64", "e30="},
        {"device-info-empty", [&] { core.SetOption("tolv_option_custom_device_info", ""); },
         "_cloud_extra_base64", nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        c.set();
        RequestParams params;
        AddCommonParams(params);
        if (c.value)
            EXPECT_EQ(params[c.param], c.value);
        else
            EXPECT_EQ(params.count(c.param), 0u);
    }
}

TEST_F(CommonParamsTest, TheDeviceDescription)
{
    RequestParams device = BuildDeviceInfoJson();
    const RequestParams fixed = {
        {"brand", "Microsoft"},   {"device_type", "Computer"}, {"device_model", "pc_mode"},
        {"system_name", "windows"}, {"system_version", GetOsVersionText()},
    };
    for (const auto &[name, value] : fixed)
        EXPECT_EQ(device[name], value) << name;
    EXPECT_EQ(device.size(), 9u);
    for (const char *name : {"mac", "unique_id", "device_name", "resolution"})
        EXPECT_EQ(device.count(name), 1u) << name;
    EXPECT_LE(QString::fromStdString(device["device_name"]).size(), 15);
    const QString resolution = QString::fromStdString(device["resolution"]);
    EXPECT_TRUE(resolution.isEmpty() || resolution.contains(QRegularExpression("^[0-9]+\\*[0-9]+$")))
        << device["resolution"];
}

TEST_F(CommonParamsTest, ARowBecomesTheDispatchersInputs)
{
    const RequestRow row{{"games", ":game_id", "devices", ":device_id", "info"},
                         kGet,
                         kStatusPollTimeoutMs,
                         BaseUrlKind::Api,
                         {"device_id", "token"},
                         {"otp_code"},
                         {{"game_id", "999"}, {"opt_fields", "a,b"}},
                         {{"Authorization", ":auth"}, {"X-Fixed", "v"}}};
    PreparedRequest request =
        BuildRowRequest(row, {{"device_id", "d-1"}, {"token", "t-1"}, {"auth", "cred"}});
    EXPECT_EQ(request.path, (std::vector<std::string>{"games", "123", "devices", "d-1", "info"}));
    EXPECT_TRUE(request.use_get);
    EXPECT_EQ(request.timeout_ms, kStatusPollTimeoutMs);
    EXPECT_EQ(request.base_url, "") << "the dispatcher's default";
    EXPECT_EQ(request.headers, (RequestHeaders{{"Authorization", "cred"},
                                               {"Content-Type", "application/x-www-form-urlencoded"},
                                               {"X-Fixed", "v"}}));
    EXPECT_EQ(request.params["device_id"], "d-1");
    EXPECT_EQ(request.params["token"], "t-1");
    EXPECT_EQ(request.params["game_id"], "999") << "a fixed value replaces the common one";
    EXPECT_EQ(request.params["opt_fields"], "a,b");
    EXPECT_EQ(request.params.count("otp_code"), 0u) << "left out while empty";
    EXPECT_EQ(request.params.count("cv"), 1u) << "the common parameters";

    request = BuildRowRequest(row, {{"otp_code", "123456"}, {"game_id", "777"}});
    EXPECT_EQ(request.params["otp_code"], "123456");
    EXPECT_EQ(request.path[1], "777") << "an argument replaces the game id";

    struct Case
    {
        const char *name;
        BaseUrlKind base;
        std::string url;
    };
    const Case bases[] = {
        {"api", BaseUrlKind::Api, ""},
        {"realname-guide", BaseUrlKind::RealnameGuide, HostConfig::GetInstance().GetRealnameGuideHost()},
        {"translation", BaseUrlKind::Translation, HostConfig::GetInstance().GetTranslationBaseUrl()},
    };
    for (const Case &c : bases) {
        SCOPED_TRACE(c.name);
        RequestRow own;
        own.path = {"api/config"};
        own.use_get = kGet;
        own.base = c.base;
        own.keys = {"app_id"};
        own.common_params = false;
        const PreparedRequest config = BuildRowRequest(own, {{"app_id", "jf"}});
        EXPECT_EQ(config.base_url, c.url);
        EXPECT_EQ(config.params, (RequestParams{{"app_id", "jf"}})) << "no common parameters";
    }
    EXPECT_EQ(HostConfig::GetInstance().GetTranslationBaseUrl(),
              QStringLiteral("https://127.0.0.1:%1/").arg(server.httpsPort()).toStdString());
}
