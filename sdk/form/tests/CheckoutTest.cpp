// The cashier against the account-and-payment role: start-up and the order initialisation, the
// one-step hand-off, the method grid and the epay card, the panels of each method, the verify
// overlay, the order polling, the result codes reported to the game and the analytics names.
#include "CheckoutTestSupport.h"

#include "SaveShot.h"
#include "checkout_controls.h"
#include "pages/checkout_select_page.h"

#include <QUrl>
#include <QUrlQuery>

using namespace Tolv_DuiLib;

namespace {

QJsonObject Init(std::initializer_list<QPair<QString, QJsonValue>> members)
{
    QJsonObject init;
    for (const auto &[key, value] : members)
        init.insert(key, value);
    return QJsonObject{{QStringLiteral("init"), init}};
}

QJsonObject Methods(QJsonObject shape, const QJsonObject &members)
{
    shape.insert(QStringLiteral("method_members"), members);
    return shape;
}

QJsonObject Disabled()
{
    return QJsonObject{{QStringLiteral("enabled"), false}};
}

// ---- Start-up and the order initialisation ----------------------------------------------------

TEST_F(CheckoutTest, WithoutAUserTheWindowClosesWithOneAndAsksNothing)
{
    const std::string order = makeOrder();
    ClearCurrentUser();
    open(order, false);
    ASSERT_TRUE(waitResult());
    EXPECT_TRUE(closed());
    EXPECT_EQ(payResults(), std::vector<std::string>{"1"});
    EXPECT_TRUE(callsTo(QLatin1String(kInitRoute)).empty());
    EXPECT_FALSE(core.IsFormVisible());
    EXPECT_FALSE(core.GetPayFlag(CTolvImp::kPayWindowFlag));
}

TEST_F(CheckoutTest, ClosedWhileTheInitIsHeldReportsNotCompleted)
{
    const std::string order = makeOrder();
    server.script("GET", orderPath(order, "/init"),
                  reply(200, R"({"code":200})", {}, QStringLiteral("init")));
    open(order, false);
    ASSERT_TRUE(server.waitHeld(QStringLiteral("init")));
    EXPECT_EQ(mainTab(), 0);
    click(QStringLiteral("closebtn"));
    server.release(QStringLiteral("init"));
    ASSERT_TRUE(waitResult());
    EXPECT_EQ(payResults(), std::vector<std::string>{"4"});
}

TEST_F(CheckoutTest, InitRefusedWithTokenInvalidAsksToSignInAgainAndLogsOut)
{
    const std::string order = makeOrder();
    server.script("GET", orderPath(order, "/init"),
                  reply(401, R"({"code":1306,"reason":"token invalid"})"));
    open(order);
    EXPECT_EQ(mainTab(), 2);
    EXPECT_EQ(tabOf(QStringLiteral("result_tab")), 2);
    EXPECT_EQ(text(QStringLiteral("goods_fail_tips")), QStringLiteral("请重新登录游戏"));
    EXPECT_EQ(form->GetModel().resultMessage, "token invalid");
    EXPECT_TRUE(saveShot(form->GetWidget(), QStringLiteral("CheckoutForm_relogin")));
    click(QStringLiteral("btn_backto_game"));
    ASSERT_TRUE(waitResult());
    ASSERT_TRUE(pump([&] { return !game.callsOf(2).empty(); }));
    EXPECT_EQ(payResults(), std::vector<std::string>{"1"});
    EXPECT_EQ(argumentsOf(2, 0), std::vector<std::string>{user.id});
    const std::vector<SlotCall> calls = game.calls();
    std::vector<int> seen;
    for (const SlotCall &call : calls) {
        if (call.slot == 2 || call.slot == 3)
            seen.push_back(call.slot);
    }
    EXPECT_EQ(seen, (std::vector<int>{3, 2})) << "the result first, then the logout";
}

TEST_F(CheckoutTest, EmptyMethodsWinOverTheOneStepOffer)
{
    const std::string order = makeOrder();
    server.script("GET", orderPath(order, "/init"),
                  reply(200, R"({"code":200,"game":{"id":"12"},"order":{"id":"x","currency":"CNY","discount_price":"6.00"},"pay_methods":[],"is_allow_one_step_payment":1})"));
    open(order);
    EXPECT_EQ(oneStep(), nullptr);
    EXPECT_EQ(mainTab(), 2);
    EXPECT_EQ(text(QStringLiteral("goods_fail_tips")), QStringLiteral("无有效支付方式"));
    EXPECT_EQ(form->GetModel().resultMessage, "pay method empty");
    EXPECT_EQ(form->GetModel().resultCode, 1);
    ASSERT_EQ(events("order_start").size(), 1u);
    EXPECT_EQ(events("order_start")[0][QStringLiteral("price")].toString(), QStringLiteral("6.00"));
}

TEST_F(CheckoutTest, RequestsCarryTheCashierTypeOfTheConfiguration)
{
    const std::string order = makeOrder();
    open(order);
    const std::vector<QJsonObject> inits = callsTo(QLatin1String(kInitRoute));
    ASSERT_EQ(inits.size(), 1u);
    EXPECT_EQ(inits[0][QStringLiteral("pay_cashier_type")].toString(), QStringLiteral("2"));
    EXPECT_EQ(inits[0][QStringLiteral("id")].toString(), QString::fromStdString(device.id));
    EXPECT_EQ(inits[0][QStringLiteral("token")].toString(), QString::fromStdString(user.token));
}

} // namespace
