// The mobile login model against the account-and-payment role: the checks, each request's record
// and its effect on the model, the up-SMS values, the country list and the login methods.
#include "ModelTestSupport.h"

#include "mobile_model.h"

namespace {

using MobileModel = Tolv::Login::Mobile::Model;

const QString kVerifySms = QStringLiteral("api/users/login/mobile/verify_sms");
const QString kFinish = QStringLiteral("api/users/login/mobile/finish");
const QString kLoginBySms = QStringLiteral("api/users/login/mobile2/login_by_sms");

class MobileModelTest : public WorkerRoleTest
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(WorkerRoleTest::SetUp());
        model.SetPoster(toWorker());
    }
    // Asks the role for a code to the number and types it.
    void requestCode(const std::string &mobile)
    {
        model.SetMobile(mobile);
        const auto sent = run<MobileModel::TGetSmsRes>([&](auto done) { model.GetSms(done); });
        ASSERT_EQ(sent.code, 0) << sent.message;
        model.SetSmsCode(smsCode(mobile));
    }
    void setLoginMethods(const QJsonArray &types, bool withMobileConfig)
    {
        QJsonArray group;
        for (const QJsonValue &type : types)
            group.append(QJsonObject{{QStringLiteral("type"), type}, {QStringLiteral("name"), QStringLiteral("m")}});
        QJsonObject config;
        if (withMobileConfig)
            config.insert(QStringLiteral("7"), QJsonObject{{QStringLiteral("country_codes"),
                QJsonObject{{QStringLiteral("list"), QJsonArray{QJsonArray{1, QStringLiteral("美国")},
                                                                QJsonArray{86, QStringLiteral("中国大陆")}}}}}});
        control(QStringLiteral("tolv.login_methods"),
                {{QStringLiteral("value"), QJsonObject{{QStringLiteral("entrance"), QJsonArray{group}},
                                                       {QStringLiteral("config"), config}}}});
    }

    MobileModel model;
};

TEST_F(MobileModelTest, WithoutAPosterNoRequestIsMadeAndNoCompletionRuns)
{
    MobileModel idle;
    idle.SetMobile(kPlayerMobile);
    bool called = false;
    idle.GetSms([&](MobileModel::TGetSmsRes) { called = true; });
    idle.SmsLogin([&](MobileModel::TSmsLoginRes) { called = true; });
    idle.CheckLoginMethods([&](bool) { called = true; });
    drainUiThread();
    EXPECT_FALSE(called);
    EXPECT_EQ(callsTo(QStringLiteral("api/users/login/mobile/get_sms")), 0);
}

TEST_F(MobileModelTest, ChecksTrimTheNumberAndGiveTheirPrompts)
{
    struct Case
    {
        const char *name;
        std::string mobile;
        bool accepted;
        std::string stored;
        std::string message;
    } cases[] = {
        {"padded digits", " \t13800001001 \r\n", true, "13800001001", ""},
        {"code and hyphen", "1-2025550123", true, "1-2025550123", ""},
        {"plus and blank", "+1 2025550123", false, "+1 2025550123", "手机号不合法"},
        {"only blanks", "   ", false, "", "请输入手机号码"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        model.SetMobile(c.mobile);
        std::string message;
        EXPECT_EQ(model.CheckMobile(message), c.accepted);
        EXPECT_EQ(model.Mobile(), c.stored);
        EXPECT_EQ(message, c.message);
    }
    struct CodeCase
    {
        std::string code;
        std::string message;
    } codes[] = {{"", "请输入短信验证码"}, {"12345", "短信验证码格式错误"},
                 {"12345a", "短信验证码格式错误"}, {"123456", ""}};
    for (const CodeCase &c : codes) {
        SCOPED_TRACE(c.code);
        model.SetSmsCode(c.code);
        std::string message;
        EXPECT_EQ(model.CheckSmsCode(message), c.message.empty());
        EXPECT_EQ(message, c.message);
    }
    std::string message;
    model.SetPassword("");
    EXPECT_FALSE(model.CheckPassword(message));
    EXPECT_EQ(message, "请输入密码");
}

TEST_F(MobileModelTest, SmsLoginVerifiesThenFinishesAndKeepsTheUser)
{
    ASSERT_NO_FATAL_FAILURE(requestCode(kPlayerMobile));
    const auto result = run<MobileModel::TSmsLoginRes>([&](auto done) { model.SmsLogin(done); });
    EXPECT_EQ(result.code, 0) << result.message;
    EXPECT_FALSE(result.isRelatedLogin);
    EXPECT_FALSE(result.response.user.token.empty());
    EXPECT_EQ(model.GetUser().id, result.response.user.id);
    EXPECT_EQ(callsTo(kVerifySms), 1);
    EXPECT_EQ(callsTo(kFinish), 1);
    EXPECT_EQ(callbackThread, workerThread);
}

TEST_F(MobileModelTest, AFailingVerificationEndsWithItsCodeAndNoFinish)
{
    model.SetMobile(kPlayerMobile);
    model.SetSmsCode("000000");
    const auto result = run<MobileModel::TSmsLoginRes>([&](auto done) { model.SmsLogin(done); });
    EXPECT_EQ(result.code, 9010);
    EXPECT_EQ(result.message, "短信验证码错误");
    EXPECT_TRUE(result.response.user.id.empty());
    EXPECT_EQ(callsTo(kFinish), 0);
}

TEST_F(MobileModelTest, UpSmsValuesAreSentOnlyWhileNoCodeIsExpected)
{
    model.SetUpSms("ticket-1", "content-1");
    struct Case
    {
        const char *name;
        bool needCode;
        bool mobile2;
        QString route;
        QString key;
        QString sent;
    } cases[] = {
        {"code expected", true, false, kVerifySms, QStringLiteral("up_content"), QString()},
        {"code expected, mobile2", true, true, kLoginBySms, QStringLiteral("upsms_ticket"), QString()},
        {"up-SMS", false, false, kVerifySms, QStringLiteral("up_content"), QStringLiteral("content-1")},
        {"up-SMS, mobile2", false, true, kLoginBySms, QStringLiteral("upsms_ticket"), QStringLiteral("ticket-1")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        model.SetMobile(kPlayerMobile);
        model.SetSmsCode("111111");
        model.SetNeedCode(c.needCode);
        model.SetUseMobile2(c.mobile2);
        run<MobileModel::TSmsLoginRes>([&](auto done) { model.SmsLogin(done); });
        EXPECT_EQ(lastParamsOf(c.route)[c.key].toString(), c.sent);
    }
}

TEST_F(MobileModelTest, AFailedFinishLeavesTheModelWithoutAUser)
{
    ASSERT_NO_FATAL_FAILURE(requestCode(kPlayerMobile));
    run<MobileModel::TSmsLoginRes>([&](auto done) { model.SmsLogin(done); });
    ASSERT_FALSE(model.GetUser().id.empty());
    const auto result = run<MobileModel::TSmsLoginRes>(
        [&](auto done) { model.Finish("no-such-ticket", "", false, false, done); });
    EXPECT_NE(result.code, 0);
    EXPECT_TRUE(model.GetUser().id.empty());
}

TEST_F(MobileModelTest, PasswordLoginSendsTheDigestAndTakesTheUser)
{
    model.SetMobile(kPlayerMobile);
    model.SetPassword(kPlayerPassword);
    const auto result = run<MobileModel::TPwdLoginRes>([&](auto done) { model.PwdLogin(done); });
    EXPECT_EQ(result.code, 0) << result.message;
    EXPECT_EQ(model.GetUser().id, result.response.user.id);
    model.SetPassword("wrong");
    const auto refused = run<MobileModel::TPwdLoginRes>([&](auto done) { model.PwdLogin(done); });
    EXPECT_EQ(refused.code, 9009);
    EXPECT_FALSE(refused.response.gm_url.empty());
}

TEST_F(MobileModelTest, CountryListAndLoginMethodsFollowTheConfiguration)
{
    setLoginMethods({7}, true);
    auto list = run<MobileModel::TCountryListRes>([&](auto done) { model.GetCountryList(done); });
    EXPECT_EQ(list.code, 1);
    EXPECT_EQ(list.message, "[[1,\"美国\"],[86,\"中国大陆\"]]\n");
    EXPECT_TRUE(run<bool>([&](auto done) { model.CheckLoginMethods(done); }));
    EXPECT_FALSE(model.UseMobile2());
}

TEST_F(MobileModelTest, OnlyTheSecondMobileKindSwitchesToItsEndpoints)
{
    setLoginMethods({1, 14}, false);
    const auto list = run<MobileModel::TCountryListRes>([&](auto done) { model.GetCountryList(done); });
    EXPECT_EQ(list.code, 0);
    EXPECT_EQ(list.message, "mobile login not support");
    EXPECT_TRUE(run<bool>([&](auto done) { model.CheckLoginMethods(done); }));
    EXPECT_TRUE(model.UseMobile2());
}

TEST_F(MobileModelTest, NeitherMobileKindAnswersFalse)
{
    setLoginMethods({1, 17}, false);
    EXPECT_FALSE(run<bool>([&](auto done) { model.CheckLoginMethods(done); }));
    EXPECT_FALSE(model.UseMobile2());
}

} // namespace
