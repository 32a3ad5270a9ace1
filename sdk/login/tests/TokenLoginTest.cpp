// The token sign-in of a remembered account against the account-and-payment role: the local
// refusals, what the request carries, what the result user keeps, and the executor.
#include "ModelTestSupport.h"

#include "tolv_data_storage.h"
#include "token_login.h"

namespace {

using TokenModel = Tolv::Login::Token::Model;

const QString kUserInfo = QStringLiteral("games/{game}/devices/{device}/users/{user}");

class TokenLoginTest : public WorkerRoleTest
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(WorkerRoleTest::SetUp());
        // The player signed in on the core's own device, which the model uses.
        onNetThread([&] {
            std::string error;
            ASSERT_TRUE(core.GetDeviceInfo(device, error, true)) << error;
        });
        ASSERT_NO_FATAL_FAILURE(signInBySms());
        user.user_login_method = 1;
        user.user_typed_username = kPlayerName;
        user.platform_selected = "ad";
    }
    TokenModel::TTokenLoginRes syncLogin(const User &account, const std::string &otp = {})
    {
        TokenModel model;
        model.SetUser(account);
        TokenModel::TTokenLoginRes result;
        onNetThread([&] { result = model.LoginSync(otp); });
        return result;
    }
    int userInfoCalls() { return callsTo(kUserInfo); }
};

TEST_F(TokenLoginTest, AnEmptyTokenIsRefusedWithoutARequest)
{
    User account = user;
    account.token.clear();
    const int before = userInfoCalls();
    const TokenModel::TTokenLoginRes result = syncLogin(account);
    EXPECT_EQ(result.code, -1);
    EXPECT_EQ(result.message, "user token empty");
    EXPECT_EQ(userInfoCalls(), before);
}

TEST_F(TokenLoginTest, ASignInKeepsTheStoredMethodAndPlatformAndSavesTheMethod)
{
    const TokenModel::TTokenLoginRes result = syncLogin(user);
    ASSERT_EQ(result.code, 0) << result.message;
    EXPECT_EQ(result.user.id, user.id);
    EXPECT_EQ(result.user.token, user.token);
    EXPECT_EQ(result.user.user_login_method, 1);
    EXPECT_EQ(result.user.platform_selected, "ad");
    EXPECT_FALSE(result.user.nickname.empty());
    EXPECT_EQ(LoadPreviousLoginMethod(), 1);
    const QJsonObject sent = lastParamsOf(kUserInfo);
    EXPECT_EQ(sent[QStringLiteral("username")].toString(), QString::fromLatin1(kPlayerName));
    EXPECT_FALSE(sent.contains(QStringLiteral("otp_code")));
}

TEST_F(TokenLoginTest, OnlyTheAccountSystemSendsTheUserNameAndAQrAccountKeepsItsExtension)
{
    User account = user;
    account.user_login_method = 17;
    account.pc_ext_info = R"({"src_client_type":9})";
    const TokenModel::TTokenLoginRes result = syncLogin(account, "123456");
    ASSERT_EQ(result.code, 0) << result.message;
    EXPECT_EQ(result.user.pc_ext_info, account.pc_ext_info);
    const QJsonObject sent = lastParamsOf(kUserInfo);
    EXPECT_FALSE(sent.contains(QStringLiteral("username")));
    EXPECT_EQ(sent[QStringLiteral("otp_code")].toString(), QStringLiteral("123456"));
}

TEST_F(TokenLoginTest, ARefusalCarriesTheServiceCodeAndReason)
{
    User account = user;
    account.token = "tk-unknown";
    const TokenModel::TTokenLoginRes result = syncLogin(account);
    EXPECT_EQ(result.code, 1306);
    EXPECT_FALSE(result.message.empty());
    EXPECT_TRUE(result.user.id.empty());
}

TEST_F(TokenLoginTest, TheAsynchronousSignInRunsOnlyWithAnExecutorAndCallsBackThere)
{
    TokenModel model;
    model.SetUser(user);
    bool called = false;
    model.Login([&](TokenModel::TTokenLoginRes) { called = true; });
    drainUiThread();
    EXPECT_FALSE(called);

    model.SetExecutor(toWorker());
    const auto result = run<TokenModel::TTokenLoginRes>([&](auto done) { model.Login(done); });
    EXPECT_EQ(result.code, 0) << result.message;
    EXPECT_EQ(result.user.user_login_method, 1);
    EXPECT_TRUE(result.user.platform_selected.empty());
    EXPECT_EQ(callbackThread, workerThread);

    User nobody;
    model.SetUser(nobody);
    const auto refused = run<TokenModel::TTokenLoginRes>([&](auto done) { model.Login(done); });
    EXPECT_EQ(refused.code, -1);
    EXPECT_EQ(refused.message, "no user");
}

} // namespace
