// The six calls against the bind-mobile service: the parameters on the wire, the header from the
// clock seam, the records and their lost members, the HTTP-DNS resend and the masked log.
#include "BindTestSupport.h"

#include "FakeClock.h"
#include "LogPipe.h"

#include <algorithm>
#include <chrono>

namespace {

using Keys = std::vector<std::string>;

class BindRequestTest : public BindTest
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(BindTest::SetUp());
        SetBindChannels("orlimar", "official");
    }
    static Keys keysOf(const DevServer::Request &request)
    {
        Keys keys;
        for (const auto &[key, value] : wireParams(request))
            keys.push_back(key);
        return keys;
    }
    void answerHttpDns(bool known)
    {
        QJsonObject answer{{QStringLiteral("cmd"), QStringLiteral("httpdns.answer")},
                           {QStringLiteral("host"), QStringLiteral("localhost")}};
        if (known)
            answer.insert(QStringLiteral("addrs"), QJsonArray{QStringLiteral("127.0.0.1")});
        else
            answer.insert(QStringLiteral("none"), true);
        server.command(answer);
    }
    void scriptQuery(const QByteArray &body, int count = 1)
    {
        server.script("GET", QByteArray(kBindPath) + "query_v2", reply(200, body), count);
    }
    Tolv::Model::QueryBindStatusResponse query(const std::string &user = kBindUser)
    {
        return BindRequest::QueryBindStatus(user, "", "VERIFY", "", "", "", "");
    }
    static int count(const std::vector<std::string> &lines, const std::string &text)
    {
        return int(std::count_if(lines.begin(), lines.end(), [&](const std::string &line) {
            return line.find(text) != std::string::npos;
        }));
    }
};

TEST_F(BindRequestTest, ABareQuerySendsTheCommonParametersInKeyOrder)
{
    const struct
    {
        const char *name;
        int testEnvironment;
        Keys keys;
    } cases[] = {
        {"production",
         0,
         {"app_channel", "app_mode", "cv", "game_id", "jf_game_id", "login_channel", "scene",
          "user_id"}},
        {"test environment",
         1,
         {"app_channel", "app_mode", "cv", "game_id", "gas_env", "jf_game_id", "login_channel",
          "scene", "user_id"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        SetBindCommonParams(kGameId, kJfGameId, 2, c.testEnvironment);
        SetBindChannels("orlimar", "official");
        EXPECT_EQ(query().code, 0);
        const DevServer::Request sent = calls("query_v2").last();
        EXPECT_EQ(keysOf(sent), c.keys);
        EXPECT_EQ(param(sent, "cv"), "c2.1.0");
        EXPECT_EQ(param(sent, "gas_env"), c.testEnvironment ? "test" : "<absent>");
    }
}

TEST_F(BindRequestTest, InitReplacesEverythingButTheAddressAndClearsTheChannels)
{
    Tolv::BindMobileInitParams init;
    init.callback = &callback;
    init.game_id = kGameId;
    init.app_mode = 1;
    ASSERT_TRUE(module->Init(init));
    EXPECT_EQ(query().code, 0) << "the address of the first init stays";
    const DevServer::Request sent = calls("query_v2").last();
    EXPECT_EQ(param(sent, "app_mode"), "1");
    EXPECT_EQ(param(sent, "jf_game_id"), "");
    EXPECT_EQ(param(sent, "login_channel"), "");
    EXPECT_EQ(param(sent, "app_channel"), "");

    init.game_id = nullptr;
    EXPECT_FALSE(module->Init(init));
    init.game_id = kGameId;
    init.callback = nullptr;
    EXPECT_FALSE(module->Init(init));
}

TEST_F(BindRequestTest, OptionalParametersTravelOnlyWhenSet)
{
    EXPECT_EQ(BindRequest::ClientConfig("").code, 0);
    EXPECT_EQ(param(calls("config").last(), "country_codes_hash"), "<absent>");
    EXPECT_EQ(BindRequest::ClientConfig("h1").code, 0);
    EXPECT_EQ(param(calls("config").last(), "country_codes_hash"), "h1");

    const std::string token = query().token;
    BindRequest::SendSms(kBindUser, "VERIFY", token, "2", "", "", "", "");
    const DevServer::Request sms = calls("send_sms").last();
    EXPECT_EQ(param(sms, "mobile_num"), "<absent>");
    EXPECT_EQ(param(sms, "use_type"), "<absent>");
    EXPECT_EQ(param(sms, "send_type"), "2");
    BindRequest::UpdateBoundGames(kBindUser, "VERIFY", "", "", "", "r1", "h1", "");
    const DevServer::Request games = calls("update_bound_games").last();
    EXPECT_EQ(param(games, "token"), "") << "always sent, even when empty";
    EXPECT_EQ(param(games, "update_ticket"), "");
    EXPECT_EQ(param(games, "role_id"), "r1");
    EXPECT_EQ(param(games, "history_mobile_num"), "<absent>");
}

TEST_F(BindRequestTest, ValuesArePercentEncodedByteByByte)
{
    query("a b&\xE4\xB8\xAD~");
    EXPECT_TRUE(calls("query_v2").last().query.contains("user_id=a+b%26%E4%B8%AD~"))
        << calls("query_v2").last().query.toStdString();
    BindRequest::CheckBoundMobile("a b", "VERIFY", "t", "86-1 2", "", "");
    EXPECT_TRUE(calls("check_bound_mobile").last().body.contains("mobile_num=86-1+2"));
}

TEST_F(BindRequestTest, TheTimestampComesFromTheClockSeam)
{
    const std::int64_t now = std::chrono::duration_cast<std::chrono::microseconds>(
                                 std::chrono::system_clock::now().time_since_epoch())
                                 .count();
    FakeClock clock(1000, now + std::int64_t(1000) * 1000000);
    const Tolv::Model::QueryBindStatusResponse late = query();
    EXPECT_EQ(late.code, 9201) << late.msg;
    EXPECT_EQ(calls("query_v2").last().header("X-Tolv-Timestamp"),
              QByteArray::number(qint64(now / 1000000 + 1000)));
    clock.setUnixMicroseconds(now);
    EXPECT_EQ(query().code, 0);
}

TEST_F(BindRequestTest, RecordsReadTheirMembersFromTheTopLevel)
{
    bindState({{QStringLiteral("bound"), QStringLiteral("852-55551234")},
               {QStringLiteral("history"), QStringLiteral("86-13700003333")},
               {QStringLiteral("login_type"), 7},
               {QStringLiteral("need_reverify_bound_mobile"), 1},
               {QStringLiteral("user_bind_status"), 3}});
    const Tolv::Model::QueryBindStatusResponse status = query();
    EXPECT_EQ(status.code, 0);
    EXPECT_EQ(status.mask_bound_mobile_num, "852-5555****");
    EXPECT_EQ(status.mask_history_mobile_num, "86-137****3333");
    EXPECT_FALSE(status.token.empty());
    EXPECT_EQ(status.login_type, 7);
    EXPECT_EQ(status.need_reverify_bound_mobile, 1);
    EXPECT_EQ(status.user_bind_status, 3);

    bindConfig({{QStringLiteral("allow_oversea"), 1},
                {QStringLiteral("verify_type"), 1},
                {QStringLiteral("role_upgrade"), 1},
                {QStringLiteral("country_codes"),
                 QJsonArray{QJsonArray{"86", "中国大陆"}, QJsonArray{"852", "中国香港"}}}});
    const Tolv::Model::ClientConfigResponse config = BindRequest::ClientConfig("");
    EXPECT_EQ(config.code, 0);
    EXPECT_EQ(config.allow_oversea, 1);
    EXPECT_EQ(config.verify_type, 1);
    EXPECT_EQ(config.role_upgrade, 1);
    EXPECT_EQ(config.country_codes.list,
              (Tolv::Model::CountryCodeList{{"86", "中国大陆"}, {"852", "中国香港"}}));
    EXPECT_FALSE(config.country_codes.hash.empty());

    const Tolv::Model::CheckBoundMobileResponse refused
        = BindRequest::CheckBoundMobile(kBindUser, "VERIFY", "stale", "852-1", "", "");
    EXPECT_EQ(refused.code, 9204);
    EXPECT_EQ(refused.msg, "token invalid");
}

TEST_F(BindRequestTest, MissingAndMistypedMembersAreLoggedOnceEach)
{
    const struct
    {
        const char *name;
        QByteArray body;
        int code;
        int lostLines;
    } cases[] = {
        {"code only", R"({"code":0})", 0, 7},
        {"code as text",
         R"({"code":"0","msg":"m","mask_bound_mobile_num":"86-1","token":"t",)"
         R"("login_type":1.0,"need_reverify_bound_mobile":0,)"
         R"("user_bind_status":2147483648})",
         0, 3},
        {"service error", R"({"code":1306,"msg":"登录失效"})", 1306, 6},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        LogPipe log(17);
        scriptQuery(c.body);
        const Tolv::Model::QueryBindStatusResponse status = query();
        EXPECT_EQ(status.code, c.code);
        EXPECT_EQ(count(log.lines(), "]lost ["), c.lostLines);
    }
    Tolv::Model::UpdateBoundMobileResponse update;
    update.parse(R"({"code":0,"need_guide_update":1})");
    EXPECT_EQ(update.need_guide_update, 1);
    EXPECT_EQ(update.verify_type, 0);
}

TEST_F(BindRequestTest, AReplyThatIsNotJsonIsResentOnceWhenHttpDnsKnowsTheHost)
{
    const struct
    {
        const char *name;
        bool httpDns;
        int attempts;
    } cases[]
        = {{"unknown host", false, 1}, {"known host", true, 2}}; // the cache keeps a known one
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        answerHttpDns(c.httpDns);
        server.clear();
        scriptQuery("<html><body>502</body></html>", 3);
        const Tolv::Model::QueryBindStatusResponse status = query();
        EXPECT_EQ(status.code, -2);
        EXPECT_EQ(status.msg, "数据解析失败");
        EXPECT_EQ(calls("query_v2").size(), c.attempts);
    }
}

TEST_F(BindRequestTest, ATransportFailureIsANetworkError)
{
    answerHttpDns(false);
    SetBindServiceUrl("https://localhost:1/");
    const Tolv::Model::ClientConfigResponse config = BindRequest::ClientConfig("");
    EXPECT_EQ(config.code, -1);
    EXPECT_EQ(config.msg, "网络错误");
    SetBindServiceUrl("");
    EXPECT_EQ(BindRequest::ClientConfig("").code, -1) << "a relative address";
}

TEST_F(BindRequestTest, NoLogLineHoldsATokenACodeOrATicket)
{
    bindState({{QStringLiteral("bound"), QStringLiteral("86-13800001111")},
               {QStringLiteral("face_ticket"), QStringLiteral("face-ticket-77")}});
    LogPipe log(17);
    const std::string token = query().token;
    ASSERT_EQ(BindRequest::SendSms(kBindUser, "VERIFY", token, "2", "", "", "", "").code, 0);
    const std::string code = sentCode("86-13800001111", 2);
    ASSERT_EQ(BindRequest::UpdateBoundMobile(kBindUser, "VERIFY", token, "5", "2", "", "", code, "",
                                             "", "force-ticket-55", "")
                  .code,
              0);
    EXPECT_NE(BindRequest::UpdateBoundMobile(kBindUser, "VERIFY", token, "7", "2", "", "", "", "",
                                             "", "", "face-ticket-78")
                  .code,
              0);
    BindRequest::UpdateBoundGames(kBindUser, "VERIFY", token, "", "update-ticket-66", "", "", "");
    std::vector<std::string> lines = log.lines();
    const std::vector<std::string> hooked = loggedLines();
    lines.insert(lines.end(), hooked.begin(), hooked.end());
    ASSERT_TRUE(formtest::HasLine(lines, "[bind_request::request]body"));
    ASSERT_TRUE(formtest::HasLine(lines, "reply not OK"));
    for (const std::string &secret :
         {token, code, std::string("force-ticket-55"), std::string("face-ticket-78"),
          std::string("update-ticket-66")}) {
        SCOPED_TRACE(secret);
        EXPECT_FALSE(formtest::HasLine(lines, secret));
    }
}

} // namespace
