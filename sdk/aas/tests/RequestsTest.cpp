// The seven requests against the role's anti-addiction service: the signature, the body and
// query forms, the HTTP-DNS resend, and what reaches the log and the analytics slot.
#include "AasHarness.h"

using namespace Tolv::AAS;

namespace {

AASEvent SampleEvent(int type)
{
    AASEvent event;
    event.event_type = type;
    event.client_login_sn = "cls-1";
    event.udid = kUdid;
    event.aid = 3;
    event.sdk_uid = "u1";
    event.login_channel = "orlimar";
    event.host_id = 7;
    event.role_id = "r1";
    event.role_enter_sn = "sn-1";
    event.online_time = 60;
    event.timing_reason = 1;
    event.quit_reason = 6;
    event.platform = "ad";
    return event;
}

// Sends each of the seven requests once; the code of each reply.
std::vector<int> SendAllSeven()
{
    std::vector<int> codes;
    AASCheckEnterResponse check;
    RequestCheckEnter("cls-1", "u1", 3, "orlimar", check);
    codes.push_back(check.code);
    AASEnterTimingResponse enter;
    RequestClientEnter(SampleEvent(1), enter);
    codes.push_back(enter.code);
    AASEnterTimingResponse timing;
    RequestClientTiming(SampleEvent(2), timing);
    codes.push_back(timing.code);
    AASQuitResponse quit;
    RequestClientQuit(SampleEvent(3), quit);
    codes.push_back(quit.code);
    AASQueryResponse query;
    RequestClientQueryAas("u1", query);
    codes.push_back(query.code);
    AASRealnameResponse realname;
    RequestIsNeedRealname("u1", realname);
    codes.push_back(realname.code);
    AASRuleResponse rule;
    RequestGetAasRule(rule);
    codes.push_back(rule.code);
    return codes;
}

} // namespace

class AasRequests : public AasRoleTest
{};

TEST_F(AasRequests, TheRoleVerifiesEverySignatureForKeysOfAnyLength)
{
    for (const std::string &key : {std::string("k"), std::string(32, 'q'), std::string(100, 'z')}) {
        SCOPED_TRACE(key.size());
        useKey(key);
        EXPECT_EQ(SendAllSeven(), std::vector<int>(7, 200));
        EXPECT_TRUE(failures().isEmpty()) << failures().join(", ").toStdString();
    }
    Tolv::AAS::AASContext::GetInstance().Update([](AASContextValues &values) { values.signKey = "wrong"; });
    AASQuitResponse refused;
    RequestClientQuit(SampleEvent(3), refused);
    EXPECT_EQ(refused.result, 0);
    EXPECT_EQ(refused.code, 403) << "an HTTP error status is still a reply";
    EXPECT_EQ(failures(), QStringList{QStringLiteral("signature")});
}

TEST_F(AasRequests, PostBodyIsCompactInKeyOrderWithAFinalLineFeed)
{
    const std::string body = BuildPostBody({{"b", "x"}}, {{"a", 1}});
    EXPECT_EQ(body, "{\"a\":1,\"b\":\"x\"}\n");
    EXPECT_EQ(MakeClientSign("POST", "https://h.example/aas/x?q=1", body, "key-1"),
              "6b141a6f80948981c2a0548a3abe168d46bda5254c87c7d72e9161a9d0a16186");
    EXPECT_EQ(MakeClientSign("GET", "https://h.example:8443/aas_rule/get_aas_rule/0", "", "key-1"),
              "08c2c862f9d006cb01afdbe64c262265c07f809e427e3fd42ac9e1ca61c2fa83")
        << "GET signs no body; the port is not signed";

    AASEnterTimingResponse reply;
    RequestClientTiming(SampleEvent(2), reply);
    const QList<DevServer::Request> requests = server.requestsTo("/aas/client_timing");
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].header("Content-Type"), "application/json");
    EXPECT_TRUE(requests[0].body.endsWith("}\n"));
    const QJsonObject sent = QJsonDocument::fromJson(requests[0].body).object();
    EXPECT_EQ(sent.keys(), (QStringList{"aid", "client_login_sn", "hostid", "login_channel",
                                        "online_time", "platform", "role_enter_sn", "roleid",
                                        "sdkuid", "timing_reason", "transid", "udid",
                                        "vsk_transaction_id"}));
    EXPECT_TRUE(sent["hostid"].isDouble());
    EXPECT_EQ(sent["roleid"].toString(), "r1");

    AASQuitResponse quit;
    RequestClientQuit(SampleEvent(3), quit);
    EXPECT_FALSE(lastBody("client_quit").contains("aid")) << "the quit report has no aid";
    EXPECT_EQ(lastBody("client_quit")["quit_reason"].toInt(), 6);
}

TEST_F(AasRequests, GetQueryFormsAndEncoding)
{
    struct Case
    {
        const char *name;
        const char *value;
        const char *encoded;
    };
    const Case cases[] = {
        {"space", "a b", "a+b"},
        {"ampersand", "a&b", "a%26b"},
        {"high byte", "\xE4", "%E4"},
        {"unreserved", "A-z_0.9~", "A-z_0.9~"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FormEncode(c.value), c.encoded);
    }

    AASRealnameResponse reply;
    RequestIsNeedRealname("a b&\xE4", reply);
    EXPECT_EQ(reply.code, 200);
    QList<DevServer::Request> requests = server.requestsTo("/aas/is_need_realname");
    ASSERT_EQ(requests.size(), 1);
    EXPECT_TRUE(requests[0].query.contains("sdkuid=a+b%26%E4"));
    EXPECT_EQ(requests[0].header("Content-Type"), "application/x-www-form-urlencoded");

    SetAasRuleUrl(rulesHost() + "get_aas_rule/0?lang=zh");
    AASRuleResponse rule;
    RequestGetAasRule(rule);
    requests = server.requestsTo("/aas_rule/get_aas_rule/0");
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].query, "lang=zh&transid=&vsk_transaction_id=");
    EXPECT_EQ(rule.rule, "防沉迷规则");

    AASRuleResponse bare;
    bare.request({{"Content-Type", "application/x-www-form-urlencoded"}},
                 rulesHost() + "get_aas_rule/0", {}, {}, true, 5000, false);
    EXPECT_EQ(bare.code, 200) << "no parameters: the URL unchanged, \"GET\" plus the path signed";
    EXPECT_TRUE(failures().isEmpty());
}

TEST_F(AasRequests, AUrlWithoutPathSignsNothingButStillSendsTheHeader)
{
    EXPECT_EQ(MakeClientSign("GET", "https://h.example", "", "k"), "");
    EXPECT_EQ(MakeClientSign("GET", "no-scheme/path", "", "k"), "");
    const std::string origin = server.httpsUrl(QString()).toStdString();
    AASRuleResponse reply;
    reply.request({{"Content-Type", "application/x-www-form-urlencoded"}}, origin, {}, {}, true,
                  5000, false);
    const QList<DevServer::Request> requests = server.requests();
    ASSERT_FALSE(requests.isEmpty());
    EXPECT_TRUE(requests.last().headerNames().contains("X-Client-Sign"));
    EXPECT_EQ(requests.last().header("X-Client-Sign"), "");
}

TEST_F(AasRequests, CheckEnterSendsUidZeroAndAlwaysRecordsTheApiEvent)
{
    AASCheckEnterResponse reply;
    RequestCheckEnter("cls-1", "", 3, "orlimar", reply);
    EXPECT_EQ(lastBody("check_enter")["sdkuid"].toString(), "0");
    EXPECT_EQ(lastBody("check_enter")["aid"].toInt(), 3);

    withoutHttpDns();
    DevServer::Reply reset;
    reset.reset = true;
    server.script("POST", "/aas/check_enter", reset);
    AASCheckEnterResponse failed;
    RequestCheckEnter("cls-1", "u1", 3, "orlimar", failed);
    EXPECT_EQ(failed.result, -1);
    EXPECT_EQ(failed.resultMsg, "网络错误");
    drainUiThread();
    std::vector<Json::Value> records;
    for (const SlotCall &call : game.callsOf(25)) {
        Json::Value data;
        if (call.arguments[0] == "api" && ParseJson(call.arguments[1], data))
            records.push_back(data);
    }
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0]["code"].asInt(), 200);
    EXPECT_EQ(records[1]["code"].asInt(), 0);
    EXPECT_EQ(records[1]["subcode"].asInt(), 0);
    EXPECT_EQ(records[1]["api_name"].asString(), "check_enter");
    EXPECT_EQ(records[1]["url"].asString(), mainHost() + "check_enter");
}

TEST_F(AasRequests, AResetIsResentOnceThroughHttpDnsAndNoMore)
{
    resolveTo(QStringLiteral("127.0.0.1"));
    DevServer::Reply reset;
    reset.reset = true;
    server.script("POST", "/aas/client_enter", reset, 3);
    AASEnterTimingResponse reply;
    RequestClientEnter(SampleEvent(1), reply);
    EXPECT_EQ(reply.result, -1);
    EXPECT_EQ(server.requestsTo("/aas/client_enter").size(), 2);
}

TEST_F(AasRequests, AnHttpErrorWithAJsonBodyIsParsed)
{
    server.script("POST", "/aas/client_enter",
                  reply(500, R"({"code":500,"subcode":3,"msg":"busy"})"));
    AASEnterTimingResponse reply;
    RequestClientEnter(SampleEvent(1), reply);
    EXPECT_EQ(reply.result, 0);
    EXPECT_EQ(reply.code, 500);
    EXPECT_EQ(reply.msg, "busy");
    server.script("POST", "/aas/client_enter", ::reply(500, "<html>"));
    AASEnterTimingResponse html;
    RequestClientEnter(SampleEvent(1), html);
    EXPECT_EQ(html.result, -2);
}

TEST_F(AasRequests, NoLogLineHoldsTheKeyAndRepliesAreLoggedInUtf8)
{
    LogPipe pipe(17);
    pipe.lines();
    answerFor(QStringLiteral("u1"), {{QStringLiteral("check_enter"),
                                      QJsonObject{{QStringLiteral("msg"), QStringLiteral("未成年人")}}}});
    SendAllSeven();
    bool utf8Reply = false;
    for (const std::string &line : pipe.lines()) {
        EXPECT_EQ(line.find(kAasKey), std::string::npos) << line;
        if (line.find("[request]reply") != std::string::npos && line.find("未成年人") != std::string::npos)
            utf8Reply = true;
    }
    EXPECT_TRUE(utf8Reply);
}
