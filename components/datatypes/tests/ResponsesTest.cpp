// Typed replies fed with reply documents: what they keep and what they log.
#include "ConfigResp.h"
#include "DistributionResp.h"
#include "LibraryResp.h"
#include "MessageResp.h"
#include "SocialResp.h"
#include "StartupResp.h"
#include "StoreResp.h"
#include "TitleFileResp.h"
#include "UserResp.h"

#include "LogCapture.h"

#include <gtest/gtest.h>

#include <functional>

using nlohmann::json;

namespace {

template <class Resp>
Resp parsed(const char *document)
{
    Resp resp;
    resp.parseResp(json::parse(document));
    return resp;
}

} // namespace

TEST(Responses, ReplyEdgeCases)
{
    struct Case
    {
        const char *name;
        std::function<void()> check;
        // The one error line expected, by its function name; nullptr: nothing is logged.
        const char *errorIn;
    };
    const Case cases[] = {
        {"order-status-missing",
         [] {
             const auto resp = parsed<OrderResp>(R"({"code":200,"msg":"ok","data":{}})");
             EXPECT_EQ(resp.data, 0);
             EXPECT_EQ(resp.code, 200);
             EXPECT_EQ(resp.msg, "ok");
         },
         "OrderResp::parseResp"},
        {"order-status-text",
         [] { EXPECT_EQ(parsed<OrderResp>(R"({"data":{"order_status":"3"}})").data, 0); },
         "OrderResp::parseResp"},
        {"order-status-number",
         [] { EXPECT_EQ(parsed<OrderResp>(R"({"data":{"order_status":3}})").data, 3); },
         nullptr},
        {"order-status-bool",
         [] { EXPECT_EQ(parsed<OrderResp>(R"({"data":{"order_status":true}})").data, 1); },
         nullptr},
        {"hidden-list-given-object",
         [] {
             const auto resp =
                 parsed<HiddenGamesResp>(R"({"code":200,"msg":"m","data":{"app_id":1}})");
             EXPECT_TRUE(resp.data.empty());
             EXPECT_EQ(resp.code, 200);
         },
         "HiddenGamesResp::parseResp"},
        {"hidden-list-given-number",
         [] { EXPECT_TRUE(parsed<HiddenGamesResp>(R"({"data":4})").data.empty()); },
         "HiddenGamesResp::parseResp"},
        {"brief-list-given-object",
         [] { EXPECT_TRUE(parsed<InstalledGamesBriefResp>(R"({"data":{}})").data.empty()); },
         "InstalledGamesBriefResp::parseResp"},
        {"lenient-lists-given-object",
         [] {
             EXPECT_TRUE(parsed<AppDownloadCheckResp>(R"({"data":{}})").data.list.empty());
             EXPECT_TRUE(parsed<AppPlatformCheckResp>(R"({"data":{}})").data.list.empty());
             EXPECT_TRUE(parsed<UserGameAccountListsResp>(R"({"data":{}})").data.list.empty());
             EXPECT_TRUE(parsed<StartupCheckResp>(R"({"data":{}})").data.list.empty());
         },
         nullptr},
        {"startup-check-two-entries-in-order",
         [] {
             const auto resp = parsed<StartupCheckResp>(
                 R"({"data":[{"app_id":28,"can_startup":true},{"app_id":46}]})");
             ASSERT_EQ(resp.data.list.size(), 2u);
             EXPECT_EQ(resp.data.list[0].app_id, 28);
             EXPECT_TRUE(resp.data.list[0].can_startup);
             EXPECT_EQ(resp.data.list[1].app_id, 46);
         },
         nullptr},
        {"online-status-set",
         [] {
             const auto resp = parsed<FriendStatusListResp>(
                 R"({"data":[{"user_id":"5"},{"user_id":"12"},{"user_id":"5","is_online":true}]})");
             ASSERT_EQ(resp.data.size(), 2u);
             EXPECT_EQ(resp.data.begin()->user_id, "5");
             EXPECT_FALSE(resp.data.begin()->is_online);
             EXPECT_EQ(std::next(resp.data.begin())->user_id, "12");
         },
         nullptr},
        {"online-status-given-object",
         [] {
             const auto resp = parsed<FriendStatusListResp>(R"({"code":200,"data":{}})");
             EXPECT_TRUE(resp.data.empty());
             EXPECT_EQ(resp.code, 200);
         },
         "FriendStatusListResp::parseResp"},
        {"online-status-bad-element-keeps-nothing",
         [] {
             EXPECT_TRUE(
                 parsed<FriendStatusListResp>(R"({"data":[{"user_id":"5"},{"user_id":7}]})")
                     .data.empty());
         },
         "FriendStatusListResp::parseResp"},
        {"qrcode-creation-top-level",
         [] {
             const auto resp = parsed<QrcodeLoginResp>(R"({"uuid":"u-1","query_interval":3})");
             EXPECT_EQ(resp.uuid, "u-1");
             EXPECT_EQ(resp.query_interval, 3);
             EXPECT_EQ(resp.code, -1);
             EXPECT_EQ(resp.msg, "Request Error");
         },
         nullptr},
        {"qrcode-creation-not-an-object",
         [] {
             const auto resp = parsed<QrcodeLoginResp>(R"(["uuid"])");
             EXPECT_EQ(resp.uuid, "");
             EXPECT_EQ(resp.query_interval, 0);
         },
         nullptr},
        {"qrcode-creation-bad-interval",
         [] { EXPECT_EQ(parsed<QrcodeLoginResp>(R"({"uuid":"u","query_interval":"3"})").uuid, "u"); },
         "QrcodeLoginResp::parseResp"},
        {"qrcode-query-top-level",
         [] {
             const auto resp = parsed<QrcodeCodeResp>(
                 R"({"code":0,"qrcode":{"uuid":"u","status":2},
                     "login_info":{"code":"c","src_client_type":4,"login_channel":"l"}})");
             EXPECT_EQ(resp.code, 0);
             EXPECT_EQ(resp.qrcode.status, 2);
             EXPECT_EQ(resp.login_info.code, "c");
             EXPECT_EQ(resp.login_info.src_client_type, 4);
         },
         nullptr},
        {"types-that-read-nothing",
         [] {
             const char *reply = R"({"code":200,"msg":"m","data":{"anything":1}})";
             EXPECT_EQ(parsed<RiriVucRedPointResp>(reply).code, 200);
             EXPECT_EQ(parsed<RuleMarkProcessedResp>(reply).msg, "m");
             EXPECT_EQ(parsed<RuleMarkProcessedResp>(R"({"code":200,"data":7})").code, 200);
             EXPECT_EQ(parsed<ReportResp>(reply).code, 200);
             EXPECT_EQ(parsed<GameGoodsFreeTrialResp>(reply).code, 200);
             EXPECT_EQ(parsed<StickTopResp>(reply).code, 200);
             EXPECT_EQ(parsed<PostBehaviorResp>(reply).msg, "m");
         },
         nullptr},
        {"behaviour-config-third-key-missing",
         [] {
             const auto resp = parsed<BehaviorConfigResp>(
                 R"({"code":200,"data":{"project_name":"n","project_secret":"s",
                     "telvane_auth_user":"u","telvane_url":"t"}})");
             EXPECT_EQ(resp.project_name, "n");
             EXPECT_EQ(resp.project_secret, "s");
             EXPECT_EQ(resp.telvane_auth_user, "");
         },
         "BehaviorConfigResp::parseResp"},
        {"behaviour-config-without-data",
         [] { EXPECT_EQ(parsed<BehaviorConfigResp>(R"({"code":200})").project_name, ""); },
         nullptr},
        {"upload-record-text",
         [] {
             const auto resp = parsed<PostFilePickerResp>(
                 R"({"body":"{\"url\":\"ü\"}","filetype":2,"sign":" s","time":1700000000})");
             EXPECT_EQ(resp.data,
                       R"({"body":"{\"url\":\"ü\"}","filetype":2,"sign":" s","time":1700000000})");
             EXPECT_EQ(resp.code, -1);
             EXPECT_EQ(resp.msg, "Request Error");
         },
         nullptr},
        {"without-data-keeps-start-values",
         [] {
             EXPECT_EQ(parsed<ThirdPartyAccoutResp>(R"({"code":200})").data.login_type, -1);
             const auto info = parsed<GameDownloadInfoResp>(R"({"code":200,"data":null})");
             EXPECT_EQ(info.data.protection_files_validate_mode, 1);
             EXPECT_EQ(info.data.no_verify_md5_file_size_gt, -1);
             EXPECT_EQ(parsed<GameUpdateResp>(R"({})").data.no_verify_md5_file_size_gt, -1);
         },
         nullptr},
        {"unread-counts",
         [] {
             const auto resp = parsed<NotificationStausResp>(
                 R"({"code":200,"data":{"count":2,"unread_cnt":[{"page_view":1,"count":2}]}})");
             EXPECT_EQ(resp.data.count, 2);
             ASSERT_EQ(resp.data.unread_cnt.size(), 1u);
             EXPECT_EQ(resp.data.unread_cnt[0].page_view, 1);
         },
         nullptr},
        {"wrong-member-keeps-what-came-before",
         [] {
             const auto resp =
                 parsed<LoginResp>(R"({"code":200,"msg":"m","data":{"sid":"s","id":5}})");
             EXPECT_EQ(resp.data.sid, "s");
             EXPECT_EQ(resp.code, 200);
             EXPECT_EQ(resp.msg, "m");
         },
         "LoginResp::parseResp"},
        {"title-document",
         [] {
             const auto resp = parsed<PatchInfoResp>(
                 R"({"code":200,"data":{"patchmd5":"abc"},"msg":"platform assemble"})");
             EXPECT_EQ(resp.data.patchmd5, "abc");
             EXPECT_TRUE(parsed<GPUConfigResp>(R"({"code":200,"data":{}})").data.black_gpus.empty());
         },
         nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        c.check();
        const auto lines = log.lines();
        if (c.errorIn == nullptr) {
            EXPECT_TRUE(lines.empty()) << log.text();
        } else {
            ASSERT_EQ(lines.size(), 1u) << log.text();
            EXPECT_EQ(lines[0].level, spdlog::level::err);
            EXPECT_EQ(lines[0].function, c.errorIn);
        }
    }
}

TEST(Responses, CopyCarriesTheWholeRecord)
{
    const auto resp = parsed<InstalledGameResp>(
        R"({"code":200,"msg":"m","data":{"app_id":12,"dlcs":[{"app_content_id":3}]}})");
    const InstalledGameResp copy = resp;
    EXPECT_EQ(copy.code, 200);
    EXPECT_EQ(copy.data.app_id, 12);
    ASSERT_EQ(copy.data.dlcs.size(), 1u);
    EXPECT_EQ(copy.data.dlcs[0].app_content_id, 3);
}
