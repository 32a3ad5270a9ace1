// The subscription pay window and its QR-code window against the account-and-payment role,
// opened as the core opens them, on the kit's manual timers.
#include "PayWindowOpener.h"
#include "SaveShot.h"
#include "SignedInFixture.h"

#include "controls.h"
#include "container.h"
#include "general_qrcode_form.h"
#include "library_constants.h"
#include "notice_wnd.h"
#include "rich_text.h"
#include "subscription_pay_form.h"
#include "tolv_data_storage.h"

#include <QJsonArray>

#include <functional>
#include <memory>
#include <optional>
#include <ostream>

namespace {

using namespace Tolv_DuiLib;

// Common start of an order's addresses. With orderId "17", orderPath(".json") gives
// "/tolv/games/12/orders/17.json" and orderPath("/payments/signpay") the charge below the same
// order.
constexpr char kOrdersPath[] = "/tolv/games/12/orders/";
constexpr char kCommonPath[] = "/tolv/config/common.json";
// pollQrcode counts the requests to this path to know that the QR-code window has polled a
// contract code.
constexpr char kCodeQueryPath[] = "/tolv/api/qrcode/contract/query";

// Fixture of a signed-in user, one window and one order. Tests set up the role first (contract,
// common, makeOrder), then call open, then queryStatuses and click; queryStatuses names the
// current order, so it has to come after makeOrder. Time stands still unless a test advances
// `timers`, so polls can be counted exactly, while network replies still need a pump.
class SubscriptionPayTest : public SignedInTest
{
protected:
    void SetUp() override
    {
        // A fatal failure inside the base only returns from the base; this macro ends SetUp too,
        // so a half-built base is not used further.
        ASSERT_NO_FATAL_FAILURE(SignedInTest::SetUp());
        // The opener turns away users of other login channels, so without this change no window
        // would open.
        user.login_channel = TolvConstants::kMakerChannel;
        SetCurrentUser(user);
    }
    void TearDown() override
    {
        // Closes the window of a test that ended early. A test that closed its own has set `form`
        // to null, so the window is not closed twice.
        if (form && core.IsFormVisible()) {
            form->CloseForm(1);
            pump([&] { return !core.IsFormVisible(); });
        }
        formtest::Drain();
        SignedInTest::TearDown();
    }

    std::string makeOrder()
    {
        // Keeps the new id for orderPath, queryStatuses and open. A second call replaces it, and
        // as orderQueries goes by the order's path, its count starts again at zero for the new
        // order.
        orderId = control(QStringLiteral("tolv.order"))[QStringLiteral("order_id")]
                      .toString()
                      .toStdString();
        return orderId;
    }
    // Type 1 is listed as "支付宝" and type 2 as "微信". With `realtime` the pay button charges at once
    // through signpay; without it the same button opens the QR-code window.
    void contract(int sign_type, bool realtime = true)
    {
        control(QStringLiteral("tolv.contract"), {{QStringLiteral("sign_type"), sign_type},
                                                  {QStringLiteral("support_realtime"), realtime}});
    }
    // Gives the order's status query by query: {5, 4} leaves the order open at the first query and
    // concludes it at the second.
    void queryStatuses(const QJsonArray &statuses)
    {
        control(QStringLiteral("tolv.order_shape"),
                {{QStringLiteral("order_id"), QString::fromStdString(orderId)},
                 {QStringLiteral("query_statuses"), statuses}});
    }
    // Both values are in seconds: an interval of 3 makes the result timer run at 3000 ms. Set it
    // before the polling first starts, as the pace is read then.
    void common(int interval, int timeout)
    {
        control(QStringLiteral("tolv.config"),
                {{QStringLiteral("name"), QStringLiteral("common")},
                 {QStringLiteral("merge"), true},
                 {QStringLiteral("value"), QJsonObject{{QStringLiteral("polling_interval"), interval},
                                                       {QStringLiteral("polling_timeout"), timeout}}}});
    }
    // Opens the window and waits for the tab the loading ends on.
    void open(int mode, int tab)
    {
        // Nothing here deletes the window; the tests only drop this pointer once its closing has
        // gone through.
        form = new SubscriptionPayForm(mode);
        formtest::PayWindowOpening opening;
        opening.parent = gameWindow.Handle();
        // A nonzero mode hands over the order id, mode zero an empty one. In payment mode
        // makeOrder must have run, or the opener refuses.
        ASSERT_TRUE(formtest::OpenSubscriptionWindow(*form, mode ? orderId : std::string(), opening));
        // The loading ends through replies handled while pumping, so the tab is waited for; on a
        // timeout the message prints the tab that was reached.
        ASSERT_TRUE(pump([&] { return mainTab()->GetCurSel() == tab; })) << mainTab()->GetCurSel();
        // The right tab alone would not show that the window looked up a control in vain; these
        // two log phrases would.
        EXPECT_FALSE(logged("ctrl missed"));
        EXPECT_FALSE(logged("failed to find control"));
    }
    // Reads `form` through find, so it may be called only between open and the close.
    CTabLayoutUI *mainTab() { return static_cast<CTabLayoutUI *>(find("maintab")); }
    CControlUI *find(const char *name)
    {
        return form->GetPaintManager().FindControl(QLatin1String(name));
    }
    // A control of the page container at maintab's `tab`.
    CControlUI *onPage(int tab, const char *name)
    {
        // Names repeat between pages: "buttonstab" is looked up on both 1 and 2, so the search
        // must start at the page. The numbers used by the tests are 0 waiting, 1 management, 2
        // payment, 3 error and 5 no result.
        return form->GetPaintManager().FindSubControlByName(mainTab()->GetItemAt(tab),
                                                            QLatin1String(name));
    }
    void click(int tab, const char *name)
    {
        // No mouse event is made: the notification names the control directly, so its position and
        // whatever lies over it play no part.
        form->GetPaintManager().SendNotify(onPage(tab, name), QStringLiteral("click"));
    }
    // Keeps the order of the list, so comparing the result checks the order as well, which is how
    // a change of priority is seen.
    QStringList entryNames(EntranceList &entries)
    {
        QStringList names;
        for (int i = 0; i < entries.Count(); ++i)
            names << entries.PartOf(i, "entrance_name")->GetText();
        return names;
    }
    QByteArray orderPath(const char *tail) const
    {
        return QByteArray(kOrdersPath) + QByteArray::fromStdString(orderId) + tail;
    }
    int orderQueries() { return server.requestsTo(orderPath(".json")).size(); }
    // One tick of timer 102 and the queries it sends answered.
    void tick(int seconds)
    {
        // Counted before the clock moves, so that a query sent during Advance is not taken for an
        // old one. The wait ends when the server has the request; a page change caused by its
        // reply needs a pump of its own. A tick that sends no query fails here, so tests that
        // expect silence call timers.Advance themselves.
        const int before = orderQueries();
        timers.Advance(seconds * 1000);
        EXPECT_TRUE(pump([&] { return orderQueries() > before; }));
    }
    bool resultTimerRunning() const
    {
        // The key is built from the base pointer; the conversion adjusts the address should that
        // base not lie at the start of the form.
        const CWindowWnd *window = form;
        return timers.IsRunning({window, SubscriptionPayForm::kResultTimer});
    }
    // Waits for the first query's reply to start the polling.
    void waitForPolling()
    {
        ASSERT_TRUE(pump([&] { return resultTimerRunning(); }));
        // The first query goes out before the timer starts and without a tick, so later counts are
        // one more than the ticks.
        EXPECT_EQ(orderQueries(), 1);
    }
    int reportedCode()
    {
        // Takes the latest call's first argument. With no call it gives -1, which is none of the
        // codes 0, 1 and 2 the tests expect.
        const auto calls = game.callsOf(3);
        return calls.empty() ? -1 : std::stoi(calls.back().arguments.at(0));
    }
    // The close always passes 1, so a differing code comes from what the window knows: 0 after the
    // success page, 1 after the error page, 2 while no outcome is known.
    void closeAndExpectCode(int code)
    {
        form->CloseForm(1);
        ASSERT_TRUE(pump([&] { return !core.IsFormVisible(); }));
        // Dropped before the checks below, so that TearDown leaves the closed window alone
        // whatever they find.
        form = nullptr;
        EXPECT_EQ(reportedCode(), code);
        EXPECT_FALSE(core.GetPayFlag(CTolvImp::kPayWindowFlag));
    }
    // The QR-code window once it shows its code (null when it does not): the click that opened
    // it has returned meanwhile, as no nested loop holds the game's.
    GeneralQrcodeForm *qrcodeShown()
    {
        GeneralQrcodeForm *qr = nullptr;
        const bool shown = pump([&] {
            // Looked up afresh on each pass: the window appears some time after the click, and its
            // image only once the code has been fetched.
            qr = formtest::ShownWindow<GeneralQrcodeForm>();
            CControlUI *image = qr ? qr->GetPaintManager().FindControl(QStringLiteral("qrcodeimg"))
                                   : nullptr;
            return image && image->IsVisible();
        });
        // A window that came without its image counts as not shown, although `qr` is set by then.
        return shown ? qr : nullptr;
    }
    bool qrcodeGone()
    {
        // Once this returns true, a pointer from qrcodeShown must not be used again, because the
        // window deletes itself.
        return pump([] { return formtest::ShownWindow<GeneralQrcodeForm>() == nullptr; });
    }

    // The id of the contract code whose image was fetched last.
    QString lastCodeUid()
    {
        // Walks backwards, so the newest code wins after a refresh. For
        // "/tolv/assets/qrcode/ab12.png", mid(20) skips the prefix of 20 characters and chopped(4)
        // the ending, leaving "ab12". Empty when no image was fetched.
        const QList<DevServer::Request> all = server.requests();
        for (auto it = all.rbegin(); it != all.rend(); ++it) {
            if (it->path.startsWith("/tolv/assets/qrcode/"))
                return QString::fromLatin1(it->path.mid(20)).chopped(4);
        }
        return {};
    }
    // Plays the phone's part ("scan", "expire", "confirm") at the server only; the window learns
    // of it at its next poll, so pollQrcode comes after.
    void steerCode(const QString &uid, const char *action)
    {
        control(QStringLiteral("tolv.qrcode"), {{QStringLiteral("uuid"), uid},
                                                {QStringLiteral("action"), QLatin1String(action)}});
    }
    // Whether the window of that handle has gone: the QR-code window deletes itself as it goes.
    static bool gone(Tolv_DuiLib::WindowHandle handle)
    {
        // Asks by handle, because a pointer to a window that has deleted itself could not be
        // asked.
        return Tolv_DuiLib::CWindowWnd::FromHandle(handle) == nullptr;
    }
    // One poll of the QR-code window and its outcome handled, which may end the window.
    void pollQrcode(GeneralQrcodeForm &qr)
    {
        // Taken while the window surely exists: the poll's outcome may delete it, after which `qr`
        // refers to nothing.
        const Tolv_DuiLib::WindowHandle handle = qr.GetHWND();
        const int before = server.requestsTo(kCodeQueryPath).size();
        // The window must not be busy at this point, or the tick is skipped and the wait for a new
        // query fails.
        timers.Advance(GeneralQrcodeForm::kPollMs);
        EXPECT_TRUE(pump([&] { return server.requestsTo(kCodeQueryPath).size() > before; }));
        // The order of the two tests matters: gone() is asked first, so qrBusy never touches a
        // window that has deleted itself.
        EXPECT_TRUE(pump([&] { return gone(handle) || !qrBusy(qr); }));
        if (!gone(handle))
            drainQrcode(qr);
    }
    // Every task posted to the QR window's UI queue so far has run, or the window has gone.
    static void drainQrcode(GeneralQrcodeForm &qr)
    {
        const Tolv_DuiLib::WindowHandle handle = qr.GetHWND();
        // Shared with the posted task, which may still exist after this function has returned
        // because the window went first; a reference to a local would then dangle.
        const auto reached = std::make_shared<bool>(false);
        // A marker behind the tasks already queued: when it has run, so have they.
        qr.PostToUiThread([reached] { *reached = true; });
        EXPECT_TRUE(pump([&] { return *reached || gone(handle); }));
    }
    // Whether the window's poll is queued or running: a tick would be skipped.
    static bool qrBusy(GeneralQrcodeForm &qr) { return qr.IsPollBusy(); }
    static CControlUI *qrControl(GeneralQrcodeForm &qr, const char *name)
    {
        return qr.GetPaintManager().FindControl(QLatin1String(name));
    }
    static void qrClick(GeneralQrcodeForm &qr, const char *name)
    {
        qr.GetPaintManager().SendNotify(qrControl(qr, name), QStringLiteral("click"));
    }

    // As a member it is in force before SetUp and until after TearDown, so the windows of a test
    // get manual timers from their opening to their close.
    formtest::ScopedManualTimers timers;
    // Null while no window is open; TearDown relies on this.
    SubscriptionPayForm *form = nullptr;
    std::string orderId;
};

// Without a contract both sign methods are offered, the first already selected, with the
// sign-and-pay button. With one, only its own method is listed, with the plain pay button. Leaving
// the first window unpaid reports 2.
TEST_F(SubscriptionPayTest, PaymentPageOffersTheSignedContractOrTheScanToSignMethods)
{
    makeOrder();
    ASSERT_NO_FATAL_FAILURE(open(SubscriptionPayForm::kPayment, SubscriptionPayForm::kTabPayment));
    EntranceList &entries = form->Payment().Entries();
    EXPECT_EQ(entryNames(entries), (QStringList{"支付宝免密支付", "微信免密支付"}))
        << "sign method 3 never shows";
    EXPECT_EQ(onPage(2, "pagetitle")->GetText(), QStringLiteral("签约代扣并支付"));
    EXPECT_EQ(onPage(2, "entrancestitle")->GetText(), QStringLiteral("选择代扣方式"));
    EXPECT_EQ(onPage(2, "pricetag")->GetText(), QStringLiteral("￥ 6.00"));
    EXPECT_TRUE(entries.OptionAt(0)->IsSelected());
    EXPECT_EQ(static_cast<CTabLayoutUI *>(onPage(2, "buttonstab"))->GetCurSel(), 1);
    closeAndExpectCode(2);

    // From here the user has a contract, so the window opened next has no choice to offer.
    contract(2);
    makeOrder();
    ASSERT_NO_FATAL_FAILURE(open(SubscriptionPayForm::kPayment, SubscriptionPayForm::kTabPayment));
    EXPECT_EQ(entryNames(form->Payment().Entries()), QStringList{"微信"});
    EXPECT_EQ(onPage(2, "pagetitle")->GetText(), QStringLiteral("代扣支付"));
    EXPECT_EQ(onPage(2, "hint_msg")->GetText(),
              QStringLiteral("您已签约代扣服务，即将使用微信进行支付。"));
    EXPECT_EQ(static_cast<CTabLayoutUI *>(onPage(2, "buttonstab"))->GetCurSel(), 0);
    EXPECT_TRUE(saveShot(form->GetWidget(), QStringLiteral("SubscriptionPayForm_signed")));
}

// The opener refuses while a library window shows, in payment mode without an order id, and for a
// user of another login channel; nothing is created then.
TEST_F(SubscriptionPayTest, TheOpenerRefusesWithoutOrderOtherChannelOrAWindowShowing)
{
    makeOrder();
    formtest::PayWindowOpening opening;
    opening.parent = gameWindow.Handle();
    // Each case breaks one condition and keeps the other two, so a refusal can have only one
    // cause.
    struct Case
    {
        const char *name;
        bool windowShowing;
        const char *channel;
        bool withOrder;
    };
    const Case cases[] = {{"window showing", true, TolvConstants::kMakerChannel, true},
                          {"no order id", false, TolvConstants::kMakerChannel, false},
                          {"other channel", false, "tolv", true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Only the core's mark is set; no library window is really open.
        core.SetFormVisible(c.windowShowing);
        User other = user;
        other.login_channel = c.channel;
        SetCurrentUser(other);
        // May live on the stack, since a refused form never gets a window.
        SubscriptionPayForm refused(SubscriptionPayForm::kPayment);
        EXPECT_FALSE(formtest::OpenSubscriptionWindow(refused, c.withOrder ? orderId : "", opening));
        EXPECT_EQ(refused.GetHWND(), WindowHandle(0));
    }
    // The mark was set by hand, so it is taken back by hand: `form` is null in this test and
    // TearDown closes nothing.
    core.SetFormVisible(false);
    EXPECT_FALSE(core.GetPayFlag(CTolvImp::kPayWindowFlag));
    // The order exists, so an empty list shows that the refusal came before the window asked the
    // server about it.
    EXPECT_TRUE(server.requestsTo(orderPath("/init")).isEmpty());
}

// A realtime contract charges through signpay, then the order is polled: 5 goes on, 4 ends on
// the success page, and the game hears 0.
TEST_F(SubscriptionPayTest, SignpayThenPollingEndsOnTheSuccessPage)
{
    contract(1);
    makeOrder();
    ASSERT_NO_FATAL_FAILURE(open(SubscriptionPayForm::kPayment, SubscriptionPayForm::kTabPayment));
    // The query that precedes the timer takes the 5 and leaves the waiting page up; the tick below
    // takes the 4.
    queryStatuses({5, 4});
    click(2, "pay_btn");
    ASSERT_NO_FATAL_FAILURE(waitForPolling());
    EXPECT_EQ(mainTab()->GetCurSel(), SubscriptionPayForm::kTabWaiting);
    EXPECT_EQ(onPage(0, "waitmsg")->GetText(), QStringLiteral("正在执行支付操作"));
    EXPECT_EQ(server.requestsTo(orderPath("/payments/signpay")).size(), 1);
    tick(2);
    ASSERT_TRUE(pump([&] { return mainTab()->GetCurSel() == SubscriptionPayForm::kTabSuccess; }));
    EXPECT_TRUE(saveShot(form->GetWidget(), QStringLiteral("SubscriptionPayForm_success")));
    ASSERT_TRUE(pump([&] { return !resultTimerRunning(); })) << "the concluded query stops it";
    // Ten seconds are five periods of the default two, so a timer still running would have raised
    // the count above 2.
    timers.Advance(10000);
    EXPECT_EQ(orderQueries(), 2) << "the concluded query stopped the timer";
    closeAndExpectCode(0);
}

// A second press of "pay_btn" while the deduction is on its way sends nothing; a deduction whose
// reply was lost may have been made, so the order's polls decide.
TEST_F(SubscriptionPayTest, ADoubleClickDeductsOnceAndALostReplyIsReadThroughTheOrder)
{
    contract(1);
    makeOrder();
    ASSERT_NO_FATAL_FAILURE(open(SubscriptionPayForm::kPayment, SubscriptionPayForm::kTabPayment));
    // The first query already answers 4, so the success page comes without a tick.
    queryStatuses({4});
    DevServer::Reply lost;
    // The server drops the connection instead of answering, so the window cannot tell whether the
    // charge was made.
    lost.reset = true;
    server.script("POST", orderPath("/payments/signpay"), lost, 2);
    click(2, "pay_btn");
    // Nothing is pumped between the presses, so the second one comes before the first one's reply
    // can have been handled.
    click(2, "pay_btn");
    ASSERT_TRUE(pump([&] { return mainTab()->GetCurSel() == SubscriptionPayForm::kTabSuccess; }));
    EXPECT_EQ(server.requestsTo(orderPath("/payments/signpay")).size(), 1);
    closeAndExpectCode(0);
}

// Both statuses mean a failed payment and report 1 to the game. The contract is signed once and
// serves both rounds, while each round needs its own order and must close its window, as the
// opener refuses while one shows.
TEST_F(SubscriptionPayTest, OrderStatusesSixAndSevenEndOnTheErrorPageWithTheOrderReason)
{
    contract(1);
    for (const int status : {6, 7}) {
        SCOPED_TRACE(status);
        makeOrder();
        ASSERT_NO_FATAL_FAILURE(
            open(SubscriptionPayForm::kPayment, SubscriptionPayForm::kTabPayment));
        // Covers the first query only, so that the waiting page is reached before the order fails.
        queryStatuses({5});
        click(2, "pay_btn");
        ASSERT_NO_FATAL_FAILURE(waitForPolling());
        // Set after the first query, so the tick below is what brings the status and its reason to
        // the window.
        control(QStringLiteral("tolv.order_status"),
                {{QStringLiteral("order_id"), QString::fromStdString(orderId)},
                 {QStringLiteral("status"), status},
                 {QStringLiteral("reason"), QStringLiteral("风控拦截")}});
        tick(2);
        ASSERT_TRUE(pump([&] { return mainTab()->GetCurSel() == SubscriptionPayForm::kTabError; }));
        EXPECT_EQ(onPage(3, "errmsg")->GetText(), QStringLiteral("风控拦截"));
        closeAndExpectCode(1);
    }
}

// The first read of the common configuration runs on the form net thread: while the role holds
// it, the game's UI thread goes on, the waiting page shows and no query has gone out; once it
// is answered the first query runs and the polling starts at its pace.
TEST_F(SubscriptionPayTest, TheCommonConfigurationIsReadOffTheUiThreadBeforeTheFirstQuery)
{
    contract(1);
    makeOrder();
    ASSERT_NO_FATAL_FAILURE(open(SubscriptionPayForm::kPayment, SubscriptionPayForm::kTabPayment));
    queryStatuses({5});
    // The same numbers as in the held reply below, so the pace is 3 seconds whichever of the two
    // answers a read.
    common(3, 9);
    server.script("GET", kCommonPath, reply(200, R"({"code": 200, "msg": "ok",
        "polling_interval": 3, "polling_timeout": 9})", {}, QStringLiteral("common")));
    click(2, "pay_btn");
    // The waiting page comes after the signpay reply; the configuration is read after it.
    ASSERT_TRUE(pump([&] {
        return onPage(0, "waitmsg")->GetText() == QStringLiteral("正在执行支付操作");
    }));
    ASSERT_TRUE(server.waitHeld(QStringLiteral("common")));
    drainUiThread();
    EXPECT_EQ(mainTab()->GetCurSel(), SubscriptionPayForm::kTabWaiting);
    // With the configuration still held, a query here would mean that polling had started without
    // knowing its pace.
    EXPECT_EQ(orderQueries(), 0);
    server.release(QStringLiteral("common"));
    ASSERT_NO_FATAL_FAILURE(waitForPolling());
    const CWindowWnd *window = form;
    // The interval of 3 seconds in milliseconds; the default of 2 would give 2000.
    EXPECT_EQ(timers.ElapseOf({window, SubscriptionPayForm::kResultTimer}), 3000);
}

// Only the currency of the order's data is changed, so the amount stays 6.00 and the sign "￥"
// gives way to the code.
TEST_F(SubscriptionPayTest, APriceInAnotherCurrencyShowsItsCode)
{
    makeOrder();
    control(QStringLiteral("tolv.order_shape"),
            {{QStringLiteral("order_id"), QString::fromStdString(orderId)},
             {QStringLiteral("init"), QJsonObject{{QStringLiteral("currency"), QStringLiteral("USD")}}}});
    ASSERT_NO_FATAL_FAILURE(open(SubscriptionPayForm::kPayment, SubscriptionPayForm::kTabPayment));
    EXPECT_EQ(onPage(2, "pricetag")->GetText(), QStringLiteral("USD 6.00"));
}

// The common configuration's pace, read on the form net thread at the first start.
struct PaceCase
{
    const char *name;
    int interval;
    int timeout;
    // The configuration is answered with status 500; `interval` and `timeout` are then not used.
    bool fails;
    // The pace expected in force, which differs from `interval` when that is 0 or the read fails.
    int seconds;
    // All queries expected before the window gives up, the one before the timer included: timeout
    // divided by pace, rounded down. 14 / 2 gives 7 and 10 / 3 gives 3.
    int queries;
};

// GoogleTest finds this by its argument's type and prints the row's name in messages instead of
// the bytes of the struct.
void PrintTo(const PaceCase &c, std::ostream *os)
{
    *os << c.name;
}

class SubscriptionPaceTest : public SubscriptionPayTest,
                             public ::testing::WithParamInterface<PaceCase>
{
};

// With interval 3 and timeout 10 the queries go out at 0, 3 and 6 seconds, and the tick at 9
// seconds shows the no-result page instead of sending a fourth.
TEST_P(SubscriptionPaceTest, AnOpenOrderEndsOnTheNoResultPageAfterItsPolls)
{
    const PaceCase &c = GetParam();
    if (c.fails)
        server.script("GET", kCommonPath, reply(500, "{}"), 10);
    else
        common(c.interval, c.timeout);
    contract(1);
    makeOrder();
    ASSERT_NO_FATAL_FAILURE(open(SubscriptionPayForm::kPayment, SubscriptionPayForm::kTabPayment));
    // Ten open statuses are enough for the longest row: seven queries and the one after the
    // refresh.
    queryStatuses(QJsonArray{5, 5, 5, 5, 5, 5, 5, 5, 5, 5});
    click(2, "pay_btn");
    ASSERT_NO_FATAL_FAILURE(waitForPolling());
    for (int query = 2; query <= c.queries; ++query) {
        SCOPED_TRACE(query);
        tick(c.seconds);
        EXPECT_EQ(orderQueries(), query);
        EXPECT_EQ(mainTab()->GetCurSel(), SubscriptionPayForm::kTabWaiting);
    }
    // One millisecond short of the next tick nothing may change yet; the last millisecond then
    // turns the page. No pump is needed, as the timer's own handling does it without a request.
    timers.Advance(c.seconds * 1000 - 1);
    EXPECT_EQ(mainTab()->GetCurSel(), SubscriptionPayForm::kTabWaiting);
    timers.Advance(1);
    EXPECT_EQ(mainTab()->GetCurSel(), SubscriptionPayForm::kTabUnknown);
    EXPECT_EQ(onPage(5, "unknowndesc")->GetText(), QStringLiteral("抱歉，暂未获得扣费结果"));
    EXPECT_EQ(orderQueries(), c.queries);
    // True for the "defaults" row alone, so the picture is saved once.
    if (!c.fails && c.interval == 2) {
        EXPECT_TRUE(saveShot(form->GetWidget(), QStringLiteral("SubscriptionPayForm_no_result")));
    }

    // A refresh queries at once, without a tick, and goes back to the waiting page. The order is
    // still open, so the close reports 2.
    click(5, "refresh");
    ASSERT_TRUE(pump([&] { return orderQueries() == c.queries + 1; }));
    EXPECT_EQ(onPage(0, "waitmsg")->GetText(), QStringLiteral("正在执行支付操作"));
    closeAndExpectCode(2);
}

// An interval of 0 brings back both defaults, not just the interval: 10 seconds at a pace of 2
// would give 5 queries, but 7 are expected. The row names become part of the test names, so they
// must be unique and hold no spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(
    Pace, SubscriptionPaceTest,
    ::testing::Values(PaceCase{"defaults", 2, 14, false, 2, 7},
                      PaceCase{"interval3timeout10", 3, 10, false, 3, 3},
                      PaceCase{"interval0", 0, 10, false, 2, 7},
                      PaceCase{"configurationFails", 0, 0, true, 2, 7}),
    [](const ::testing::TestParamInfo<PaceCase> &info) { return std::string(info.param.name); });

// A contract without realtime charging pays through the general QR-code window: the order paid
// meanwhile ends it with success.
TEST_F(SubscriptionPayTest, ContractWithoutRealtimePaysByTheQrcodeWindow)
{
    // False for realtime is what sends the pay button to the QR-code window instead of signpay.
    contract(1, false);
    makeOrder();
    ASSERT_NO_FATAL_FAILURE(open(SubscriptionPayForm::kPayment, SubscriptionPayForm::kTabPayment));
    click(2, "pay_btn");
    GeneralQrcodeForm *qr = qrcodeShown();
    ASSERT_NE(qr, nullptr);
    EXPECT_EQ(qr->GetWindowText(), QStringLiteral("TOLV_GENERAL_QRCODE"));
    EXPECT_TRUE(find("busymask")->IsVisible());
    EXPECT_TRUE(saveShot(qr->GetWidget(), QStringLiteral("GeneralQrcodeForm_code")));
    // Marks the order as paid, as if the code had been used on a phone; the next poll finds it.
    control(QStringLiteral("tolv.order_status"),
            {{QStringLiteral("order_id"), QString::fromStdString(orderId)},
             {QStringLiteral("status"), 4}});
    // Advanced directly, because pollQrcode waits for a contract query, and here the outcome comes
    // from the order.
    timers.Advance(GeneralQrcodeForm::kPollMs);
    ASSERT_TRUE(qrcodeGone());
    ASSERT_TRUE(pump([&] { return mainTab()->GetCurSel() == SubscriptionPayForm::kTabSuccess; }));
    // The order was paid by the code, so a charge through signpay as well would take the money
    // twice.
    EXPECT_EQ(server.requestsTo(orderPath("/payments/signpay")).size(), 0);
    EXPECT_EQ(mainTab()->GetCurSel(), SubscriptionPayForm::kTabSuccess);
    EXPECT_FALSE(find("busymask")->IsVisible());
    closeAndExpectCode(0);
}

// The QR window's close button leaves the payment page and the code as they were.
TEST_F(SubscriptionPayTest, ClosingTheQrcodeWindowLeavesThePaymentPage)
{
    makeOrder();
    ASSERT_NO_FATAL_FAILURE(open(SubscriptionPayForm::kPayment, SubscriptionPayForm::kTabPayment));
    click(2, "sign_and_pay_btn");
    GeneralQrcodeForm *qr = qrcodeShown();
    ASSERT_NE(qr, nullptr);
    qr->GetPaintManager().SendNotify(qr->GetPaintManager().FindControl(QStringLiteral("closebtn")),
                                     QStringLiteral("click"));
    ASSERT_TRUE(qrcodeGone());
    // The page is unblocked only after the QR-code window's end has been handled, which may come
    // later than its disappearance.
    ASSERT_TRUE(pump([&] { return !find("mouseblocker")->IsVisible(); }));
    EXPECT_EQ(mainTab()->GetCurSel(), SubscriptionPayForm::kTabPayment);
    EXPECT_FALSE(find("mouseblocker")->IsVisible());
    closeAndExpectCode(2);
}

// With no contract there is no priority to show, and unlike the payment page nothing is selected
// at first, so the button area stays on its page 0.
TEST_F(SubscriptionPayTest, ManagementListsTheSignableMethodsAndReportsNothing)
{
    ASSERT_NO_FATAL_FAILURE(
        open(SubscriptionPayForm::kManagement, SubscriptionPayForm::kTabManagement));
    EntranceList &entries = form->Management().Entries();
    EXPECT_EQ(entryNames(entries), (QStringList{"支付宝免密支付", "微信免密支付"}));
    for (int i = 0; i < entries.Count(); ++i) {
        EXPECT_FALSE(entries.PartOf(i, "label_prior")->IsVisible());
        EXPECT_FALSE(entries.OptionAt(i)->IsSelected());
    }
    EXPECT_EQ(static_cast<CTabLayoutUI *>(onPage(1, "buttonstab"))->GetCurSel(), 0);
    form->CloseForm(1);
    ASSERT_TRUE(pump([&] { return !core.IsFormVisible(); }));
    form = nullptr;
    // Management is no payment, so closing it must not tell the game any result.
    EXPECT_TRUE(game.callsOf(3).empty());
}

TEST_F(SubscriptionPayTest, ManagementListsTwoContractsFirstAsPriority)
{
    // Type 2 is signed before type 1, and the list shows them in that order with the priority
    // label on the first.
    contract(2);
    contract(1);
    ASSERT_NO_FATAL_FAILURE(
        open(SubscriptionPayForm::kManagement, SubscriptionPayForm::kTabManagement));
    EntranceList &entries = form->Management().Entries();
    EXPECT_EQ(entryNames(entries), (QStringList{"微信", "支付宝"}))
        << "a signed type's method is not listed";
    EXPECT_TRUE(entries.PartOf(0, "label_prior")->IsVisible());
    entries.OptionAt(0)->Selected(true);
    // The button area follows the selection: 0 for none, 1 for a method not yet signed, 2 for a
    // contract without priority, 3 for the contract that has it.
    EXPECT_EQ(static_cast<CTabLayoutUI *>(onPage(1, "buttonstab"))->GetCurSel(), 3);
    entries.OptionAt(1)->Selected(true);
    EXPECT_EQ(static_cast<CTabLayoutUI *>(onPage(1, "buttonstab"))->GetCurSel(), 2);
    EXPECT_TRUE(saveShot(form->GetWidget(), QStringLiteral("SubscriptionPayForm_management")));

    click(1, "set_prior_btn");
    // The list is rebuilt after the reply with the two entries swapped; the rebuild also clears
    // the selection, so the button area returns to 0.
    ASSERT_TRUE(pump([&] { return entryNames(entries) == QStringList({"支付宝", "微信"}); }));
    EXPECT_EQ(static_cast<CTabLayoutUI *>(onPage(1, "buttonstab"))->GetCurSel(), 0);
    EXPECT_EQ(form->Management().Entries().Count(), 2);
}

// Sign and pay: a contract poll with sign_status 1 ends the QR window with success, and the
// order is polled on the waiting page.
TEST_F(SubscriptionPayTest, SignAndPayPollsTheOrderAfterTheContractIsSigned)
{
    makeOrder();
    ASSERT_NO_FATAL_FAILURE(open(SubscriptionPayForm::kPayment, SubscriptionPayForm::kTabPayment));
    // Keeps the order open at its first query, so the waiting page is still there to be checked.
    queryStatuses({5});
    click(2, "sign_and_pay_btn");
    GeneralQrcodeForm *qr = qrcodeShown();
    ASSERT_NE(qr, nullptr);
    EXPECT_EQ(qrControl(*qr, "qrcodedesc")->GetText(), QStringLiteral("支付宝免密支付"));
    steerCode(lastCodeUid(), "confirm");
    pollQrcode(*qr);
    ASSERT_TRUE(qrcodeGone());
    ASSERT_TRUE(pump([&] { return mainTab()->GetCurSel() == SubscriptionPayForm::kTabWaiting; }));
    EXPECT_EQ(server.requestsTo("/tolv/api/contract/apply_and_pay").size(), 1);
    // The text differs from the one after signpay, which tells the player that the signing has
    // already succeeded.
    EXPECT_EQ(onPage(0, "waitmsg")->GetText(), QStringLiteral("签约成功，正在执行支付操作"));
    EXPECT_EQ(mainTab()->GetCurSel(), SubscriptionPayForm::kTabWaiting);
    // The first order query follows the signing by itself; the clock is not advanced for it.
    ASSERT_TRUE(pump([&] { return orderQueries() == 1; }));
}

// An order without a pay method: the QR window closes at once with 2, the error page is empty.
TEST_F(SubscriptionPayTest, AnOrderWithoutPayMethodsClosesTheQrcodeWindowAtOnce)
{
    contract(1, false);
    // Made here rather than by makeOrder, which cannot shape the order; the id still goes to
    // orderId for open.
    orderId = control(QStringLiteral("tolv.order"), {{QStringLiteral("methods"), QJsonArray{}}})
                  [QStringLiteral("order_id")]
                      .toString()
                      .toStdString();
    ASSERT_NO_FATAL_FAILURE(open(SubscriptionPayForm::kPayment, SubscriptionPayForm::kTabPayment));
    click(2, "pay_btn");
    ASSERT_TRUE(pump([&] { return mainTab()->GetCurSel() == SubscriptionPayForm::kTabError; }));
    EXPECT_TRUE(logged("no pay method to use"));
    EXPECT_EQ(onPage(3, "errmsg")->GetText(), QString());
    // The QR-code window's own 2 is not what the game hears: the main window stands on its error
    // page and reports 1.
    closeAndExpectCode(1);
}

// The general QR-code window over the contract functions: scanned, expired and refreshed, an
// outcome for an older code dropped, and the close button's result with the last message.
TEST_F(SubscriptionPayTest, QrcodeWindowShowsScanAndExpiryAndDropsOutcomesOfAnOlderCode)
{
    ASSERT_NO_FATAL_FAILURE(
        open(SubscriptionPayForm::kManagement, SubscriptionPayForm::kTabManagement));
    // Empty until the callback has run, which tells a result not yet given from any code.
    std::optional<SubscriptionPayForm::QrcodeResult> result;
    form->SignByQrcode(4, {}, [&](const SubscriptionPayForm::QrcodeResult &r) { result = r; });
    GeneralQrcodeForm *shown = qrcodeShown();
    ASSERT_NE(shown, nullptr);
    GeneralQrcodeForm &qr = *shown;
    // Kept to steer the first code and, after the refresh, to tell the new one from it.
    const QString first = lastCodeUid();
    steerCode(first, "scan");
    pollQrcode(qr);
    EXPECT_TRUE(qrControl(qr, "refreshcontainer")->IsVisible());
    EXPECT_EQ(qrControl(qr, "qrcodedesc")->GetText(), QStringLiteral("扫码成功，请到APP操作"));
    EXPECT_TRUE(saveShot(qr.GetWidget(), QStringLiteral("GeneralQrcodeForm_scanned")));
    pollQrcode(qr);
    EXPECT_EQ(server.requestsTo(kCodeQueryPath).size(), 2) << "scanned polls go on";

    steerCode(first, "expire");
    pollQrcode(qr);
    EXPECT_EQ(qrControl(qr, "qrcodedesc")->GetText(), QStringLiteral("二维码已过期，请点击刷新"));
    // Three periods without a fourth query: an expired code is not polled until the player
    // refreshes it.
    timers.Advance(GeneralQrcodeForm::kPollMs * 3);
    EXPECT_EQ(server.requestsTo(kCodeQueryPath).size(), 3) << "expiry stops the timer";

    qrClick(qr, "refreshbtn");
    // Checked without pumping: the click itself takes the cover away, while the new code's image
    // has to be fetched and is waited for below.
    EXPECT_FALSE(qrControl(qr, "refreshcontainer")->IsVisible());
    EXPECT_TRUE(pump([&] { return lastCodeUid() != first
                                  && qrControl(qr, "qrcodeimg")->IsVisible(); }));

    // A poll of the new code is held; a refresh comes in between; its scan is dropped.
    server.script("GET", kCodeQueryPath,
                  reply(200, R"({"code": 200, "msg": "ok", "qrcode_status": 1, "sign_status": 0})",
                        {}, QStringLiteral("old")));
    // Not pollQrcode, which waits until the poll is over; this one has to stay open across the
    // refresh.
    timers.Advance(GeneralQrcodeForm::kPollMs);
    EXPECT_TRUE(server.waitHeld(QStringLiteral("old")));
    qrClick(qr, "refreshbtn");
    server.release(QStringLiteral("old"));
    // The old poll has to end and what it posted has to run first; otherwise the cover would be
    // hidden merely because the scan had not been handled yet.
    EXPECT_TRUE(pump([&] { return !qrBusy(qr); }));
    drainQrcode(qr);
    EXPECT_TRUE(pump([&] { return qrControl(qr, "qrcodeimg")->IsVisible(); }));
    EXPECT_FALSE(qrControl(qr, "refreshcontainer")->IsVisible());
    qrClick(qr, "closebtn");
    ASSERT_TRUE(pump([&] { return result.has_value(); }));
    EXPECT_EQ(result->code, GeneralQrcodeForm::kResultClosed);
    EXPECT_EQ(result->message, "请求成功") << "the last poll's message";
    // One for the opening and one for each of the two refreshes.
    EXPECT_EQ(server.requestsTo("/tolv/api/contract/apply").size(), 3);
    EXPECT_FALSE(logged("ctrl missed"));
}

TEST_F(SubscriptionPayTest, AFailedApplyClosesTheQrcodeWindowWithTwoAndItsReason)
{
    ASSERT_NO_FATAL_FAILURE(
        open(SubscriptionPayForm::kManagement, SubscriptionPayForm::kTabManagement));
    // Scripted before the window asks for its code. No image ever shows, so the test waits for the
    // result and not for qrcodeShown.
    server.script("GET", "/tolv/api/contract/apply",
                  reply(400, R"({"code": 9011, "reason": "签约通道维护中"})"));
    std::optional<SubscriptionPayForm::QrcodeResult> result;
    form->SignByQrcode(2, {}, [&](const SubscriptionPayForm::QrcodeResult &r) { result = r; });
    ASSERT_TRUE(pump([&] { return result.has_value(); }));
    // The result's code is the window's own; the 9011 of the reply is not passed on, only its
    // reason is.
    EXPECT_EQ(result->code, GeneralQrcodeForm::kResultFailed);
    EXPECT_EQ(result->message, "签约通道维护中");
    EXPECT_TRUE(logged("apply subscribe qrcode fail"));
}

// Cancelling a contract asks first: "取消" sends nothing, "确定" cancels and rebuilds the list
// with nothing selected. Signing by the QR code reloads the list with a toast.
TEST_F(SubscriptionPayTest, ManagementCancelsAfterConfirmationAndSignsByQrcode)
{
    contract(1);
    ASSERT_NO_FATAL_FAILURE(
        open(SubscriptionPayForm::kManagement, SubscriptionPayForm::kTabManagement));
    EntranceList &entries = form->Management().Entries();
    ASSERT_EQ(entryNames(entries), (QStringList{"支付宝", "微信免密支付"}));
    entries.OptionAt(0)->Selected(true);
    // The click returns with the question open: the game's loop runs on meanwhile.
    click(1, "repeal_sign_btn");
    CNoticeWnd *question = formtest::ShownWindow<CNoticeWnd>();
    ASSERT_NE(question, nullptr);
    // The notice's text carries markup, so the tags are stripped before comparing.
    EXPECT_EQ(StripMarkupTags(
                  question->GetPaintManager().FindControl(QStringLiteral("msg"))->GetText()),
              QStringLiteral("您是否确认解除支付宝代扣服务？"));
    question->GetPaintManager().FindControl(QStringLiteral("cancel"))->Activate();
    ASSERT_TRUE(pump([] { return formtest::ShownWindow<CNoticeWnd>() == nullptr; }));
    // Lets anything the answer has posted run first, so the empty list below means that no
    // cancellation was sent, not that it was still on its way.
    drainUiThread();
    EXPECT_TRUE(server.requestsTo("/tolv/api/contract/unsign").isEmpty());
    {
        // Answers the question that belongs to this form, and only within this block, so later
        // windows are not answered by it.
        formtest::NoticeAnswerer answerer(form->GetHWND(), QStringLiteral("ok"));
        click(1, "repeal_sign_btn");
        // The entry's name goes back from the contract's to the sign method's once the list has
        // been reloaded.
        ASSERT_TRUE(pump([&] {
            return entryNames(form->Management().Entries())
                   == QStringList({"支付宝免密支付", "微信免密支付"});
        }));
    }
    EXPECT_EQ(server.requestsTo("/tolv/api/contract/unsign").size(), 1);
    EXPECT_FALSE(entries.OptionAt(0)->IsSelected());
    EXPECT_FALSE(find("toast")->IsVisible());

    // This method has no contract yet, so the button area offers signing.
    entries.OptionAt(1)->Selected(true);
    EXPECT_EQ(static_cast<CTabLayoutUI *>(onPage(1, "buttonstab"))->GetCurSel(), 1);
    click(1, "do_sign_btn");
    GeneralQrcodeForm *qr = qrcodeShown();
    ASSERT_NE(qr, nullptr);
    steerCode(lastCodeUid(), "confirm");
    pollQrcode(*qr);
    ASSERT_TRUE(qrcodeGone());
    ASSERT_TRUE(pump([&] { return find("toast")->IsVisible(); }));
    EXPECT_EQ(find("toast")->GetText(), QStringLiteral("签约代扣成功"));
    // The newly signed method now stands first as the only contract, and the cancelled one is
    // offered for signing after it.
    ASSERT_TRUE(pump([&] { return entryNames(entries) == QStringList({"微信", "支付宝免密支付"}); }));
    // The toast's time runs on the manual timers too, so it stays up until this advance.
    timers.Advance(SubscriptionPayForm::kToastMs);
    EXPECT_FALSE(find("toast")->IsVisible());
}

} // namespace
