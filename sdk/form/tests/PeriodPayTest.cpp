// The period pay window against the account-and-payment role: the Alipay payment page opens in
// the recording browser, the order is polled on the manual timer source, and closing reports to
// the recording game.
#include "PayWindowTest.h"

#include "SaveShot.h"
#include "period_pay_form.h"

namespace {

class PeriodPayTest : public PayWindowTest
{
protected:
    void open(const QString &order = {})
    {
        orderId = order.isEmpty() ? makeOrder() : order;
        auto form = std::make_unique<PeriodPayForm>();
        form->SetOrderId(orderId.toStdString());
        periodPay = form.get();
        ASSERT_NO_FATAL_FAILURE(openWindow(std::move(form), QStringLiteral("TOLV_PERIOD_PAY"),
                                           {CTolvImp::kPayWindowFlag, CTolvImp::kPeriodPayFlag}));
    }
    // Open, with the payment page opened in the browser.
    void openPaying()
    {
        ASSERT_NO_FATAL_FAILURE(open());
        ASSERT_TRUE(pump([&] { return browsed() == 1; }));
    }
    void queryStatuses(const QJsonArray &statuses)
    {
        control(QStringLiteral("tolv.order_shape"), {{QStringLiteral("order_id"), orderId},
                                                     {QStringLiteral("query_statuses"), statuses}});
    }
    QString queryPath() const
    {
        return QStringLiteral("/tolv/games/12/orders/%1.json").arg(orderId);
    }
    int queries() { return requestsTo(queryPath()).size(); }
    // One poll period; waits until the final page's title replaced "支付中...".
    void pollToFinalPage()
    {
        timers.Advance(PeriodPayForm::kOrderPollMs);
        ASSERT_TRUE(pump([&] { return text("resulttitle") != QStringLiteral("支付中..."); }));
    }

    PeriodPayForm *periodPay = nullptr;
    QString orderId;
};

TEST_F(PeriodPayTest, ASuccessfulApplyShowsThePayingPageAndOpensTheAddressOnce)
{
    ASSERT_NO_FATAL_FAILURE(openPaying());
    EXPECT_EQ(window->GetWindowClassName(), QStringLiteral("TOLV_PERIOD_PAY"));
    EXPECT_EQ(window->GetWidget()->size(), QSize(300, 360));
    EXPECT_EQ(browser.Addresses().last(),
              server.httpsUrl(QStringLiteral("/tolv/page/alipay/") + orderId,
                              QStringLiteral("127.0.0.1")));
    ASSERT_TRUE(pump([&] { return periodPay->GetResultCode() == 4; }));
    EXPECT_EQ(queries(), 0) << "the paying state comes before any poll";
    EXPECT_EQ(text("resulttitle"), QStringLiteral("支付中..."));
    EXPECT_FALSE(visible("paddingplaceholder"));
    EXPECT_TRUE(saveShot(window->GetWidget(), QStringLiteral("PeriodPayForm_paying")));
    expectNoMissedControl();

    // A tick while the poll is held sends nothing; the answer 5 keeps the polling.
    server.script("GET", queryPath().toUtf8(),
                  reply(200, R"({"code":200,"order":{"status":5}})", {}, "poll"));
    timers.Advance(PeriodPayForm::kOrderPollMs);
    ASSERT_TRUE(server.waitHeld(QStringLiteral("poll")));
    timers.Advance(PeriodPayForm::kOrderPollMs);
    drainUiThread();
    EXPECT_EQ(queries(), 1);
    server.release(QStringLiteral("poll"));
    queryStatuses({5});
    ASSERT_TRUE(advanceUntil(PeriodPayForm::kOrderPollMs, [&] { return queries() == 2; }));
    EXPECT_EQ(text("resulttitle"), QStringLiteral("支付中..."));

    ASSERT_NO_FATAL_FAILURE(closeBy("closebtn"));
    EXPECT_EQ(reported(), std::vector<std::string>{"4"});
    expectOrderRecords(orderId, QStringLiteral("period_pay"), QStringLiteral("fail"));
    EXPECT_EQ(browsed(), 1);
    EXPECT_TRUE(logouts().empty());
    expectFlagsCleared();
}

TEST_F(PeriodPayTest, TheOrdersFinalStatusDecidesThePageAndTheCode)
{
    const struct
    {
        const char *name;
        int status;
        const char *icon;
        QString title;
        QString message;
        std::string code;
    } cases[] = {
        {"success", 4, "img/pic_payment_success.png", QStringLiteral("支付成功"),
         QStringLiteral("请返回游戏，将自动发货"), "0"},
        {"status6", 6, "img/pic_payment_defeat.png", QString(), QString(), "4"},
        {"status7", 7, "img/pic_payment_defeat.png", QString(), QString(), "1"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(openPaying());
        queryStatuses({c.status});
        ASSERT_NO_FATAL_FAILURE(pollToFinalPage());
        EXPECT_EQ(text("resulttitle"), c.title);
        EXPECT_EQ(text("resultmsg"), c.message);
        EXPECT_EQ(find("resulticon")->GetBkImage(), QLatin1String(c.icon));
        EXPECT_EQ(page("resulticontab"), 1);
        EXPECT_TRUE(visible("paddingplaceholder"));
        if (c.status == 4) {
            EXPECT_TRUE(saveShot(window->GetWidget(), QStringLiteral("PeriodPayForm_success")));
        }
        timers.Advance(PeriodPayForm::kOrderPollMs * 2);
        drainUiThread();
        EXPECT_EQ(queries(), 1) << "polling stopped";
        ASSERT_NO_FATAL_FAILURE(closeBy("backtogamebtn"));
        EXPECT_EQ(reported(), std::vector<std::string>{c.code});
        expectFlagsCleared();
    }
}

// The player may have paid in the browser: a poll without an answer asks again on the next tick,
// and only the service's answer decides.
TEST_F(PeriodPayTest, APollWithoutAnAnswerAsksAgainAndTheServiceDecides)
{
    ASSERT_NO_FATAL_FAILURE(openPaying());
    DevServer::Reply lost;
    lost.reset = true;
    server.script("GET", queryPath().toUtf8(), lost, 2); // an attempt and its resend
    ASSERT_TRUE(advanceUntil(PeriodPayForm::kOrderPollMs, [&] { return queries() >= 2; }));
    drainUiThread();
    EXPECT_EQ(text("resulttitle"), QStringLiteral("支付中..."));
    queryStatuses({4});
    ASSERT_TRUE(advanceUntil(PeriodPayForm::kOrderPollMs,
                             [&] { return text("resulttitle") == QStringLiteral("支付成功"); }));
    ASSERT_NO_FATAL_FAILURE(closeBy("backtogamebtn"));
    EXPECT_EQ(reported(), std::vector<std::string>{"0"});
}

TEST_F(PeriodPayTest, AFailedPollShowsTheReasonAndOnlyAnInvalidTokenSignsOut)
{
    const struct
    {
        const char *name;
        int code;
        bool logout;
    } cases[] = {{"token-invalid", 1306, true}, {"other-refusal", 1817, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(openPaying());
        server.script(
            "GET", queryPath().toUtf8(),
            reply(400,
                  QStringLiteral(R"({"code":%1,"reason":"订单查询失败"})").arg(c.code).toUtf8()));
        ASSERT_NO_FATAL_FAILURE(pollToFinalPage());
        EXPECT_EQ(text("resulttitle"), QStringLiteral("支付失败"));
        EXPECT_EQ(text("resultmsg"), QStringLiteral("订单查询失败"));
        if (c.logout) {
            EXPECT_TRUE(saveShot(window->GetWidget(), QStringLiteral("PeriodPayForm_failure")));
        }
        ASSERT_NO_FATAL_FAILURE(closeBy("closebtn"));
        EXPECT_EQ(reported(), std::vector<std::string>{"1"});
        const std::vector<SlotCall> signedOut = logouts();
        if (c.logout) {
            ASSERT_EQ(signedOut.size(), 1u);
            EXPECT_EQ(signedOut[0].arguments, std::vector<std::string>{user.id});
        } else {
            EXPECT_TRUE(signedOut.empty());
        }
    }
}

TEST_F(PeriodPayTest, AFailedApplyShowsTheReasonAndOpensNothing)
{
    // An order that has ended: the role refuses its payment.
    const QString ended = makeOrder();
    control(QStringLiteral("tolv.order_status"),
            {{QStringLiteral("order_id"), ended}, {QStringLiteral("status"), 6}});
    ASSERT_NO_FATAL_FAILURE(open(ended));
    ASSERT_TRUE(pump([&] { return text("resulttitle") == QStringLiteral("支付失败"); }));
    EXPECT_EQ(text("resultmsg"), QStringLiteral("订单已结束"));
    EXPECT_EQ(periodPay->GetResultCode(), 1);
    EXPECT_EQ(browsed(), 0);
    EXPECT_EQ(queries(), 0);
}

TEST_F(PeriodPayTest, WithoutAUserTheWindowReportsTwoAtOnceAndTheFlagsEndCleared)
{
    ClearCurrentUser();
    ASSERT_NO_FATAL_FAILURE(open());
    EXPECT_TRUE(core.GetPayFlag(CTolvImp::kPeriodPayFlag)) << "the opener's steps ran";
    ASSERT_TRUE(pump([&] { return reportArrived(); }));
    EXPECT_EQ(reported(), std::vector<std::string>{"2"});
    expectFlagsCleared();
    EXPECT_TRUE(
        requestsTo(QStringLiteral("/tolv/games/12/orders/%1/payments/alipaypc").arg(orderId))
            .isEmpty());
}

} // namespace
