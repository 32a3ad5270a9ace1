// What each typed call puts on the wire, read from the local server's recorder: one table per
// endpoint family, whose rows are the edge cases of that family. A row without a method is a call
// that must send nothing: its completion is released at once and never runs.
#include "AppEnvironment.h"
#include "ConfigResp.h"
#include "DistributionResp.h"
#include "LibraryResp.h"
#include "LogicRequestFixture.h"
#include "MessageResp.h"
#include "QtPrinters.h"
#include "ServiceSettings.h"
#include "SocialResp.h"
#include "StartupResp.h"
#include "StoreResp.h"
#include "TitleFileResp.h"
#include "UserResp.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QThreadPool>
#include <QUrl>

#include <nlohmann/json.hpp>

namespace {

enum class Headers {
    Common,    // the common headers and a JSON content type
    None,      // a title's plain file: nothing of ours
    Document,  // a title's JSON document: only the JSON content type
    Analytics, // X-Auth-Token with the environment's analytics key, JSON content type
    Upload,    // Authorization as given, form content type
    Tolv,      // form content type, no common headers
    NsTool,    // the name-service tool's two headers only
};

struct Shape
{
    const char *name;
    std::function<void(const Completion &)> call;
    const char *method = nullptr; // nullptr: nothing is sent
    std::string path = {};
    std::map<std::string, std::string> query = {};
    std::string body = {};
    Headers headers = Headers::Common;
    const char *rawQuery = nullptr; // checked when given: where the encoding matters
};

using Query = std::map<std::string, std::string>;

std::string qaAnalyticsKey()
{
    return ServiceSettings::dataFile()
        .value(QStringLiteral("environments"))
        .toObject()
        .value(QStringLiteral("analyticsAppKey"))
        .toObject()
        .value(QStringLiteral("qa"))
        .toString()
        .toStdString();
}

void expectHeaders(Headers kind, const DevServer::Request &sent)
{
    const bool common = !sent.header("cv").isEmpty();
    EXPECT_EQ(common, kind == Headers::Common) << "common headers";
    EXPECT_EQ(!sent.header("Cookie").isEmpty(), kind == Headers::Common) << "cookie";
    EXPECT_TRUE(sent.header("Authorization").isEmpty() || kind == Headers::Upload);
    const QByteArray type = sent.header("Content-Type");
    switch (kind) {
    case Headers::Common:
    case Headers::Document:
        EXPECT_EQ(type, "application/json");
        break;
    case Headers::None:
        EXPECT_TRUE(type.isEmpty()) << type.toStdString();
        break;
    case Headers::Analytics:
        EXPECT_EQ(type, "application/json");
        EXPECT_EQ(sent.header("X-Auth-Token").toStdString(), qaAnalyticsKey());
        break;
    case Headers::Upload:
        EXPECT_EQ(type, "application/x-www-form-urlencoded");
        EXPECT_EQ(sent.header("Authorization"), "fp-token-1");
        break;
    case Headers::Tolv:
        EXPECT_EQ(type, "application/x-www-form-urlencoded");
        break;
    case Headers::NsTool:
        EXPECT_TRUE(type.isEmpty()) << type.toStdString();
        EXPECT_EQ(sent.header("X-AUTH-PROJECT"), "w89");
        EXPECT_TRUE(sent.header("X-AUTH-TOKEN").startsWith("token."));
        break;
    }
}

class RequestShapesTest : public LogicRequestTest
{
protected:
    void check(const std::vector<Shape> &shapes)
    {
        for (const Shape &shape : shapes) {
            SCOPED_TRACE(shape.name);
            server.clear();
            auto token = std::make_shared<int>();
            if (shape.method == nullptr) {
                bool ran = false;
                shape.call(Completion(token, [&](const ResponseBase &) { ran = true; }));
                EXPECT_EQ(token.use_count(), 1) << "the completion was kept";
                QThreadPool::globalInstance()->waitForDone();
                QCoreApplication::sendPostedEvents();
                EXPECT_FALSE(ran);
                EXPECT_TRUE(server.requests().isEmpty());
                continue;
            }
            ASSERT_TRUE(awaitAny(shape.call, token));
            const auto received = server.requests();
            ASSERT_EQ(received.size(), 1);
            const DevServer::Request &sent = received.first();
            EXPECT_EQ(sent.method.toStdString(), shape.method);
            EXPECT_EQ(sent.path.toStdString(), shape.path);
            EXPECT_EQ(decodeQuery(sent.query), shape.query) << sent.query.toStdString();
            if (shape.rawQuery != nullptr) {
                EXPECT_EQ(sent.query.toStdString(), shape.rawQuery);
            }
            EXPECT_EQ(sent.body.toStdString(), shape.body);
            expectHeaders(shape.headers, sent);
        }
    }
};

} // namespace

TEST_F(RequestShapesTest, GameLibrary)
{
    const std::string base = "/app/v1/game_library/";
    check({
        {"group-0-not-sent", [](auto c) { LogicRequest().getGameLibraryAppGroup(0, c); }},
        {"group--5-not-sent", [](auto c) { LogicRequest().getGameLibraryAppGroup(-5, c); }},
        {"app-0-not-sent", [](auto c) { LogicRequest().getGameLibraryApp(0, c); }},
        {"app-force-0-not-sent", [](auto c) { LogicRequest().getGameLibraryAppForce(0, 1, c); }},
        {"specific--5-not-sent", [](auto c) { LogicRequest().getGameLibraryAppSpecific(-5, c); }},
        {"news-0-not-sent", [](auto c) { LogicRequest().getGameLibraryAppActivityNews(0, c); }},
        {"reg-limit-0-not-sent", [](auto c) { LogicRequest().getGameLibraryAppRegLimitStatus(0, c); }},
        {"remove-0-not-sent", [](auto c) { LogicRequest().postGameLibraryAppRemove(0, c); }},
        {"ownership-empty-not-sent", [](auto c) { LogicRequest().getGameLibraryAppOwnership("", c); }},
        {"red-point-empty-not-sent",
         [](auto c) { LogicRequest().postGameLibraryAppRemoveDlcRedPoint("", c); }},
        {"download-check-empty-not-sent",
         [](auto c) { LogicRequest().getGameLibraryAppDownloadCheck({}, {}, c); }},
        {"platform-check-empty-not-sent",
         [](auto c) { LogicRequest().getGameLibraryAppPlatformCheck({}, c); }},
        {"delete-account-empty-not-sent",
         [](auto c) { LogicRequest().deleteThirdPartyAccount(12, "", c); }},
        {"delete-account-dots-not-sent",
         [](auto c) { LogicRequest().deleteThirdPartyAccount(12, "..", c); }},
        {"download-limit-0", [](auto c) { LogicRequest().getGameLibraryAppDownloadLimitStatus(0, c); },
         "GET", base + "app/download_limit/status", Query{{"app_id", "0"}}},
        {"download-limit--5",
         [](auto c) { LogicRequest().getGameLibraryAppDownloadLimitStatus(-5, c); }, "GET",
         base + "app/download_limit/status", Query{{"app_id", "-5"}}},
        {"brief-list-zeros", [](auto c) { LogicRequest().getGameLibraryAppBriefList(0, 0, c); },
         "GET", base + "app/brief_list", Query{{"force", "0"}, {"focus_app_id", "0"}}},
        {"download-check-one", [](auto c) { LogicRequest().getGameLibraryAppDownloadCheck({"12"}, {1}, c); },
         "GET", base + "app/download_check", Query{{"app_ids", "[12]"}, {"installed_on_ssd", "[1]"}}},
        {"download-check-two",
         [](auto c) { LogicRequest().getGameLibraryAppDownloadCheck({"12", "34"}, {0, 1}, c); }, "GET",
         base + "app/download_check", Query{{"app_ids", "[12,34]"}, {"installed_on_ssd", "[0,1]"}},
         "", Headers::Common, nullptr},
        {"platform-check", [](auto c) { LogicRequest().getGameLibraryAppPlatformCheck({"12"}, c); },
         "GET", base + "app/platform_check", Query{{"app_ids", "[12]"}}, "", Headers::Common,
         "app_ids=%5B12%5D"},
        {"ownership", [](auto c) { LogicRequest().getGameLibraryAppOwnership("jf 1&2", c); }, "GET",
         base + "app/ownership", Query{{"jf_game_id", "jf 1&2"}}, "", Headers::Common,
         "jf_game_id=jf+1%262"},
        {"remove-12", [](auto c) { LogicRequest().postGameLibraryAppRemove(12, c); }, "POST",
         base + "app/remove", {}, R"({"app_id":"12"})"},
        {"hide-12", [](auto c) { LogicRequest().postGameLibraryHiddenApp(12, 1, c); }, "POST",
         base + "hidden_app", {}, R"({"app_id":"12","is_hidden":"1"})"},
        {"show-12", [](auto c) { LogicRequest().postGameLibraryHiddenApp(12, 0, c); }, "POST",
         base + "hidden_app", {}, R"({"app_id":"12","is_hidden":"0"})"},
        {"hidden-list", [](auto c) { LogicRequest().getGameLibraryHiddenAppList(c); }, "GET",
         base + "hidden_app/list"},
        {"reset-all-empty-body", [](auto c) { LogicRequest().postGameLibraryAppResetAll(c); },
         "POST", base + "app/reset_all"},
        {"precheck-text-id", [](auto c) { LogicRequest().postGameLibraryAppPrecheck(12, c); }, "POST",
         base + "app/precheck", {}, R"({"app_id":"12"})"},
        {"red-point-text", [](auto c) { LogicRequest().postGameLibraryAppRemoveDlcRedPoint("12", c); },
         "POST", base + "app/remove_dlc_red_point", {}, R"({"app_id":"12"})"},
        {"app-and-specific-alike-1", [](auto c) { LogicRequest().getGameLibraryApp(12, c); }, "GET",
         base + "app", Query{{"app_id", "12"}, {"force", "1"}}},
        {"app-and-specific-alike-2", [](auto c) { LogicRequest().getGameLibraryAppSpecific(12, c); },
         "GET", base + "app", Query{{"app_id", "12"}, {"force", "1"}}},
        {"app-force", [](auto c) { LogicRequest().getGameLibraryAppForce(12, 0, c); }, "GET",
         base + "app", Query{{"app_id", "12"}, {"force", "0"}}},
        {"group", [](auto c) { LogicRequest().getGameLibraryAppGroup(206, c); }, "GET",
         base + "app_group", Query{{"app_id", "206"}}},
        {"delete-account", [](auto c) { LogicRequest().deleteThirdPartyAccount(12, "abc", c); },
         "DELETE", "/app/v1/third_party_account/abc", Query{{"app_id", "12"}}},
        {"delete-account-slash-stays-one-segment",
         [](auto c) { LogicRequest().deleteThirdPartyAccount(12, "a/b", c); }, "DELETE",
         "/app/v1/third_party_account/a%2Fb", Query{{"app_id", "12"}}},
    });
}

TEST_F(RequestShapesTest, DistributionAndStore)
{
    const std::string base = "/app/v1/file_distribution/";
    const std::string goods = "/app/v1/game_store/app_content_goods/";
    check({
        {"dlcs-0-not-sent", [](auto c) { LogicRequest().getFileDistributionDownloadDlcs(0, c); }},
        {"goods-ownership--5-not-sent",
         [](auto c) { LogicRequest().getGameStoreAppContentGoodsOwnership(-5, c); }},
        {"download-app-0-not-sent",
         [](auto c) { LogicRequest().getFileDistributionDownloadApp(0, "", "", false, "", c); }},
        {"tool-app--5-not-sent",
         [](auto c) { LogicRequest().getFileDistributionDownloadToolApp(-5, c); }},
        {"latest-build-empty-not-sent",
         [](auto c) { LogicRequest().getFileDistributionLatestBuild({}, "t", "x", c); }},
        {"difference-empty-not-sent",
         [](auto c) {
             LogicRequest().getFileDistributionMainContentDifference("", "1", "2", "", "", "", c);
         }},
        {"dlcs-12", [](auto c) { LogicRequest().getFileDistributionDownloadDlcs(12, c); }, "GET",
         base + "download_dlcs", Query{{"app_id", "12"}}},
        {"goods-ownership-12",
         [](auto c) { LogicRequest().getGameStoreAppContentGoodsOwnership(12, c); }, "GET",
         goods + "ownership", Query{{"app_id", "12"}}},
        {"download-app-bare",
         [](auto c) { LogicRequest().getFileDistributionDownloadApp(12, "", "", false, "", c); },
         "GET", base + "download_app", Query{{"app_id", "12"}, {"version", "1"}}},
        {"download-app-repair",
         [](auto c) { LogicRequest().getFileDistributionDownloadApp(12, "", "", true, "", c); },
         "GET", base + "download_app", Query{{"app_id", "12"}, {"version", "1"}, {"is_repair", "1"}}},
        {"download-app-texts",
         [](auto c) {
             LogicRequest().getFileDistributionDownloadApp(12, "2.0.0", "[{\"tag\":\"a b\"}]", false,
                                                           "[1]", c);
         },
         "GET", base + "download_app",
         Query{{"app_id", "12"}, {"version", "1"}, {"target_version_code", "2.0.0"},
               {"grayscale_tags", "[{\"tag\":\"a b\"}]"}, {"v2_dlcs", "[1]"}}},
        {"tool-app-12", [](auto c) { LogicRequest().getFileDistributionDownloadToolApp(12, c); },
         "GET", base + "download_tool_app", Query{{"app_id", "12"}, {"version", "1"}}},
        {"latest-build-one",
         [](auto c) { LogicRequest().getFileDistributionLatestBuild({"12"}, "", "", c); }, "GET",
         base + "latest_build", Query{{"app_ids", "[12]"}}},
        {"latest-build-texts",
         [](auto c) { LogicRequest().getFileDistributionLatestBuild({"12", "34"}, "t", "x", c); },
         "GET", base + "latest_build",
         Query{{"app_ids", "[12,34]"}, {"grayscale_tags", "t"}, {"app_v2_dlcs", "[x]"}}},
        {"difference-bare",
         [](auto c) {
             LogicRequest().getFileDistributionMainContentDifference("12", "", "", "", "", "", c);
         },
         "GET", base + "main_content_difference", Query{{"app_id", "12"}}},
        {"difference-versions",
         [](auto c) {
             LogicRequest().getFileDistributionMainContentDifference("12", "2.0.0", "2.1.0", "", "",
                                                                     "", c);
         },
         "GET", base + "main_content_difference",
         Query{{"app_id", "12"}, {"origin_version_code", "2.0.0"}, {"target_version_code", "2.1.0"}}},
        {"order-0", [](auto c) { LogicRequest().getTradeOrder(0, c); }, "GET", "/app/v1/trade/order",
         Query{{"order_id", "0"}}},
        {"order--3", [](auto c) { LogicRequest().getTradeOrder(-3, c); }, "GET",
         "/app/v1/trade/order", Query{{"order_id", "-3"}}},
        {"free-gain-goods", [](auto c) { LogicRequest().postGameStoreAppContentGoodsFreeGain(7, c); },
         "POST", goods + "free_gain", {}, R"({"app_content_goods_id":"7"})"},
        {"free-gain-app",
         [](auto c) { LogicRequest().postGameStoreAppContentGoodsFreeGainInAppId(12, c); }, "POST",
         goods + "free_gain", {}, R"({"app_id":"12"})"},
        {"free-trial", [](auto c) { LogicRequest().postGameStoreAppContentGoodsFreeTrial(7, c); },
         "POST", goods + "free_trial", {}, R"({"app_content_goods_id":"7"})"},
        {"report-numbers",
         [](auto c) { LogicRequest().postFileDistributionReport(12, "", 206, 2, 1, c); }, "POST",
         base + "report", {}, R"({"app_id":12,"code":206,"download_mode":2,"err_msg":"","scene":1})"},
        {"upgrade", [](auto c) { LogicRequest().getDownloadClientUpgrade(c); }, "GET",
         "/app/v1/download_client/upgrade"},
        {"exchange-code", [](auto c) { LogicRequest().getExchangeCode(c); }, "GET",
         "/app/v1/exchange/code"},
    });
}

TEST_F(RequestShapesTest, TitleFiles)
{
    AppEnvironment &environment = AppEnvironment::instance();
    const auto pathOf = [](const std::string &url) {
        return QUrl(QString::fromStdString(url)).path().toStdString();
    };
    check({
        {"driftwing-plain-http", [](auto c) { LogicRequest().fetchDriftwingServerList(c); }, "GET",
         "/server5.ini", {}, "", Headers::None, ""},
        {"r418", [](auto c) { LogicRequest().fetchR418PatchList(c); }, "GET",
         pathOf(environment.r418PatchListUrl()), {}, "", Headers::None},
        {"p731-patch", [](auto c) { LogicRequest().fetchP731PatchMd5List(c); }, "GET",
         pathOf(environment.p731PatchMd5Url()), {}, "", Headers::None},
        {"p731-engine", [](auto c) { LogicRequest().fetchP731EngineMd5List(c); }, "GET",
         pathOf(environment.p731PatchListUrl()), {}, "", Headers::None},
        {"t559-launcher", [](auto c) { LogicRequest().fetchT559LauncherConfig(c); }, "GET",
         pathOf(environment.t559LauncherConfigUrl()), {}, "", Headers::None},
        {"k204-gpu",
         [&](auto c) { LogicRequest().fetchK204GpuConfig(environment.k204GpuConfigUrl(), c); },
         "GET", pathOf(environment.k204GpuConfigUrl()), {}, "", Headers::Document},
        {"t559-grey",
         [&](auto c) {
             LogicRequest().fetchT559GreyControl(
                 server.httpsUrl(QStringLiteral("/titles/t559_grey_control.json")).toStdString(), c);
         },
         "GET", "/titles/t559_grey_control.json", {}, "", Headers::Document},
    });
}

TEST_F(RequestShapesTest, FriendsAndUsers)
{
    const std::string friendPath = "/app/v1/friend/";
    check({
        {"own-user-no-query", [](auto c) { LogicRequest().getUser("", c); }, "GET", "/app/v1/user",
         {}, "", Headers::Common, ""},
        {"other-user", [](auto c) { LogicRequest().getUser("1002", c); }, "GET", "/app/v1/user",
         Query{{"id", "1002"}}},
        {"user-ex-empty-id-sent", [](auto c) { LogicRequest().getUserEx("", c); }, "GET",
         "/app/v1/user", Query{{"id", ""}}, "", Headers::Common, "id="},
        {"unpin", [](auto c) { LogicRequest().postFriendPinTop("1002", false, c); }, "POST",
         friendPath + "pin_top/cancel", {}, R"({"user_id":"1002"})"},
        {"pin", [](auto c) { LogicRequest().postFriendPinTop("1002", true, c); }, "POST",
         friendPath + "pin_top", {}, R"({"user_id":"1002"})"},
        {"friend-list-page", [](auto c) { LogicRequest().getFriendList("", 10, c); }, "GET",
         friendPath + "list", Query{{"page", R"({"cursor":"","p_size":10})"}}},
        {"pinned-list-page", [](auto c) { LogicRequest().getFriendPinTopList("2", 5, c); }, "GET",
         friendPath + "pin_top/list", Query{{"page", R"({"cursor":"2","p_size":5})"}}},
        {"request-list-callers-page",
         [](auto c) { LogicRequest().getFriendRequestList({{"cursor", ""}, {"p_size", 20}}, c); },
         "GET", friendPath + "request/list", Query{{"page", R"({"cursor":"","p_size":20})"}}},
        {"remark-empty", [](auto c) { LogicRequest().setFriendRemarkName("1002", "", c); }, "PATCH",
         friendPath + "remark_name", {}, R"({"remark_name":"","user_id":"1002"})"},
        {"approve-integer", [](auto c) { LogicRequest().postFriendRequestApprove(-9, c); }, "POST",
         friendPath + "request/approve", {}, R"({"request_id":-9})"},
        {"reject", [](auto c) { LogicRequest().postFriendRequestReject(9001, c); }, "POST",
         friendPath + "request/reject", {}, R"({"request_id":9001})"},
        {"request-empty-user", [](auto c) { LogicRequest().postFriendRequest("", c); }, "POST",
         friendPath + "request", {}, R"({"user_id":""})"},
        {"cancel", [](auto c) { LogicRequest().postFriendCancel("1003", c); }, "POST",
         friendPath + "cancel", {}, R"({"user_id":"1003"})"},
        {"count", [](auto c) { LogicRequest().getFriendRequestCount(c); }, "GET",
         friendPath + "request/count"},
        {"online-status-ids", [](auto c) { LogicRequest().getUserOnlineStatus(R"(["1002"])", c); },
         "GET", "/app/v1/user/online_status", Query{{"ids", R"(["1002"])"}}},
        {"game-account", [](auto c) { LogicRequest().getUserGameAccount("1002", c); }, "GET",
         "/app/v1/user/game_account", Query{{"id", "1002"}}},
        {"game-account-list", [](auto c) { LogicRequest().getUserGameAccountList(R"(["1002"])", c); },
         "GET", "/app/v1/user/game_account/list", Query{{"ids", R"(["1002"])"}}},
        {"search", [](auto c) { LogicRequest().getUserSearch("da ve", "", 10, c); }, "GET",
         "/app/v1/user/search",
         Query{{"keyword", "da ve"}, {"page", R"({"cursor":"","p_size":10})"}}},
    });
}

TEST_F(RequestShapesTest, SignInAndAccount)
{
    const std::string tolv = "/tolv/api/qrcode/";
    check({
        {"qrcode-create-empty-game-not-sent",
         [](auto c) { LogicRequest().tolvQrcodeCreateLogin("", "d", "g", c); }},
        {"qrcode-query-empty-game-not-sent",
         [](auto c) { LogicRequest().tolvQrcodeQuery("", "u", "", c); }},
        {"qrcode-query-empty-uuid-not-sent",
         [](auto c) { LogicRequest().tolvQrcodeQuery("g", "", "", c); }},
        {"feedback-guest", [](auto c) { LogicRequest().getFeedbackToken(c); }, "GET",
         "/app/v1/feedback/guest_token"},
        {"qrcode-create-no-device",
         [](auto c) { LogicRequest().tolvQrcodeCreateLogin("zg", "", "", c); }, "GET",
         tolv + "create_login",
         Query{{"game_id", "zg"}, {"qrcode_channel_type", "2"}, {"is_remember", "2"},
               {"cv", "c0.0.0"}, {"dst_jf_game_id", ""}, {"app_channel", "b27_sdk_cn"}},
         "", Headers::Tolv},
        {"qrcode-create-device",
         [](auto c) { LogicRequest().tolvQrcodeCreateLogin("zg", "dev", "jf12", c); }, "GET",
         tolv + "create_login",
         Query{{"game_id", "zg"}, {"device_id", "dev"}, {"qrcode_channel_type", "2"},
               {"is_remember", "2"}, {"cv", "c0.0.0"}, {"dst_jf_game_id", "jf12"},
               {"app_channel", "b27_sdk_cn"}},
         "", Headers::Tolv},
        {"qrcode-query-no-status", [](auto c) { LogicRequest().tolvQrcodeQuery("zg", "u1", "", c); },
         "GET", tolv + "query", Query{{"game_id", "zg"}, {"uuid", "u1"}, {"cv", "c0.0.0"}}, "",
         Headers::Tolv},
        {"qrcode-query-status", [](auto c) { LogicRequest().tolvQrcodeQuery("zg", "u1", "1", c); },
         "GET", tolv + "query",
         Query{{"game_id", "zg"}, {"uuid", "u1"}, {"curr_status", "1"}, {"cv", "c0.0.0"}}, "",
         Headers::Tolv},
        {"ticket-no-account",
         [](auto c) { LogicRequest().getThirdPartyAccountTicket(12, "c1", "", "", c); }, "GET",
         "/app/v1/third_party_account/ticket",
         Query{{"app_id", "12"}, {"code", "c1"}, {"device_id", ""}}},
        {"ticket-account",
         [](auto c) { LogicRequest().getThirdPartyAccountTicket(12, "c1", "d", "tp", c); }, "GET",
         "/app/v1/third_party_account/ticket",
         Query{{"app_id", "12"}, {"code", "c1"}, {"device_id", "d"}, {"account_id", "tp"}}},
        {"login-code-empty-guest-code",
         [](auto c) { LogicRequest().getLogin("c 1", "", "s", "2", c); }, "GET", "/app/v1/login",
         Query{{"code", "c 1"}, {"create_guest_confirm_code", ""}, {"state", "s"}, {"login_type", "2"}}},
        {"login-sauth-text",
         [](auto c) { LogicRequest().postLogin(R"({"account_id":"x"})", "st", c); }, "POST",
         "/app/v1/login", {}, R"({"sauth_json":"{\"account_id\":\"x\"}","state":"st"})"},
        {"login-state", [](auto c) { LogicRequest().getLoginState("/", c); }, "GET",
         "/app/v1/login/state", Query{{"url", "/"}}},
        {"ws-token", [](auto c) { LogicRequest().getLoginWsToken(c); }, "GET",
         "/app/v1/login/ws_token"},
        {"logout-empty-body", [](auto c) { LogicRequest().postLoginLogout(c); }, "POST",
         "/app/v1/login/logout"},
        {"pin-action-object",
         [](auto c) {
             LogicRequest().postUserAgeInfoPinAuthorizedAction("buy", R"({"limit": 5})", c);
         },
         "POST", "/app/v1/user/age_info/pin_authorized_action", {},
         R"({"action_data":{"limit":5},"action_key":"buy"})"},
        {"pin-action-number",
         [](auto c) { LogicRequest().postUserAgeInfoPinAuthorizedAction("buy", "5", c); }, "POST",
         "/app/v1/user/age_info/pin_authorized_action", {}, R"({"action_data":5,"action_key":"buy"})"},
        {"third-party-account", [](auto c) { LogicRequest().getThirdPartyAccount(-1, c); }, "GET",
         "/app/v1/third_party_account", Query{{"app_id", "-1"}}},
        {"age-info", [](auto c) { LogicRequest().getUserAgeInfo(c); }, "GET", "/app/v1/user/age_info"},
        {"student", [](auto c) { LogicRequest().getGameExtendU26StudentVerify(1, c); }, "GET",
         "/app/v1/game_extend/u26/student_verify", Query{{"final_check", "1"}}},
        {"fp-token", [](auto c) { LogicRequest().getTokenFpGen(c); }, "GET", "/app/v1/token/fp/gen",
         Query{{"file_type", "2"}}},
        {"varsk", [](auto c) { LogicRequest().postClientVarskEncryptData("10.0.0.1", c); }, "POST",
         "/app/v1/client/varsk_encrypt_data", {}, R"({"client_ip":"10.0.0.1","source":"orlimarV2"})"},
    });

    signIn();
    check({{"feedback-signed-in", [](auto c) { LogicRequest().getFeedbackToken(c); }, "GET",
            "/app/v1/feedback/token"}});
}

TEST_F(RequestShapesTest, MessageBox)
{
    const std::string base = "/app/v1/message_box/";
    check({
        {"page-index-0-not-sent", [](auto c) { LogicRequest().getMessageBoxMessages(0, 10, c); }},
        {"page-size-0-not-sent", [](auto c) { LogicRequest().getMessageBoxMessages(1, 0, c); }},
        {"filtered-index-0-not-sent",
         [](auto c) { LogicRequest().getMessageBoxMessagesFiltered(0, 20, 4, 1, c); }},
        {"page", [](auto c) { LogicRequest().getMessageBoxMessages(1, 10, c); }, "GET",
         base + "messages", Query{{"page_index", "1"}, {"page_size", "10"}}},
        {"filtered", [](auto c) { LogicRequest().getMessageBoxMessagesFiltered(1, 20, 4, 1, c); },
         "GET", base + "messages",
         Query{{"page_index", "1"}, {"page_size", "20"}, {"page_view", "4"}, {"status", "1"}}},
        {"filtered-any-view", [](auto c) { LogicRequest().getMessageBoxMessagesFiltered(2, 5, 0, -1, c); },
         "GET", base + "messages",
         Query{{"page_index", "2"}, {"page_size", "5"}, {"page_view", "0"}, {"status", "-1"}}},
        {"pop-up-text", [](auto c) { LogicRequest().postMessageBoxMessageMarkPopUp({3, 5}, c); },
         "POST", base + "message/mark_pop_up", {}, R"({"msg_ids":"[3,5]"})"},
        {"pop-up-empty", [](auto c) { LogicRequest().postMessageBoxMessageMarkPopUp({}, c); }, "POST",
         base + "message/mark_pop_up", {}, R"({"msg_ids":"[]"})"},
        {"mark-read-negative", [](auto c) { LogicRequest().postMessageBoxMessageMarkRead(-4, c); },
         "POST", base + "message/mark_read", {}, R"({"msg_id":-4})"},
        {"unread", [](auto c) { LogicRequest().getMessageBoxUnread(c); }, "GET", base + "unread"},
        {"rule-processed", [](auto c) { LogicRequest().postClientPushRuleMarkProcessed(301, c); },
         "POST", "/app/v1/client_push/rule/mark_processed", {}, R"({"rule_id":301})"},
    });
}

TEST_F(RequestShapesTest, PlaySession)
{
    const std::string base = "/app/v1/game_library/app/";
    check({
        {"startup-0-not-sent", [](auto c) { LogicRequest().postGameLibraryAppStartup(0, c); }},
        {"tick-0-not-sent", [](auto c) { LogicRequest().postGameLibraryAppTick(0, 1, c); }},
        {"exit--1-not-sent", [](auto c) { LogicRequest().postGameLibraryAppExit(-1, 1, c); }},
        {"tips-0", [](auto c) { LogicRequest().getGameLibraryAppStartupTips(0, c); }, "GET",
         base + "startup_tips", Query{{"app_id", "0"}}},
        {"tips-action-0", [](auto c) { LogicRequest().postGameLibraryAppStartupTipsAction(0, c); },
         "POST", base + "startup_tips/action", {}, R"({"app_id":"0"})"},
        {"startup-12", [](auto c) { LogicRequest().postGameLibraryAppStartup(12, c); }, "POST",
         base + "startup", {}, R"({"app_id":"12"})"},
        {"tick-texts", [](auto c) { LogicRequest().postGameLibraryAppTick(28, -1, c); }, "POST",
         base + "tick", {}, R"({"app_id":"28","tick_record_id":"-1"})"},
        {"exit-texts", [](auto c) { LogicRequest().postGameLibraryAppExit(28, -1, c); }, "POST",
         base + "exit", {}, R"({"app_id":"28","tick_record_id":"-1"})"},
        {"startup-check-one",
         [](auto c) { LogicRequest().getGameLibraryAppStartupCheck({"28"}, {"1"}, c); }, "GET",
         base + "startup_check", Query{{"app_ids", "[28]"}, {"installed_on_ssd", "[1]"}}},
        {"startup-check-empty", [](auto c) { LogicRequest().getGameLibraryAppStartupCheck({}, {}, c); },
         "GET", base + "startup_check", Query{{"app_ids", "[]"}, {"installed_on_ssd", "[]"}}},
    });
}

TEST_F(RequestShapesTest, ConfigurationAndReporting)
{
    const std::string uploadPath =
        QUrl(QString::fromStdString(AppEnvironment::instance().filePickerUrl())).path().toStdString();
    SettingSocialData social;
    social.invisible_to = 2;
    const nlohmann::json settings = social;
    const std::string socialBody = "{\"social\":" + settings.at("social").dump() + "}";
    check({
        {"discussion--1-not-sent", [](auto c) { LogicRequest().getGameDiscussionAppSection(-1, c); }},
        {"probe-0-not-sent", [](auto c) { LogicRequest().getNetworkProbeConfig(0, c); }},
        {"settings-null", [](auto c) { LogicRequest().postUserSettings(nullptr, c); }, "POST",
         "/app/v1/user_settings", {}, "{}"},
        {"settings-social", [&](auto c) { LogicRequest().postUserSettings(settings, c); }, "POST",
         "/app/v1/user_settings", {}, socialBody},
        {"search-empty", [](auto c) { LogicRequest().postAppSearchTopN("", c); }, "POST",
         "/app/v1/app_search/top_n", {}, R"({"keyword":""})"},
        {"log-upload-report",
         [](auto c) { LogicRequest().postEventClientLogUpload("1", "", "", 3, c); }, "POST",
         "/app/v1/event/client_log_upload", {},
         R"({"fail_reason":"","log_type":3,"success":"1","url":""})"},
        {"probe", [](auto c) { LogicRequest().getNetworkProbeConfig(12, c); }, "GET",
         "/app/v1/network_probe/config", Query{{"app_id", "12"}}},
        {"discussion", [](auto c) { LogicRequest().getGameDiscussionAppSection(12, c); }, "GET",
         "/app/v1/game_discussion/app/section", Query{{"app_id", "12"}}},
        {"init", [](auto c) { LogicRequest().getConfigInit(c); }, "GET", "/app/v1/config/init"},
        {"server-info", [](auto c) { LogicRequest().getConfigServerInfo(c); }, "GET",
         "/app/v1/config/server_info"},
        {"push-rules", [](auto c) { LogicRequest().getClientPushRules(c); }, "GET",
         "/app/v1/client_push/rules"},
        {"user-settings", [](auto c) { LogicRequest().getUserSettings(c); }, "GET",
         "/app/v1/user_settings"},
        {"upload-raw-bytes",
         [](auto c) { LogicRequest().uploadFile(QByteArray("\x00\x01log", 5), "fp-token-1", c); },
         "POST", uploadPath, {}, std::string("\x00\x01log", 5), Headers::Upload},
        {"name-service-tool", [](auto c) { LogicRequest().requestDNSFromNSTool(c); }, "GET",
         "/jsonify/", {}, "", Headers::NsTool},
    });

    AppEnvironment::instance().setEnvironment(1);
    check({{"behaviour-config-qa", [](auto c) { LogicRequest().requestBehaviorConfig(c); }, "POST",
            "/sdk/project_config", {}, "", Headers::Analytics}});
}
