// The user, device and account records, and the shared vocabulary.
#include "MissLog.h"
#include "text_convert.h"
#include "tolv_model.h"

#include <gtest/gtest.h>

#include <set>

namespace {

std::set<std::string> MemberNames(const Json::Value &object)
{
    const Json::Value::Members names = object.getMemberNames();
    return {names.begin(), names.end()};
}

User ReadUser(const std::string &text)
{
    User user;
    user.parseFromJson(text);
    return user;
}

} // namespace

TEST(UserRecord, WrittenAndReadBackKeepsExactlyTheStoredMembers)
{
    User user;
    user.id = "42";
    user.token = "tok";
    user.login_type = 3;
    user.origin_guest_uid = "guest";
    user.client_username = "client";
    user.display_username = "shown";
    user.ext_access_token = "ext";
    user.vip_info.vip_grade = 4;
    user.credit_info.credit = 9;
    user.nickname = "nick";
    user.avatar = "https://a/b.png";
    user.need_mask = true;
    user.login_channel = "orlimar";
    user.pc_ext_info = "{\"src_client_type\":2}\n";
    user.realname_status = 1;
    user.need_aas = true;
    user.realname_verify_status = 2;
    user.mobile_bind_status = 1;
    user.related_login_status = 3;
    user.mask_related_mobile = "138****0000";
    user.welcome_extra_msg = "hi";
    user.from_qrcode = true;
    user.user_typed_username = "Typed";
    user.user_login_method = 17;
    user.platform_selected = "a";
    user.platform_selected_second = "b";
    user.platform_selected_third = "c";
    user.is_related_mobile_number_login = true;
    user.login_update_last_guide_timestamp = 1700000000;
    user.login_update_last_guide_switch_timestamp = 1700000001;

    const Json::Value written = user.toJsonValue();
    EXPECT_EQ(MemberNames(written),
              (std::set<std::string>{"id",
                                     "token",
                                     "login_type",
                                     "client_username",
                                     "display_username",
                                     "ext_access_token",
                                     "nickname",
                                     "avatar",
                                     "need_mask",
                                     "login_channel",
                                     "pc_ext_info",
                                     "related_login_status",
                                     "mask_related_mobile",
                                     "__user_typed_username",
                                     "__user_login_method",
                                     "__user_platform_selected",
                                     "__user_platform_selected_second",
                                     "__user_platform_selected_third",
                                     "is_related_mobile_number_login",
                                     "login_update_last_guide_timestamp",
                                     "login_update_last_guide_switch_timestamp"}));
    EXPECT_TRUE(written["pc_ext_info"].isObject()) << "pc_ext_info is written as JSON";

    const User read = ReadUser(JsonToString(written));
    EXPECT_EQ(read.toJsonValue(), written);
    EXPECT_EQ(read.pc_ext_info, user.pc_ext_info);
    // Not stored: back at their defaults.
    EXPECT_EQ(read.origin_guest_uid, "");
    EXPECT_EQ(read.vip_info.vip_grade, 0);
    EXPECT_EQ(read.credit_info.credit, 0);
    EXPECT_EQ(read.realname_status, 0);
    EXPECT_FALSE(read.need_aas);
    EXPECT_EQ(read.realname_verify_status, 0);
    EXPECT_EQ(read.mobile_bind_status, 0);
    EXPECT_EQ(read.welcome_extra_msg, "");
    EXPECT_FALSE(read.from_qrcode);
}

TEST(UserRecord, ReadDefaults)
{
    struct Case
    {
        const char *name;
        const char *text;
        int login_method;
        int related_status;
    };
    const Case cases[] = {
        {"login method absent", "{}", 1, -1},
        {"login method 0", R"({"__user_login_method":0})", 1, -1},
        {"login method as text", R"({"__user_login_method":"7"})", 1, -1},
        {"login method 7", R"({"__user_login_method":7,"related_login_status":2})", 7, 2},
        {"null document", "null", 1, -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const User user = ReadUser(c.text);
        EXPECT_EQ(user.user_login_method, c.login_method);
        EXPECT_EQ(user.related_login_status, c.related_status);
    }
    EXPECT_EQ(User().user_login_method, -1) << "a new record";
}

TEST(UserRecord, ExtraInformationText)
{
    User user;
    user.pc_ext_info = "not json";
    EXPECT_EQ(user.toJsonValue()["pc_ext_info"], Json::Value(""));
    EXPECT_EQ(ReadUser(JsonToString(user.toJsonValue())).pc_ext_info, "\"\"\n");

    User kept;
    kept.pc_ext_info = "{}\n";
    kept.parseFromJson(R"({"id":"1"})");
    EXPECT_EQ(kept.pc_ext_info, "{}\n") << "an absent member leaves the text as it was";
    EXPECT_EQ(ReadUser(R"({"pc_ext_info":[1,2]})").pc_ext_info, "[1,2]\n");
}

TEST(UserRecord, ClickedEntries)
{
    User none;
    EXPECT_FALSE(none.toJsonValue().isMember("user_center_clicked_entry"));
    EXPECT_TRUE(ReadUser(JsonToString(none.toJsonValue())).user_center_clicked_entry.empty());

    User two;
    two.user_center_clicked_entry.resize(2);
    two.user_center_clicked_entry[0].key = "privacy";
    two.user_center_clicked_entry[0].enabled = true;
    two.user_center_clicked_entry[0].version = 3;
    two.user_center_clicked_entry[1].key = "account";
    const User read = ReadUser(JsonToString(two.toJsonValue()));
    ASSERT_EQ(read.user_center_clicked_entry.size(), 2u);
    EXPECT_EQ(read.user_center_clicked_entry[0].key, "privacy");
    EXPECT_TRUE(read.user_center_clicked_entry[0].enabled);
    EXPECT_EQ(read.user_center_clicked_entry[0].version, 3);
    EXPECT_EQ(read.user_center_clicked_entry[1].key, "account");
    EXPECT_FALSE(read.user_center_clicked_entry[1].enabled);
}

TEST(UserRecord, SelectedPlatforms)
{
    struct Case
    {
        const char *first, *second, *third;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"a", "", "a", {"a"}},
        {"", "b", "c", {"b", "c"}},
        {"a", "b", "a", {"a", "b"}},
        {"", "", "", {}},
    };
    for (const Case &c : cases) {
        User user;
        user.platform_selected = c.first;
        user.platform_selected_second = c.second;
        user.platform_selected_third = c.third;
        EXPECT_EQ(user.GetSelectedPlatforms(), c.expected)
            << c.first << "," << c.second << "," << c.third;
    }
}

TEST(UserRecord, ReadersOfTextThatIsNotJson)
{
    User user;
    user.id = "kept";
    try {
        user.parseFromJson("not json");
        ADD_FAILURE() << "no raise";
    } catch (const ModelParseError &error) {
        EXPECT_EQ(error.value(), 0);
    }
    EXPECT_EQ(user.id, "kept");
    EXPECT_THROW(ReadUser("[1]"), Json::LogicError) << "an array holds no members";
    Device device;
    EXPECT_THROW(device.parseFromJson("{"), ModelParseError);
    VerifyStatus verify;
    EXPECT_THROW(verify.parseFromJson("{"), ModelParseError);
    PelvDevice pelv;
    pelv.id = "kept";
    EXPECT_NO_THROW(pelv.parseFromJson("{"));
    EXPECT_EQ(pelv.id, "kept");
}

TEST(UserRecord, ComplianceState)
{
    InfoUser info;
    EXPECT_THROW(info.parseFromJson(R"({"realname_status":1})"), ModelParseError);
    EXPECT_THROW(info.parseFromJson(R"({"need_aas":true})"), ModelParseError);
    EXPECT_NO_THROW(info.parseFromJson("{"));

    MissLog log;
    info.parseFromJson(R"({"realname_status":1,"need_aas":true,"realname_verify_status":2,)"
                       R"("related_login_status":0,"mask_related_mobile":"m"})");
    EXPECT_EQ(info.realname_status, 1);
    EXPECT_TRUE(info.need_aas);
    EXPECT_EQ(info.mobile_bind_status, 0);
    EXPECT_EQ(log.lines(),
              (std::vector<std::string>{"[safeParseInt]lost [mobile_bind_status]\r\n"}));

    struct Case
    {
        const char *name;
        const char *text;
        int code;
        int related_status;
    };
    const Case cases[] = {
        {"no user", "{}", 0, -1},
        {"user without related status", R"({"user":{"realname_status":0,"need_aas":false}})", 0, 0},
        {"user without need_aas", R"({"user":{"realname_status":0}})", -2, -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QueryUserInfoResponse reply;
        reply.parseFromJson(c.text);
        EXPECT_EQ(reply.code, c.code);
        EXPECT_EQ(reply.user.related_login_status, c.related_status);
    }
}

TEST(UserRecord, SourceClientType)
{
    struct Case
    {
        const char *name;
        const char *ext;
        bool has;
        int type;
        std::string after_set; // pc_ext_info after SetClientType(5)
    };
    const Case cases[] = {
        {"integer member", R"({"b":1,"src_client_type":2})", true, 2,
         "{\"b\":1,\"src_client_type\":5}\n"},
        {"empty object", "{}", false, -7, "{}"},
        {"member as text", R"({"src_client_type":"1"})", false, -7, R"({"src_client_type":"1"})"},
        {"not JSON", "not json", false, -7, "not json"},
        {"empty text", "", false, -7, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        User user;
        user.pc_ext_info = c.ext;
        int type = -7;
        EXPECT_EQ(User::GetClientType(user, type), c.has);
        EXPECT_EQ(type, c.type);
        EXPECT_EQ(User::SetClientType(user, 5), c.has);
        EXPECT_EQ(user.pc_ext_info, c.after_set);
    }
}

TEST(Vocabulary, LoginChannelNamesAndPayMethods)
{
    const std::pair<int, std::string> names[]
        = {{0, "unknown"}, {1, "orlimar"}, {2, "unknown"},  {3, "weibo"},   {7, "mobile"},
           {9, "wechat"},  {10, "qq"},     {14, "mobile2"}, {17, "qrcode"}, {18, "corvanet"}};
    for (const auto &[channel, name] : names)
        EXPECT_EQ(LoginTypeName(channel), name) << channel;

    for (const char *known : {"alipayqr", "weixinpayqr", "tenpayqr", "ecard", "mcpoint", "epay",
                              "alipay", "douyinpayqr", "epayqr"})
        EXPECT_TRUE(IsKnownPayMethod(known)) << known;
    for (const char *unknown : {"weixinpay", "mobilecard", "bankcard", "Alipay", "alipay ", ""})
        EXPECT_FALSE(IsKnownPayMethod(unknown)) << unknown;
}

TEST(AccountReplies, UserMembers)
{
    MissLog log;
    TicketLoginResponse ticket;
    ticket.parseFromJson("{}");
    EXPECT_EQ(ticket.code, 0);
    EXPECT_EQ(ticket.user.id, "");
    EXPECT_TRUE(log.lines().empty()) << "a ticket login without user logs nothing";

    CorvanetLoginResponse corvanet;
    corvanet.parseFromJson("{}");
    EXPECT_EQ(corvanet.code, 0);
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"[safeParseObject]lost [user]\r\n"}));

    UserResponse login;
    login.parseFromJson("{}");
    EXPECT_EQ(login.code, 0);
    EXPECT_EQ(login.user.user_login_method, 1);
    EXPECT_EQ(log.lines().size(), 27u) << "one line per keyed member of a user but pc_ext_info";

    UserResponse bad;
    bad.parseFromJson(R"({"user":"x"})");
    EXPECT_EQ(bad.code, -2);

    CheckTokenResponse check;
    check.parseFromJson("{}");
    EXPECT_EQ(check.code, 0);
    EXPECT_EQ(check.user.text, "null\n");

    DeviceResponse device;
    device.parseFromJson(R"({"device":{"id":"d","key":"00ff"}})");
    EXPECT_EQ(device.device.id, "d");
    EXPECT_EQ(device.device.key, "00ff");
    DeviceResponse noDevice;
    noDevice.parseFromJson("{}");
    EXPECT_EQ(noDevice.code, 0);
    EXPECT_EQ(noDevice.device.id, "");
}

TEST(AccountReplies, TokenLogin)
{
    TokenLoginResponse refused;
    refused.parseResponse(
        R"({"code":1304,"reason":"locked","gm_url":"https://g","confirm_scene":"s"})");
    EXPECT_EQ(refused.code, 1304);
    EXPECT_EQ(refused.reason, "locked");
    EXPECT_EQ(refused.gm_url, "https://g");
    EXPECT_EQ(refused.confirm_scene, "s");
    EXPECT_EQ(refused.account_help_url, "");
    EXPECT_EQ(refused.user.id, "");

    TokenLoginResponse unreadable;
    unreadable.parseResponse("<html>");
    EXPECT_EQ(unreadable.code, -2);

    MissLog log;
    TokenLoginResponse accepted;
    accepted.parseFromJson(R"({"user":{"id":"9","realname_status":2},"gm_url":"https://g"})");
    EXPECT_EQ(accepted.code, 0);
    EXPECT_EQ(accepted.user.id, "9");
    EXPECT_EQ(accepted.realname_status, 2);
    EXPECT_EQ(accepted.verify_status.need_sms, 0);
    EXPECT_EQ(accepted.gm_url, "") << "gm_url comes only with a refusal";
    log.lines();

    TokenLoginResponse noRealname;
    noRealname.parseFromJson(R"({"user":{"id":"9"},"verify_status":{"need_sms":1}})");
    EXPECT_EQ(noRealname.realname_status, 0);
    EXPECT_EQ(noRealname.verify_status.need_sms, 1);
    const std::vector<std::string> lines = log.lines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "[safeParseInt]lost [realname_status]\r\n"), 2)
        << "once by the user, once by the reply";

    UserLogoutResponse logout;
    logout.parseFromJson("{}");
    EXPECT_EQ(logout.code, 0);
    logout.parseFromJson("not json");
    EXPECT_EQ(logout.code, -2);

    TwoStepVerifyResponse twoStep;
    twoStep.parseFromJson(R"({"user":{"id":"1"}})");
    EXPECT_EQ(twoStep.code, 0);
    EXPECT_EQ(twoStep.reply_text, R"({"user":{"id":"1"}})");
}
