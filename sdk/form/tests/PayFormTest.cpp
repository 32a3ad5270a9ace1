// The classic pay window and its child windows against the account-and-payment role: the order
// set-up and the cashier, the pay button, browser payment with the pay-confirm window, point
// payment with recharge, password and security verification, the QR-code window and the SMS
// countdown. Timers run on the kit's manual source; the browser is the recording xdg-open.
#include "SignedInFixture.h"

#include "FakeClock.h"
#include "PayWindowOpener.h"
#include "SaveShot.h"
#include "checkout_one_step_payment_form.h"
#include "container.h"
#include "method_grid.h"
#include "pay_confirm_form.h"
#include "pay_form.h"
#include "pay_verify_form.h"
#include "qrcode_form.h"
#include "recharge_confirm_form.h"

#include <QDateTime>
#include <QUrl>
#include <QUrlQuery>
#include <QWidget>

namespace {

using namespace Tolv_DuiLib;

CControlUI *FindIn(BaseForm &form, const char *name)
{
    return form.GetPaintManager().FindControl(QLatin1String(name));
}

void ClickOn(BaseForm &form, const char *name)
{
    TNotifyUI msg;
    msg.sType = QStringLiteral("click");
    msg.pSender = FindIn(form, name);
    ASSERT_TRUE(msg.pSender) << name;
    form.Notify(msg);
}

int TabOf(BaseForm &form, const char *name)
{
    auto *tab = dynamic_cast<CTabLayoutUI *>(FindIn(form, name));
    return tab ? tab->GetCurSel() : -1;
}

QJsonObject Disabled()
{
    return {{QStringLiteral("enabled"), false}};
}

class PayFormTest : public SignedInTest
{
protected:
    void TearDown() override
    {
        if (form && form->GetHWND())
            form->CloseForm(1);
        formtest::Drain();
        form.reset();
        SignedInTest::TearDown();
    }

    // A new order of the player with the given methods, answered with the extra init members and
    // without the one-step payment unless they allow it.
    std::string makeOrder(const QStringList &methods, QJsonObject init = {},
                          QJsonObject methodMembers = {}, QJsonObject more = {})
    {
        const QJsonObject made = control(QStringLiteral("tolv.order"),
                                         {{QStringLiteral("methods"), QJsonArray::fromStringList(methods)}});
        const std::string id = made[QStringLiteral("order_id")].toString().toStdString();
        if (!init.contains(QStringLiteral("is_allow_one_step_payment")))
            init.insert(QStringLiteral("is_allow_one_step_payment"), 0);
        QJsonObject shape = more;
        shape.insert(QStringLiteral("order_id"), QString::fromStdString(id));
        shape.insert(QStringLiteral("init"), init);
        shape.insert(QStringLiteral("method_members"), methodMembers);
        control(QStringLiteral("tolv.order_shape"), shape);
        return id;
    }
    // Opens the pay window for the order as the core's pay entry does (with the game's style)
    // and waits for the cashier (or, when `cashier` is false, for any page after loading, a
    // child window over the loading page or the window's end).
    void open(const std::string &orderId, bool cashier = true, int style = 0)
    {
        orderPath = "/tolv/games/12/orders/" + QByteArray::fromStdString(orderId);
        reportsBefore = game.callsOf(3).size();
        form = std::make_unique<PayForm>();
        form->SetOrderId(orderId);
        formtest::PayWindowOpening opening;
        opening.parent = gameWindow.Handle();
        opening.style = style;
        ASSERT_TRUE(formtest::OpenPayWindow(*form, opening));
        ASSERT_TRUE(pump([&] {
            return !form->GetHWND() || TabOf(*form, "tab") != 0
                   || FindIn(*form, "formmask")->IsVisible();
        }));
        if (cashier) {
            ASSERT_EQ(TabOf(*form, "tab"), 1);
        }
    }
    // The code the game was told when the window ended; -1 before.
    int reported()
    {
        const std::vector<SlotCall> calls = game.callsOf(3);
        return calls.size() <= reportsBefore ? -1 : std::stoi(calls.at(reportsBefore).arguments.at(0));
    }
    int closeAndReport(const char *button = "resultbacktogame")
    {
        ClickOn(*form, button);
        EXPECT_TRUE(pump([&] { return reported() != -1; }));
        return reported();
    }
    std::vector<std::string> gridKeys()
    {
        std::vector<std::string> keys;
        for (const PayMethodItem &item :
             dynamic_cast<CPayMethodGridUI *>(FindIn(*form, "paymethodgrid"))->GetItems())
            keys.push_back(item.key);
        return keys;
    }
    std::string selectedKey()
    {
        return dynamic_cast<CPayMethodGridUI *>(FindIn(*form, "paymethodgrid"))->GetSelection().key;
    }
    int requests(const char *tail) { return server.requestsTo(orderPath + tail).size(); }
    static QByteArray oneStepPath(const std::string &orderId)
    {
        return "/tolv/api/payments/one_step_payment/games/12/orders/"
               + QByteArray::fromStdString(orderId) + "/pay";
    }
    // Poll periods until the next order query was sent (a tick while one is in flight sends
    // none), then its reply is handled. No period passes once it was sent: its reply may come
    // back before the check, and a further tick would send the next one.
    void pollOnce(int period = PayForm::kPollMs)
    {
        const int before = requests(".json");
        ASSERT_TRUE(pump([&] {
            if (requests(".json") > before)
                return true;
            timers.Advance(period);
            return false;
        }));
        drainUiThread();
        formtest::Drain();
    }
    void waitForResultPage()
    {
        ASSERT_TRUE(pump([&] { return TabOf(*form, "tab") >= 3 || !form->GetHWND(); }));
    }
    void selectMethod(const std::string &key)
    {
        // What a click on the tile does: the grid selects it and the window hears of it.
        auto *grid = dynamic_cast<CPayMethodGridUI *>(FindIn(*form, "paymethodgrid"));
        for (const PayMethodItem &item : grid->GetItems())
            item.option->Selected(item.key == key, false);
        TNotifyUI msg;
        msg.sType = QStringLiteral("selectchanged");
        msg.pSender = grid->GetSelection().option;
        form->Notify(msg);
        ASSERT_EQ(selectedKey(), key);
    }

    FakeClock clock{1000, QDateTime::currentMSecsSinceEpoch() * 1000};
    formtest::ScopedManualTimers timers;
    formtest::FakeXdgOpen browser;
    std::unique_ptr<PayForm> form;
    QByteArray orderPath;
    std::size_t reportsBefore = 0;
};

// The current method is the enabled one that default_pay_method names, else the first enabled
// one; disabled methods get no tile.
TEST_F(PayFormTest, CurrentMethodIsTheEnabledDefaultElseTheFirstEnabledMethod)
{
    struct Case
    {
        const char *name;
        const char *defaultKey;
        QJsonObject members;
        std::string expected;
        std::vector<std::string> tiles;
    };
    const Case cases[] = {
        {"default enabled", "epay", {}, "epay", {"alipay", "epay", "ecard"}},
        {"empty default, first disabled", "", {{"alipay", Disabled()}}, "epay", {"epay", "ecard"}},
        {"default disabled", "ecard", {{"ecard", Disabled()}}, "alipay", {"alipay", "epay"}},
        {"default unknown", "weixinpayqr", {}, "alipay", {"alipay", "epay", "ecard"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(
            open(makeOrder({"alipay", "epay", "ecard"},
                           {{QStringLiteral("default_pay_method"), QLatin1String(c.defaultKey)}},
                           c.members)));
        EXPECT_EQ(gridKeys(), c.tiles);
        EXPECT_EQ(selectedKey(), c.expected);
        EXPECT_TRUE(FindIn(*form, "confirmpay")->IsEnabled());
        EXPECT_EQ(closeAndReport("close"), 4);
        form.reset();
    }
}

// An order that allows the one-step payment opens the one-step window over the loading page,
// owned by the game window when the pay window is a child window; a payment there ends on the
// success page with the one-step title and reports 0.
TEST_F(PayFormTest, OneStepPaymentPaidWithoutPasswordShowsItsSuccess)
{
    const struct
    {
        const char *name;
        int style;
        bool ownedByGame;
    } cases[] = {
        {"overlapped pay window", 0, false},
        {"child pay window", 4, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string id
            = makeOrder({"alipay", "epay"}, {{QStringLiteral("is_allow_one_step_payment"), 1}}, {},
                        {{QStringLiteral("one_step_status"), 4}});
        ASSERT_NO_FATAL_FAILURE(open(id, false, c.style));
        auto *offer = formtest::ShownWindow<CCheckoutOneStepPaymentForm>();
        ASSERT_NE(offer, nullptr);
        EXPECT_EQ(offer->GetParentHandle(),
                  c.ownedByGame ? WindowHandle(gameWindow.Handle()) : form->GetHWND());
        EXPECT_EQ(TabOf(*form, "tab"), 0);
        EXPECT_TRUE(FindIn(*form, "formmask")->IsVisible());
        EXPECT_TRUE(gridKeys().empty()) << "no cashier behind the offer";

        ClickOn(*offer, "one_pay");
        waitForResultPage();
        EXPECT_EQ(TabOf(*form, "tab"), 3);
        EXPECT_EQ(FindIn(*form, "resulttitle")->GetText(), QStringLiteral("支付宝免密支付成功"));
        EXPECT_FALSE(FindIn(*form, "formmask")->IsVisible());
        EXPECT_EQ(server.requestsTo(oneStepPath(id)).size(), 1u);
        ASSERT_TRUE(pump([&] { return !formtest::ShownWindow<CCheckoutOneStepPaymentForm>(); }));
        EXPECT_EQ(closeAndReport(), 0);
        form.reset();
    }
}

// Declining, closing or a failed one-step payment hides the mask and shows the cashier; the
// service's reason of a failed payment becomes a toast, and a final status is not polled.
TEST_F(PayFormTest, OneStepRefusalsShowTheCashier)
{
    const struct
    {
        const char *name;
        const char *button;
        int status;          // of the one-step reply
        const char *refusal; // a service error with this reason; none when null
        const char *toast;   // none when null
    } cases[] = {
        {"declined", "not_one_pay", 1, nullptr, nullptr},
        {"closed", "closebtn", 1, nullptr, nullptr},
        {"refused with a reason", "one_pay", 1, "额度不足", "额度不足"},
        {"final status", "one_pay", 6, nullptr, "请求成功"}, // the reason of the reply itself
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string id
            = makeOrder({"alipay", "epay"}, {{QStringLiteral("is_allow_one_step_payment"), 1}}, {},
                        {{QStringLiteral("one_step_status"), c.status}});
        if (c.refusal) {
            server.script(
                "GET", oneStepPath(id),
                reply(400, QByteArray(R"({"code":9013,"reason":")") + c.refusal + R"("})"));
        }
        ASSERT_NO_FATAL_FAILURE(open(id, false));
        auto *offer = formtest::ShownWindow<CCheckoutOneStepPaymentForm>();
        ASSERT_NE(offer, nullptr);
        ClickOn(*offer, c.button);
        ASSERT_TRUE(pump([&] { return TabOf(*form, "tab") == 1; }));
        EXPECT_FALSE(FindIn(*form, "formmask")->IsVisible());
        EXPECT_EQ(gridKeys(), (std::vector<std::string>{"alipay", "epay"}));
        EXPECT_EQ(FindIn(*form, "toast")->IsVisible(), c.toast != nullptr);
        if (c.toast) {
            EXPECT_EQ(FindIn(*form, "toasttext")->GetText(), QString::fromUtf8(c.toast));
        }
        ASSERT_TRUE(pump([&] { return !formtest::ShownWindow<CCheckoutOneStepPaymentForm>(); }));
        timers.Advance(3 * CCheckoutOneStepPaymentForm::kPollIntervalMs);
        formtest::Drain();
        EXPECT_EQ(requests(".json"), 0) << "no order polling";
        EXPECT_EQ(closeAndReport("close"), 4);
        form.reset();
    }
}

// The game's closePay while the one-step window is open: the pay window reports once and takes
// the one-step window with it, also when the game window owns that one.
TEST_F(PayFormTest, ClosePayWhileTheOneStepWindowIsOpenReportsOnce)
{
    for (const int style : {0, 4}) {
        SCOPED_TRACE(style);
        ASSERT_NO_FATAL_FAILURE(
            open(makeOrder({"alipay"}, {{QStringLiteral("is_allow_one_step_payment"), 1}}), false,
                 style));
        ASSERT_NE(formtest::ShownWindow<CCheckoutOneStepPaymentForm>(), nullptr);
        form->CloseForm(2);
        ASSERT_TRUE(pump([&] { return reported() != -1; }));
        EXPECT_EQ(reported(), 2);
        ASSERT_TRUE(pump([&] { return !formtest::ShownWindow<CCheckoutOneStepPaymentForm>(); }));
        formtest::Drain();
        EXPECT_EQ(game.callsOf(3).size(), reportsBefore + 1);
        form.reset();
    }
}

TEST_F(PayFormTest, WithoutMethodsTheWindowClosesWithTwo)
{
    ASSERT_NO_FATAL_FAILURE(open(makeOrder({}), false));
    EXPECT_TRUE(pump([&] { return reported() != -1; }));
    EXPECT_EQ(reported(), 2);
}

TEST_F(PayFormTest, GoodsNameBreaksAfterTwentyFiveCharacters)
{
    const struct
    {
        int length;
        QString text;
    } cases[] = {
        {25, QString(25, QChar(0x94BB))},
        {26, QString(25, QChar(0x94BB)) + QLatin1Char('\n') + QChar(0x94BB)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.length);
        ASSERT_NO_FATAL_FAILURE(
            open(makeOrder({"alipay"}, {{QStringLiteral("goods_name"), QString(c.length, QChar(0x94BB))}})));
        EXPECT_EQ(FindIn(*form, "payname")->GetText(), c.text);
        form->CloseForm(1);
        formtest::Drain();
        form.reset();
    }
}

// Alipay: two clicks within 500 ms apply once; the pay-confirm window opens with the address;
// the order poll's status closes it and gives the code; "hasproblem" opens the help page at
// most once in two seconds.
TEST_F(PayFormTest, BrowserPaymentPollsUntilAFinalStatusAndClosesThePayConfirmWindow)
{
    struct Case
    {
        const char *name;
        const char *key;
        int status;
        int code;
        const char *url;
    };
    const Case cases[] = {
        {"alipay paid", "alipay", 4, 0, "/tolv/page/alipay/"},
        {"epay declined", "epay", 6, 4, "/tolv/page/epay/"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string id = makeOrder({QLatin1String(c.key)},
                                         {{QStringLiteral("default_pay_method"), QLatin1String(c.key)}},
                                         {}, {{QStringLiteral("query_statuses"), QJsonArray{5, c.status}}});
        ASSERT_NO_FATAL_FAILURE(open(id));
        const int opened = browser.Addresses().size();
        ClickOn(*form, "confirmpay");
        ClickOn(*form, "confirmpay");
        PayConfirmForm *confirm = nullptr;
        ASSERT_TRUE(pump([&] { return (confirm = formtest::ShownWindow<PayConfirmForm>()); }));
        EXPECT_EQ(TabOf(*form, "tab"), 2);
        EXPECT_TRUE(FindIn(*form, "formmask")->IsVisible());
        const QString applyTail = QLatin1String(c.key) == QLatin1String("alipay")
                                      ? QStringLiteral("/payments/alipaypc")
                                      : QStringLiteral("/payments/epay");
        EXPECT_EQ(requests(applyTail.toLatin1().constData()), 1);
        ASSERT_TRUE(pump([&] { return browser.Addresses().size() == opened + 1; }));
        EXPECT_EQ(QUrl(browser.Addresses().last()).path(),
                  QLatin1String(c.url) + QString::fromStdString(id));

        ClickOn(*confirm, "hasproblem");
        ClickOn(*confirm, "hasproblem");
        clock.advanceMilliseconds(2000);
        ClickOn(*confirm, "hasproblem");
        ASSERT_TRUE(pump([&] { return browser.Addresses().size() == opened + 3; }));

        ASSERT_NO_FATAL_FAILURE(pollOnce());
        EXPECT_EQ(TabOf(*form, "tab"), 2) << "status 5 keeps polling";
        ASSERT_NO_FATAL_FAILURE(pollOnce());
        ASSERT_NO_FATAL_FAILURE(waitForResultPage());
        EXPECT_TRUE(pump([&] { return formtest::ShownWindow<PayConfirmForm>() == nullptr; }));
        EXPECT_FALSE(FindIn(*form, "formmask")->IsVisible());
        timers.Advance(PayForm::kPollMs);
        drainUiThread();
        EXPECT_EQ(requests(".json"), 2) << "a final status stops the polling";
        if (c.code == 0) {
            EXPECT_EQ(TabOf(*form, "tab"), 3);
            EXPECT_TRUE(saveShot(form->GetWidget(), QStringLiteral("PayForm_success")));
            for (int tick = 0; tick < 5; ++tick)
                timers.Advance(PayForm::kRevealMs);
            EXPECT_TRUE(FindIn(*form, "resultbacktogame")->IsVisible());
            EXPECT_EQ(closeAndReport(), 0);
        } else {
            EXPECT_TRUE(pump([&] { return reported() != -1; })) << "code 4 closes the window";
            EXPECT_EQ(reported(), c.code);
        }
        form.reset();
    }
}

TEST_F(PayFormTest, ClosingOnTheWaitingPage)
{
    const struct
    {
        const char *button;
        int code;
    } cases[] = {{"close", 4}, {"waittingbacktogame", 2}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.button);
        ASSERT_NO_FATAL_FAILURE(open(makeOrder({"alipay"})));
        ClickOn(*form, "confirmpay");
        ASSERT_TRUE(pump([&] { return formtest::ShownWindow<PayConfirmForm>() != nullptr; }));
        EXPECT_EQ(closeAndReport(c.button), c.code);
        form.reset();
    }
}

// Too few points: "去充值" opens the encoded https recharge address and the recharge-confirm
// window; "finish" reloads the cashier with the refresh button; "hasproblem" opens the FAQ.
TEST_F(PayFormTest, RechargeOpensTheEncodedAddressAndTheConfirmWindowReloadsTheCashier)
{
    control(QStringLiteral("tolv.balance"), {{QStringLiteral("ecard"), 10}});
    const QString deposit = server.httpsUrl(QStringLiteral("/tolv/page/deposit/ecard?from=pay"),
                                            QStringLiteral("127.0.0.1"));
    const std::string id = makeOrder(
        {"ecard"}, {{QStringLiteral("default_pay_method"), QStringLiteral("ecard")}},
        {{QStringLiteral("ecard"), QJsonObject{{QStringLiteral("deposite_url"), deposit}}}});
    ASSERT_NO_FATAL_FAILURE(open(id));
    EXPECT_EQ(FindIn(*form, "confirmpay")->GetText(), QStringLiteral("去充值"));
    EXPECT_FALSE(FindIn(*form, "refreshbalance")->IsVisible());

    ClickOn(*form, "confirmpay");
    RechargeConfirmForm *confirm = nullptr;
    ASSERT_TRUE(pump([&] { return (confirm = formtest::ShownWindow<RechargeConfirmForm>()); }));
    EXPECT_TRUE(saveShot(confirm->GetWidget(), QStringLiteral("RechargeConfirmForm_open")));
    ASSERT_TRUE(pump([&] { return browser.Addresses().size() == 1; }));
    const QUrl opened(browser.Addresses().front());
    const QUrlQuery query(opened);
    EXPECT_EQ(opened.scheme(), QStringLiteral("https"));
    EXPECT_EQ(query.queryItemValue(QStringLiteral("from")), QStringLiteral("pay"));
    EXPECT_EQ(query.queryItemValue(QStringLiteral("token"), QUrl::FullyDecoded).toStdString(),
              user.token);
    EXPECT_FALSE(query.queryItemValue(QStringLiteral("cv")).isEmpty());
    EXPECT_EQ(requests("/payments"), 0) << "no apply while the balance is short";

    const int inits = requests("/init");
    ClickOn(*confirm, "finish");
    ASSERT_TRUE(pump([&] { return requests("/init") > inits && TabOf(*form, "tab") == 1; }));
    drainUiThread();
    EXPECT_TRUE(FindIn(*form, "refreshbalance")->IsVisible());
    EXPECT_FALSE(FindIn(*form, "formmask")->IsVisible());

    timers.Advance(PayForm::kArmMs);
    ClickOn(*form, "confirmpay");
    ASSERT_TRUE(pump([&] { return (confirm = formtest::ShownWindow<RechargeConfirmForm>()); }));
    ASSERT_TRUE(pump([&] { return browser.Addresses().size() == 2; })) << "the deposit again";
    ClickOn(*confirm, "hasproblem");
    ASSERT_TRUE(pump([&] { return browser.Addresses().size() == 3; }));
    EXPECT_EQ(QUrl(browser.Addresses().last()).path(), QStringLiteral("/tolv/page/faq/ecard"));
    EXPECT_TRUE(pump([&] { return formtest::ShownWindow<RechargeConfirmForm>() == nullptr; }));
}

TEST_F(PayFormTest, RechargeAddressOtherThanHttpsIsRefusedWithoutItsQuery)
{
    control(QStringLiteral("tolv.balance"), {{QStringLiteral("ecard"), 10}});
    const std::string id = makeOrder(
        {"ecard"}, {},
        {{QStringLiteral("ecard"),
          QJsonObject{{QStringLiteral("deposite_url"),
                       QStringLiteral("http://127.0.0.1/deposit?secret=kept")}}}});
    ASSERT_NO_FATAL_FAILURE(open(id));
    ClickOn(*form, "confirmpay");
    ASSERT_TRUE(pump([&] { return formtest::ShownWindow<RechargeConfirmForm>() != nullptr; }));
    EXPECT_TRUE(logged("recharge address refused [http://127.0.0.1/deposit]"));
    EXPECT_FALSE(logged("secret=kept"));
    EXPECT_TRUE(browser.Addresses().isEmpty());
}

// The apply asks for the password: the collect-mode verify window shows only the password;
// then the verification page with its tiles in order, and the SMS, card and token codes each
// pay the order at the role. A wrong code is a toast and the page stays.
TEST_F(PayFormTest, PasswordThenEachSecondFactorPaysThePointOrder)
{
    struct Case
    {
        const char *name;
        int page;
    };
    const Case cases[] = {{"sms", 0}, {"card", 1}, {"token", 2}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(open(makeOrder({"ecard"})));
        ClickOn(*form, "confirmpay");
        PayVerifyForm *verify = nullptr;
        ASSERT_TRUE(pump([&] { return (verify = formtest::ShownWindow<PayVerifyForm>()); }));
        EXPECT_FALSE(FindIn(*verify, "pincontainer")->IsVisible());
        EXPECT_FALSE(FindIn(*verify, "vornedit")->IsVisible());
        EXPECT_TRUE(FindIn(*verify, "pwdedit")->IsVisible());
        EXPECT_LT(verify->GetWidget()->height(), 210) << "fitted to the password";
        if (c.page == 0) {
            EXPECT_TRUE(saveShot(verify->GetWidget(), QStringLiteral("PayVerifyForm_collect")));
        }
        FindIn(*verify, "pwdedit")->SetText(QStringLiteral("pay-1234"));
        ClickOn(*verify, "confirm");
        ASSERT_TRUE(pump([&] { return TabOf(*form, "tab2") == 1; }));
        EXPECT_EQ(TabOf(*form, "tab"), 1);
        EXPECT_EQ(TabOf(*form, "tab3"), 0) << "the secure phone comes first";

        dynamic_cast<CTabLayoutUI *>(FindIn(*form, "tab3"))->SelectItem(c.page);
        const char *edits[] = {"payverifysmsedit", "payverifycosedit", "payverifyvornedit"};
        FindIn(*form, edits[c.page])->SetText(QStringLiteral("000000"));
        ClickOn(*form, "confirmpay");
        ASSERT_TRUE(pump([&] { return FindIn(*form, "toast")->IsVisible(); }));
        EXPECT_EQ(TabOf(*form, "tab2"), 1) << "a refusal leaves the page usable";

        QString code;
        if (c.page == 0) {
            ClickOn(*form, "payverifysendsms");
            ASSERT_TRUE(pump([&] { return !smsCode(user.id).empty(); }));
            code = QString::fromStdString(smsCode(user.id));
        } else {
            code = c.page == 1 ? QStringLiteral("172839") : QStringLiteral("135790");
        }
        FindIn(*form, edits[c.page])->SetText(code);
        ClickOn(*form, "confirmpay");
        ASSERT_NO_FATAL_FAILURE(waitForResultPage());
        EXPECT_EQ(TabOf(*form, "tab"), 3);
        EXPECT_EQ(closeAndReport(), 0);
        EXPECT_FALSE(logged("pay-1234")) << "the password is never logged";
        form.reset();
    }
}

// The second factor's confirm: one payment however often it is pressed before the reply.
TEST_F(PayFormTest, ADoubleClickOnTheSecondFactorsConfirmPaysOnce)
{
    const std::string id
        = makeOrder({"ecard"}, {}, {},
                    {{QStringLiteral("apply"), QJsonObject{{QStringLiteral("pwd_check"), false}}}});
    ASSERT_NO_FATAL_FAILURE(open(id));
    ClickOn(*form, "confirmpay");
    ASSERT_TRUE(pump([&] { return TabOf(*form, "tab2") == 1; }));
    dynamic_cast<CTabLayoutUI *>(FindIn(*form, "tab3"))->SelectItem(2);
    FindIn(*form, "payverifyvornedit")->SetText(QStringLiteral("135790"));
    ClickOn(*form, "confirmpay");
    ClickOn(*form, "confirmpay");
    ASSERT_NO_FATAL_FAILURE(waitForResultPage());
    EXPECT_EQ(requests("/payments/ecard"), 1);
    EXPECT_EQ(closeAndReport(), 0);
}

TEST_F(PayFormTest, ClosingThePasswordWindowFailsThePayment)
{
    ASSERT_NO_FATAL_FAILURE(open(makeOrder({"ecard"})));
    ClickOn(*form, "confirmpay");
    PayVerifyForm *verify = nullptr;
    ASSERT_TRUE(pump([&] { return (verify = formtest::ShownWindow<PayVerifyForm>()); }));
    ClickOn(*verify, "close");
    EXPECT_EQ(TabOf(*form, "tab"), 4);
    EXPECT_EQ(closeAndReport(), 1);
}

// A payment reply in process starts the polling; "mcpoint" is concluded like "ecard".
TEST_F(PayFormTest, PointPaymentInProcessIsPolledForBothPointMethods)
{
    const QJsonObject noFactor{{QStringLiteral("pwd_check"), false},
                               {QStringLiteral("need_to_verify"), false}};
    for (const char *key : {"ecard", "mcpoint"}) {
        SCOPED_TRACE(key);
        const std::string id = makeOrder(
            {QLatin1String(key)}, {}, {},
            {{QStringLiteral("apply"), noFactor}, {QStringLiteral("payment_status"), 5},
             {QStringLiteral("query_statuses"), QJsonArray{5, 4}}});
        ASSERT_NO_FATAL_FAILURE(open(id));
        ClickOn(*form, "confirmpay");
        ASSERT_TRUE(pump([&] { return requests("/payments/" + QByteArray(key)) == 1; }));
        EXPECT_EQ(TabOf(*form, "tab"), 2);
        // The poll timer starts when the payment reply arrives.
        ASSERT_TRUE(pump([&] {
            timers.Advance(PayForm::kPollMs);
            return requests(".json") == 2 || TabOf(*form, "tab") != 2;
        }));
        ASSERT_NO_FATAL_FAILURE(waitForResultPage());
        EXPECT_EQ(closeAndReport(), 0);
        form.reset();
    }
}

TEST_F(PayFormTest, InsufficientPointsInTheApplyReplyFail)
{
    const std::string id = makeOrder({"mcpoint"});
    ASSERT_NO_FATAL_FAILURE(open(id));
    control(QStringLiteral("tolv.balance"), {{QStringLiteral("mcpoint"), 1}});
    ClickOn(*form, "confirmpay");
    ASSERT_NO_FATAL_FAILURE(waitForResultPage());
    EXPECT_EQ(TabOf(*form, "tab"), 4);
    EXPECT_EQ(FindIn(*form, "failreason")->GetText(), QStringLiteral("点数余额不足"));
    EXPECT_EQ(closeAndReport(), 1);
}

// The countdown is one for the library: a window closed mid-countdown leaves the next one to
// start at 60 again.
TEST_F(PayFormTest, EverySmsCountdownStartsAtSixty)
{
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_NO_FATAL_FAILURE(open(makeOrder({"ecard"})));
        ClickOn(*form, "confirmpay");
        PayVerifyForm *verify = nullptr;
        ASSERT_TRUE(pump([&] { return (verify = formtest::ShownWindow<PayVerifyForm>()); }));
        FindIn(*verify, "pwdedit")->SetText(QStringLiteral("pay-1234"));
        ClickOn(*verify, "confirm");
        ASSERT_TRUE(pump([&] { return TabOf(*form, "tab2") == 1; }));
        ClickOn(*form, "payverifysendsms");
        CControlUI *button = FindIn(*form, "payverifysendsms");
        EXPECT_FALSE(button->IsEnabled());
        ASSERT_TRUE(pump([&] {
            timers.Advance(PayForm::kSmsMs);
            return button->GetText() != QStringLiteral("获取验证码");
        }));
        EXPECT_EQ(button->GetText(), QStringLiteral("已发送 (59)"));
        for (int tick = 0; tick < 9; ++tick)
            timers.Advance(PayForm::kSmsMs);
        EXPECT_EQ(button->GetText(), QStringLiteral("已发送 (50)"));
        if (round == 1) {
            for (int tick = 0; tick < 50; ++tick)
                timers.Advance(PayForm::kSmsMs);
            EXPECT_EQ(button->GetText(), QStringLiteral("获取验证码"));
            EXPECT_TRUE(button->IsEnabled());
        }
        form->CloseForm(1);
        formtest::Drain();
        form.reset();
    }
}

// The QR-code window: status 5 keeps polling, 4 ends the pay window paid; the close button before
// the image ends it with 4.
TEST_F(PayFormTest, QrcodeWindowHandsTheOrderStatusToThePayWindow)
{
    const std::string id = makeOrder({"weixinpayqr"}, {}, {},
                                     {{QStringLiteral("query_statuses"), QJsonArray{5, 4}}});
    ASSERT_NO_FATAL_FAILURE(open(id));
    ClickOn(*form, "confirmpay");
    QrcodeForm *qrcode = nullptr;
    ASSERT_TRUE(pump([&] { return (qrcode = formtest::ShownWindow<QrcodeForm>()); }));
    ASSERT_TRUE(pump([&] { return !FindIn(*qrcode, "loadinganim")->IsVisible(); }));
    EXPECT_TRUE(saveShot(qrcode->GetWidget(), QStringLiteral("QrcodeForm_code")));
    ASSERT_NO_FATAL_FAILURE(pollOnce(QrcodeForm::kPollMs));
    EXPECT_EQ(formtest::ShownWindow<QrcodeForm>(), qrcode) << "status 5 keeps polling";
    ASSERT_NO_FATAL_FAILURE(pollOnce(QrcodeForm::kPollMs));
    ASSERT_NO_FATAL_FAILURE(waitForResultPage());
    EXPECT_TRUE(pump([&] { return formtest::ShownWindow<QrcodeForm>() == nullptr; }));
    EXPECT_EQ(TabOf(*form, "tab"), 3);
    EXPECT_EQ(closeAndReport(), 0);
    form.reset();

    ASSERT_NO_FATAL_FAILURE(open(makeOrder({"alipayqr"})));
    server.script("GET", orderPath + "/payments", reply(200, "{}", {}, QStringLiteral("qrgate")));
    ClickOn(*form, "confirmpay");
    ASSERT_TRUE(pump([&] { return (qrcode = formtest::ShownWindow<QrcodeForm>()); }));
    ASSERT_TRUE(server.waitHeld(QStringLiteral("qrgate")));
    // The close waits for the window's running request: its answer comes while the window
    // closes and decides nothing.
    server.release(QStringLiteral("qrgate"));
    ClickOn(*qrcode, "close");
    EXPECT_TRUE(pump([&] { return reported() != -1; }));
    EXPECT_EQ(reported(), 4);
}

// Pay mode of the verify window: with token and card wanted the request carries the token code;
// new coordinates in a refusal replace the text shown and the list sent next.
TEST_F(PayFormTest, VerifyWindowInPayModeSendsTheTokenAndTakesNewCoordinates)
{
    const std::string id = makeOrder({"ecard"});
    ASSERT_NO_FATAL_FAILURE(open(id));
    PayVerifyForm verify(*form);
    verify.SetRequestData(device.id, user.token, id, "ecard");
    verify.SetMode(false, true, true, true, {"A1", "B2"});
    ASSERT_TRUE(verify.Create(form->GetHWND(), QStringLiteral("TOLV_PAY_VERIFY"), WS_OVERLAPPEDWINDOW, 0));
    verify.ShowWindow(true);
    EXPECT_EQ(FindIn(verify, "pincos")->GetText(), QStringLiteral("A1 B2"));
    const QByteArray refused = R"({"code":200,"msg":"ok","order":{"status":0,"id":"x",)"
                             R"("passprotect_info":{"1":{"enable":true,"cos":["D4","E5","F6"]}}}})";
    server.script("GET", orderPath + "/payments/ecard", reply(200, refused));
    FindIn(verify, "pinedit")->SetText(QStringLiteral("111111"));
    FindIn(verify, "vornedit")->SetText(QStringLiteral("135790"));
    FindIn(verify, "pwdedit")->SetText(QStringLiteral("pay-1234"));
    ClickOn(verify, "confirm");
    ASSERT_TRUE(pump([&] { return FindIn(verify, "confirm")->IsEnabled(); }));
    EXPECT_EQ(FindIn(verify, "pincos")->GetText(), QStringLiteral("D4 E5 F6"));
    ClickOn(verify, "confirm");
    ASSERT_TRUE(pump([&] { return server.requestsTo(orderPath + "/payments/ecard").size() == 2; }));
    const QList<DevServer::Request> sent = server.requestsTo(orderPath + "/payments/ecard");
    const QUrlQuery first(QString::fromUtf8(sent.at(0).query));
    EXPECT_EQ(first.queryItemValue(QStringLiteral("pptype")), QStringLiteral("otp"));
    EXPECT_EQ(first.queryItemValue(QStringLiteral("otppwd")), QStringLiteral("135790"));
    EXPECT_EQ(first.queryItemValue(QStringLiteral("ppcpwd")), QString());
    EXPECT_EQ(first.queryItemValue(QStringLiteral("cos"), QUrl::FullyDecoded), QStringLiteral("A1;B2"));
    EXPECT_EQ(QUrlQuery(QString::fromUtf8(sent.at(1).query))
                  .queryItemValue(QStringLiteral("cos"), QUrl::FullyDecoded),
              QStringLiteral("D4;E5;F6"));
    ASSERT_TRUE(pump([&] { return !verify.GetHWND(); }));
}

} // namespace

namespace {

// Every window of the pay form family opens with the built-in skin without a missed control.
TEST_F(PayFormTest, EveryWindowOpensWithTheBuiltInSkin)
{
    ASSERT_NO_FATAL_FAILURE(open(makeOrder({"alipay"})));
    PayConfirmForm confirm(*form);
    RechargeConfirmForm recharge(*form);
    PayVerifyForm verify(*form);
    PayVerifyNoticeForm notice(*form);
    QrcodeForm qrcode;
    struct Case
    {
        const char *name;
        BaseForm *child;
        QSize size;
    };
    const Case cases[] = {
        {"pay confirm", &confirm, {360, 210}},  {"recharge confirm", &recharge, {360, 210}},
        {"verify", &verify, {360, 0}},          {"verify notice", &notice, {360, 272}},
        {"qrcode", &qrcode, {300, 308}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.child->Create(form->GetHWND(), QString(), WS_OVERLAPPEDWINDOW, 0));
        c.child->ShowWindow(true);
        EXPECT_EQ(c.child->GetWidget()->width(), c.size.width());
        if (c.size.height() > 0) {
            EXPECT_EQ(c.child->GetWidget()->height(), c.size.height());
        }
    }
    EXPECT_TRUE(saveShot(notice.GetWidget(), QStringLiteral("PayVerifyNoticeForm_open")));
    EXPECT_TRUE(saveShot(form->GetWidget(), QStringLiteral("PayForm_cashier")));
    EXPECT_FALSE(logged("ctrl missed"));
    for (const Case &c : cases)
        c.child->CloseForm(0);
    formtest::Drain();
}

} // namespace

namespace {

// An init reply of 1306 shows the failure page asking to log in again.
TEST_F(PayFormTest, InitAnswered1306AsksToLogInAgain)
{
    const std::string id = makeOrder({"alipay"});
    server.script("GET", "/tolv/games/12/orders/" + QByteArray::fromStdString(id) + "/init",
                  reply(401, R"({"code":1306,"reason":"登录已失效"})"));
    ASSERT_NO_FATAL_FAILURE(open(id, false));
    EXPECT_EQ(TabOf(*form, "tab"), 4);
    EXPECT_EQ(FindIn(*form, "failtitle")->GetText(), QStringLiteral("请重新登录游戏"));
    EXPECT_EQ(FindIn(*form, "failreason")->GetText(), QStringLiteral("登录已失效"));
    EXPECT_EQ(FindIn(*form, "failicon")->GetBkImage(), QStringLiteral("img/pic_payment_advise.png"));
    EXPECT_TRUE(saveShot(form->GetWidget(), QStringLiteral("PayForm_relogin")));
    EXPECT_EQ(closeAndReport(), 1);
}

// The first verification tile decides the code page: a card or token tile first switches it.
TEST_F(PayFormTest, VerificationPageFollowsTheFirstTile)
{
    const QJsonObject off{{QStringLiteral("enable"), false}};
    const QJsonObject on{{QStringLiteral("enable"), true}};
    const QJsonObject card{{QStringLiteral("enable"), true},
                           {QStringLiteral("cos"), QJsonArray{"A1", "B2", "C3"}}};
    const struct
    {
        const char *name;
        QJsonObject info;
        int page;
    } cases[] = {
        {"card first", {{"0", on}, {"1", card}, {"2", off}}, 1},
        {"token only", {{"0", on}, {"1", off}, {"2", off}}, 2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string id = makeOrder(
            {"ecard"}, {}, {},
            {{QStringLiteral("apply"), QJsonObject{{QStringLiteral("pwd_check"), false},
                                                   {QStringLiteral("passprotect_info"), c.info}}}});
        ASSERT_NO_FATAL_FAILURE(open(id));
        ClickOn(*form, "confirmpay");
        ASSERT_TRUE(pump([&] { return TabOf(*form, "tab2") == 1; }));
        EXPECT_EQ(TabOf(*form, "tab3"), c.page);
        if (c.page == 1) {
            EXPECT_EQ(FindIn(*form, "payverifycos2")->GetText(), QStringLiteral("B2"));
            EXPECT_TRUE(saveShot(form->GetWidget(), QStringLiteral("PayForm_verify")));
        }
        form->CloseForm(1);
        formtest::Drain();
        form.reset();
    }
}

// QR-code polling: a reply for another order is ignored, ten failed queries stop the polling,
// and 1306 ends the pay window on the relogin page with code 2.
TEST_F(PayFormTest, QrcodePollingBudgetAndInvalidLogin)
{
    const std::string id = makeOrder({"tenpayqr"});
    ASSERT_NO_FATAL_FAILURE(open(id));
    const QByteArray json = orderPath + ".json";
    server.script("GET", json, reply(200, R"({"code":200,"msg":"ok","order":{"id":"other","status":4}})"));
    server.script("GET", json, reply(400, R"({"code":5001,"reason":"busy"})"),
                  QrcodeForm::kFailedPollBudget);
    ClickOn(*form, "confirmpay");
    QrcodeForm *qrcode = nullptr;
    ASSERT_TRUE(pump([&] { return (qrcode = formtest::ShownWindow<QrcodeForm>()); }));
    EXPECT_EQ(FindIn(*qrcode, "logo")->GetBkImage(), QStringLiteral("img/icon_qrcode_qqPay.png"));
    ASSERT_TRUE(pump([&] {
        timers.Advance(QrcodeForm::kPollMs);
        return requests(".json") == QrcodeForm::kFailedPollBudget + 1;
    }));
    drainUiThread();
    for (int tick = 0; tick < 3; ++tick)
        timers.Advance(QrcodeForm::kPollMs);
    drainUiThread();
    EXPECT_EQ(requests(".json"), QrcodeForm::kFailedPollBudget + 1) << "the budget is spent";
    EXPECT_EQ(formtest::ShownWindow<QrcodeForm>(), qrcode);
    ClickOn(*qrcode, "close");
    EXPECT_TRUE(pump([&] { return reported() != -1; }));
    EXPECT_EQ(reported(), 4);
    form.reset();

    ASSERT_NO_FATAL_FAILURE(open(makeOrder({"tenpayqr"})));
    server.script("GET", orderPath + ".json", reply(401, R"({"code":1306,"reason":"请重新登录"})"));
    ClickOn(*form, "confirmpay");
    ASSERT_TRUE(pump([&] { return formtest::ShownWindow<QrcodeForm>() != nullptr; }));
    ASSERT_TRUE(pump([&] {
        timers.Advance(QrcodeForm::kPollMs);
        return TabOf(*form, "tab") == 4;
    }));
    EXPECT_EQ(FindIn(*form, "failtitle")->GetText(), QStringLiteral("请重新登录游戏"));
    EXPECT_EQ(closeAndReport(), 2);
}

} // namespace

namespace {

// The success page reveals its lines one per tick and the return button at the fifth; the step
// counter is one for the library and starts again at 0 for the next window.
TEST_F(PayFormTest, SuccessPageRevealsInFiveTicksInEveryWindow)
{
    const QJsonObject noFactor{{QStringLiteral("pwd_check"), false},
                               {QStringLiteral("need_to_verify"), false}};
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_NO_FATAL_FAILURE(
            open(makeOrder({"ecard"}, {}, {}, {{QStringLiteral("apply"), noFactor}})));
        ClickOn(*form, "confirmpay");
        ASSERT_NO_FATAL_FAILURE(waitForResultPage());
        ASSERT_EQ(TabOf(*form, "tab"), 3);
        const char *lines[] = {"resultline1", "resultline2", "resultline3", "resultline4"};
        for (int tick = 0; tick < 4; ++tick) {
            EXPECT_FALSE(FindIn(*form, lines[tick])->IsVisible()) << tick;
            timers.Advance(PayForm::kRevealMs);
            EXPECT_TRUE(FindIn(*form, lines[tick])->IsVisible()) << tick;
            EXPECT_FALSE(FindIn(*form, "resultbacktogame")->IsVisible()) << tick;
        }
        timers.Advance(PayForm::kRevealMs);
        EXPECT_TRUE(FindIn(*form, "resultbacktogame")->IsVisible());
        EXPECT_EQ(closeAndReport(), 0);
        form.reset();
    }
}

// The epay address is UTF-8; "finish" of the pay-confirm window acts once; a problem with the
// recharge of a method without a FAQ address opens the payment help page.
TEST_F(PayFormTest, EpayAddressIsUtf8AndFinishActsOnce)
{
    const std::string id = makeOrder({"epay"});
    ASSERT_NO_FATAL_FAILURE(open(id));
    const QString page = server.httpsUrl(QStringLiteral("/tolv/page/epay/收银台"),
                                         QStringLiteral("127.0.0.1"));
    const QJsonObject epay{{QStringLiteral("code"), 200},
                           {QStringLiteral("msg"), QStringLiteral("ok")},
                           {QStringLiteral("order"), QJsonObject{{QStringLiteral("id"), QString::fromStdString(id)},
                                                                 {QStringLiteral("status"), 1}}},
                           {QStringLiteral("epay_params"), QJsonObject{{QStringLiteral("pay_url"), page}}}};
    server.script("GET", orderPath + "/payments/epay",
                  reply(200, QJsonDocument(epay).toJson(QJsonDocument::Compact)));
    ClickOn(*form, "confirmpay");
    PayConfirmForm *confirm = nullptr;
    ASSERT_TRUE(pump([&] { return (confirm = formtest::ShownWindow<PayConfirmForm>()); }));
    ASSERT_TRUE(pump([&] { return browser.Addresses().size() == 1; }));
    EXPECT_EQ(QUrl(browser.Addresses().front()).path(QUrl::FullyDecoded),
              QStringLiteral("/tolv/page/epay/收银台"));
    ClickOn(*confirm, "finish");
    EXPECT_FALSE(FindIn(*form, "formmask")->IsVisible());
    FindIn(*form, "formmask")->SetVisible(true);
    ClickOn(*confirm, "finish");
    EXPECT_TRUE(FindIn(*form, "formmask")->IsVisible()) << "a second finish does nothing";
    EXPECT_TRUE(pump([&] { return formtest::ShownWindow<PayConfirmForm>() == nullptr; }));
    form.reset();

    control(QStringLiteral("tolv.balance"), {{QStringLiteral("ecard"), 10}});
    ASSERT_NO_FATAL_FAILURE(open(makeOrder(
        {"ecard"}, {}, {{QStringLiteral("ecard"), QJsonObject{{QStringLiteral("faq_url"), QString()}}}})));
    const int opened = browser.Addresses().size();
    ClickOn(*form, "confirmpay");
    RechargeConfirmForm *recharge = nullptr;
    ASSERT_TRUE(pump([&] { return (recharge = formtest::ShownWindow<RechargeConfirmForm>()); }));
    ASSERT_TRUE(pump([&] { return browser.Addresses().size() == opened + 1; })) << "the deposit";
    ClickOn(*recharge, "hasproblem");
    ASSERT_TRUE(pump([&] { return browser.Addresses().size() == opened + 2; }));
    EXPECT_EQ(QUrl(browser.Addresses().last()).path(),
              QStringLiteral("/web/pay/pay_include/help.html"));
}

} // namespace
