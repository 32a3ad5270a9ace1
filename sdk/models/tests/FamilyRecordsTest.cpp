// The record families: orders and payments, QR codes, configurations, login methods, the user
// centre, mobile sign-in and subscriptions.
#include "MissLog.h"
#include "text_convert.h"
#include "tolv_model.h"

#include <gtest/gtest.h>

namespace {

std::string InitReply(const std::string &methods)
{
    return R"({"game":{"id":"g","name":"G"},"order":{"id":"o1","status":1,"price":6},"pay_methods":)"
           + methods + "}";
}

std::vector<std::string> Keys(const std::vector<PayMethod> &methods)
{
    std::vector<std::string> keys;
    for (const PayMethod &method : methods)
        keys.push_back(method.key);
    return keys;
}

} // namespace

TEST(OrderRecords, CashierInitialisation)
{
    struct Case
    {
        const char *name;
        std::string text;
        int code;
        std::vector<std::string> keys;
    };
    const Case cases[] = {
        {"unknown methods dropped",
         InitReply(R"([{"key":"alipay"},{"key":"bankcard"},{"key":"weixinpayqr"}])"),
         0,
         {"alipay", "weixinpayqr"}},
        {"empty list", InitReply("[]"), 0, {}},
        {"no pay_methods", R"({"game":{},"order":{}})", -2, {}},
        {"pay_methods not an array", R"({"game":{},"order":{},"pay_methods":{}})", -2, {}},
        {"no game", R"({"order":{},"pay_methods":[]})", -2, {}},
        {"well-formed restrict",
         InitReply(R"([{"key":"ecard","restrict":[[1,2,[10,20]]]}])"),
         0,
         {"ecard"}},
        {"restrict of two", InitReply(R"([{"key":"ecard","restrict":[[1,2]]}])"), -2, {}},
        {"restrict values not integers",
         InitReply(R"([{"key":"ecard","restrict":[[1,2,["10"]]]}])"),
         -2,
         {}},
        {"restrict not an array", InitReply(R"([{"key":"ecard","restrict":{}}])"), -2, {}},
        {"amount as text", InitReply(R"([{"key":"ecard","select_amounts":[10,"20"]}])"), -2, {}},
        {"tag_list not an array", InitReply(R"([{"key":"ecard","tag_list":"x"}])"), -2, {}},
        {"extra_info not an object", InitReply(R"([{"key":"epay","extra_info":[]}])"), -2, {}},
        {"an element that is not an object", InitReply(R"([5])"), -2, {}},
        {"bad method after a good one",
         InitReply(R"([{"key":"alipay"},{"restrict":1}])"),
         -2,
         {"alipay"}},
        {"null root", "null", -2, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        OrderInitResponse reply;
        reply.parseFromJson(c.text);
        EXPECT_EQ(reply.code, c.code);
        EXPECT_EQ(Keys(reply.pay_methods), c.keys);
    }
}

TEST(OrderRecords, PayMethodMembers)
{
    MissLog log;
    OrderInitResponse reply;
    reply.parseFromJson(InitReply(
        R"([{"key":"epay","status":4.0,"price":1,"select_amounts":[10,20],)"
        R"("restrict":[[1,2,[10,20]]],"tag_list":[{"key":"recommend","desc":"d"}],)"
        R"("extra_info":{"sub_pay_method_list":[{"key":"quickPay","quick_pay_id":"q",)"
        R"("discount_desc_list":["a",1,"b"]}]}},{"key":"ecard","status":4.5,"extra_info":{}}])"));
    ASSERT_EQ(reply.code, 0);
    EXPECT_EQ(reply.last_pay_method_icon_enable, 2);
    EXPECT_EQ(reply.is_allow_one_step_payment, 0);
    EXPECT_EQ(reply.order.id, "o1");
    EXPECT_EQ(reply.game.name, "G");
    ASSERT_EQ(reply.pay_methods.size(), 2u);
    const PayMethod &epay = reply.pay_methods[0];
    EXPECT_EQ(epay.status, 4);
    EXPECT_EQ(epay.select_amounts, (std::vector<std::int32_t>{10, 20}));
    ASSERT_EQ(epay.restricts.size(), 1u);
    EXPECT_EQ(epay.restricts[0].first, 1);
    EXPECT_EQ(epay.restricts[0].second, 2);
    EXPECT_EQ(epay.restricts[0].values, (std::vector<std::int32_t>{10, 20}));
    ASSERT_EQ(epay.tag_list.size(), 1u);
    EXPECT_EQ(epay.tag_list[0].key, "recommend");
    ASSERT_EQ(epay.sub_pay_method_list.size(), 1u);
    EXPECT_FALSE(epay.sub_pay_method_list[0].enabled);
    EXPECT_EQ(epay.sub_pay_method_list[0].quick_pay_id, "q");
    EXPECT_EQ(epay.sub_pay_method_list[0].discount_desc_list, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(reply.order.price, "") << "a price given as a number";
    const PayMethod &ecard = reply.pay_methods[1];
    EXPECT_EQ(ecard.status, 0);
    EXPECT_TRUE(ecard.sub_pay_method_list.empty());
    const std::vector<std::string> lines = log.lines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(),
                         "[safeParseArrayObject]lost [sub_pay_method_list]\r\n"),
              1);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "[safeParseInt]lost [status]\r\n"), 1)
        << "4.5";
}

TEST(OrderRecords, OrderResults)
{
    struct Case
    {
        const char *name;
        const char *text;
        int query_code;    // QueryOrderResultResponse
        int one_step_code; // OnePayResultResponse
    };
    const Case cases[] = {
        {"empty object", "{}", 0, 0},
        {"order as text", R"({"order":"x"})", -2, 0},
        {"order as object", R"({"order":{"id":"o","status":4,"amount_to_display":"6.00"}})", 0, 0},
        {"not JSON", "<", -2, -2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QueryOrderResultResponse query;
        query.parseFromJson(c.text);
        EXPECT_EQ(query.code, c.query_code);
        OnePayResultResponse oneStep;
        oneStep.parseFromJson(c.text);
        EXPECT_EQ(oneStep.code, c.one_step_code);
    }
    QueryOrderResultResponse paid;
    paid.parseFromJson(R"({"order":{"id":"o","status":4,"amount_to_display":"6.00"}})");
    EXPECT_EQ(paid.order.status, 4);
    EXPECT_EQ(paid.order.amount_to_display, "6.00");
}

TEST(OrderRecords, SecondFactors)
{
    struct Case
    {
        const char *name;
        const char *factors;
        int code;
        bool token, card, phone;
        std::vector<std::string> cos;
        std::string number;
    };
    const Case cases[] = {
        {"none", "{}", 0, false, false, false, {}, ""},
        {"card without cos", R"({"1":{"enable":true}})", -2, false, true, false, {}, ""},
        {"card off without cos", R"({"1":{"enable":false}})", 0, false, false, false, {}, ""},
        {"card with cos",
         R"({"1":{"enable":true,"cos":["A1","B2","C3"]}})",
         0,
         false,
         true,
         false,
         {"A1", "B2", "C3"},
         ""},
        {"card cos with an object",
         R"({"1":{"enable":true,"cos":[{}]}})",
         -2,
         false,
         true,
         false,
         {},
         ""},
        {"phone without number", R"({"2":{"enable":true}})", 0, false, false, true, {}, ""},
        {"phone and token",
         R"({"0":{"enable":true},"2":{"enable":true,"number":"138"}})",
         0,
         true,
         false,
         true,
         {},
         "138"},
        {"given as a number", "5", -2, false, false, false, {}, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ApplyEcardOrMcPointPayResponse apply;
        apply.parseFromJson(std::string(R"({"order":{"status":5,"id":"o"},"pwd_check":true,)")
                            + R"("passprotect_info":)" + c.factors + "}");
        EXPECT_EQ(apply.code, c.code);
        EXPECT_EQ(apply.passprotect_info.token_enabled, c.token);
        EXPECT_EQ(apply.passprotect_info.card_enabled, c.card);
        EXPECT_EQ(apply.passprotect_info.phone_enabled, c.phone);
        EXPECT_EQ(apply.passprotect_info.card_cos, c.cos);
        EXPECT_EQ(apply.passprotect_info.phone_number, c.number);

        ApplyEcardOrMcPointPayResponse2 pay;
        pay.parseFromJson(std::string(R"({"order":{"passprotect_info":)") + c.factors + "}}");
        EXPECT_EQ(pay.code, c.code);
        EXPECT_TRUE(pay.order.has_passprotect_info);
        EXPECT_EQ(pay.order.passprotect_info.card_cos, c.cos);
    }
    ApplyEcardOrMcPointPayResponse plain;
    plain.parseFromJson(R"({"order":{"status":5,"id":"o"},"pwd_check":true})");
    EXPECT_EQ(plain.order.status, 5);
    EXPECT_TRUE(plain.pwd_check);
    EXPECT_FALSE(plain.need_to_verify);
    ApplyEcardOrMcPointPayResponse2 noFactors;
    noFactors.parseFromJson(R"({"order":{"status":4}})");
    EXPECT_FALSE(noFactors.order.has_passprotect_info);

    MissLog log;
    ApplyEpayOrderResponse epay;
    epay.parseFromJson("{}");
    EXPECT_EQ(epay.code, 0);
    const std::vector<std::string> lines = log.lines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "[safeParseString]lost [pay_url]\r\n"), 1);
    EXPECT_EQ(lines.size(), 12u) << "two of the order, ten of the epay values";

    UserEcardBalanceResponse balance;
    balance.parseFromJson("balance");
    EXPECT_EQ(balance.code, -2);
    EXPECT_EQ(balance.reason, "数据解析失败");
}

TEST(QrCodeRecords, QueryIntervals)
{
    struct Case
    {
        const char *name;
        const char *interval; // the member, or "" for none
        int pay;              // QrCodeCreatePayResponse and the external one
        int confirm;          // PayConfirmQrCodeResponse
        int login;            // QrCodeCreateLoginResponse
    };
    const Case cases[] = {
        {"absent", "", 1, 0, 0},    {"real 2.0", "2.0", 2, 2, 2}, {"real 2.5", "2.5", 1, 0, 0},
        {"text", "\"2\"", 1, 0, 0}, {"zero", "0", 0, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string text = *c.interval
                                     ? std::string(R"({"query_interval":)") + c.interval + "}"
                                     : std::string("{}");
        QrCodeCreatePayResponse pay;
        pay.parseFromJson(text);
        EXPECT_EQ(pay.code, 0);
        EXPECT_EQ(pay.query_interval, c.pay);
        QrCodeCreateExternalPayResponse external;
        external.parseFromJson(text);
        EXPECT_EQ(external.query_interval, c.pay);
        PayConfirmQrCodeResponse confirm;
        confirm.parseFromJson(text);
        EXPECT_EQ(confirm.query_interval, c.confirm);
        QrCodeCreateLoginResponse login;
        login.parseFromJson(text);
        EXPECT_EQ(login.query_interval, c.login);
    }
}

TEST(QrCodeRecords, LoginCodeReplies)
{
    QrCodeCreateLoginResponse links;
    links.parseFromJson(R"({"uuid":"u","qrcode_extern_links":["a",5,true,null],)"
                        R"("qrcode_scanners":[{"name":"n","template_type":"t"}]})");
    EXPECT_EQ(links.code, 0);
    EXPECT_EQ(links.qrcode_extern_links, (std::vector<std::string>{"a", "5", "true", ""}));
    ASSERT_EQ(links.qrcode_scanners.size(), 1u);
    EXPECT_EQ(links.qrcode_scanners[0].template_type, "t");
    QrCodeCreateLoginResponse objectLink;
    objectLink.parseFromJson(R"({"qrcode_extern_links":["a",{}]})");
    EXPECT_EQ(objectLink.code, -2);

    struct Case
    {
        const char *name;
        const char *text;
        int code;
        int status;
        std::string login_code;
    };
    const Case cases[] = {
        {"scanned with login_info",
         R"({"qrcode":{"uuid":"u","status":1},"login_info":{"code":"c"}})", 0, 1, ""},
        {"confirmed", R"({"qrcode":{"uuid":"u","status":2},"login_info":{"code":"c"}})", 0, 2, "c"},
        {"confirmed without login_info", R"({"qrcode":{"status":2}})", 0, 2, ""},
        {"qrcode as text", R"({"qrcode":"x"})", -2, 0, ""},
        {"login_info as text", R"({"qrcode":{"status":2},"login_info":"x"})", -2, 2, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QrCodeQueryResponse reply;
        reply.parseFromJson(c.text);
        EXPECT_EQ(reply.code, c.code);
        EXPECT_EQ(reply.qrcode.status, c.status);
        EXPECT_EQ(reply.login_info.code, c.login_code);
    }
}

TEST(QrCodeRecords, ExchangedUser)
{
    struct Case
    {
        const char *name;
        const char *text;
        int code;
        std::string ext;
        int related;
    };
    const Case cases[] = {
        {"no user", R"({"device":{"id":"d"}})", -2, "", -1},
        {"user without pc_ext_info", R"({"user":{"id":"1"}})", -2, "", -1},
        {"pc_ext_info null", R"({"user":{"id":"1","pc_ext_info":null}})", 0, "null\n", -1},
        {"pc_ext_info object",
         R"({"user":{"pc_ext_info":{"src_client_type":2},)"
         R"("related_login_status":1}})",
         0, "{\"src_client_type\":2}\n", 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QrCodeLoginExchangeTokenResponse reply;
        reply.parseFromJson(c.text);
        EXPECT_EQ(reply.code, c.code);
        EXPECT_EQ(reply.user.pc_ext_info, c.ext);
        EXPECT_EQ(reply.user.related_login_status, c.related);
    }
    QrCodeLoginExchangeTokenResponse full;
    full.parseFromJson(R"({"device":{"id":"d"},"ext_info":{"is_remember":true},)"
                       R"("user":{"id":"1","token":"t","client_data":"e30=","pc_ext_info":""}})");
    EXPECT_EQ(full.device.id, "d");
    EXPECT_TRUE(full.ext_info.is_remember);
    EXPECT_EQ(full.user.token, "t");
    EXPECT_EQ(full.user.pc_ext_info, "\"\"\n");
}

TEST(QrCodeRecords, DownloadedBodiesAndExternalStates)
{
    const std::string png("\x89PNG\r\n\x1a\n\0\xff", 10);
    QrCodeImageResponse image;
    image.parseFromJson(png);
    EXPECT_EQ(image.code, 0);
    EXPECT_EQ(image.body, png);
    QrCodeExternalImageResponse notFound;
    notFound.parseResponse(R"({"code":404,"reason":"no image"})");
    EXPECT_EQ(notFound.code, 404);
    EXPECT_TRUE(notFound.body.empty());

    QrCodeQueryExternalResponse external;
    external.parseFromJson(R"({"qrcode":{"status":1}})");
    EXPECT_EQ(external.code, 0);
    EXPECT_EQ(external.qrcode.status, 1);
    EXPECT_EQ(external.order.status, 0);
    EXPECT_EQ(external.order.sn, "");
    ApplyQrCodePayResponse apply;
    apply.parseFromJson(R"({"order":{"qrcode":"q","qrcode_img_url":"https://i"}})");
    EXPECT_EQ(apply.order.qrcode_img_url, "https://i");
    PayConfirmPollEventResponse poll;
    poll.parseFromJson("not json");
    EXPECT_EQ(poll.code, -2);
}

TEST(ConfigRecords, GameConfigurationReads)
{
    MissLog log;
    GameConfig config;
    config.logout_ban = true;
    config.switch_platform_ban = true;
    config.logout_style = 2;
    config.privacy_url = "https://p";
    config.force_related_login = true;
    config.game_url = "https://g";
    config.qrcode_enabled = 1;
    config.parseFromJson(R"({"aas":{"oversea_review_enabled":"no"},)"
                         R"("pay_confirm":{"qrcode_enabled":"1"}})");
    EXPECT_TRUE(config.aas.oversea_review_enabled);
    EXPECT_EQ(config.qrcode_enabled, 0);
    EXPECT_EQ(config.game_url, "https://g") << "an absent game_url keeps its value";
    EXPECT_EQ(config.logout_style, 0);
    EXPECT_TRUE(config.logout_ban) << "without \"login\" the flags keep their values";
    EXPECT_TRUE(config.switch_platform_ban);
    EXPECT_EQ(config.privacy_url, "https://p");
    EXPECT_TRUE(config.force_related_login);
    for (const std::string &line : log.lines()) {
        EXPECT_EQ(line.find("oversea_review_enabled"), std::string::npos) << line;
        EXPECT_EQ(line.find("qrcode_enabled"), std::string::npos) << line;
        EXPECT_EQ(line.find("game_url"), std::string::npos) << line;
    }

    config.parseFromJson(R"({"pay_confirm":5,"login":{"logout_style":2},)"
                         R"("privacy":{"title":"T"},"aas":{"oversea_review_enabled":false}})");
    EXPECT_EQ(config.game_url, "https://g");
    EXPECT_EQ(config.logout_style, 2);
    EXPECT_FALSE(config.logout_ban) << "a \"login\" object reads the flags";
    EXPECT_EQ(config.privacy_title, "T");
    EXPECT_EQ(config.privacy_url, "") << "a \"privacy\" object reads both";
    EXPECT_FALSE(config.aas.oversea_review_enabled);

    config.parseFromJson("not json");
    EXPECT_EQ(config.logout_style, 2) << "a text that is not JSON changes nothing";
    EXPECT_THROW(config.parseFromJson("[1]"), Json::LogicError);

    struct Case
    {
        const char *name;
        const char *text;
        int code;
        int app_mode;
    };
    const Case cases[] = {
        {"empty", "{}", 0, 0},
        {"config", R"({"game":{"config":{"app_mode":1,"pay_confirm":{"qrcode_enabled":2.0}}}})", 0,
         1},
        {"config as text", R"({"game":{"config":"x"}})", 0, 0},
        {"not JSON", "<", -2, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        GameConfigResponse reply;
        reply.parseFromJson(c.text);
        EXPECT_EQ(reply.code, c.code);
        EXPECT_EQ(reply.config.app_mode, c.app_mode);
        EXPECT_TRUE(reply.config.aas.oversea_review_enabled);
    }
}

TEST(ConfigRecords, CommonConfigurationAndTranslationFile)
{
    CommonJsonConfigResponse common;
    common.parseFromJson(R"({"polling_interval":0,"polling_timeout":14,"aas":{"rules_detail":"d",)"
                         R"("country_codes":[[86,"CN"],["852","HK"],[1],7,[1,"US","x"]]},)"
                         R"("service_url":{"yd_reg_agreement":"https://r"}})");
    EXPECT_EQ(common.code, 0);
    EXPECT_EQ(common.polling_interval, 0);
    EXPECT_EQ(common.polling_timeout, 14);
    EXPECT_EQ(common.rules.rules_detail, "d");
    EXPECT_EQ(common.rules.country_codes,
              (std::vector<std::pair<std::int32_t, std::string>>{{86, "CN"}, {1, "US"}}));
    EXPECT_EQ(common.service_url.yd_reg_agreement, "https://r");

    struct Case
    {
        const char *name;
        const char *text;
        int code;
        std::string hash;
    };
    const Case cases[] = {
        {"data object", R"({"data":{"hash":"AB","url":"https://t/f.json"}})", 0, "AB"},
        {"data empty", R"({"data":{}})", 0, ""},
        {"data as text", R"({"data":"x"})", -2, ""},
        {"no data", "{}", -2, ""},
        {"null", "null", -2, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        LanguageI18nResponse reply;
        reply.parseFromJson(c.text);
        EXPECT_EQ(reply.code, c.code);
        EXPECT_EQ(reply.hash, c.hash);
    }
}

TEST(LoginMethodRecords, EntranceGroupsAndConfigs)
{
    struct Case
    {
        const char *name;
        const char *text;
        int code;
        std::vector<int> types;
        std::size_t configs;
    };
    const Case cases[] = {
        {"two groups",
         R"({"entrance":[[{"type":1}],[{"type":7},{"type":17}]],"config":{}})",
         0,
         {1, 7, 17},
         0},
        {"flat list", R"({"entrance":[{"type":1}],"config":{}})", -2, {}, 0},
        {"bad second group", R"({"entrance":[[{"type":1}],{"type":7}],"config":{}})", -2, {1}, 0},
        {"no config", R"({"entrance":[[{"type":1}]]})", -2, {1}, 0},
        {"config member as text", R"({"entrance":[],"config":{"7":"x","3":{}}})", 0, {}, 1},
        {"select_platforms with text",
         R"({"entrance":[],"config":{"7":{"select_platforms":[1,"2"]}}})",
         -2,
         {},
         0},
        {"entrance element as text", R"({"entrance":[["x"]],"config":{}})", -2, {}, 0},
        {"no entrance", R"({"config":{}})", -2, {}, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        LoginMethodsResponse reply;
        reply.parseFromJson(c.text);
        EXPECT_EQ(reply.code, c.code);
        std::vector<int> types;
        for (const LoginMethodsEntrance &entrance : reply.entrances)
            types.push_back(entrance.type);
        EXPECT_EQ(types, c.types);
        EXPECT_EQ(reply.configs.size(), c.configs);
    }

    LoginMethodsResponse reply;
    reply.parseFromJson(R"({"expire_time":600,"entrance":[[{"type":7,"name":"m"}]],"config":{"7":{)"
                        R"("select_platforms":[1,2.9,true,null],"mobile_related_login":true,)"
                        R"("url_info":{"reg_agreement":"https://r"},)"
                        R"("country_codes":{"hash":"h","list":[[86,"CN"]]}}}})");
    ASSERT_EQ(reply.code, 0);
    const LoginMethodsConfig &mobile = reply.configs.at("7");
    EXPECT_EQ(mobile.select_platforms, (std::vector<std::int32_t>{1, 2, 1, 0}));
    EXPECT_EQ(mobile.reg_agreement, "https://r");
    EXPECT_EQ(mobile.country_codes.hash, "h");
    EXPECT_TRUE(reply.IsMobileRelatedLogin(7));
    EXPECT_FALSE(reply.IsMobileRelatedLogin(3));
}

TEST(LoginMethodRecords, WrittenAndReadBack)
{
    LoginMethodsResponse reply;
    reply.parseFromJson(
        R"({"expire_time":600,"entrance":[[{"type":1}],[{"type":7,"hot":true},{"type":17}]],)"
        R"("config":{"7":{"register":true,"select_platforms":[3],"mobile_related_login":true,)"
        R"("url_info":{"privacy_agreement":"https://p"},)"
        R"("country_codes":{"hash":"h","list":[[86,"CN"]]}}},"scheme":2})");
    ASSERT_EQ(reply.code, 0);
    const Json::Value written = reply.toJsonValue();
    EXPECT_EQ(written["entrance"].size(), 1u) << "one group";
    EXPECT_TRUE(written["config"]["7"]["country_codes"].isNull());
    EXPECT_TRUE(written["config"]["7"].isMember("country_codes"));

    LoginMethodsResponse read;
    read.parseFromJson(JsonToString(written));
    ASSERT_EQ(read.code, 0);
    ASSERT_EQ(read.entrances.size(), 3u);
    EXPECT_EQ(read.entrances[1].type, 7);
    EXPECT_TRUE(read.entrances[1].hot);
    EXPECT_EQ(read.expire_time, 600);
    EXPECT_EQ(read.scheme, 0) << "scheme is not written";
    const LoginMethodsConfig &config = read.configs.at("7");
    EXPECT_TRUE(config.register_);
    EXPECT_EQ(config.select_platforms, (std::vector<std::int32_t>{3}));
    EXPECT_EQ(config.privacy_agreement, "") << "agreement pages are not written";
    EXPECT_FALSE(config.mobile_related_login);
    EXPECT_EQ(config.country_codes.hash, "");

    const Json::Value empty = LoginMethodsResponse().toJsonValue();
    EXPECT_EQ(JsonToString(empty), "{\"config\":null,\"entrance\":[null],\"expire_time\":0}\n");
    LoginMethodsResponse emptyRead;
    emptyRead.parseFromJson(JsonToString(empty));
    EXPECT_EQ(emptyRead.code, -2);
}

TEST(UserCenterRecords, EntriesAndOutgoingLinks)
{
    UserCenterConfigResponse reply;
    reply.parseFromJson(R"({"user_center":[{"key":"privacy","status":1,)"
                        R"("updates":{"key":"other","enabled":true,"version":3}},{"key":"pay"}]})");
    ASSERT_EQ(reply.code, 0);
    ASSERT_EQ(reply.user_center.size(), 2u);
    EXPECT_EQ(reply.user_center[0].updates.key, "privacy");
    EXPECT_TRUE(reply.user_center[0].updates.enabled);
    EXPECT_EQ(reply.user_center[0].updates.version, 3);
    EXPECT_EQ(reply.user_center[1].updates.key, "pay");
    EXPECT_FALSE(reply.user_center[1].updates.enabled);

    UserCenterConfigResponse objectList;
    objectList.parseFromJson(R"({"user_center":{}})");
    EXPECT_EQ(objectList.code, 0);
    EXPECT_TRUE(objectList.user_center.empty());

    UserCenterEntryUpdates updates;
    updates.key = "k";
    updates.enabled = true;
    updates.version = 4;
    EXPECT_EQ(JsonToString(updates.toJsonValue()),
              "{\"enabled\":true,\"key\":\"k\",\"version\":4}\n");
    UserCenterEntryUpdates read;
    read.parseFromJson(JsonToString(updates.toJsonValue()));
    EXPECT_EQ(read.toJsonValue(), updates.toJsonValue());

    OutgoingResponse outgoing;
    outgoing.parseFromJson(R"({"outgoing":{}})");
    EXPECT_EQ(outgoing.code, 0);
    EXPECT_EQ(outgoing.outgoing.url, "");
    outgoing.parseFromJson(R"({"outgoing":"x"})");
    EXPECT_EQ(outgoing.code, -2);
}

TEST(MobileLoginRecords, Replies)
{
    MissLog log;
    MobileLoginVerifySmsResponse verify;
    verify.parseFromJson(R"({"ticket":"t","related_emails":{},"related_accounts":[)"
                         R"({"username":"u","relation_id":5},"x"]})");
    EXPECT_EQ(verify.code, 0);
    EXPECT_TRUE(verify.related_emails.empty());
    ASSERT_EQ(verify.related_accounts.size(), 1u) << "an element that holds no members is skipped";
    EXPECT_EQ(verify.related_accounts[0].relation_id, 5);
    for (const std::string &line : log.lines())
        EXPECT_EQ(line.find("related_emails"), std::string::npos);

    MobileLoginVerifySmsResponse emails;
    emails.parseFromJson(R"({"related_emails":[{"email":"a@b","relation_id":"r"},5]})");
    EXPECT_EQ(emails.code, 0);
    ASSERT_EQ(emails.related_emails.size(), 1u) << "an element whose reader raises is skipped";
    EXPECT_EQ(emails.related_emails[0].relation_id, "r");

    MobileLoginFinishResponse accepted;
    accepted.parseFromJson(R"({"user":{"id":"1"},"gm_url":"https://g","force_pwd":true})");
    EXPECT_EQ(accepted.code, 0);
    EXPECT_TRUE(accepted.force_pwd);
    EXPECT_EQ(accepted.gm_url, "");
    MobileLoginFinishResponse refused;
    refused.parseResponse(
        R"({"code":1395,"reason":"r","rl_verify_ticket":"rl","gm_url":"https://g"})");
    EXPECT_EQ(refused.code, 1395);
    EXPECT_EQ(refused.rl_verify_ticket, "rl");
    EXPECT_EQ(refused.gm_url, "https://g");
    MobileLoginVerifyPwdResponse pwdRefused;
    pwdRefused.parseResponse(R"({"code":1304,"reason":"r","account_help_url":"https://h"})");
    EXPECT_EQ(pwdRefused.account_help_url, "https://h");
    pwdRefused.parseResponse("[]");
    EXPECT_EQ(pwdRefused.code, -2);

    MobileLoginGetSmsResponse sms;
    sms.parseFromJson("not json");
    EXPECT_EQ(sms.code, 0);
    EXPECT_EQ(sms.reason, "请求成功");

    MobileUpdateRelatedStatusResponse related;
    EXPECT_EQ(related.rl_status, -1);
    MobileGuideResponse guide;
    EXPECT_EQ(guide.skip_time, 15);
    guide.parseFromJson("not json");
    EXPECT_EQ(guide.skip_time, 15);
    guide.parseFromJson("{}");
    EXPECT_EQ(guide.skip_time, 0);
}

TEST(MobileLoginRecords, CountryCodes)
{
    MobileLoginCountryCodes codes;
    codes.parseFromJson(R"({"hash":"h","list":[[86,"CN"],[852],["1","US"],7,[44,"UK",true]]})");
    EXPECT_EQ(codes.hash, "h");
    EXPECT_EQ(codes.list,
              (std::vector<std::pair<std::int32_t, std::string>>{{86, "CN"}, {44, "UK"}}));
    codes.parseFromJson("not json");
    EXPECT_EQ(codes.hash, "h");
    EXPECT_EQ(codes.list.size(), 2u);
}

TEST(SubscriptionRecords, Replies)
{
    SignPayMethodsResponse empty;
    empty.parseFromJson("{}");
    EXPECT_EQ(empty.code, 0);
    EXPECT_TRUE(empty.sign_methods.empty());

    SignPayMethodsResponse methods;
    methods.parseFromJson(R"({"sign_methods":[{"sign_method":3.0,"sign_method_name":"n"}]})");
    ASSERT_EQ(methods.sign_methods.size(), 1u);
    EXPECT_EQ(methods.sign_methods[0].sign_method, 3);
    EXPECT_FALSE(methods.sign_methods[0].hot);

    SubscribePayQrcodeStatusResponse status;
    status.parseFromJson(R"({"sign_status":1,"qrcode_status":2})");
    EXPECT_EQ(status.sign_status, 1);
    EXPECT_EQ(status.qrcode_status, 2);

    SignPayResponse pay;
    pay.parseFromJson(R"({"order":"x"})");
    EXPECT_EQ(pay.code, 0);
    pay.parseFromJson(R"({"order":{"id":"o","status":4}})");
    EXPECT_EQ(pay.order.status, 4);

    SignPayStatusResponse unreadable;
    unreadable.parseFromJson("<");
    EXPECT_EQ(unreadable.code, -2);
    EXPECT_EQ(unreadable.reason, "数据解析失败");
}
