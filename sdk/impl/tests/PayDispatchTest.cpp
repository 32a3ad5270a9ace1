// The pay dispatch of the core: the choice of the payment window, the refusals, the windows it
// opens against the account-and-payment role, the ends of a pay authentication, closePay and the
// subscription windows.
#include "PayWindowTest.h"

#include "checkout_form.h"
#include "config_model.h"
#include "pay_authentication_form.h"
#include "pay_branch.h"
#include "pay_form.h"
#include "period_pay_form.h"
#include "qrcode_pay_form.h"
#include "subscription_pay_form.h"
#include "tolv_interface.h"

#include <algorithm>
#include <optional>
#include <thread>

namespace {

using namespace Tolv_DuiLib;

const QString kCancelPath = QStringLiteral("/tolv/api/payments/pay_confirm/cancel_event");
const QString kPollPath = QStringLiteral("/tolv/api/payments/pay_confirm/poll_event");
// The two image routes tell apart the QR-code windows, which share a class and a window name: the
// order mode loads from this one, a payment through another channel from the external one.
const QString kQrImage = QStringLiteral("/tolv/api/qrcode/image");
const QString kExternalImage = QStringLiteral("/tolv/api/qrcode/external_image");
// The step by which advanceUntil is asked to move the time on while a test waits for the next
// poll.
constexpr int kPollMs = 1000;

// Turns a window kind into words, so that a failed comparison prints names and not numbers.
const char *WindowName(PayWindow window)
{
    switch (window) {
    case PayWindow::kQrcodePay:
        return "QR-code pay";
    case PayWindow::kPayAuthentication:
        return "pay authentication";
    case PayWindow::kPeriodPay:
        return "period pay";
    case PayWindow::kCheckout:
        return "cashier";
    case PayWindow::kPay:
        return "pay";
    // Everything without a case of its own ends up here. Two such kinds would compare equal in the
    // test below, so a new window kind needs its own case.
    default:
        return "subscription";
    }
}

TEST(PayBranchTest, TheConfigurationChannelPlayerAndCallChooseTheWindow)
{
    // The defaults describe a configuration in which nothing special is switched on, so a row with
    // {} leads an "orlimar" payment to the plain pay window. The rows fill the members by
    // position, so their order must stay.
    struct Config
    {
        bool only_qrcode = false;
        // With 1 the order mode is on, and with 0 the game's option decides. With 2 and 3 it is
        // off whatever the option says, so the default keeps it out of the other rows.
        int channel_mode = 2;
        // With 1 the authentication is asked for. With 2 it is asked for only when the client type
        // is 2, so type 1 or no type leads on to the pay window. With 3 it is not asked for.
        int qrcode_enabled = 0;
        // One of two ways to the cashier. True is enough with cashier type 0; without it the type
        // must be 3 or 4, and 2 does not do.
        bool allow_update = false;
        int cashier_type = 0;
    };
    const struct
    {
        const char *name;
        Config config;
        const char *channel;
        // Empty stands for a call that gives no src_client_type, which is not the same as some
        // default type.
        std::optional<int> client_type;
        // The first member is the order-mode option, read when the channel mode is 0. The second
        // concerns the authentication: 1 switches it off, 2 leaves it on.
        PayBranchOptions options;
        // False is the pay call resumed after a confirmed authentication. It must skip that
        // branch, or a confirmed payment would be asked again without end.
        bool called_by_game;
        bool period_pay;
        PayWindow window;
        // Needed beside the window, since the QR-code window opens with and without the order
        // mode.
        bool order_mode;
    } cases[] = {
        // The pay entry's branches in the order it tries them.
        {"only QR-code payments", {true, 1, 1, true, 3}, "orlimar", 2, {true, 0}, true, true,
         PayWindow::kQrcodePay, false},
        {"another channel", {false, 1, 1, true, 3}, "corvanet", 2, {true, 0}, true, true,
         PayWindow::kQrcodePay, false},
        {"order mode", {false, 1, 1, true, 3}, "orlimar", 2, {}, true, true,
         PayWindow::kQrcodePay, true},
        {"authentication", {false, 2, 1, true, 3}, "orlimar", 2, {}, true, true,
         PayWindow::kPayAuthentication, false},
        {"period pay", {false, 2, 0, true, 3}, "orlimar", 2, {}, true, true,
         PayWindow::kPeriodPay, false},
        {"cashier", {false, 2, 0, true, 0}, "orlimar", 2, {}, true, false, PayWindow::kCheckout,
         false},
        {"plain pay window", {}, "orlimar", 2, {}, true, false, PayWindow::kPay, false},
        // The order mode and the cashier switch.
        {"mode 0 takes the option", {false, 0}, "orlimar", {}, {true, 0}, true, false,
         PayWindow::kQrcodePay, true},
        {"mode 0 without the option", {false, 0}, "orlimar", {}, {}, true, false, PayWindow::kPay,
         false},
        {"mode 2 ignores the option", {false, 2}, "orlimar", {}, {true, 0}, true, false,
         PayWindow::kPay, false},
        {"mode 3 is off", {false, 3}, "orlimar", {}, {true, 0}, true, false, PayWindow::kPay,
         false},
        {"cashier type 3", {false, 2, 0, false, 3}, "orlimar", {}, {}, true, false,
         PayWindow::kCheckout, false},
        {"cashier type 4", {false, 2, 0, false, 4}, "orlimar", {}, {}, true, false,
         PayWindow::kCheckout, false},
        {"cashier type 2", {false, 2, 0, false, 2}, "orlimar", {}, {}, true, false,
         PayWindow::kPay, false},
        // When the authentication is asked for.
        {"value 2 for client type 2", {false, 2, 2}, "orlimar", 2, {}, true, false,
         PayWindow::kPayAuthentication, false},
        {"value 2 for client type 1", {false, 2, 2}, "orlimar", 1, {}, true, false,
         PayWindow::kPay, false},
        {"value 2 without src_client_type", {false, 2, 2}, "orlimar", {}, {}, true, false,
         PayWindow::kPay, false},
        {"value 3 never", {false, 2, 3}, "orlimar", 2, {}, true, false, PayWindow::kPay, false},
        {"switched off by the option", {false, 2, 1}, "orlimar", 2, {false, 1}, true, false,
         PayWindow::kPay, false},
        {"option value 2 keeps it", {false, 2, 1}, "orlimar", 2, {false, 2}, true, false,
         PayWindow::kPayAuthentication, false},
        {"resumed after authentication", {false, 2, 1}, "orlimar", 2, {}, false, false,
         PayWindow::kPay, false},
        {"resumed period pay", {false, 2, 1}, "orlimar", 2, {}, false, true,
         PayWindow::kPeriodPay, false},
        {"channel compared exactly", {}, "Orlimar", {}, {}, true, false, PayWindow::kQrcodePay,
         false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A new configuration for each row, so that no value set for one row reaches the next.
        GameConfig config;
        config.only_qrcode_pay = c.config.only_qrcode;
        config.pc_pay_channel_mode = c.config.channel_mode;
        config.qrcode_enabled = c.config.qrcode_enabled;
        config.allow_update_pay_method = c.config.allow_update;
        config.pay_cashier_type = c.config.cashier_type;
        // The choice depends on these arguments alone, so no core, server or window is needed to
        // test it. The first seven rows switch everything on and then take away one reason at a
        // time: with only_qrcode off the foreign channel decides, with "orlimar" the order mode,
        // with mode 2 the authentication, with qrcode_enabled 0 the period pay, without that the
        // cashier, and at last the plain window. This pins the order in which the branches are
        // tried.
        const PayBranch branch = ChoosePayBranch(config, c.channel, c.client_type, c.options,
                                                 c.called_by_game, c.period_pay);
        EXPECT_STREQ(WindowName(branch.window), WindowName(c.window));
        EXPECT_EQ(branch.order_mode, c.order_mode);
    }
}

std::vector<std::string> Report(int code)
{
    // The arguments of a payment report that carries a code and no details: Report(2) is a list
    // holding only "2".
    return {std::to_string(code)};
}

// The game's facade (made once; its release would release the core).
Tolv::CTolv_Interface &Facade()
{
    static Tolv::CTolv_Interface *facade = Tolv::CTolv_Interface::Create_Interface();
    return *facade;
}

// Before the sign-in: the refusals that come before any window.
class PayRefusalTest : public RoleTest
{
protected:
    // Receives the fetched configuration; the tests look only at whether the fetch succeeded.
    GameConfig gameConfig;
};

TEST_F(PayRefusalTest, EachMissingPiecePutsOffThePaymentWithItsLine)
{
    // The cases share one core and run in the order of the checks, so each clears what stopped the
    // one before: first the form, then the configuration, the device, the user and the user's
    // channel. The form is still marked visible in the second case, yet the line about the thread
    // is expected. A scripted error has to serve a single request, because the next case needs
    // that same request to succeed.
    const struct
    {
        const char *name;
        std::function<void()> arrange;
        const char *line;
        // The first two refusals are only logged. The others also reach the game, as one report.
        bool reported;
    } cases[] = {
        {"a form is shown", [&] { core.SetFormVisible(true); },
         "m_bIsFormVisible=true, exist other form, abort pay", false},
        {"another thread than init's", [] {},
         "pay called on another thread than init's, no window opened", false},
        {"no game configuration",
         [&] {
             core.SetFormVisible(false);
             server.script("GET", "/tolv/games/pc_config",
                           reply(400, R"({"code":1500,"reason":"config closed"})"));
         },
         "get game config failed", true},
        {"no device",
         [&] {
             // The configuration has to be fetched successfully here, or the pay call would stop
             // at the same point as in the case before.
             onNetThread([&] {
                 std::string error;
                 ASSERT_TRUE(core.GetGameConfig(gameConfig, error, true)) << error;
             });
             // Without a stored device the pay call has to register one, and so meets the scripted
             // error.
             ClearStoredDevice();
             server.script("POST", "/tolv/games/12/devices",
                           reply(400, R"({"code":1501,"reason":"device closed"})"));
         },
         "get device info failed", true},
        {"no user", [] {}, "no invalid user login", true},
        {"the own channel for a user of another one",
         [] {
             // Configuration, device and user are all there by now, so the channel is the only
             // thing left to refuse.
             User other;
             other.id = "u-7";
             other.token = "tk-7";
             other.login_channel = "corvanet";
             SetCurrentUser(other);
         },
         "user login_channel is not orlimar, so pay_channel must not be orlimar", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(c.arrange());
        clearLoggedLines();
        // The calls add up over the cases, so a case is measured against the count before it.
        const std::size_t before = game.callsOf(3).size();
        // Only this case calls from a thread of its own. The join makes sure the call has returned
        // before its log line is looked for.
        if (std::string(c.name) == "another thread than init's")
            std::thread([&] { Facade().pay("ord-1", "orlimar", false, 0, false); }).join();
        else
            Facade().pay("ord-1", "orlimar", false, 0, false);
        EXPECT_TRUE(logged(c.line));
        // The report comes through the UI thread's queue. Counting before the queue is empty would
        // miss a report, or wrongly confirm that there is none.
        drainUiThread();
        const std::vector<SlotCall> calls = game.callsOf(3);
        ASSERT_EQ(calls.size(), before + (c.reported ? 1 : 0));
        if (c.reported) {
            EXPECT_EQ(calls.back().arguments, Report(1)) << "code 1 and no details";
            // The game gets the report on the thread that runs the test, the same one that called
            // pay.
            EXPECT_EQ(calls.back().thread, std::this_thread::get_id());
        }
        // None of the five windows may have been created, not even a hidden one, so the slots of
        // the core are checked and not only what is visible.
        for (const PayWindow window : {PayWindow::kQrcodePay, PayWindow::kPayAuthentication,
                                       PayWindow::kPeriodPay, PayWindow::kCheckout,
                                       PayWindow::kPay})
            EXPECT_EQ(core.GetPayWindow(window), nullptr) << WindowName(window);
    }
}

TEST_F(PayRefusalTest, TheWebPaymentSwitchReadsOnlyAFetchedConfiguration)
{
    // The server would now answer with cashier type 4. The first check must still be false,
    // because the switch looks only at a configuration the core already has.
    control(QStringLiteral("tolv.config"),
            {{QStringLiteral("name"), QStringLiteral("pc_config")},
             {QStringLiteral("value"), QJsonObject{{QStringLiteral("pay_cashier_type"), 4}}},
             {QStringLiteral("merge"), true}});
    EXPECT_FALSE(Facade().IsSwitchOnH5Payment());
    EXPECT_TRUE(server.requestsTo("/tolv/games/pc_config").isEmpty()) << "nothing is fetched";
    // After this fetch the core holds type 4, one of the values that lead to the cashier, and the
    // switch turns true.
    onNetThread([&] {
        std::string error;
        ASSERT_TRUE(core.GetGameConfig(gameConfig, error, true)) << error;
    });
    EXPECT_TRUE(Facade().IsSwitchOnH5Payment());
}

// The signed-in game, whose player belongs to the role's channel "tolv" until made one of
// "orlimar".
class PayDispatchTest : public PayWindowTest
{
protected:
    // Needed before a payment through "orlimar", which is refused for a player of another channel.
    // The changed user has to be set again, as the core works with the current user and not with
    // this member.
    void makeOwnChannelPlayer()
    {
        user.login_channel = "orlimar";
        SetCurrentUser(user);
    }
    // A pay call of the game for a new order; the window it opened becomes the fixture's.
    void pay(const char *channel, bool period_pay = false, int style = 0)
    {
        // Kept as a member because the tests use the id again, for a second pay and in expected
        // log lines.
        order = makeOrder().toStdString();
        // Counted before the call, so that a report made during pay itself is seen as new.
        reportsBefore = game.callsOf(3).size();
        Facade().pay(order.c_str(), channel, false, style, period_pay);
    }
    // The window of that kind in the core's slot, taken as the fixture's window.
    BaseForm *slot(PayWindow kind)
    {
        // An empty slot gives null, and that null also replaces the fixture's window. Tests
        // therefore assert on the result before they use window.
        window = dynamic_cast<BaseForm *>(core.GetPayWindow(kind));
        return window;
    }
    // Asks for the native window, since the object outlives it. The object must still exist for
    // this, so it may not be called once a later pay has replaced it.
    bool gone() const { return !CWindowWnd::IsWindow(window->GetHWND()); }

    std::string order;
};

// One way through the pay entry: what to set up, the window it must open, and whether closePay may
// end it.
struct DispatchCase
{
    const char *name;
    // Members added to the game configuration; they steer the choice as the rows of the branch
    // test do.
    QJsonObject config;
    bool own_channel_player;
    const char *channel;
    bool period_pay;
    PayWindow window;
    // The class is checked as well as the window name, because authentication, cashier and plain
    // pay window are all named "TOLV_PAY".
    bool (*is_expected_class)(CWindowWnd *);
    const char *window_name;
    // The list is complete: a flag that is not in it must be off while the window is shown.
    std::vector<CTolvImp::PayFlag> flags;
    // False only for the authentication window, which stays open and sends no report when the game
    // calls closePay.
    bool closed_by_close_pay;
};

template <class Form>
bool Is(CWindowWnd *window)
{
    // The cast succeeds for the class and for classes derived from it, and gives false for a null
    // window.
    return dynamic_cast<Form *>(window) != nullptr;
}

// GoogleTest finds this by its name and argument type and prints the case's name in place of its
// raw bytes.
void PrintTo(const DispatchCase &c, std::ostream *os)
{
    *os << c.name;
}

class PayWindowDispatchTest : public PayDispatchTest,
                              public testing::WithParamInterface<DispatchCase>
{
protected:
    // The parameter is available throughout the fixture, so the row's configuration can be
    // supplied before the test body runs.
    QJsonObject gameConfigMembers() const override { return GetParam().config; }
};

TEST_P(PayWindowDispatchTest, ThePayCallOpensTheChosenWindowWhichClosePayMayClose)
{
    const DispatchCase &c = GetParam();
    if (c.own_channel_player)
        makeOwnChannelPlayer();
    pay(c.channel, c.period_pay);
    ASSERT_NE(slot(c.window), nullptr);
    EXPECT_TRUE(c.is_expected_class(window));
    // A payment fills one slot; the other four must stay empty.
    for (const PayWindow other : {PayWindow::kQrcodePay, PayWindow::kPayAuthentication,
                                  PayWindow::kPeriodPay, PayWindow::kCheckout, PayWindow::kPay}) {
        if (other != c.window)
            EXPECT_EQ(core.GetPayWindow(other), nullptr) << WindowName(other);
    }
    EXPECT_TRUE(window->GetWidget()->isVisible());
    EXPECT_EQ(window->GetWindowText(), QLatin1String(c.window_name));
    EXPECT_EQ(window->GetParentHandle(), gameWindow.Handle());
    EXPECT_EQ(core.GetCurrentForm(), window);
    EXPECT_TRUE(core.IsFormVisible());
    // Goes through all three flags, so one that is set without reason fails as much as one that is
    // missing.
    for (const CTolvImp::PayFlag flag :
         {CTolvImp::kPayWindowFlag, CTolvImp::kQrPayFlag, CTolvImp::kPeriodPayFlag}) {
        const bool expected = std::find(c.flags.begin(), c.flags.end(), flag) != c.flags.end();
        EXPECT_EQ(core.GetPayFlag(flag), expected) << flag;
    }
    // Both QR-code rows open the same class, so the image route shows which mode was chosen. Only
    // the order-mode row has pc_pay_channel_mode in its configuration.
    if (c.window == PayWindow::kQrcodePay) {
        const bool orderMode = c.config.contains(QStringLiteral("pc_pay_channel_mode"));
        // The window asks for its image asynchronously, so the test waits for the request. After
        // that, the absence of the other route means something.
        ASSERT_TRUE(pump([&] { return !requestsTo(orderMode ? kQrImage : kExternalImage).isEmpty(); }));
        EXPECT_TRUE(requestsTo(orderMode ? kExternalImage : kQrImage).isEmpty());
    }

    // A second pay while the window is shown changes nothing.
    Facade().pay(order.c_str(), c.channel, false, 0, c.period_pay);
    // The same pointer shows that the window was neither replaced nor opened anew.
    EXPECT_EQ(core.GetPayWindow(c.window), window);

    // Called from another thread, closePay only logs. The queue is emptied before the window is
    // checked, so that a close posted to the UI thread would be noticed.
    std::thread([] { Facade().closePay(); }).join();
    EXPECT_TRUE(logged("closePay called on another thread than init's, no window opened"));
    drainUiThread();
    ASSERT_FALSE(gone());

    Facade().closePay();
    // The authentication window must survive the call, with nothing reported to the game.
    if (!c.closed_by_close_pay) {
        drainUiThread();
        EXPECT_FALSE(gone());
        EXPECT_FALSE(reportArrived());
        return;
    }
    // Closing and reporting need not happen in the same turn of the event loop, so the test waits
    // for both.
    ASSERT_TRUE(pump([&] { return gone() && reportArrived(); }));
    EXPECT_EQ(reported().size(), 1u) << "one report, without details";
    expectFlagsCleared();
    EXPECT_EQ(core.GetPayWindow(c.window), window) << "the object stays until the next pay";
    // The object is still in its slot but its window is gone, so a second closePay must not
    // produce a second report.
    Facade().closePay();
    drainUiThread();
    EXPECT_EQ(game.callsOf(3).size(), reportsBefore + 1);
}

// A logout closes the payment windows of the core; the pay authentication is not among them.
TEST_P(PayWindowDispatchTest, ALogoutClosesEveryPaymentWindowButThePayAuthentication)
{
    const DispatchCase &c = GetParam();
    if (c.own_channel_player)
        makeOwnChannelPlayer();
    pay(c.channel, c.period_pay);
    ASSERT_NE(slot(c.window), nullptr);
    // The logout closes the windows itself; closePay is not called in this test.
    core.Logout(true);
    if (c.window == PayWindow::kPayAuthentication) {
        // Emptying the queue first gives a late close the chance to show, so "left open" is not
        // checked too early.
        drainUiThread();
        EXPECT_FALSE(gone()) << "left open";
        return;
    }
    ASSERT_TRUE(pump([&] { return gone(); }));
    EXPECT_EQ(core.GetPayWindow(c.window), window) << "the object stays until the next pay";
}

// Mode 1 turns the order mode on without any option from the game.
const QJsonObject kOrderMode{{QStringLiteral("pc_pay_channel_mode"), 1}};
// The server nests this value under pay_confirm, unlike the two beside it.
const QJsonObject kAuthentication{
    {QStringLiteral("pay_confirm"), QJsonObject{{QStringLiteral("qrcode_enabled"), 1}}}};
const QJsonObject kCashier{{QStringLiteral("pay_cashier_type"), 3}};

// Six rows for five windows, as the QR-code window has two ways in. The first row keeps the player
// of the foreign channel; the others need one of "orlimar". The names become parts of the test
// names, so they have to be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Windows, PayWindowDispatchTest,
    testing::Values(
        DispatchCase{"OtherChannel", {}, false, "corvanet", false, PayWindow::kQrcodePay,
                     &Is<QrcodePayForm>, "TOLV_QRCODE_PAY", {CTolvImp::kQrPayFlag}, true},
        DispatchCase{"OrderMode", kOrderMode, true, "orlimar", false, PayWindow::kQrcodePay,
                     &Is<QrcodePayForm>, "TOLV_QRCODE_PAY", {CTolvImp::kQrPayFlag}, true},
        DispatchCase{"Authentication", kAuthentication, true, "orlimar", false,
                     PayWindow::kPayAuthentication, &Is<PayAuthenticationForm>, "TOLV_PAY",
                     {CTolvImp::kPayWindowFlag}, false},
        DispatchCase{"PeriodPay", {}, true, "orlimar", true, PayWindow::kPeriodPay,
                     &Is<PeriodPayForm>, "TOLV_PERIOD_PAY", {CTolvImp::kPeriodPayFlag}, true},
        DispatchCase{"Cashier", kCashier, true, "orlimar", false, PayWindow::kCheckout,
                     &Is<CCheckoutForm>, "TOLV_PAY", {CTolvImp::kPayWindowFlag}, true},
        DispatchCase{"PlainPayWindow", {}, true, "orlimar", false, PayWindow::kPay,
                     &Is<PayForm>, "TOLV_PAY", {CTolvImp::kPayWindowFlag}, true}),
    [](const testing::TestParamInfo<DispatchCase> &info) { return std::string(info.param.name); });

class PayAuthenticationDispatchTest : public PayDispatchTest
{
protected:
    QJsonObject gameConfigMembers() const override { return kAuthentication; }

    // The event of the window opened last, read from its QR code's address.
    QString eventId()
    {
        // Stays empty when no QR code was loaded. Later matches overwrite earlier ones, so after
        // several payments the newest event remains.
        QString event;
        for (const DevServer::Request &request : server.requests()) {
            const QString path = QString::fromUtf8(request.path);
            // The last part of the path without its ending is the id: a path ending in "ev-7.png"
            // gives "ev-7".
            if (path.startsWith(QStringLiteral("/tolv/assets/qrcode/ev-")))
                event = path.section(QLatin1Char('/'), -1).section(QLatin1Char('.'), 0, 0);
        }
        return event;
    }
    // The authentication window of a new pay, with its QR code shown.
    void payShown()
    {
        pay("orlimar");
        ASSERT_NE(slot(PayWindow::kPayAuthentication), nullptr);
        // Page 1 is the one with the QR code. Waiting for it also makes sure that the image was
        // requested, which eventId() depends on.
        ASSERT_TRUE(pump([&] { return page("maintab") == 1; }));
    }
    // The event ids of the role's cancel calls.
    std::vector<QString> cancelledAtRole()
    {
        // Read from the role's own record and not from the request paths, because the record holds
        // the event_id parameter and so shows which event was cancelled.
        std::vector<QString> events;
        for (const QJsonValue &call :
             control(QStringLiteral("tolv.calls"))[QStringLiteral("calls")].toArray()) {
            const QJsonObject record = call.toObject();
            if (record[QStringLiteral("route")].toString()
                == QStringLiteral("api/payments/pay_confirm/cancel_event"))
                events.push_back(record[QStringLiteral("params")]
                                     .toObject()[QStringLiteral("event_id")]
                                     .toString());
        }
        return events;
    }
};

TEST_F(PayAuthenticationDispatchTest, EachResultEndsThePaymentItsWay)
{
    makeOwnChannelPlayer();
    const struct
    {
        const char *name;
        // Status 2 ends as report 0 and status 3 as report 4. Without a status the player closes
        // the window, which is report 2 and the only case that cancels the event at the role.
        std::optional<int> status; // none: the player closes the window first
        std::vector<std::string> report;
        bool cancelled;
    } cases[] = {
        {"paid", 2, Report(0), false},
        {"refused", 3, Report(4), false},
        {"closed before a result", std::nullopt, Report(2), true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(payShown());
        const QString event = eventId();
        // Cancel calls and polls add up over the cases, so both are compared with their counts
        // before the step.
        const std::size_t cancelsBefore = cancelledAtRole().size();
        if (c.status) {
            const int pollsBefore = requestsTo(kPollPath).size();
            control(QStringLiteral("tolv.event"),
                    {{QStringLiteral("event_id"), event}, {QStringLiteral("status"), *c.status}});
            // The new status reaches the window only with the next poll. Waiting for a further
            // poll and for a page beyond the QR code makes sure the result was taken in before the
            // window is closed.
            ASSERT_TRUE(advanceUntil(kPollMs, [&] {
                return requestsTo(kPollPath).size() > pollsBefore && page("maintab") > 1;
            }));
        }
        ASSERT_NO_FATAL_FAILURE(closeBy("closebtn"));
        EXPECT_EQ(reported(), c.report);
        expectFlagsCleared();
        if (c.cancelled) {
            // The cancel call goes out on its own time and may arrive after the report, so it is
            // waited for.
            ASSERT_TRUE(pump([&] { return cancelledAtRole().size() > cancelsBefore; }));
            EXPECT_EQ(cancelledAtRole().back(), event);
        } else {
            // There is no event to wait for when nothing should happen, so the queue is emptied
            // and the count compared.
            drainUiThread();
            EXPECT_EQ(cancelledAtRole().size(), cancelsBefore);
        }
    }
}

TEST_F(PayAuthenticationDispatchTest, AConfirmedAuthenticationResumesWithoutAskingAgain)
{
    makeOwnChannelPlayer();
    ASSERT_NO_FATAL_FAILURE(payShown());
    // Status 1 confirms the authentication without ending the payment, unlike 2 and 3 in the test
    // above.
    control(QStringLiteral("tolv.event"),
            {{QStringLiteral("event_id"), eventId()}, {QStringLiteral("status"), 1}});
    // The first pay call of the game has logged lines too. Clearing them makes the lines checked
    // below those of the resumed call.
    clearLoggedLines();
    ASSERT_TRUE(advanceUntil(kPollMs, [&] { return core.GetPayWindow(PayWindow::kPay) != nullptr; }));
    EXPECT_EQ(core.GetPayWindow(PayWindow::kPayAuthentication), nullptr)
        << "the authentication window object went with the resumed pay";
    // From here on window is the pay window; the authentication window it pointed to is gone.
    EXPECT_TRUE(Is<PayForm>(slot(PayWindow::kPay)));
    EXPECT_TRUE(window->GetWidget()->isVisible());
    EXPECT_TRUE(logged("pay with CheckStand, need_pay_auth=0"));
    EXPECT_TRUE(logged("Game call pay, orderId=" + order + ", paychannel=orlimar, EnableParent=0"));
    // The payment is still under way, so the game must not have heard of an end.
    EXPECT_FALSE(reportArrived());
}

// Subscriptions: the refusals before any window and the stored style.
class SubscriptionDispatchTest : public PayDispatchTest
{
protected:
    void TearDown() override
    {
        // A subscription window is not in the fixture's window member, so one left by a failed
        // assertion is closed here, before the base class takes the game down. The pump is needed
        // because closing takes turns of the event loop.
        if (auto *form = formtest::ShownWindow<SubscriptionPayForm>()) {
            form->CloseForm(2);
            pump([] { return formtest::ShownWindow<SubscriptionPayForm>() == nullptr; });
        }
        PayDispatchTest::TearDown();
    }
};

TEST_F(SubscriptionDispatchTest, TheEntriesRefuseWithTheirLines)
{
    // The order shows which check comes first. The player belongs to another channel from the
    // start, yet a missing order id is what gets logged, and so is a form that is shown. The
    // visible flag set for one case stays for the next, and the user cleared near the end stays
    // cleared for the last.
    const struct
    {
        const char *name;
        std::function<void()> arrange;
        // Returns what the entry returned; false means that no window was opened.
        std::function<bool()> entry;
        const char *line;
    } cases[] = {
        {"payment without an order id", [] {}, [&] { return Facade().SubscriptionPay(nullptr, "x"); },
         "order_id empty"},
        {"payment with an empty order id", [] {}, [&] { return Facade().SubscriptionPay("", nullptr); },
         "order_id empty"},
        {"payment for a user of another channel", [] {},
         [&] { return Facade().SubscriptionPay("ord-1", nullptr); }, "login_channel is not [orlimar]"},
        {"management for a user of another channel", [] {},
         [&] { return Facade().SubscriptionPaymentManage(); }, "login_channel is not [orlimar]"},
        {"payment from another thread", [] {},
         [&] {
             // Starts as true, so the case passes only if the call on the other thread really
             // returned false. The join comes before the value is read.
             bool opened = true;
             std::thread([&] { opened = Facade().SubscriptionPay("ord-1", nullptr); }).join();
             return opened;
         },
         "SubscriptionPay called on another thread than init's, no window opened"},
        {"management from another thread", [] {},
         [&] {
             bool opened = true;
             std::thread([&] { opened = Facade().SubscriptionPaymentManage(); }).join();
             return opened;
         },
         "SubscriptionPaymentManage called on another thread than init's, no window opened"},
        {"payment while a form is shown", [&] { core.SetFormVisible(true); },
         [&] { return Facade().SubscriptionPay("ord-1", nullptr); }, "already has a dialog showing"},
        {"management while a form is shown", [] {},
         [&] { return Facade().SubscriptionPaymentManage(); }, "already has a dialog showing"},
        {"payment without a user",
         [&] {
             // The flag has to go first, or the line about the dialog would be logged in place of
             // the one about the user.
             core.SetFormVisible(false);
             ClearCurrentUser();
         },
         [&] { return Facade().SubscriptionPay("ord-1", nullptr); }, "no user login yet"},
        {"management without a user", [] {}, [&] { return Facade().SubscriptionPaymentManage(); },
         "no user login yet"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange();
        clearLoggedLines();
        EXPECT_FALSE(c.entry());
        EXPECT_TRUE(logged(c.line));
        drainUiThread();
        // The return value alone could be wrong, so the windows are looked at too, after the queue
        // is empty.
        EXPECT_EQ(formtest::ShownWindow<SubscriptionPayForm>(), nullptr);
    }
}

TEST_F(SubscriptionDispatchTest, TheWindowsTakeTheStyleOfTheLastPay)
{
    makeOwnChannelPlayer();
    // This payment only serves to leave its style behind. The foreign channel opens the QR-code
    // window, which closePay can close again.
    pay("corvanet", false, BaseForm::kFlagChildWindow);
    ASSERT_NE(slot(PayWindow::kQrcodePay), nullptr);
    Facade().closePay();
    // The window must be gone before a subscription is opened, since the entries refuse while a
    // form is shown.
    ASSERT_TRUE(pump([&] { return gone(); }));

    const struct
    {
        const char *name;
        std::function<bool()> entry;
        // Only the payment sets the pay-window flag; the management window opens without it.
        bool pay_flag;
    } cases[] = {
        {"payment", [&] { return Facade().SubscriptionPay(order.c_str(), nullptr); }, true},
        {"management", [&] { return Facade().SubscriptionPaymentManage(); }, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.entry());
        auto *form = formtest::ShownWindow<SubscriptionPayForm>();
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->GetWindowText(), QStringLiteral("TOLV_SUBSCRIPTION_PAY"));
        // Neither entry takes a style, so the child flag can only come from the pay call above,
        // even though that window is closed.
        EXPECT_EQ(form->GetFormFlags(), std::uint32_t(BaseForm::kFlagChildWindow));
        EXPECT_NE(form->GetStyle() & WS_CHILD, 0u) << "a child of the game's window";
        EXPECT_EQ(form->GetParentHandle(), gameWindow.Handle());
        EXPECT_TRUE(core.IsFormVisible());
        EXPECT_EQ(core.GetPayFlag(CTolvImp::kPayWindowFlag), c.pay_flag);
        EXPECT_NE(core.GetCurrentForm(), form) << "not the core's current form";
        // Closed at the end of each round, because the next entry would otherwise be refused for
        // the form still shown.
        form->CloseForm(2);
        ASSERT_TRUE(pump([] { return formtest::ShownWindow<SubscriptionPayForm>() == nullptr; }));
        expectFlagsCleared();
    }
}

} // namespace
