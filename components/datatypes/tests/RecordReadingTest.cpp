// The reading rule over real records, start values, the hand-written readers and the writers.
#include "ConfigData.h"
#include "DistributionData.h"
#include "LibraryData.h"
#include "MessageData.h"
#include "ModelResult.h"
#include "SocialData.h"
#include "StartupData.h"
#include "UserData.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

using nlohmann::json;

namespace {

// Reads `input` into `record`; returns the type error's text, or "" when nothing was raised.
template <class Record>
std::string readError(const json &input, Record &record)
{
    try {
        from_json(input, record);
    } catch (const json::type_error &e) {
        EXPECT_EQ(e.id, 302) << e.what();
        return e.what();
    }
    return {};
}

bool mentions(const std::string &text, const std::string &fragment)
{
    return text.find(fragment) != std::string::npos;
}

} // namespace

TEST(ReadingRule, OverRealRecords)
{
    struct Case
    {
        const char *name;
        std::function<void()> check;
    };
    const Case cases[] = {
        {"absent-or-null-keeps-default",
         [] {
             ThirdPartyAccoutData account;
             EXPECT_EQ(readError(json{{"login_type", nullptr}, {"account_id", "a"}}, account), "");
             EXPECT_EQ(account.login_type, -1);
             GameDownloadInfoData info;
             EXPECT_EQ(readError(json{{"protection_files_validate_mode", nullptr}}, info), "");
             EXPECT_EQ(info.protection_files_validate_mode, 1);
             EXPECT_EQ(info.no_verify_md5_file_size_gt, -1);
         }},
        {"array-or-string-leaves-record-unchanged",
         [] {
             for (const json &input : {json::array({1, 2}), json("text")}) {
                 GameDownloadInfoData info;
                 info.app_id = 7;
                 EXPECT_EQ(readError(input, info), "");
                 EXPECT_EQ(info.app_id, 7);
                 EXPECT_EQ(info.protection_files_validate_mode, 1);
             }
         }},
        {"text-given-number-stops-reading",
         [] {
             LoginData login;
             const std::string error =
                 readError(json{{"sid", "s1"}, {"id", 5}, {"name", "later"}}, login);
             EXPECT_TRUE(mentions(error, "type must be string, but is number")) << error;
             EXPECT_EQ(login.sid, "s1");
             EXPECT_EQ(login.name, "");
         }},
        {"int32-from-bool-float-and-low-bits",
         [] {
             for (const auto &[input, expected] :
                  {std::pair{json(true), 1}, {json(-3.9), -3}, {json(4294967301LL), 5}}) {
                 LoginData login;
                 EXPECT_EQ(readError(json{{"gender", input}}, login), "");
                 EXPECT_EQ(login.gender, expected) << input;
             }
         }},
        {"int64-refuses-bool-and-truncates-float",
         [] {
             GameDownloadInfoData info;
             const std::string error =
                 readError(json{{"sub_title", "s"}, {"no_verify_md5_file_size_gt", true}}, info);
             EXPECT_TRUE(mentions(error, "type must be number, but is boolean")) << error;
             EXPECT_EQ(info.sub_title, "s");
             EXPECT_EQ(info.no_verify_md5_file_size_gt, -1);
             EXPECT_EQ(readError(json{{"no_verify_md5_file_size_gt", 3.9}}, info), "");
             EXPECT_EQ(info.no_verify_md5_file_size_gt, 3);
         }},
        {"flag-refuses-number",
         [] {
             LoginData login;
             EXPECT_TRUE(mentions(readError(json{{"new_user", 1}}, login),
                                  "type must be boolean, but is number"));
             EXPECT_FALSE(login.new_user);
         }},
        {"one-byte-keeps-two-and-takes-bool",
         [] {
             CommonDataType::Notification note;
             EXPECT_EQ(readError(json{{"status", 2}, {"need_pop_up", true}}, note), "");
             EXPECT_EQ(note.status, 2);
             EXPECT_EQ(note.need_pop_up, 1);
             EXPECT_EQ(readError(json{{"status", true}}, note), "");
             EXPECT_EQ(note.status, 1);
         }},
        {"failed-element-keeps-old-list",
         [] {
             AppDlcsData dlcs;
             dlcs.dlcs.resize(1);
             dlcs.dlcs[0].display_name = "kept";
             const json input = {{"dlcs", json::array({{{"display_name", "good"}},
                                                       {{"display_name", 3}}})}};
             EXPECT_FALSE(readError(input, dlcs).empty());
             ASSERT_EQ(dlcs.dlcs.size(), 1u);
             EXPECT_EQ(dlcs.dlcs[0].display_name, "kept");
         }},
        {"nested-record-given-text-is-unchanged",
         [] {
             GameDownloadInfoData info;
             info.main_content.version_code = "1.0";
             EXPECT_EQ(readError(json{{"main_content", "x"}, {"sub_title", "after"}}, info), "");
             EXPECT_EQ(info.main_content.version_code, "1.0");
             EXPECT_EQ(info.sub_title, "after");
         }},
        {"lenient-list-given-object-is-unchanged",
         [] {
             AppDownloadCheckData check;
             check.list.resize(2);
             EXPECT_EQ(readError(json::object({{"app_id", 1}}), check), "");
             EXPECT_EQ(check.list.size(), 2u);
             StartupCheckData startup;
             EXPECT_EQ(readError(json::object(), startup), "");
             UserGameAccountListsData accounts;
             EXPECT_EQ(readError(json(3), accounts), "");
             AppPlatformCheckData platform;
             EXPECT_EQ(readError(json::array({{{"app_id", 12}}}), platform), "");
             ASSERT_EQ(platform.list.size(), 1u);
             EXPECT_EQ(platform.list[0].app_id, 12);
         }},
        {"strict-list-given-object-raises",
         [] {
             NotificationStausData counts;
             EXPECT_TRUE(mentions(readError(json{{"count", 2}, {"unread_cnt", json::object()}}, counts),
                                  "type must be array, but is object"));
             EXPECT_EQ(counts.count, 2);
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        c.check();
    }
}

// Numbers from the network that no integer field can hold are field errors: the record keeps
// what it had, and no conversion is left undefined.
TEST(ReadingRule, FloatingNumbersOutsideTheFieldsRangeAreRefused)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    struct Case
    {
        const char *name;
        json value;
        bool refused;
        std::int64_t expected; // when not refused
    };
    // One table per field width: 32-bit ("gender"), 64-bit ("reg_time"), one byte ("status").
    const Case int32Cases[] = {
        {"1e20", 1e20, true, 0},
        {"-1e20", -1e20, true, 0},
        {"1e300", 1e300, true, 0},
        {"NaN", nan, true, 0},
        {"infinity", infinity, true, 0},
        {"2^31", 2147483648.0, true, 0},
        {"just below 2^31", 2147483647.9, false, 2147483647},
        {"-2^31", -2147483648.0, false, -2147483648LL},
        {"below -2^31", -2147483649.0, true, 0},
    };
    const Case int64Cases[] = {
        {"1e20", 1e20, true, 0},
        {"1e300", 1e300, true, 0},
        {"NaN", nan, true, 0},
        {"-infinity", -infinity, true, 0},
        {"2^63", 9223372036854775808.0, true, 0},
        {"-2^63", -9223372036854775808.0, false, std::numeric_limits<std::int64_t>::min()},
        {"9e18", 9e18, false, 9000000000000000000LL},
    };
    const Case byteCases[] = {
        {"1e20", 1e20, true, 0},
        {"NaN", nan, true, 0},
        {"300.5 keeps the low byte as an integer does", 300.5, false, 44},
    };
    const auto check = [](const Case &c, auto &record, const char *key, const auto &field) {
        SCOPED_TRACE(std::string(key) + ": " + c.name);
        try {
            from_json(json{{key, c.value}}, record);
            EXPECT_FALSE(c.refused);
            EXPECT_EQ(static_cast<std::int64_t>(field), c.expected);
        } catch (const json::out_of_range &e) {
            EXPECT_TRUE(c.refused) << e.what();
            EXPECT_EQ(e.id, 406);
            EXPECT_TRUE(mentions(e.what(), "out of range")) << e.what();
            EXPECT_EQ(static_cast<std::int64_t>(field), 7);
        }
    };
    for (const Case &c : int32Cases) {
        LoginData login;
        login.gender = 7;
        check(c, login, "gender", login.gender);
    }
    for (const Case &c : int64Cases) {
        LoginData login;
        login.reg_time = 7;
        check(c, login, "reg_time", login.reg_time);
    }
    for (const Case &c : byteCases) {
        CommonDataType::Notification note;
        note.status = 7;
        check(c, note, "status", note.status);
    }
}

TEST(Records, StartValues)
{
    const AppInfo app;
    const ClientConfigRecord config;
    const GameDownloadInfoData info;
    const GameUpdateData update;
    const SettingSocialData social;
    const FriendData friendData;
    const ModelResult result;
    struct Case
    {
        const char *name;
        json actual;
        json expected;
    };
    const Case cases[] = {
        {"ThirdPartyAccoutData.login_type", ThirdPartyAccoutData().login_type, -1},
        {"SettingSocialData.invisible_to", social.invisible_to, 1},
        {"SettingSocialData.searchable", social.searchable, true},
        {"SettingSocialData.is_game_profile_visible", social.is_game_profile_visible, true},
        {"SettingSocialData.game_profile_visible_to", social.game_profile_visible_to, 1},
        {"FriendData.pin_top", friendData.pin_top, "false"},
        {"FriendOnlineStatus.client_device_count", FriendOnlineStatus().client_device_count, 1},
        {"ContentTag.app_content_id", ContentTag().app_content_id, -1},
        {"GameDownloadInfoData.protection_files_validate_mode", info.protection_files_validate_mode, 1},
        {"GameDownloadInfoData.no_verify_md5_file_size_gt", info.no_verify_md5_file_size_gt, -1},
        {"GameUpdateData.protection_files_validate_mode", update.protection_files_validate_mode, 1},
        {"GameUpdateData.no_verify_md5_file_size_gt", update.no_verify_md5_file_size_gt, -1},
        {"RegLimitStatus.times", {app.reg_limit.reg_open_time, app.reg_limit.reg_close_time}, {-1, -1}},
        {"LimitWindow.times",
         {app.main_button_limit.begin_time, app.main_button_limit.end_time},
         {-1, -1}},
        {"MinorStatus.period", app.newgame_tips.period, -1},
        {"AppInfo.game_library_activity_news_sync", app.game_library_activity_news_sync, 60},
        {"AppInfo.install_path_max_length", app.install_path_max_length, 150},
        {"GameClientConfig.integrate_sdk", app.extend_data.integrate_sdk, true},
        {"GameClientConfig.need_admin_permission", app.extend_data.need_admin_permission, true},
        {"ClientConfigRecord.game_library_activity_news_sync",
         config.game_library_activity_news_sync,
         1800},
        {"ClientConfigRecord.is_platform_channel", config.is_platform_channel, true},
        {"ClientConfigRecord.can_downgrade_if_login_fail", config.can_downgrade_if_login_fail, true},
        {"ClientConfigRecord.free_memory_conf",
         {config.free_memory_conf.open, config.free_memory_conf.polling_check_interval,
          config.free_memory_conf.mem_threshold, config.free_memory_conf.active_wait_time,
          config.free_memory_conf.freeze_time},
         {false, 3600, 500, 300, 600}},
        {"ClientConfigRecord.others",
         {config.hide_more_games, config.use_httpdns, config.open_homepage_on_game_exit,
          config.sub_channel_hide_function},
         {false, false, false, false}},
        {"ModelResult", {result.ok, result.code, result.msg}, {false, -1, "internal error"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.actual, c.expected);
    }
}

TEST(Records, HandWrittenReaders)
{
    struct Case
    {
        const char *name;
        std::function<void()> check;
    };
    const Case cases[] = {
        {"PlatformLink-url-from-display_data",
         [] {
             PlatformLink link;
             from_json(json{{"url", "top-level-ignored"},
                            {"display_data", {{"url", "u"}, {"qrcode", "q"}}}},
                       link);
             EXPECT_EQ(link.url, "u");
             EXPECT_EQ(json(link).at("display_data"), (json{{"url", "u"}}));
         }},
        {"DownloadData-compatible-from-download_mode_data",
         [] {
             DownloadData data;
             from_json(json{{"is_downloader_compatible", false},
                            {"download_mode_data", {{"is_downloader_compatible", true}}}},
                       data);
             EXPECT_TRUE(data.is_downloader_compatible);
         }},
        {"UserSearchItem-pending-request-object",
         [] {
             UserSearchItem present;
             from_json(json{{"received_pending_friend_request", {{"request_id", 9}}}}, present);
             EXPECT_TRUE(present.received_pending_friend_request);
             EXPECT_EQ(present.request_id, 9);
             UserSearchItem null;
             from_json(json{{"received_pending_friend_request", nullptr}}, null);
             EXPECT_FALSE(null.received_pending_friend_request);
             EXPECT_EQ(json(present).at("received_pending_friend_request"),
                       (json{{"request_id", 9}}));
             EXPECT_TRUE(json(null).at("received_pending_friend_request").is_null());
         }},
        {"UserGameAccountData-counts-playing_apps",
         [] {
             UserGameAccountData data;
             from_json(json{{"playing_apps", json::array({{{"app_id", 1}}, {{"app_id", 2}}})}},
                       data);
             EXPECT_EQ(data.playing_apps, 2);
             EXPECT_THROW(from_json(json{{"playing_apps", 2}}, data), json::type_error);
             UserGameAccountItem item;
             from_json(json(data), item);
             EXPECT_EQ(item.playing_apps, 2);
         }},
        {"ClientConfigRecord-nested-paths",
         [] {
             ClientConfigRecord config;
             from_json(json{{"version", {{"windows", {{"latest", "9.9"}}}}},
                            {"frequency", {{"game_library_activity_news_sync", 30}}},
                            {"game_library_activity_news_sync", 77}},
                       config);
             EXPECT_EQ(config.windows.latest, "9.9");
             EXPECT_EQ(config.game_library_activity_news_sync, 30);
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        c.check();
    }
}

TEST(Records, WritersRoundTrip)
{
    UserInfo user;
    user.token = "t0k";
    user.userId = "42";
    user.newUser = true;
    user.age_info.minor_status = 2;
    user.age_info.pin_authorized_actions = {{"purchase", "{\"x\":1}"}, {"chat", "1"}};
    const json userJson = user;
    EXPECT_EQ(json(userJson.get<UserInfo>()), userJson);
    EXPECT_EQ(userJson.at("age_info").at("pin_authorized_actions").size(), 2u);

    SettingSocialData social;
    social.invisible_to = 3;
    const json socialJson = social;
    ASSERT_EQ(socialJson.size(), 1u);
    EXPECT_EQ(socialJson.at("social").at("invisible_to"), 3);
    EXPECT_EQ(socialJson.at("social").size(), 5u);

    NewsTab tab;
    tab.tops.push_back({5, "t", "u", 1, 99});
    const json tabJson = tab;
    for (const char *key : {"more_url", "tab_name", "tab_title_color", "tops"})
        EXPECT_TRUE(tabJson.contains(key)) << key;
    for (const char *key : {"id", "title", "action_type", "release_time", "url"})
        EXPECT_TRUE(tabJson.at("tops")[0].contains(key)) << key;
    for (const char *key : {"image", "title_icon", "title", "url"})
        EXPECT_TRUE(json(TitledLink{}).contains(key)) << key;

    const json ticket = ThirdPartyAccounTicketData{"tk", "channel"};
    EXPECT_EQ(ticket, (json{{"login_channel", "channel"}, {"ticket", "tk"}}));
}
