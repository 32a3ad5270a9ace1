// The period pay window against the account-and-payment role: the Alipay payment page opens in
// the recording browser, the order is polled on the manual timer source, and closing reports to
// the recording game.
#include "SignedInFixture.h"

#include "PayWindowOpener.h"
#include "SaveShot.h"
#include "period_pay_form.h"

#include <memory>

namespace {

using namespace Tolv_DuiLib;

class PeriodPayTest : public SignedInTest
{
protected:
    void TearDown() override
    {
        if (form && CWindowWnd::IsWindow(form->GetHWND())) {
            form->CloseForm(2);
            pump([&] { return game.callsOf(3).size() > reportsBefore; });
        }
        form.reset();
        SignedInTest::TearDown();
    }

    void open()
    {
        reportsBefore = game.callsOf(3).size();
        logoutsBefore = game.callsOf(2).size();
        browsedBefore = browser.Addresses().size();
        orderId = control(QStringLiteral("tolv.order"))[QStringLiteral("order_id")].toString();
        form = std::make_unique<PeriodPayForm>();
        form->SetOrderId(orderId.toStdString());
        formtest::PayWindowOpening opening;
        opening.parent = gameWindow.Handle();
        opening.name = QStringLiteral("TOLV_PERIOD_PAY");
        opening.flags = {CTolvImp::kPayWindowFlag, CTolvImp::kPeriodPayFlag};
        ASSERT_TRUE(formtest::OpenPayWindow(*form, opening));
    }
    // Open, with the payment page opened in the browser.
    void openPaying()
    {
        ASSERT_NO_FATAL_FAILURE(open());
        ASSERT_TRUE(pump([&] { return browsed() == 1; }));
    }
    void queryStatuses(const QJsonArray &statuses)
    {
        control(QStringLiteral("tolv.order_shape"),
                {{QStringLiteral("order_id"), orderId}, {QStringLiteral("query_statuses"), statuses}});
    }
    QByteArray queryPath() const
    {
        return QStringLiteral("/tolv/games/12/orders/%1.json").arg(orderId).toUtf8();
    }
    int queries() { return server.requestsTo(queryPath()).size(); }
    QString text(const char *name)
    {
        return form->GetPaintManager().FindControl(QLatin1String(name))->GetText();
    }
    bool visible(const char *name)
    {
        return form->GetPaintManager().FindControl(QLatin1String(name))->IsVisible();
    }
    // One poll period; waits until the final page's title replaced "支付中...".
    void pollToFinalPage()
    {
        timers.Advance(PeriodPayForm::kOrderPollMs);
        ASSERT_TRUE(pump([&] { return text("resulttitle") != QStringLiteral("支付中..."); }));
    }
    // The close button; waits for the report.
    void closeByButton()
    {
        TNotifyUI msg;
        msg.sType = QStringLiteral("click");
        msg.pSender = form->GetPaintManager().FindControl(QStringLiteral("closebtn"));
        form->Notify(msg);
        ASSERT_TRUE(pump([&] { return game.callsOf(3).size() > reportsBefore; }));
    }
    // The report of the window opened last.
    std::vector<std::string> reported()
    {
        const std::vector<SlotCall> calls = game.callsOf(3);
        EXPECT_EQ(calls.size(), reportsBefore + 1);
        return calls.empty() ? std::vector<std::string>() : calls.back().arguments;
    }
    std::vector<SlotCall> logouts()
    {
        std::vector<SlotCall> calls = game.callsOf(2);
        calls.erase(calls.begin(), calls.begin() + std::ptrdiff_t(logoutsBefore));
        return calls;
    }
    int browsed() const { return browser.Addresses().size() - browsedBefore; }
    void expectFlagsCleared()
    {
        EXPECT_FALSE(core.IsFormVisible());
        EXPECT_FALSE(core.GetPayFlag(CTolvImp::kPayWindowFlag));
        EXPECT_FALSE(core.GetPayFlag(CTolvImp::kPeriodPayFlag));
    }

    formtest::ScopedManualTimers timers;
    formtest::FakeXdgOpen browser;
    std::unique_ptr<PeriodPayForm> form;
    QString orderId;
    std::size_t reportsBefore = 0;
    std::size_t logoutsBefore = 0;
    int browsedBefore = 0;
};

TEST_F(PeriodPayTest, ASuccessfulApplyShowsThePayingPageAndOpensTheAddressOnce)
{
    ASSERT_NO_FATAL_FAILURE(openPaying());
    EXPECT_EQ(form->GetWindowClassName(), QStringLiteral("TOLV_PERIOD_PAY"));
    EXPECT_EQ(form->GetWidget()->size(), QSize(300, 360));
    EXPECT_EQ(browser.Addresses(),
              QStringList{server.httpsUrl(QStringLiteral("/tolv/page/alipay/") + orderId,
                                          QStringLiteral("127.0.0.1"))});
    ASSERT_TRUE(pump([&] { return form->GetResultCode() == 4; }));
    EXPECT_EQ(queries(), 0) << "the paying state comes before any poll";
    EXPECT_EQ(text("resulttitle"), QStringLiteral("支付中..."));
    EXPECT_FALSE(visible("paddingplaceholder"));
    EXPECT_TRUE(saveShot(form->GetWidget(), QStringLiteral("PeriodPayForm_paying")));

    EXPECT_FALSE(formtest::HasLine(loggedLines(), "ctrl missed"));

    // A tick while the poll is held sends nothing; the answer 5 keeps the polling.
    server.script("GET", queryPath(), reply(200, R"({"code":200,"order":{"status":5}})", {}, "poll"));
    timers.Advance(PeriodPayForm::kOrderPollMs);
    ASSERT_TRUE(server.waitHeld(QStringLiteral("poll")));
    timers.Advance(PeriodPayForm::kOrderPollMs);
    drainUiThread();
    EXPECT_EQ(queries(), 1);
    server.release(QStringLiteral("poll"));
    queryStatuses({5});
    ASSERT_TRUE(pump([&] {
        timers.Advance(PeriodPayForm::kOrderPollMs);
        return queries() == 2;
    }));
    EXPECT_EQ(text("resulttitle"), QStringLiteral("支付中..."));
    ASSERT_NO_FATAL_FAILURE(closeByButton());
    EXPECT_EQ(reported(), std::vector<std::string>{"4"});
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
        EXPECT_EQ(form->GetPaintManager().FindControl(QStringLiteral("resulticon"))->GetBkImage(),
                  QLatin1String(c.icon));
        EXPECT_TRUE(visible("paddingplaceholder"));
        if (c.status == 4)
            EXPECT_TRUE(saveShot(form->GetWidget(), QStringLiteral("PeriodPayForm_success")));
        timers.Advance(PeriodPayForm::kOrderPollMs * 2);
        drainUiThread();
        EXPECT_EQ(queries(), 1) << "polling stopped";
        ASSERT_NO_FATAL_FAILURE(closeByButton());
        EXPECT_EQ(reported(), std::vector<std::string>{c.code});
        expectFlagsCleared();
    }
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
        server.script("GET", queryPath(),
                      reply(400, QStringLiteral(R"({"code":%1,"reason":"订单查询失败"})")
                                     .arg(c.code)
                                     .toUtf8()));
        ASSERT_NO_FATAL_FAILURE(pollToFinalPage());
        EXPECT_EQ(text("resulttitle"), QStringLiteral("支付失败"));
        EXPECT_EQ(text("resultmsg"), QStringLiteral("订单查询失败"));
        if (c.logout)
            EXPECT_TRUE(saveShot(form->GetWidget(), QStringLiteral("PeriodPayForm_failure")));
        ASSERT_NO_FATAL_FAILURE(closeByButton());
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
    orderId = control(QStringLiteral("tolv.order"))[QStringLiteral("order_id")].toString();
    control(QStringLiteral("tolv.order_status"),
            {{QStringLiteral("order_id"), orderId}, {QStringLiteral("status"), 6}});
    form = std::make_unique<PeriodPayForm>();
    form->SetOrderId(orderId.toStdString());
    formtest::PayWindowOpening opening;
    opening.parent = gameWindow.Handle();
    opening.flags = {CTolvImp::kPayWindowFlag, CTolvImp::kPeriodPayFlag};
    ASSERT_TRUE(formtest::OpenPayWindow(*form, opening));
    ASSERT_TRUE(pump([&] { return text("resulttitle") == QStringLiteral("支付失败"); }));
    EXPECT_EQ(text("resultmsg"), QStringLiteral("订单已结束"));
    EXPECT_EQ(form->GetResultCode(), 1);
    EXPECT_TRUE(browser.Addresses().isEmpty());
    EXPECT_EQ(queries(), 0);
}

TEST_F(PeriodPayTest, WithoutAUserTheWindowReportsTwoAtOnceAndTheFlagsEndCleared)
{
    ClearCurrentUser();
    ASSERT_NO_FATAL_FAILURE(open());
    EXPECT_TRUE(core.GetPayFlag(CTolvImp::kPeriodPayFlag)) << "the opener's steps ran";
    ASSERT_TRUE(pump([&] { return game.callsOf(3).size() > reportsBefore; }));
    EXPECT_EQ(reported(), std::vector<std::string>{"2"});
    expectFlagsCleared();
    EXPECT_TRUE(server.requestsTo(QStringLiteral("/tolv/games/12/orders/%1/payments/alipaypc")
                                      .arg(orderId)
                                      .toUtf8())
                    .isEmpty());
}

} // namespace
