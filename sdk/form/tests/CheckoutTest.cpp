// The cashier against the account-and-payment role: start-up and the order initialisation, the
// one-step hand-off, the method grid and the epay card, the panels of each method, the verify
// overlay, the order polling, the result codes reported to the game and the analytics names.
#include "CheckoutTestSupport.h"

#include "SaveShot.h"
#include "checkout_controls.h"
#include "pages/checkout_select_page.h"
#include "pages/checkout_verify_page.h"

#include <QUrl>
#include <QUrlQuery>

using namespace Tolv_DuiLib;

namespace {

// Wraps the given members under the single key init, which is where makeOrder's shapes carry what
// the order's initialisation reply should say. Other parts of a shape, such as one_step_status,
// query_statuses or apply, stand beside init and not inside it, so they are inserted into the
// returned object afterwards. A key given twice keeps its last value, as QJsonObject::insert
// replaces.
QJsonObject Init(std::initializer_list<QPair<QString, QJsonValue>> members)
{
    QJsonObject init;
    for (const auto &[key, value] : members)
        init.insert(key, value);
    return QJsonObject{{QStringLiteral("init"), init}};
}

// Takes the shape by value, so an Init(...) result can be passed straight in and the caller's own
// object stays as it was. The members are keyed by payment method, for example {"ecard":
// {"deposite_url": ...}}, and replace a method_members object that the shape already had.
QJsonObject Methods(QJsonObject shape, const QJsonObject &members)
{
    shape.insert(QStringLiteral("method_members"), members);
    return shape;
}

// A method_members entry for a method that stays in the order but is switched off. That is
// different from an empty pay_methods list: a grid of disabled methods still opens the select
// page, while an empty list ends on the failure page.
QJsonObject Disabled()
{
    return QJsonObject{{QStringLiteral("enabled"), false}};
}

// ---- Start-up and the order initialisation ----------------------------------------------------

TEST_F(CheckoutTest, WithoutAUserTheWindowClosesWithOneAndAsksNothing)
{
    // The order is made while the user is still set, so the missing user is what ends the window
    // and not a missing order.
    const std::string order = makeOrder();
    ClearCurrentUser();
    // The two tests that pass false have no finished initialisation to look at when open returns.
    // The tests that leave the argument out read tabs, model or requests directly after it.
    open(order, false);
    ASSERT_TRUE(waitResult());
    EXPECT_TRUE(closed());
    EXPECT_EQ(payResults(), std::vector<std::string>{"1"});
    // The user is checked before the network is used: the result 1 comes without an init request.
    EXPECT_TRUE(callsTo(QLatin1String(kInitRoute)).empty());
    EXPECT_FALSE(core.IsFormVisible());
    EXPECT_FALSE(core.GetPayFlag(CTolvImp::kPayWindowFlag));
}

TEST_F(CheckoutTest, ClosedWhileTheInitIsHeldReportsNotCompleted)
{
    const std::string order = makeOrder();
    // The last argument labels the reply as held: the server keeps it back until release is called
    // with the same label. waitHeld proves that the request has arrived, so the close below really
    // falls into the middle of a running request.
    server.script("GET", orderPath(order, "/init"),
                  reply(200, R"({"code":200})", {}, QStringLiteral("init")));
    open(order, false);
    ASSERT_TRUE(server.waitHeld(QStringLiteral("init")));
    // The form's main_tab is 0 while waiting, 1 on the select page and 2 on the result page. The
    // verify overlay has a control of the same name with its own numbering, which is why tests
    // read the form's through mainTab() and the overlay's through tabOf().
    EXPECT_EQ(mainTab(), 0);
    // The close waits for the form's running request: its answer comes while the window closes
    // and must not reach it.
    server.release(QStringLiteral("init"));
    click(QStringLiteral("closebtn"));
    ASSERT_TRUE(waitResult());
    // 4 is the code the model holds as long as no result is known. The held reply carries code
    // 200, so a late delivery that opened the select page or the failure page would be a change of
    // state after the close.
    EXPECT_EQ(payResults(), std::vector<std::string>{"4"});
}

TEST_F(CheckoutTest, InitRefusedWithTokenInvalidAsksToSignInAgainAndLogsOut)
{
    const std::string order = makeOrder();
    server.script("GET", orderPath(order, "/init"),
                  reply(401, R"({"code":1306,"reason":"token invalid"})"));
    open(order);
    EXPECT_EQ(mainTab(), 2);
    // Inside the result page, result_tab is 0 for loading, 1 for success and 2 for failure.
    EXPECT_EQ(tabOf(QStringLiteral("result_tab")), 2);
    // The player reads a fixed request to sign in again, while the model keeps the server's own
    // reason as the result message.
    EXPECT_EQ(resultText(QStringLiteral("goods_fail_tips")), QStringLiteral("请重新登录游戏"));
    EXPECT_EQ(form->GetModel().resultMessage, "token invalid");
    EXPECT_TRUE(saveShot(form->GetWidget(), QStringLiteral("CheckoutForm_relogin")));
    click(QStringLiteral("btn_backto_game"));
    ASSERT_TRUE(waitResult());
    // waitResult covers the payment result alone. The logout follows it, so it needs a wait of its
    // own before its arguments are read.
    ASSERT_TRUE(pump([&] { return !game.callsOf(2).empty(); }));
    EXPECT_EQ(payResults(), std::vector<std::string>{"1"});
    EXPECT_EQ(argumentsOf(2, 0), std::vector<std::string>{user.id});
    const std::vector<SlotCall> calls = game.calls();
    // Slot 3 is the payment result and slot 2 the logout. Other slots are filtered out, so
    // unrelated callbacks between the two can't upset the comparison; what counts is that the game
    // learns the result before it is told to log the player out.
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
    // The reply sets both conditions at once, an empty pay_methods list and the one-step flag.
    // Without the flag the test would not show which of the two is looked at first.
    server.script("GET", orderPath(order, "/init"),
                  reply(200, R"({"code":200,"game":{"id":"12"},"order":{"id":"x","currency":"CNY","discount_price":"6.00"},"pay_methods":[],"is_allow_one_step_payment":1})"));
    open(order);
    EXPECT_EQ(oneStep(), nullptr);
    EXPECT_EQ(mainTab(), 2);
    EXPECT_EQ(resultText(QStringLiteral("goods_fail_tips")), QStringLiteral("无有效支付方式"));
    // As with the refused token, the shown text and the stored message differ: the page has the
    // text for the player and the model a plain reason for the result.
    EXPECT_EQ(form->GetModel().resultMessage, "pay method empty");
    EXPECT_EQ(form->GetModel().resultCode, 1);
    // The failed start still counts as a started order, once, and its price is the reply's
    // discount_price.
    ASSERT_EQ(events("order_start").size(), 1u);
    EXPECT_EQ(events("order_start")[0][QStringLiteral("price")].toString(), QStringLiteral("6.00"));
}

TEST_F(CheckoutTest, RequestsCarryTheCashierTypeOfTheConfiguration)
{
    const std::string order = makeOrder();
    open(order);
    // One init for one window. A second one would mean that the start-up ran twice, and the check
    // on element 0 would hide it.
    const std::vector<QJsonObject> inits = callsTo(QLatin1String(kInitRoute));
    ASSERT_EQ(inits.size(), 1u);
    // The type arrives in the request as text. CheckoutV3Test sets the configuration's number to 3
    // and sees the same value at the end of its page name.
    EXPECT_EQ(inits[0][QStringLiteral("pay_cashier_type")].toString(), QStringLiteral("2"));
    EXPECT_EQ(inits[0][QStringLiteral("id")].toString(), QString::fromStdString(device.id));
    EXPECT_EQ(inits[0][QStringLiteral("token")].toString(), QString::fromStdString(user.token));
}

// ---- One-step hand-off ----------------------------------------------------------------------

TEST_F(CheckoutTest, OneStepPendingThenPaidShowsTheOneStepSuccess)
{
    const std::string order = makeOrder(Init({{QStringLiteral("is_allow_one_step_payment"), 1}}));
    // query_statuses is answered one element per order query: the first poll reads 5, the second
    // reads 4. This fixes how many ticks the test needs below.
    control(QStringLiteral("tolv.order_shape"), {{QStringLiteral("order_id"), QString::fromStdString(order)},
                                                 {QStringLiteral("query_statuses"), QJsonArray{5, 4}}});
    open(order);
    BaseForm *offer = oneStep();
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(mainTab(), 0) << "over the waiting tab";
    EXPECT_TRUE(visible(QStringLiteral("formmask")));
    EXPECT_TRUE(saveShot(offer->GetWidget(), QStringLiteral("CheckoutOneStepPaymentForm_offer")));
    // The offer is a window of its own with its own paint manager, so the form's click helper,
    // which looks for controls of the cashier, can't be used for its buttons.
    offer->GetPaintManager().FindControl(QStringLiteral("one_pay"))->Activate();
    // A timer is looked up by its window and its number together. The cast names the CWindowWnd
    // base explicitly, because a pointer to another base of the same object may have a different
    // address and would then find no timer.
    ASSERT_TRUE(pump([&] {
        return timers.IsRunning({static_cast<const CWindowWnd *>(offer),
                                 CCheckoutOneStepPaymentForm::kPollTimer});
    })) << "status 1 keeps the offer open and polls";
    EXPECT_EQ(oneStep(), offer);
    // The first query takes status 5 from the list, which is not final: the same offer object must
    // still be there afterwards.
    ASSERT_NO_FATAL_FAILURE(tickUntilQueried());
    EXPECT_EQ(oneStep(), offer) << "status 5 polls on";
    // The second query takes status 4, paid. The offer closes itself and hands the success over to
    // the cashier's result page, so its absence is awaited before the page is read.
    ASSERT_NO_FATAL_FAILURE(tickUntilQueried());
    ASSERT_TRUE(pump([&] { return oneStep() == nullptr; }));
    EXPECT_EQ(mainTab(), 2);
    EXPECT_EQ(resultText(QStringLiteral("goods_success_title")), QStringLiteral("支付宝免密支付成功"));
    EXPECT_EQ(resultText(QStringLiteral("goods_price")), QStringLiteral("6.00"));
    // The mask lay over the cashier while the offer was open. If it stayed, the result page and
    // its button would be covered.
    EXPECT_FALSE(visible(QStringLiteral("formmask")));
    EXPECT_TRUE(saveShot(form->GetWidget(), QStringLiteral("CheckoutForm_one_step_success")));
    click(QStringLiteral("btn_backto_game"));
    ASSERT_TRUE(waitResult());
    EXPECT_EQ(payResults(), std::vector<std::string>{"0"});
}

TEST_F(CheckoutTest, OneStepRefusalsGoBackToTheSelectPage)
{
    // Three ways out of the offer that are no payment: the decline button, the close button and a
    // refused payment. They share the landing on the select page and differ only in whether a
    // toast with the reason appears.
    struct Case
    {
        const char *name;
        QJsonObject shape; // of the one-step reply
        const char *button;
        QString toast;     // empty: none shown
    };
    const Case cases[] = {
        {"declined", {}, "not_one_pay", {}},
        {"closed", {}, "closebtn", {}},
        {"refused with a reason", {{QStringLiteral("one_step_status"), 6},
                                   {QStringLiteral("one_step_reason"), QStringLiteral("额度不足")}},
         "one_pay", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QJsonObject shape = c.shape;
        // The cases describe the one-step reply alone, so the flag that brings up the offer is
        // added to each of them here.
        shape.insert(QStringLiteral("init"), QJsonObject{{QStringLiteral("is_allow_one_step_payment"), 1}});
        const std::string order = makeOrder(shape);
        // The refusal itself is an HTTP 400 with a reason. The script must be in place before the
        // window opens, as the button is pressed soon after.
        if (std::string(c.name) == "refused with a reason")
            server.script("GET", QByteArray("/tolv/api/payments/one_step_payment/games/") + kGameId
                                     + "/orders/" + QByteArray::fromStdString(order) + "/pay",
                          reply(400, R"({"code":9013,"reason":"额度不足"})"));
        open(order);
        BaseForm *offer = oneStep();
        ASSERT_NE(offer, nullptr);
        offer->GetPaintManager().FindControl(QString::fromLatin1(c.button))->Activate();
        // Both conditions are awaited together: the offer's closing and the cashier's change to
        // the select page need not happen in the same step.
        ASSERT_TRUE(pump([&] { return oneStep() == nullptr && mainTab() == 1; }));
        const bool toastShown = visible(QStringLiteral("toastwrapper"));
        EXPECT_EQ(toastShown, std::string(c.name) == "refused with a reason");
        if (toastShown) {
            EXPECT_EQ(text(QStringLiteral("toast")), QStringLiteral("额度不足"));
        }
        // The payment was not accepted, so there is no outcome to ask for and the order polling
        // must not be running.
        EXPECT_FALSE(pollArmed());
        // The fixture holds one window at a time. It is taken down here so that the next case
        // starts from a new one.
        ASSERT_NO_FATAL_FAILURE(dispose());
    }
}

TEST_F(CheckoutTest, OneStepReplyOfAFinalStatusEndsAtOnceWithoutPolling)
{
    // Status 6 comes in the reply to the payment itself and not from a poll, so the offer has to
    // end without a single order query.
    const std::string order = makeOrder(QJsonObject{
        {QStringLiteral("init"), QJsonObject{{QStringLiteral("is_allow_one_step_payment"), 1}}},
        {QStringLiteral("one_step_status"), 6}});
    open(order);
    ASSERT_NE(oneStep(), nullptr);
    oneStep()->GetPaintManager().FindControl(QStringLiteral("one_pay"))->Activate();
    ASSERT_TRUE(pump([&] { return oneStep() == nullptr && mainTab() == 1; }));
    // Time is moved on after the offer has closed, so a timer left running by it would fire and
    // show up as a query on the next line.
    advance(9000);
    EXPECT_TRUE(callsTo(QLatin1String(kQueryRoute)).empty());
}

TEST_F(CheckoutTest, ClosePayWhileTheOneStepOfferIsOpenReportsOnce)
{
    open(makeOrder(Init({{QStringLiteral("is_allow_one_step_payment"), 1}})));
    ASSERT_NE(oneStep(), nullptr);
    // The 2 is the caller's code and is not what the game gets: the window reports its own state,
    // here 4, as no result was reached.
    form->CloseWithCode(2);
    ASSERT_TRUE(waitResult());
    // The offer may outlive the cashier's result for a moment. Declining it then takes the path
    // that normally returns to the select page, and this must not report a second time.
    if (BaseForm *offer = oneStep())
        offer->GetPaintManager().FindControl(QStringLiteral("not_one_pay"))->Activate();
    ASSERT_TRUE(pump([&] { return oneStep() == nullptr; }));
    // Work still queued is run first, so a second report would already be in the list. The
    // comparison is with the whole list, which makes a duplicate fail as well as a wrong code.
    formtest::Drain();
    EXPECT_EQ(payResults(), std::vector<std::string>{"4"});
}

// ---- The method grid ------------------------------------------------------------------------

TEST_F(CheckoutTest, FirstEnabledMethodIsSelectedAndDisabledOnesGetNoTile)
{
    struct Case
    {
        const char *name;
        QJsonObject shape;
        QString selected;
    };
    // How the selection falls back: a disabled alipay default gives alipayqr, the next enabled
    // method. An unknown unionpay gives alipay, the first one. An enabled ecard is taken as it is.
    // With alipay and alipayqr both disabled, weixinpayqr is the first one left, although alipayqr
    // is default and last method at once.
    const Case cases[] = {
        {"default not enabled",
         Methods(Init({{QStringLiteral("default_pay_method"), QStringLiteral("alipay")}}),
                 {{QStringLiteral("alipay"), Disabled()}}),
         QStringLiteral("alipayqr")},
        {"default names no method",
         Init({{QStringLiteral("default_pay_method"), QStringLiteral("unionpay")}}),
         QStringLiteral("alipay")},
        {"enabled default", Init({{QStringLiteral("default_pay_method"), QStringLiteral("ecard")}}),
         QStringLiteral("ecard")},
        {"disabled default and last",
         Methods(Init({{QStringLiteral("default_pay_method"), QStringLiteral("alipayqr")},
                       {QStringLiteral("last_pay_method"), QStringLiteral("alipayqr")}}),
                 {{QStringLiteral("alipay"), Disabled()}, {QStringLiteral("alipayqr"), Disabled()}}),
         QStringLiteral("weixinpayqr")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        open(makeOrder(c.shape));
        ASSERT_EQ(mainTab(), 1);
        EXPECT_EQ(QString::fromStdString(form->GetModel().selectedKey), c.selected);
        // Cases without method_members give an empty object here, so the loop simply checks
        // nothing for them.
        const QJsonObject disabled = c.shape[QStringLiteral("method_members")].toObject();
        for (const QString &key : disabled.keys())
            EXPECT_FALSE(tileKeys().contains(key)) << key.toStdString();
        // Three cases name no last method, and the fourth names a disabled one. A shortcut to a
        // method without a tile would select something the grid doesn't offer.
        EXPECT_FALSE(visible(QStringLiteral("last_paymethod_box")));
        // The model and the tile are checked separately: selectedKey alone would not show that the
        // option button is drawn as chosen.
        auto *option = dynamic_cast<COptionUI *>(tilePart(c.selected, QStringLiteral("paymethod_option")));
        ASSERT_NE(option, nullptr);
        EXPECT_TRUE(option->IsSelected());
        ASSERT_NO_FATAL_FAILURE(dispose());
    }
}

TEST_F(CheckoutTest, GridHeightFollowsItsRows)
{
    open(makeOrder({}, {QStringLiteral("alipay"), QStringLiteral("alipayqr"), QStringLiteral("weixinpayqr"),
                        QStringLiteral("epayqr"), QStringLiteral("ecard"), QStringLiteral("epay"),
                        QStringLiteral("tenpayqr")}));
    ASSERT_EQ(tileKeys().size(), 7);
    // Two tiles go in a row, so seven tiles need four rows of 68 with three gaps of 10 between
    // them: 272 + 30 = 302. The odd tile takes a whole row, which is why an odd count is used. The
    // epay tile is among the seven because the cashier type here is not 3.
    EXPECT_EQ(find(QStringLiteral("paymethodgrid"))->GetFixedHeight(), 4 * 68 + 3 * 10);
    EXPECT_TRUE(saveShot(form->GetWidget(), QStringLiteral("CheckoutForm_select_classic")));
}

TEST_F(CheckoutTest, GridWithoutTilesKeepsItsHeight)
{
    // Every method named here is switched off through its own members, so the list of methods is
    // not empty but has nothing to show.
    QJsonObject all;
    for (const char *key : {"alipay", "alipayqr", "weixinpayqr", "epay", "epayqr", "ecard", "mcpoint",
                            "bankcard", "weixinpay"})
        all.insert(QLatin1String(key), Disabled());
    open(makeOrder(Methods({}, all)));
    ASSERT_EQ(mainTab(), 1);
    EXPECT_TRUE(tileKeys().isEmpty());
    // One row's height remains. The sum of the test above would give 0 * 68 - 10 for no rows, so
    // an empty grid can't go through the same calculation.
    EXPECT_EQ(find(QStringLiteral("paymethodgrid"))->GetFixedHeight(), 68);
}

TEST_F(CheckoutTest, TagsGiveTheirBackgrounds)
{
    const QJsonArray discount{QJsonObject{{QStringLiteral("key"), QStringLiteral("discount")},
                                          {QStringLiteral("desc"), QStringLiteral("立减")}}};
    const QJsonArray hot{QJsonObject{{QStringLiteral("key"), QStringLiteral("hot")},
                                     {QStringLiteral("desc"), QStringLiteral("热门")}}};
    // Three sources of a tag side by side: a tag_list whose key is discount, one whose key is hot,
    // and a bare discount_reason text. The key chooses the background, and the desc or the reason
    // gives the words.
    open(makeOrder(Methods({}, {{QStringLiteral("alipayqr"), QJsonObject{{QStringLiteral("tag_list"), discount}}},
                                {QStringLiteral("weixinpayqr"), QJsonObject{{QStringLiteral("tag_list"), hot}}},
                                {QStringLiteral("ecard"), QJsonObject{{QStringLiteral("discount_reason"), QStringLiteral("九折")}}}})));
    const QString layoutTag = QStringLiteral("paymethod_tag");
    EXPECT_EQ(tilePart(QStringLiteral("alipayqr"), layoutTag)->GetBkImage(),
              QStringLiteral("file='img/pay/pay_label_discount.png' corner='8,8,8,8'"));
    // The tag is as wide as its text plus 16, so any text at all makes it wider than 16. The exact
    // width depends on the font and is not compared.
    EXPECT_GT(tilePart(QStringLiteral("alipayqr"), layoutTag)->GetFixedWidth(), 16) << "text width + 16";
    EXPECT_EQ(tilePart(QStringLiteral("weixinpayqr"), layoutTag)->GetBkImage(),
              QStringLiteral("file='img/pay/pay_label_recommend.png' corner='8,8,8,8'"));
    CControlUI *plain = tilePart(QStringLiteral("ecard"), layoutTag);
    EXPECT_EQ(plain->GetText(), QStringLiteral("九折"));
    EXPECT_TRUE(plain->GetBkImage().isEmpty()) << "a text without a key keeps the layout's look";
    // Without a key neither the image nor the width is computed: 40 is the width that the layout
    // gives the control.
    EXPECT_EQ(plain->GetFixedWidth(), 40);
    EXPECT_FALSE(tilePart(QStringLiteral("epayqr"), layoutTag)->IsVisible());
    // The shape says nothing about alipay, so this tag comes from the order's default data and
    // shows that the other entries of method_members left it alone.
    EXPECT_EQ(tilePart(QStringLiteral("alipay"), layoutTag)->GetText(), QStringLiteral("推荐"));
}

TEST_F(CheckoutTest, LastPayShortcut)
{
    struct Case
    {
        int iconEnable;
        bool iconShown;
        QString icon;
    };
    // The icon switch has three values: 0 hides the icon, 1 shows the point card and 2 shows the
    // info icon. The shortcut itself is visible with all three.
    const Case cases[] = {{0, false, {}},
                          {1, true, QStringLiteral("img/icon_PointCard.png")},
                          {2, true, QStringLiteral("img/icon_info.png")}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.iconEnable);
        open(makeOrder(Init({{QStringLiteral("last_pay_method"), QStringLiteral("ecard")},
                             {QStringLiteral("last_pay_method_icon_enable"), c.iconEnable}})));
        EXPECT_TRUE(visible(QStringLiteral("last_paymethod_box")));
        EXPECT_EQ(visible(QStringLiteral("last_paymethod_icon")), c.iconShown);
        if (c.iconShown) {
            EXPECT_EQ(find(QStringLiteral("last_paymethod_icon"))->GetBkImage(), c.icon);
        }
        click(QStringLiteral("last_paymethod"));
        // The click has the effect of choosing the tile: the model's key changes and the panel on
        // the right turns to the points panel, which is ecard's.
        EXPECT_EQ(form->GetModel().selectedKey, "ecard");
        EXPECT_EQ(tabOf(QStringLiteral("payinfo_tab")), int(CCheckoutSelectPage::kPoints));
        ASSERT_NO_FATAL_FAILURE(dispose());
    }
}

TEST_F(CheckoutTest, LastPayOfTheSelectedMethodAsksAgainAndAnUnknownOneIsLogged)
{
    // alipay is selected on opening and is the last method too, so the shortcut points at what is
    // already chosen. The opening has caused the first payment request; note that alipay's request
    // goes to alipaypc and not to its own key.
    open(makeOrder(Init({{QStringLiteral("last_pay_method"), QStringLiteral("alipay")}})));
    ASSERT_TRUE(waitCalls(QStringLiteral("games/{game}/orders/{order}/payments/alipaypc"), 1));
    click(QStringLiteral("last_paymethod"));
    // The number counts all requests to the route so far. The second one shows that clicking the
    // shortcut of the selected method fetches the payment again and is not skipped as no change.
    ASSERT_TRUE(waitCalls(QStringLiteral("games/{game}/orders/{order}/payments/alipaypc"), 2));

    ASSERT_NO_FATAL_FAILURE(dispose());
    // unionpay is not among the order's methods. The box stays hidden, and the log line is the one
    // trace of the mismatch between the init reply and the grid.
    open(makeOrder(Init({{QStringLiteral("last_pay_method"), QStringLiteral("unionpay")}})));
    EXPECT_FALSE(visible(QStringLiteral("last_paymethod_box")));
    EXPECT_TRUE(logged("order lastPayMethod=unionpay, but enable paymethod not include it"));
}

// ---- The epay card --------------------------------------------------------------------------

class CheckoutV3Test : public CheckoutTest
{
protected:
    // Raises the cashier type of the configuration to 3. Everything in the tests below that
    // differs from CheckoutTest comes from this one member: the epay card in place of a tile, the
    // sub-method in the request and in the events, and the page name.
    QJsonObject gameConfigMembers() const override
    {
        return {{QStringLiteral("pay_cashier_type"), 3}};
    }
    // One entry of epay's sub_pay_method_list. The key serves as the name too, and icon, discounts
    // and description are present but empty, so a test has to state just the key, the enabled
    // state and, for quickPay, its id.
    static QJsonObject Sub(const char *key, bool enabled, const char *quickPayId = "")
    {
        return {{QStringLiteral("key"), QLatin1String(key)}, {QStringLiteral("enabled"), enabled},
                {QStringLiteral("name"), QLatin1String(key)}, {QStringLiteral("quick_pay_id"), QLatin1String(quickPayId)},
                {QStringLiteral("icon_url"), QString()}, {QStringLiteral("discount_desc_list"), QJsonArray{}},
                {QStringLiteral("description"), QString()}};
    }
};

TEST_F(CheckoutV3Test, EpayIsACardWithItsFirstEnabledSubMethodPreselected)
{
    // one_step_pay is enabled and comes first, yet must be passed over, as it is not offered in
    // the card. balance is listed but disabled. That leaves quickPay as the first one that can be
    // chosen.
    const QJsonArray subs{Sub("one_step_pay", true), Sub("balance", false), Sub("quickPay", true, "qp-7"),
                          Sub("normal_pay", true)};
    open(makeOrder(Methods(Init({{QStringLiteral("default_pay_method"), QStringLiteral("epay")}}),
                           {{QStringLiteral("epay"), QJsonObject{{QStringLiteral("sub_pay_method_list"), subs}}}})));
    ASSERT_EQ(mainTab(), 1);
    EXPECT_FALSE(tileKeys().contains(QStringLiteral("epay")));
    EXPECT_TRUE(visible(QStringLiteral("epay_paymethod_vbox")));
    // The index counts in the order's full list: one_step_pay 0, balance 1, quickPay 2. In the
    // card, which shows three rows, quickPay is the second row, so a row number can't be used as
    // this index without converting it.
    EXPECT_EQ(form->GetModel().selectedSubIndex, 2);
    auto *list = dynamic_cast<CContainerUI *>(find(QStringLiteral("epay_paymethod_listview")));
    ASSERT_EQ(list->GetCount(), 3) << "one_step_pay is never listed";
    // The method grid has a width of 285 when the card is shown next to it.
    EXPECT_EQ(find(QStringLiteral("paymethodgrid"))->GetFixedWidth(), 285);
    ASSERT_TRUE(waitCalls(QStringLiteral("games/{game}/orders/{order}/payments/epay"), 1));
    const QJsonObject epay = callsTo(QStringLiteral("games/{game}/orders/{order}/payments/epay"))[0];
    // The chosen sub-method travels with the epay request, and its quick_pay_id goes along with
    // it.
    EXPECT_EQ(epay[QStringLiteral("sub_pay_method")].toString(), QStringLiteral("quickPay"));
    EXPECT_EQ(epay[QStringLiteral("quick_pay_id")].toString(), QStringLiteral("qp-7"));
    // The event names the sub-method and not epay. The last event is read because the selection
    // may be reported more than once while the page opens.
    const std::vector<QJsonObject> changes = events("order_change_paymethod");
    ASSERT_FALSE(changes.empty());
    EXPECT_EQ(changes.back()[QStringLiteral("paymethod")].toString(), QStringLiteral("quickPay"));
    EXPECT_EQ(pageViews().value(0), QStringLiteral("order_checkstand_3"));
    EXPECT_TRUE(saveShot(form->GetWidget(), QStringLiteral("CheckoutForm_select_epay_card")));
}

TEST_F(CheckoutV3Test, EveryEpaySubMethodDisabledSelectsNoneAndSendsNone)
{
    // quickPay keeps its id although it is disabled, so the test can tell whether an id leaks into
    // the request without a selection.
    const QJsonArray subs{Sub("balance", false), Sub("quickPay", false, "qp-7")};
    open(makeOrder(Methods(Init({{QStringLiteral("default_pay_method"), QStringLiteral("epay")}}),
                           {{QStringLiteral("epay"), QJsonObject{{QStringLiteral("sub_pay_method_list"), subs}}}})));
    // -1 stands for no sub-method. The epay request is still sent, without both fields, and the
    // event falls back to the method's own key.
    EXPECT_EQ(form->GetModel().selectedSubIndex, -1);
    ASSERT_TRUE(waitCalls(QStringLiteral("games/{game}/orders/{order}/payments/epay"), 1));
    const QJsonObject epay = callsTo(QStringLiteral("games/{game}/orders/{order}/payments/epay"))[0];
    EXPECT_FALSE(epay.contains(QStringLiteral("sub_pay_method")));
    EXPECT_FALSE(epay.contains(QStringLiteral("quick_pay_id")));
    EXPECT_EQ(events("order_change_paymethod").back()[QStringLiteral("paymethod")].toString(),
              QStringLiteral("epay"));
}

// ---- The panels of the methods --------------------------------------------------------------

TEST_F(CheckoutTest, QrCodePanelFetchesTheImageArmsPollingAndDropsAStaleReply)
{
    const std::string order = makeOrder({}, {QStringLiteral("alipayqr"), QStringLiteral("weixinpayqr")});
    // Both QR methods ask at this one address, so the scripted replies are told apart by their
    // order: the first request takes the one labelled qr and the next takes the one labelled
    // second.
    const QByteArray payments = orderPath(order, "/payments");
    server.script("GET", payments, reply(200, R"({"code":200,"order":{"qrcode":"x","qrcode_img_url":""}})", {}, QStringLiteral("qr")));
    DevServer::Reply second;
    second.hold = QStringLiteral("second");
    second.route = true;
    server.script("GET", payments, second);
    open(order);
    ASSERT_TRUE(server.waitHeld(QStringLiteral("qr")));
    // The panel of the method area waits until the payment's answer is there. The values of
    // payinfo_tab are the enumerators of CCheckoutSelectPage, cast to int for the comparison.
    EXPECT_EQ(tabOf(QStringLiteral("payinfo_tab")), int(CCheckoutSelectPage::kWaiting));
    selectTile(QStringLiteral("weixinpayqr"));
    // The first method's answer comes after the choice changed; it has reached the UI thread
    // once the second method's request is at the server.
    server.release(QStringLiteral("qr"));
    ASSERT_TRUE(server.waitHeld(QStringLiteral("second")));
    formtest::Drain();
    EXPECT_EQ(tabOf(QStringLiteral("payinfo_tab")), int(CCheckoutSelectPage::kWaiting))
        << "the stale answer shows nothing";

    server.release(QStringLiteral("second"));
    // This turns true only if the second answer is matched with the method selected now. Had the
    // stale answer been shown, the panel would have changed before the release.
    ASSERT_TRUE(pump([&] { return tabOf(QStringLiteral("payinfo_tab")) == CCheckoutSelectPage::kQrCode; }));
    EXPECT_EQ(form->GetModel().selectedKey, "weixinpayqr");
    EXPECT_EQ(text(QStringLiteral("qrcode_paymethod_title")), QStringLiteral("weixinpayqr"));
    EXPECT_EQ(find(QStringLiteral("qrcode_paymethod_logo"))->GetBkImage(), QStringLiteral("img/icon_wechatScan.png"));
    // The payment is made on a phone, so the window learns of it through order queries alone.
    // Polling therefore starts together with the code.
    EXPECT_TRUE(pollArmed());
    // The picture is fetched on its own after the panel has been shown, so the panel being there
    // does not yet mean that there is an image.
    ASSERT_TRUE(pump([&] { return !find(QStringLiteral("qrcode_picture"))->GetBkImage().isEmpty(); }));
    EXPECT_TRUE(saveShot(form->GetWidget(), QStringLiteral("CheckoutForm_select_qrcode")));
}

TEST_F(CheckoutTest, BrowserPaymentOpensTheAddressOnceAndConfirmsByOneQuery)
{
    struct Case
    {
        const char *name;
        int status;
        int mainTab;
        QString failure; // result page text, or the toast when the window stays
        int code;
    };
    // The one query after the confirm button decides. Status 4 gives the success page and code 0.
    // Status 6 gives the failure page with the order's reason, and the code stays 4, whereas the
    // same status read by the polling timer is reported as 6. With no usable status the window
    // stays on the select page and a toast says so.
    const Case cases[] = {{"paid", 4, 2, {}, 0},
                          {"status 6", 6, 2, QStringLiteral("订单关闭"), 4},
                          {"no result", 0, 1, QStringLiteral("未查询到支付结果"), 4}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string order = makeOrder();
        // The recorded addresses and queries run on through the loop, so each case compares with
        // the counts at its start and not with zero.
        const int before = browser.Addresses().size();
        const std::size_t queries = callsTo(QLatin1String(kQueryRoute)).size();
        open(order);
        ASSERT_TRUE(pump([&] { return tabOf(QStringLiteral("payinfo_tab")) == CCheckoutSelectPage::kBrowser; }));
        // The browser is opened by the payment's answer without a click. The exact count also
        // catches an address that is opened twice.
        ASSERT_TRUE(pump([&] { return browser.Addresses().size() == before + 1; }));
        const QString address = browser.Addresses().last();
        EXPECT_TRUE(address.endsWith(QStringLiteral("/page/alipay/") + QString::fromStdString(order)));
        if (c.status == 4) {
            EXPECT_TRUE(saveShot(form->GetWidget(), QStringLiteral("CheckoutForm_select_browser")));
        }
        // The link text sends a notification of the type link and not a click. It opens the same
        // address again, so no new payment is requested for it.
        CControlUI *link = find(QStringLiteral("browser_openurl"));
        form->GetPaintManager().SendNotify(link, QStringLiteral("link"), 0);
        ASSERT_TRUE(pump([&] { return browser.Addresses().size() == before + 2; }));
        EXPECT_EQ(browser.Addresses().last(), address);

        // The order's state is set before the button is pressed, so that the single query already
        // reads it. The reason is sent with all three states but is shown for status 6 alone.
        control(QStringLiteral("tolv.order_status"), {{QStringLiteral("order_id"), QString::fromStdString(order)},
                                                      {QStringLiteral("status"), c.status},
                                                      {QStringLiteral("reason"), QStringLiteral("订单关闭")}});
        click(QStringLiteral("browser_confirm_pay"));
        ASSERT_TRUE(waitCalls(QLatin1String(kQueryRoute), queries + 1));
        // The request having arrived is not enough, as its answer is still on the way. The loading
        // cover goes away once it has been handled, and then the page and the code can be read.
        ASSERT_TRUE(pump([&] { return !visible(QStringLiteral("mainloading")); }));
        EXPECT_EQ(mainTab(), c.mainTab);
        // The texts are in different places: the result page has the reason of a closed order, the
        // toast the message of a window that stays. The paid case has neither.
        if (c.mainTab == 2 && c.status == 6) {
            EXPECT_EQ(resultText(QStringLiteral("goods_fail_tips")), c.failure);
        }
        if (c.mainTab == 1) {
            EXPECT_EQ(text(QStringLiteral("toast")), c.failure);
        }
        EXPECT_EQ(form->GetModel().resultCode, c.code);
        ASSERT_NO_FATAL_FAILURE(dispose());
    }
}

TEST_F(CheckoutTest, EpayPaymentOpensItsPayAddress)
{
    const std::string order = makeOrder(Init({{QStringLiteral("default_pay_method"), QStringLiteral("epay")}}));
    open(order);
    ASSERT_TRUE(pump([&] { return tabOf(QStringLiteral("payinfo_tab")) == CCheckoutSelectPage::kBrowser; }));
    ASSERT_TRUE(pump([&] { return browser.Addresses().size() == 1; }));
    EXPECT_TRUE(browser.Addresses()[0].endsWith(QStringLiteral("/page/epay/") + QString::fromStdString(order)));
    // The link control keeps the address in its user data, so a later click on it has the same
    // address at hand.
    EXPECT_EQ(find(QStringLiteral("browser_openurl"))->GetUserData(), browser.Addresses()[0]);
    EXPECT_TRUE(pollArmed());
    const QJsonObject epay = callsTo(QStringLiteral("games/{game}/orders/{order}/payments/epay"))[0];
    // The default cashier type shows epay as a plain method, and its request then has no
    // sub-method, unlike the request in the V3 tests.
    EXPECT_FALSE(epay.contains(QStringLiteral("sub_pay_method"))) << "only in cashier V3";
}

TEST_F(CheckoutTest, InsufficientPointsRechargeAtTheEncodedHttpsAddressAndRefresh)
{
    // At the shown rate of 10 points for 1 yuan the 6.00 order costs 60 points. A balance of 10 is
    // too small and the 10000 set further down is enough.
    control(QStringLiteral("tolv.balance"), {{QStringLiteral("ecard"), 10}});
    // The address already has a query, from=cashier. The form has to add its own parameters to it
    // and not start a second query, which the count of question marks checks below.
    const std::string order = makeOrder(Methods(
        Init({{QStringLiteral("default_pay_method"), QStringLiteral("ecard")}}),
        {{QStringLiteral("ecard"), QJsonObject{{QStringLiteral("deposite_url"),
                                                QStringLiteral("https://localhost/page/deposit?from=cashier")}}}}));
    open(order);
    ASSERT_EQ(tabOf(QStringLiteral("payinfo_tab")), int(CCheckoutSelectPage::kPoints));
    EXPECT_EQ(text(QStringLiteral("point_confirm_pay")), QStringLiteral("去充值"));
    EXPECT_EQ(text(QStringLiteral("point_tip_text")), QStringLiteral("点数余额  10点 (1元=10点)"));
    // The refresh button appears after the recharge page has been opened, as the balance can't
    // have changed for that reason before.
    EXPECT_FALSE(visible(QStringLiteral("point_refresh_btn"))) << "no refresh before a recharge";
    EXPECT_TRUE(saveShot(form->GetWidget(), QStringLiteral("CheckoutForm_select_points_insufficient")));

    click(QStringLiteral("point_confirm_pay"));
    ASSERT_TRUE(pump([&] { return browser.Addresses().size() == 1; }));
    const QUrl recharge(browser.Addresses()[0]);
    EXPECT_EQ(recharge.scheme(), QStringLiteral("https"));
    const QUrlQuery query(recharge);
    EXPECT_EQ(query.queryItemValue(QStringLiteral("from")), QStringLiteral("cashier"));
    // The token is compared in its decoded form, because characters that have a meaning in a query
    // are percent-encoded in the address itself.
    EXPECT_EQ(query.queryItemValue(QStringLiteral("token"), QUrl::FullyDecoded), QString::fromStdString(user.token));
    EXPECT_EQ(query.queryItemValue(QStringLiteral("cv")), QStringLiteral("c4.17.2"));
    EXPECT_EQ(browser.Addresses()[0].count(QLatin1Char('?')), 1);
    EXPECT_TRUE(visible(QStringLiteral("point_refresh_btn")));

    // The balance is still 10 at this point. The first refresh shows that an unchanged balance
    // leaves the recharge button and the refresh button in place.
    click(QStringLiteral("point_refresh_btn"));
    ASSERT_TRUE(waitCalls(QStringLiteral("games/{game}/orders/{order}/user_ecard_balance"), 1));
    ASSERT_TRUE(pump([&] { return visible(QStringLiteral("point_refresh_btn")); }));
    EXPECT_EQ(text(QStringLiteral("point_confirm_pay")), QStringLiteral("去充值")) << "still insufficient";

    control(QStringLiteral("tolv.balance"), {{QStringLiteral("ecard"), 10000}});
    click(QStringLiteral("point_refresh_btn"));
    ASSERT_TRUE(waitCalls(QStringLiteral("games/{game}/orders/{order}/user_ecard_balance"), 2));
    // The button's text is awaited and not just the request: it changes when the reply has been
    // merged into the model and the panel has been filled again.
    ASSERT_TRUE(pump([&] { return text(QStringLiteral("point_confirm_pay")) == QStringLiteral("立即支付"); }));
    EXPECT_FALSE(visible(QStringLiteral("point_refresh_btn")));
    EXPECT_EQ(text(QStringLiteral("point_tip_text")), QStringLiteral("点数余额  10000点 (1元=10点)"));
    // The refresh reaches further than the panel, as the tile in the grid takes the description of
    // the balance reply.
    EXPECT_EQ(tilePart(QStringLiteral("ecard"), QStringLiteral("paymethod_comment"))->GetText(),
              QStringLiteral("一卡通余额"));
}

TEST_F(CheckoutTest, RechargeAddressOtherThanHttpsIsRefusedWithoutItsQuery)
{
    control(QStringLiteral("tolv.balance"), {{QStringLiteral("ecard"), 10}});
    // The plain http scheme is what differs from the address in the test above. The query has a
    // recognisable word, so its absence from the log can be checked.
    open(makeOrder(Methods(Init({{QStringLiteral("default_pay_method"), QStringLiteral("ecard")}}),
                           {{QStringLiteral("ecard"), QJsonObject{{QStringLiteral("deposite_url"),
                                                                   QStringLiteral("http://localhost/deposit?k=secret")}}}})));
    click(QStringLiteral("point_confirm_pay"));
    EXPECT_TRUE(logged("recharge address refused [http://localhost/deposit]"));
    EXPECT_FALSE(logged("secret"));
    // An opening of the browser could still be queued, so the queue is emptied before the list is
    // expected to be empty.
    formtest::Drain();
    EXPECT_TRUE(browser.Addresses().isEmpty());
}

// ---- Points with verification ---------------------------------------------------------------

class CheckoutPointsTest : public CheckoutTest
{
protected:
    // A points order whose apply answers with `apply` (pwd_check, need_to_verify, can_verify,
    // passprotect_info; the role's defaults ask for everything) and whose payment with factors
    // answers `payment` (its status and reason); the verify overlay opened.
    void openVerify(const QJsonObject &apply = {}, const QJsonObject &payment = {})
    {
        // The apply members go under their own key, because they shape the answer to the first
        // click on pay. The payment members are put at the top level of the shape, next to init,
        // where payment_status and query_statuses are expected.
        QJsonObject shape = Init({{QStringLiteral("default_pay_method"), QStringLiteral("ecard")}});
        shape.insert(QStringLiteral("apply"), apply);
        for (auto it = payment.begin(); it != payment.end(); ++it)
            shape.insert(it.key(), it.value());
        order = makeOrder(shape);
        open(order);
        ASSERT_EQ(tabOf(QStringLiteral("payinfo_tab")), int(CCheckoutSelectPage::kPoints));
        click(QStringLiteral("point_confirm_pay"));
        // The overlay appears with the apply's reply and not with the click. A failed ASSERT in
        // this helper leaves just the helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE to
        // stop as well.
        ASSERT_TRUE(pump([&] { return visible(QStringLiteral("checkout_verify_page")); }));
    }
    // Sets the text of an edit directly, without key events. The local variable hides the
    // fixture's control() function, which therefore can't be called by that name in this body.
    void type(const QString &edit, const QString &value)
    {
        CControlUI *control = find(edit);
        ASSERT_NE(control, nullptr);
        control->SetText(value);
    }
    // The verify grid's option of a method kind (0 mobile, 1 card, 2 token).
    void chooseMethod(int kind)
    {
        // The option is found by its logo and not by its place, because the apply decides which
        // methods are in the grid. kind is used as an index into the array below and has to be 0,
        // 1 or 2. If no row has the logo, the test fails here and not later at an edit that isn't
        // shown.
        auto *grid = dynamic_cast<CContainerUI *>(find(QStringLiteral("passprotect_payverifymethodgrid")));
        ASSERT_NE(grid, nullptr);
        static const char *const logos[] = {"icon_mobile_verify", "icon_safety_card_verify", "icon_sorrel_verify"};
        for (int i = 0; i < grid->GetCount(); ++i) {
            CControlUI *logo = form->GetPaintManager().FindSubControlByName(grid->GetItemAt(i), QStringLiteral("payverifymethodlogo"));
            if (logo && logo->GetBkImage().contains(QLatin1String(logos[kind]))) {
                form->GetPaintManager().FindSubControlByName(grid->GetItemAt(i), QStringLiteral("payverifymethodoption"))->Activate();
                return;
            }
        }
        FAIL() << "no method of kind " << kind;
    }
    // Returns -1 if the grid isn't there, so that a missing control can be told from a grid
    // without methods.
    int verifyMethodCount()
    {
        auto *grid = dynamic_cast<CContainerUI *>(find(QStringLiteral("passprotect_payverifymethodgrid")));
        return grid ? grid->GetCount() : -1;
    }
    // The latest payment with factors, or an empty object if none was sent. Reading a member of
    // the empty object gives an empty value and no crash, so a test should wait for the call
    // first.
    QJsonObject lastPayment()
    {
        const std::vector<QJsonObject> payments = callsTo(QStringLiteral("games/{game}/orders/{order}/payments/{method}"));
        return payments.empty() ? QJsonObject() : payments.back();
    }
    // Calls are recorded under the pattern with its placeholders, while server.requestsTo takes
    // the real path, such as /payments/ecard. The apply goes to /payments without a method and is
    // not counted here.
    static constexpr const char kPaymentRoute[] = "games/{game}/orders/{order}/payments/{method}";

    std::string order;
};

TEST_F(CheckoutPointsTest, PasswordThenVerificationSendsBothAndPays)
{
    ASSERT_NO_FATAL_FAILURE(openVerify());
    // In the overlay main_tab is 0 for the password, 1 for the second check, 2 for the page saying
    // that it can't be done and 3 for the help page.
    EXPECT_EQ(tabOf(QStringLiteral("main_tab")), 0);
    EXPECT_TRUE(visible(QStringLiteral("formmask")));
    EXPECT_TRUE(saveShot(form->GetWidget(), QStringLiteral("CheckoutForm_verify_password")));
    // Confirming the empty edit is refused in the form itself with a message beside the edit. The
    // overlay stays on the password and nothing is sent.
    clickShown(QStringLiteral("confirm"));
    EXPECT_EQ(text(QStringLiteral("password_errormsg")), QStringLiteral("请输入密码"));
    type(QStringLiteral("password_pwdedit"), QStringLiteral("pay-1234"));
    clickShown(QStringLiteral("confirm"));
    // A password that is filled in leads straight to the second check. It is not sent yet: it goes
    // out together with the second factor in one payment.
    ASSERT_EQ(tabOf(QStringLiteral("main_tab")), 1);
    EXPECT_EQ(verifyMethodCount(), 3);
    // passprotect_tab has the same numbers as chooseMethod: 0 mobile, 1 card, 2 token.
    EXPECT_EQ(tabOf(QStringLiteral("passprotect_tab")), 0) << "the secure mobile comes first";
    EXPECT_TRUE(text(QStringLiteral("passprotect_payverifymobile")).startsWith(QStringLiteral("安全手机138****")));
    // The card's three coordinates are A1, B2 and C3, and the second label shows the middle one.
    EXPECT_EQ(text(QStringLiteral("passprotect_payverifycos2")), QStringLiteral("B2"));
    EXPECT_TRUE(saveShot(form->GetWidget(), QStringLiteral("CheckoutForm_verify_security")));
    ASSERT_NO_FATAL_FAILURE(chooseMethod(2));
    EXPECT_EQ(tabOf(QStringLiteral("passprotect_tab")), 2);
    type(QStringLiteral("passprotect_payverifyvornedit"), QStringLiteral("135790"));
    clickShown(QStringLiteral("confirm"));
    ASSERT_TRUE(waitCalls(QLatin1String(kPaymentRoute), 1));
    ASSERT_TRUE(pump([&] { return mainTab() == 2; }));
    EXPECT_FALSE(visible(QStringLiteral("checkout_verify_page")));
    EXPECT_EQ(tabOf(QStringLiteral("result_tab")), 1);
    const QJsonObject payment = lastPayment();
    EXPECT_EQ(payment[QStringLiteral("passwd")].toString(), QStringLiteral("pay-1234"));
    EXPECT_EQ(payment[QStringLiteral("pptype")].toString(), QStringLiteral("otp"));
    EXPECT_EQ(payment[QStringLiteral("otppwd")].toString(), QStringLiteral("135790"));
    // The coordinates are sent although the token was chosen, so they depend on the apply having
    // offered the card and not on the selected method.
    EXPECT_EQ(payment[QStringLiteral("cos")].toString(), QStringLiteral("A1;B2;C3"));
    EXPECT_EQ(form->GetModel().resultCode, 0);
    // The password and the code have been typed and sent by now, so this would find them if one of
    // the steps had written them to the log.
    EXPECT_FALSE(logged("pay-1234"));
    EXPECT_FALSE(logged("135790"));
}

TEST_F(CheckoutPointsTest, InputChecksRefuseWithTheirMessages)
{
    struct Case
    {
        int kind;
        const char *edit;
        QString value;
        QString toast; // empty: accepted and sent
    };
    // An empty edit and a wrong length have different messages. The card refuses 2 and 10 digits
    // and takes 6, and the mobile and token codes refuse 5. The accepted value has to be the last
    // case, because it sends the payment and the checks of the others expect that none has been
    // sent.
    const Case cases[] = {
        {0, "passprotect_payverifysmsedit", QString(), QStringLiteral("请输入短信验证码")},
        {0, "passprotect_payverifysmsedit", QStringLiteral("12345"), QStringLiteral("短信验证码格式错误")},
        {1, "passprotect_payverifycosedit", QStringLiteral("12"), QStringLiteral("密保卡密码格式错误")},
        {1, "passprotect_payverifycosedit", QStringLiteral("1234567890"), QStringLiteral("密保卡密码格式错误")},
        {2, "passprotect_payverifyvornedit", QString(), QStringLiteral("请输入Tessiv动态码")},
        {2, "passprotect_payverifyvornedit", QStringLiteral("13579"), QStringLiteral("Tessiv动态码格式错误")},
        {1, "passprotect_payverifycosedit", QStringLiteral("172839"), QString()},
    };
    ASSERT_NO_FATAL_FAILURE(openVerify(QJsonObject{{QStringLiteral("pwd_check"), false}}));
    ASSERT_EQ(tabOf(QStringLiteral("main_tab")), 1) << "no password asked";
    for (const Case &c : cases) {
        SCOPED_TRACE(c.value.toStdString());
        ASSERT_NO_FATAL_FAILURE(chooseMethod(c.kind));
        type(QString::fromLatin1(c.edit), c.value);
        clickShown(QStringLiteral("confirm"));
        if (!c.toast.isEmpty()) {
            EXPECT_TRUE(visible(QStringLiteral("toastwrapper")));
            EXPECT_EQ(text(QStringLiteral("toast")), c.toast);
            EXPECT_TRUE(callsTo(QLatin1String(kPaymentRoute)).empty());
            // The toast is gone after two seconds of timer time. Without this step the next case
            // could find the old toast still visible and take it for its own.
            advance(2000);
            EXPECT_FALSE(visible(QStringLiteral("toastwrapper")));
        }
    }
    ASSERT_TRUE(waitCalls(QLatin1String(kPaymentRoute), 1));
    EXPECT_EQ(lastPayment()[QStringLiteral("ppcpwd")].toString(), QStringLiteral("172839"));
    // A missing member reads as an empty string too, so this holds whether the password is sent
    // empty or left out.
    EXPECT_EQ(lastPayment()[QStringLiteral("passwd")].toString(), QString());
}

TEST_F(CheckoutPointsTest, SmsCodeIsAcceptedAndItsCountdownRunsOverHideAndReopen)
{
    ASSERT_NO_FATAL_FAILURE(openVerify(QJsonObject{{QStringLiteral("pwd_check"), false}}));
    click(QStringLiteral("passprotect_payverifysendsms"));
    // The button is disabled by the click itself, before the server has answered, so a second code
    // can't be asked for in the meantime.
    EXPECT_FALSE(find(QStringLiteral("passprotect_payverifysendsms"))->IsEnabled());
    ASSERT_TRUE(waitCalls(QStringLiteral("api/users/common/send_sms"), 1));
    const unsigned timer = CCheckoutVerifyPage::kCountdownTimer;
    // The countdown starts with the reply and not with the click. Moving the time on before the
    // timer runs would lose a second and shift all the numbers below.
    ASSERT_TRUE(pump([&] { return timers.IsRunning({find(QStringLiteral("checkout_verify_page")), timer}); }));
    advance(1000);
    // The countdown begins at 60, so the first second shows 59.
    EXPECT_EQ(text(QStringLiteral("passprotect_payverifysendsms")), QStringLiteral("已发送 (59)"));
    clickShown(QStringLiteral("close"));
    EXPECT_FALSE(visible(QStringLiteral("checkout_verify_page")));
    // This second passes while the overlay is hidden. The reopened page shows 58, so the timer
    // went on running and the countdown was not started anew.
    advance(1000);
    click(QStringLiteral("point_confirm_pay"));
    ASSERT_TRUE(pump([&] { return visible(QStringLiteral("checkout_verify_page")); }));
    EXPECT_EQ(text(QStringLiteral("passprotect_payverifysendsms")), QStringLiteral("已发送 (58)"));
    // The loop runs from 3 to 59, which is 57 seconds: 58 - 57 = 1. The second after the loop is
    // the sixtieth and gives the button its first text back.
    for (int second = 3; second < 60; ++second)
        advance(1000);
    EXPECT_EQ(text(QStringLiteral("passprotect_payverifysendsms")), QStringLiteral("已发送 (1)"));
    advance(1000);
    EXPECT_EQ(text(QStringLiteral("passprotect_payverifysendsms")), QStringLiteral("获取验证码"));
    EXPECT_TRUE(find(QStringLiteral("passprotect_payverifysendsms"))->IsEnabled());

    const std::string code = smsCode(user.id);
    ASSERT_FALSE(code.empty());
    type(QStringLiteral("passprotect_payverifysmsedit"), QString::fromStdString(code));
    clickShown(QStringLiteral("confirm"));
    ASSERT_TRUE(waitCalls(QLatin1String(kPaymentRoute), 1));
    ASSERT_TRUE(pump([&] { return mainTab() == 2; }));
    EXPECT_EQ(lastPayment()[QStringLiteral("smspwd")].toString(), QString::fromStdString(code));
    EXPECT_EQ(form->GetModel().resultCode, 0);
}

TEST_F(CheckoutPointsTest, CannotVerifyPageHelpAndCloseGoBack)
{
    // can_verify false leads to the page that can only point the player elsewhere. The password is
    // switched off so that this page comes up at once.
    ASSERT_NO_FATAL_FAILURE(openVerify(QJsonObject{{QStringLiteral("pwd_check"), false},
                                                   {QStringLiteral("can_verify"), false}}));
    EXPECT_EQ(tabOf(QStringLiteral("main_tab")), 2);
    EXPECT_TRUE(saveShot(form->GetWidget(), QStringLiteral("CheckoutForm_verify_cannot")));
    form->GetPaintManager().SendNotify(find(QStringLiteral("payverifyerror")), QStringLiteral("link"), 0);
    ASSERT_TRUE(pump([&] { return browser.Addresses().size() == 1; }));
    EXPECT_EQ(browser.Addresses()[0], QStringLiteral("https://localhost/page/account_security"));
    clickShown(QStringLiteral("close"));
    EXPECT_FALSE(visible(QStringLiteral("checkout_verify_page")));
    EXPECT_EQ(mainTab(), 1) << "the select page stays";

    // The same order gets a new apply answer without can_verify false. Clicking pay again applies
    // anew and now reaches the second check, in the same window.
    control(QStringLiteral("tolv.order_shape"), {{QStringLiteral("order_id"), QString::fromStdString(order)},
                                                 {QStringLiteral("apply"), QJsonObject{{QStringLiteral("pwd_check"), false}}}});
    click(QStringLiteral("point_confirm_pay"));
    // Both conditions are needed, because the overlay still remembers the page of its last showing
    // until the new reply has set it.
    ASSERT_TRUE(pump([&] { return visible(QStringLiteral("checkout_verify_page")) && tabOf(QStringLiteral("main_tab")) == 1; }));
    click(QStringLiteral("passprotect_payverifyquestion"));
    EXPECT_EQ(tabOf(QStringLiteral("main_tab")), 3);
    // The close button depends on the page: on the help page it returns to the second check, while
    // on the page that can't verify it hid the whole overlay above.
    clickShown(QStringLiteral("close"));
    EXPECT_EQ(tabOf(QStringLiteral("main_tab")), 1) << "close on the help page goes back";
    EXPECT_TRUE(visible(QStringLiteral("checkout_verify_page")));
}

TEST_F(CheckoutPointsTest, ReplyStatusSixWithoutAnOrderReasonToastsTheReplyReason)
{
    // Under passprotect_info the key 0 stands for the token, while the grid's kinds and tabs give
    // the token the number 2. The two numberings must not be mixed up.
    ASSERT_NO_FATAL_FAILURE(openVerify(
        QJsonObject{{QStringLiteral("pwd_check"), false},
                    {QStringLiteral("passprotect_info"), QJsonObject{{QStringLiteral("0"), QJsonObject{{QStringLiteral("enable"), true}}}}}},
        QJsonObject{{QStringLiteral("payment_status"), 6}}));
    EXPECT_EQ(verifyMethodCount(), 1);
    EXPECT_EQ(tabOf(QStringLiteral("passprotect_tab")), 2) << "only the token";
    type(QStringLiteral("passprotect_payverifyvornedit"), QStringLiteral("135790"));
    clickShown(QStringLiteral("confirm"));
    ASSERT_TRUE(waitCalls(QLatin1String(kPaymentRoute), 1));
    ASSERT_TRUE(pump([&] { return visible(QStringLiteral("toastwrapper")); }));
    // The order in the reply has status 6 but no reason of its own, so the toast falls back to the
    // reason of the reply, which here is the text of a successful request.
    EXPECT_EQ(text(QStringLiteral("toast")), QStringLiteral("请求成功"));
    EXPECT_TRUE(visible(QStringLiteral("checkout_verify_page"))) << "the overlay stays";
    EXPECT_FALSE(lastPayment().contains(QStringLiteral("cos"))) << "no card, no coordinates";
}

TEST_F(CheckoutPointsTest, ProcessingReplyPollsUntilTheOrderEnds)
{
    struct Case
    {
        const char *name;
        QJsonArray statuses;
        int code;
    };
    // The statuses are what the order queries answer in turn. In the first case 5 keeps the
    // polling going and the 6 after it ends it; the other two end with their first status. 6 and 7
    // are reported as they are, and 4 as 0.
    const Case cases[] = {{"status 6", {5, 6}, 6}, {"status 7", {7}, 7}, {"paid", {4}, 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // With need_to_verify false the password alone completes the payment. Its reply has status
        // 5, so the result page is shown in its loading state and the order is polled.
        ASSERT_NO_FATAL_FAILURE(openVerify(QJsonObject{{QStringLiteral("need_to_verify"), false}},
                                           QJsonObject{{QStringLiteral("payment_status"), 5},
                                                       {QStringLiteral("query_statuses"), c.statuses}}));
        type(QStringLiteral("password_pwdedit"), QStringLiteral("pay-1234"));
        clickShown(QStringLiteral("confirm"));
        ASSERT_TRUE(pump([&] { return mainTab() == 2 && pollArmed(); }));
        EXPECT_EQ(tabOf(QStringLiteral("result_tab")), 0);
        EXPECT_FALSE(visible(QStringLiteral("checkout_verify_page")));
        // A failing query is ignored and a later tick asks again. A 4xx: a 5xx would be resent
        // through HTTP-DNS once its lookup answers, and the resend would take the next status.
        server.script("GET", orderPath(order, ".json"), reply(429, R"({"code":500,"reason":"busy"})"));
        // This tick takes the scripted failure, so none of the case's statuses is used up by it.
        // The code is still 4 afterwards.
        ASSERT_NO_FATAL_FAILURE(tickUntilQueried());
        EXPECT_EQ(form->GetModel().resultCode, 4);
        // Runs at most as many ticks as there are statuses and stops earlier when the polling has
        // ended, since no query would come after that.
        for (int tick = 0; tick < c.statuses.size() && pollArmed(); ++tick)
            ASSERT_NO_FATAL_FAILURE(tickUntilQueried());
        ASSERT_TRUE(pump([&] { return !pollArmed(); }));
        EXPECT_EQ(form->GetModel().resultCode, c.code);
        // A result has been reached, so starting the polling once more must not bring the timer
        // back and replace the outcome.
        form->StartOrderPolling();
        EXPECT_FALSE(pollArmed()) << "armed once in the window's life";
        ASSERT_NO_FATAL_FAILURE(dispose());
    }
}

// Points that need neither a password nor a second check: the apply's reply pays at once. A
// second click while the first is on its way sends nothing.
TEST_F(CheckoutPointsTest, ADoubleClickOnPayAppliesAndPaysOnce)
{
    // openVerify can't be used here, as it waits for the overlay and this order never shows it:
    // the apply asks for neither factor.
    QJsonObject shape = Init({{QStringLiteral("default_pay_method"), QStringLiteral("ecard")}});
    shape.insert(QStringLiteral("apply"), QJsonObject{{QStringLiteral("pwd_check"), false},
                                                      {QStringLiteral("need_to_verify"), false}});
    order = makeOrder(shape);
    open(order);
    ASSERT_EQ(tabOf(QStringLiteral("payinfo_tab")), int(CCheckoutSelectPage::kPoints));
    // There is no wait between the two clicks, so the second one comes while the apply of the
    // first is unanswered.
    click(QStringLiteral("point_confirm_pay"));
    click(QStringLiteral("point_confirm_pay"));
    ASSERT_TRUE(waitCalls(QLatin1String(kPaymentRoute), 1));
    ASSERT_TRUE(pump([&] { return mainTab() == 2 && form->GetModel().resultCode == 0; }));
    click(QStringLiteral("closebtn"));
    ASSERT_TRUE(waitResult());
    // Counted after the window has reported its result, so a repeated request had time to arrive.
    // The apply and the payment have separate paths and each must be there once.
    EXPECT_EQ(server.requestsTo(orderPath(order, "/payments")).size(), 1);
    EXPECT_EQ(server.requestsTo(orderPath(order, "/payments/ecard")).size(), 1);
    EXPECT_EQ(payResults(), std::vector<std::string>{"0"});
}

// The verify overlay's confirm: one payment however often it is pressed before the reply.
TEST_F(CheckoutPointsTest, ADoubleClickOnTheVerifiedPaymentPaysOnce)
{
    // The password page is the last one before the payment here, so its confirm button sends the
    // payment, and pressing it twice is the case under test.
    ASSERT_NO_FATAL_FAILURE(openVerify(QJsonObject{{QStringLiteral("need_to_verify"), false}}));
    type(QStringLiteral("password_pwdedit"), QStringLiteral("pay-1234"));
    clickShown(QStringLiteral("confirm"));
    clickShown(QStringLiteral("confirm"));
    ASSERT_TRUE(waitCalls(QLatin1String(kPaymentRoute), 1));
    ASSERT_TRUE(pump([&] { return mainTab() == 2 && form->GetModel().resultCode == 0; }));
    // The result is shown already, but a second payment could still be queued on the UI thread. It
    // is run before the requests are counted.
    drainUiThread();
    EXPECT_EQ(server.requestsTo(orderPath(order, "/payments/ecard")).size(), 1);
}

// A payment refused as "订单已结束", or one whose reply was lost, may have been charged: the
// order's status decides, and the lost one is never sent again.
TEST_F(CheckoutPointsTest, APaymentWithoutASuccessReplyIsReadBackThroughTheOrder)
{
    // A reply that breaks the connection: the payment has reached the server and the form can't
    // know what became of it.
    DevServer::Reply lost;
    lost.reset = true;
    struct Case
    {
        const char *name;
        DevServer::Reply payment;
        int status; // of the order when it is read back
        int code;   // reported to the game
    };
    // The order's status gives the code and not the refusal: an ended order reads back as 4 and
    // counts as paid, or as 7 and is reported as 7. The wrong password leaves the order at status
    // 1, unpaid, and gives the general failure 1. The lost reply with status 4 ends as paid,
    // without a second payment.
    const Case cases[] = {
        {"ended, paid", reply(400, R"({"code":9013,"reason":"订单已结束"})"), 4, 0},
        {"ended, closed", reply(400, R"({"code":9013,"reason":"订单已结束"})"), 7, 7},
        {"refused, open", reply(400, R"({"code":9012,"reason":"支付密码错误"})"), 1, 1},
        {"lost, paid", lost, 4, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QJsonObject shape = Init({{QStringLiteral("default_pay_method"), QStringLiteral("ecard")}});
        shape.insert(QStringLiteral("apply"),
                     QJsonObject{{QStringLiteral("pwd_check"), false},
                                 {QStringLiteral("need_to_verify"), false}});
        shape.insert(QStringLiteral("query_statuses"), QJsonArray{c.status});
        order = makeOrder(shape);
        server.script("GET", orderPath(order, "/payments/ecard"), c.payment, 2);
        open(order);
        click(QStringLiteral("point_confirm_pay"));
        // The model starts at 4, and none of the cases ends with it, so leaving 4 means that a
        // result has been reached.
        ASSERT_TRUE(pump([&] { return form->GetModel().resultCode != 4; }));
        drainUiThread();
        EXPECT_EQ(form->GetModel().resultCode, c.code);
        EXPECT_EQ(server.requestsTo(orderPath(order, "/payments/ecard")).size(), 1)
            << "never resent";
        // The reports to the game add up over the cases, so the test waits for the list to grow
        // and then reads its last entry.
        const std::size_t reported = payResults().size();
        click(QStringLiteral("closebtn"));
        ASSERT_TRUE(pump([&] { return payResults().size() > reported; }));
        EXPECT_EQ(payResults().back(), std::to_string(c.code));
        ASSERT_NO_FATAL_FAILURE(dispose());
    }
}

// ---- Results, polling and analytics ---------------------------------------------------------

TEST_F(CheckoutTest, PollingResultOfStatusSixOrSevenIsItsOwnCode)
{
    // Here the polling timer reads the status, and 6 and 7 become the result code themselves. The
    // browser's confirm button treats status 6 differently and leaves the code at 4.
    for (const int status : {6, 7}) {
        SCOPED_TRACE(status);
        // With alipayqr as the single method the QR panel opens by itself, and that panel is what
        // starts the polling.
        const std::string order = makeOrder(QJsonObject{{QStringLiteral("query_statuses"), QJsonArray{status}}},
                                            {QStringLiteral("alipayqr")});
        open(order);
        ASSERT_TRUE(pump([&] { return pollArmed(); }));
        ASSERT_NO_FATAL_FAILURE(tickUntilQueried());
        ASSERT_TRUE(pump([&] { return mainTab() == 2; }));
        EXPECT_EQ(form->GetModel().resultCode, status);
        EXPECT_FALSE(pollArmed());
        ASSERT_NO_FATAL_FAILURE(dispose());
    }
}

TEST_F(CheckoutTest, APollReplyAfterAResultStillShowsItsResult)
{
    const std::string order = makeOrder({}, {QStringLiteral("alipayqr")});
    open(order);
    ASSERT_TRUE(pump([&] { return pollArmed(); }));
    server.script("GET", orderPath(order, ".json"),
                  reply(200, R"({"code":200,"order":{"id":"x","status":4,"amount_to_display":"6.00"}})", {},
                        QStringLiteral("poll")));
    // One interval makes the timer send its query. The reply is held, so the query is still open
    // while the failure is shown next.
    advance(CCheckoutForm::kPollIntervalMs);
    ASSERT_TRUE(server.waitHeld(QStringLiteral("poll")));
    form->ShowResultFailure({1, "shown"}, "shown");
    EXPECT_EQ(form->GetModel().resultCode, 1);
    // A second interval passes with the query still open. The count stays at 1, so it was the
    // result that stopped the timer.
    advance(CCheckoutForm::kPollIntervalMs);
    EXPECT_EQ(orderQueries(), 1) << "the timer stopped with the result";
    server.release(QStringLiteral("poll"));
    // The open query is not dropped with the timer. Its status 4 replaces the failure shown in the
    // meantime, and the code goes from 1 to 0: a payment known to be made wins over an earlier
    // failure.
    ASSERT_TRUE(pump([&] { return form->GetModel().resultCode == 0; }));
    EXPECT_EQ(tabOf(QStringLiteral("result_tab")), 1);
    EXPECT_TRUE(saveShot(form->GetWidget(), QStringLiteral("CheckoutForm_result_success")));
}

TEST_F(CheckoutTest, ResultStatesGrowThePageNameAcrossWindows)
{
    const std::string order = makeOrder(QJsonObject{{QStringLiteral("query_statuses"), QJsonArray{4}}},
                                        {QStringLiteral("alipayqr")});
    open(order);
    // The loading state is set by hand before the polling ends, so the page name passes through
    // both of its additions.
    form->ShowResultLoading();
    EXPECT_TRUE(saveShot(form->GetWidget(), QStringLiteral("CheckoutForm_result_loading")));
    ASSERT_TRUE(pump([&] { return pollArmed(); }));
    ASSERT_NO_FATAL_FAILURE(tickUntilQueried());
    ASSERT_TRUE(pump([&] { return tabOf(QStringLiteral("result_tab")) == 1; }));
    const QStringList views = pageViews();
    EXPECT_EQ(views.value(0), QStringLiteral("order_checkstand_2"));
    EXPECT_TRUE(views.contains(QStringLiteral("order_checkstand_2_pay_loading")));
    // Every result state adds its own ending to the name so far: order_checkstand_2, then
    // _pay_loading, then _pay_success after that.
    EXPECT_TRUE(views.contains(QStringLiteral("order_checkstand_2_pay_loading_pay_success")));
    click(QStringLiteral("btn_backto_game"));
    ASSERT_TRUE(waitResult());
    EXPECT_EQ(payResults(), std::vector<std::string>{"0"});
    const std::vector<QJsonObject> finishes = events("order_finish");
    ASSERT_EQ(finishes.size(), 1u);
    EXPECT_EQ(finishes[0][QStringLiteral("result")].toString(), QStringLiteral("success"));
    EXPECT_EQ(finishes[0][QStringLiteral("pay_method")].toString(), QStringLiteral("alipayqr"));
    // One event has to carry both the button and the full page name. Other clicks may be recorded
    // too, so the loop looks for a match and does not depend on the position. The loop variable
    // hides the fixture's click() inside the loop.
    bool returnClicked = false;
    for (const QJsonObject &click : events("click"))
        returnClicked |= click[QStringLiteral("button_name")].toString() == QStringLiteral("return")
                         && click[QStringLiteral("page_name")].toString()
                                == QStringLiteral("order_checkstand_2_pay_loading_pay_success");
    EXPECT_TRUE(returnClicked);
    ASSERT_NO_FATAL_FAILURE(dispose());

    // The new window doesn't begin again at order_checkstand_2, so the page name lives longer than
    // the form that extended it.
    open(makeOrder());
    EXPECT_EQ(pageViews().last(), QStringLiteral("order_checkstand_2_pay_loading_pay_success"))
        << "a later window starts from the name the previous one left";
}

TEST_F(CheckoutTest, GameClosePayReportsTheWindowsOwnCode)
{
    open(makeOrder());
    ASSERT_EQ(mainTab(), 1);
    // The game passes 2, but the window reports what it knows itself: no result was reached, so 4.
    // The analytics event has no value for an open outcome and says fail.
    form->CloseWithCode(2);
    ASSERT_TRUE(waitResult());
    EXPECT_EQ(payResults(), std::vector<std::string>{"4"});
    EXPECT_EQ(events("order_finish").back()[QStringLiteral("result")].toString(), QStringLiteral("fail"));
    EXPECT_FALSE(core.IsFormVisible());
}

TEST_F(CheckoutTest, EveryCheckoutLayoutOpensWithoutAMissingControl)
{
    // The one-step flag brings the cashier's and the offer's layouts up together, so one look at
    // the log covers both.
    open(makeOrder(Init({{QStringLiteral("is_allow_one_step_payment"), 1}})));
    ASSERT_NE(oneStep(), nullptr);
    EXPECT_FALSE(logged("ctrl missed"));
    EXPECT_FALSE(logged("layout missed"));
}

// ---- Start-up without the session's records -------------------------------------------------

class CheckoutWithoutSessionTest : public RoleTest
{
protected:
    // Opens the cashier for an order of the player and waits for the game's result.
    void openAndWait()
    {
        const std::uintptr_t window = gameWindow.Handle();
        core.SetOption("tolv_option_parent_hwnd", &window);
        form = std::make_unique<CCheckoutForm>("ord-1");
        ASSERT_TRUE(formtest::OpenPayWindow(*form, {gameWindow.Handle()}));
        ASSERT_TRUE(pump([&] { return !game.callsOf(3).empty(); }));
        EXPECT_EQ(game.callsOf(3)[0].arguments[0], "1");
        EXPECT_EQ(form->GetModel().resultCode, 1);
        for (const QJsonValue &call : control(QStringLiteral("tolv.calls"))[QStringLiteral("calls")].toArray())
            EXPECT_NE(call.toObject()[QStringLiteral("route")].toString(), QLatin1String(kInitRoute));
    }
    // Queued work is run while the form still exists, then the form is destroyed, and the role is
    // taken down last. In another order a queued callback or the form's destructor could reach
    // something that is already gone.
    void TearDown() override
    {
        formtest::Drain();
        form.reset();
        RoleTest::TearDown();
    }

    // Members are destroyed in reverse order, so the form would go before the window and the skin
    // it uses even if TearDown had not reset it.
    formtest::ScopedEmbeddedSkin skin;
    formtest::GameWindow gameWindow;
    std::unique_ptr<CCheckoutForm> form;
};

TEST_F(CheckoutWithoutSessionTest, WithoutADeviceTheWindowClosesWithOne)
{
    ASSERT_NO_FATAL_FAILURE(signIn()); // a device of its own, not the core's
    SetCurrentUser(user);
    ASSERT_NO_FATAL_FAILURE(openAndWait());
}

TEST_F(CheckoutWithoutSessionTest, WithAnUncachedConfigurationTheWindowClosesWithOne)
{
    // Now the core has its device, which leaves the configuration as the missing record. A failed
    // ASSERT inside the lambda leaves just the lambda, and the test goes on after it.
    onNetThread([&] {
        std::string error;
        ASSERT_TRUE(core.GetDeviceInfo(device, error, true)) << error;
    });
    ASSERT_NO_FATAL_FAILURE(signInBySms());
    SetCurrentUser(user);
    ASSERT_NO_FATAL_FAILURE(openAndWait());
}

// ---- The model ------------------------------------------------------------------------------

TEST(CheckoutModel, FormatPriceGivesTheYuanSignOnlyForCny)
{
    // The comparison with CNY is exact: cny in small letters is treated like a foreign currency
    // and printed as it is. An empty currency leaves the space in front of the price.
    const std::pair<const char *, const char *> cases[] = {
        {"CNY", "￥ 6.00"}, {"cny", "cny 6.00"}, {"USD", "USD 6.00"}, {"", " 6.00"}};
    for (const auto &[currency, expected] : cases)
        EXPECT_EQ(CheckoutModel::FormatPrice(currency, "6.00"), expected) << currency;
}

TEST(CheckoutModel, PayKeyIsTheSelectedSubMethodOnlyInCashierV3WithAValidIndex)
{
    struct Case
    {
        const char *name;
        bool v3;
        int index;
        const char *key;
    };
    // The list has two entries, so 1 is the last valid index, 2 is one past the end and -1 means
    // none. The model gets neither a selectedKey nor a key for its method here, so the fallback to
    // epay doesn't come from test data.
    const Case cases[] = {{"V3, valid", true, 1, "quickPay"},
                          {"V3 off", false, 1, "epay"},
                          {"past the end", true, 2, "epay"},
                          {"none selected", true, -1, "epay"}};
    for (const Case &c : cases) {
        CheckoutModel model;
        model.cashierV3 = c.v3;
        model.selectedSubIndex = c.index;
        SubPayMethod balance;
        balance.key = "balance";
        SubPayMethod quick;
        quick.key = "quickPay";
        model.selectedMethod.sub_pay_method_list = {balance, quick};
        EXPECT_EQ(model.GetPayKey(), c.key) << c.name;
    }
}

TEST(CheckoutModel, BalanceReplyUpdatesOnlyTheFirstEcardAndOnlyOnSuccess)
{
    // Builds a method with recognisable old values, so that each field shows on its own whether
    // the reply has changed it.
    const auto method = [](const char *key) {
        PayMethod m;
        m.key = key;
        m.balance = 1;
        m.deposite_url = "https://old";
        m.description = "old";
        m.ecard_insufficient = true;
        return m;
    };
    struct Case
    {
        const char *name;
        int code;
        const char *url;
        const char *description;
        int balance;
        const char *expectedUrl;
        const char *expectedDescription;
    };
    // The two texts are merged by different rules: an empty address keeps the old one, while an
    // empty description replaces it. The refused reply has code 1306 and otherwise new values, so
    // nothing of it may get through. Success is 0 in this structure.
    const Case cases[] = {{"new address", 0, "https://new", "余额", 50, "https://new", "余额"},
                          {"empty address keeps the old", 0, "", "余额", 50, "https://old", "余额"},
                          {"empty description clears", 0, "https://new", "", 50, "https://new", ""},
                          {"refused reply changes nothing", 1306, "https://new", "余额", 50, "https://old", "old"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        CheckoutModel model;
        // Two ecard entries and an alipay in front: the merge has to look for the key and not take
        // the first method, and it has to stop at the first match.
        model.orderInit.pay_methods = {method("alipay"), method("ecard"), method("ecard")};
        model.selectedKey = "ecard";
        UserEcardBalanceResponse reply;
        reply.code = c.code;
        reply.deposite_url = c.url;
        reply.description = c.description;
        reply.balance = c.balance;
        reply.ecard_insufficient = false;
        model.MergeEcardBalance(reply);
        const PayMethod &first = model.orderInit.pay_methods[1];
        EXPECT_EQ(first.deposite_url, c.expectedUrl);
        EXPECT_EQ(first.description, c.expectedDescription);
        // A successful reply brings the balance 50, and a refused one leaves the 1 that the lambda
        // set.
        EXPECT_EQ(first.balance, c.code == 0 ? c.balance : 1);
        EXPECT_EQ(first.ecard_insufficient, c.code != 0);
        EXPECT_EQ(model.orderInit.pay_methods[2].balance, 1) << "only the first ecard";
        EXPECT_EQ(model.orderInit.pay_methods[0].description, "old");
        // The merge and the accessors have to pick the same entry of the two. Otherwise the panel
        // would go on showing the old balance after a refresh.
        EXPECT_EQ(model.GetSelectedBalance(), first.balance) << "the accessors read the first match";
        EXPECT_EQ(model.GetSelectedDepositUrl().toStdString(), first.deposite_url);
    }
}

TEST(CheckoutModel, AccessorsFallBackWithoutTheSelectedMethod)
{
    CheckoutModel model;
    model.orderInit.order.currency = "CNY";
    model.orderInit.order.discount_price = "6.00";
    // No methods are in the model, so the selected key matches nothing. The name becomes unknown
    // and the price is made from the order's own currency and discount price. The rest give zero,
    // an empty text or false, so the page can read them without looking for the method first.
    model.selectedKey = "unionpay";
    EXPECT_EQ(model.GetSelectedName(), QStringLiteral("unknown"));
    EXPECT_EQ(model.GetSelectedPriceText(), QStringLiteral("￥ 6.00"));
    EXPECT_EQ(model.GetSelectedBalance(), 0);
    EXPECT_TRUE(model.GetSelectedDepositUrl().isEmpty());
    EXPECT_TRUE(model.GetSelectedDescription().isEmpty());
    EXPECT_FALSE(model.IsSelectedEcardInsufficient());
    EXPECT_TRUE(model.GetSelectedIcon().isEmpty());
}

} // namespace
