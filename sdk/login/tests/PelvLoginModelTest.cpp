// The account-system model against the account-and-payment role: each operation's request and
// result record, the checks, the device failure, and the thread the callback runs on.
#include "RequestHarness.h"

#include "framework_thread.h"
#include "pelv_login_model.h"
#include "task.h"

#include <thread>

namespace {

using Tolv::Login::Pelv::Model;

class PelvLoginModelTest : public RoleTest
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(RoleTest::SetUp());
        ASSERT_TRUE(worker.StartWithLoop(0));
        std::atomic<bool> known{false};
        worker.message_loop()->PostTask(qbase::NewRunnableFunction([this, &known] {
            workerThread = std::this_thread::get_id();
            known = true;
        }));
        ASSERT_TRUE(pump([&] { return known.load(); }));
        model.SetExecutor([this](Model::Task task) {
            worker.message_loop()->PostTask(qbase::NewRunnableFunction(std::move(task)));
        });
    }
    void TearDown() override
    {
        worker.Stop();
        RoleTest::TearDown();
    }

    // Runs one operation and waits for its record; the callback's thread is kept.
    template<typename Record, typename Start>
    Record run(Start start)
    {
        std::optional<Record> result;
        std::atomic<bool> done{false};
        start([&](Record record) {
            callbackThread = std::this_thread::get_id();
            result = std::move(record);
            done = true;
        });
        EXPECT_TRUE(pump([&] { return done.load(); }));
        return result.value_or(Record{});
    }
    Model::TPelvLoginRes login(const std::string &account, const std::string &password)
    {
        model.SetAccount(account);
        model.SetPassword(password);
        return run<Model::TPelvLoginRes>([&](auto cb) { model.Login(cb); });
    }
    // A sign-in ticket of the player, issued by the role.
    std::string ticketOfPlayer()
    {
        std::string ticket;
        onNetThread([&] {
            const UserTicketResponse made = RequestUsersCreateTicket(device.id, user.id, user.token);
            ASSERT_EQ(made.code, 0) << made.reason;
            ticket = made.ticket;
        });
        return ticket;
    }
    int callsTo(const QString &route)
    {
        int count = 0;
        for (const QJsonValue &call : control(QStringLiteral("tolv.calls"))[QStringLiteral("calls")].toArray())
            count += call.toObject()[QStringLiteral("route")].toString() == route;
        return count;
    }

    qbase::FrameworkThread worker{"pelv_model_test"};
    Model model;
    std::thread::id callbackThread;
    std::thread::id workerThread;
};

TEST_F(PelvLoginModelTest, AccountLoginAnswersTheUserOnTheExecutorThread)
{
    const Model::TPelvLoginRes result = login(kPlayerName, kPlayerPassword);
    EXPECT_EQ(result.code, 0) << result.message;
    EXPECT_FALSE(result.user.token.empty());
    EXPECT_EQ(result.user.id, result.reply.user.id);
    EXPECT_EQ(callbackThread, workerThread);
}

TEST_F(PelvLoginModelTest, RefusedLoginKeepsTheServiceCodeAndReason)
{
    const Model::TPelvLoginRes result = login(kPlayerName, "wrong");
    EXPECT_NE(result.code, 0);
    EXPECT_NE(result.code, -1);
    EXPECT_EQ(result.message, "账号或密码错误");
    EXPECT_TRUE(result.user.token.empty());
}

TEST_F(PelvLoginModelTest, ChecksTrimTheAccountAndRefuseEmptyInputs)
{
    struct Case
    {
        const char *name;
        std::string account;
        bool accepted;
        std::string stored;
    } cases[] = {
        {"plain", "a@b.c", true, "a@b.c"},
        {"padded", " \t a@b.c \r\n", true, "a@b.c"},
        {"only spaces", "    ", false, ""},
        {"empty", "", false, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        model.SetAccount(c.account);
        std::string message;
        EXPECT_EQ(model.CheckAccount(message), c.accepted);
        EXPECT_EQ(model.Account(), c.stored);
        EXPECT_EQ(message, c.accepted ? "" : "请输入邮箱");
    }
    std::string message;
    model.SetPassword("");
    EXPECT_FALSE(model.CheckPassword(message));
    EXPECT_EQ(message, "请输入密码");
    model.SetPassword(" ");
    EXPECT_TRUE(model.CheckPassword(message));
}

TEST_F(PelvLoginModelTest, NoDeviceAnswersMinusOneWithTheCoreTextAndSendsNothing)
{
    server.script("POST", "/tolv/games/12/devices",
                  reply(400, R"({"code":1200,"reason":"no devices today"})"), 10);
    const Model::TPelvLoginRes result = login(kPlayerName, kPlayerPassword);
    EXPECT_EQ(result.code, -1);
    EXPECT_FALSE(result.message.empty());
    EXPECT_EQ(callsTo(QStringLiteral("games/{game}/devices/{device}/users")), 0);
}

TEST_F(PelvLoginModelTest, TicketAndSingleSignOnSignInAndRecordTheTokenSteps)
{
    ASSERT_NO_FATAL_FAILURE(signIn());
    model.SetTicket(ticketOfPlayer());
    model.SetRememberAccount(1);
    const auto ticket = run<Model::TTicketLoginRes>([&](auto cb) { model.TicketLogin(cb); });
    EXPECT_EQ(ticket.code, 0) << ticket.message;
    EXPECT_EQ(ticket.user.id, user.id);
    EXPECT_EQ(lastParams()["is_remember_account"], "1");

    model.SetSsoToken(ticketOfPlayer());
    const auto sso = run<Model::TCorvanetLoginRes>([&](auto cb) { model.CorvanetLogin(cb); });
    EXPECT_EQ(sso.code, 0) << sso.message;
    EXPECT_EQ(sso.user.id, user.id);

    model.SetSsoToken("unknown");
    const auto refused = run<Model::TCorvanetLoginRes>([&](auto cb) { model.CorvanetLogin(cb); });
    EXPECT_NE(refused.code, 0);
    EXPECT_EQ(refused.message, "单点登录凭证无效");
}

TEST_F(PelvLoginModelTest, LogoutEndsTheTokenAtTheRole)
{
    const Model::TPelvLoginRes signedIn = login(kPlayerName, kPlayerPassword);
    ASSERT_EQ(signedIn.code, 0);
    const auto out = run<Model::TPelvLogoutRes>(
        [&](auto cb) { model.Logout(signedIn.user.id, signedIn.user.token, cb); });
    EXPECT_EQ(out.code, 0) << out.message;
    QString state;
    for (const QJsonValue &token : control(QStringLiteral("tolv.tokens"))[QStringLiteral("tokens")].toArray()) {
        if (token[QStringLiteral("token")].toString().toStdString() == signedIn.user.token)
            state = token[QStringLiteral("state")].toString();
    }
    EXPECT_EQ(state, QStringLiteral("logged_out"));
}

TEST_F(PelvLoginModelTest, ReleaseRiskWithAnUnknownTicketIsRefused)
{
    const Model::TPelvLoginRes signedIn = login(kPlayerName, kPlayerPassword);
    ASSERT_EQ(signedIn.code, 0);
    const auto released = run<Model::TMobileReleaseRiskRes>(
        [&](auto cb) { model.ReleaseRisk(signedIn.user.token, "no-such-ticket", cb); });
    EXPECT_NE(released.code, 0);
    EXPECT_FALSE(released.success);
    EXPECT_EQ(released.message, "风险票据无效");
}

TEST_F(PelvLoginModelTest, WithoutExecutorOrCallbackNothingRuns)
{
    Model idle;
    bool called = false;
    idle.Login([&](Model::TPelvLoginRes) { called = true; });
    model.Login({});
    drainUiThread();
    EXPECT_FALSE(called);
    EXPECT_EQ(callsTo(QStringLiteral("games/{game}/devices/{device}/users")), 0);
}

} // namespace
