// The subscription pay window and its QR-code window against the account-and-payment role,
// opened as the core opens them, on the kit's manual timers.
#include "PayWindowOpener.h"
#include "SaveShot.h"
#include "SignedInFixture.h"

#include "controls.h"
#include "container.h"
#include "general_qrcode_form.h"
#include "library_constants.h"
#include "subscription_pay_form.h"
#include "tolv_data_storage.h"

#include <QJsonArray>
#include <QTimer>

#include <functional>

namespace {

using namespace Tolv_DuiLib;

constexpr char kOrdersPath[] = "/tolv/games/12/orders/";
constexpr char kCommonPath[] = "/tolv/config/common.json";

class SubscriptionPayTest : public SignedInTest
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(SignedInTest::SetUp());
        user.login_channel = TolvConstants::kMakerChannel;
        SetCurrentUser(user);
    }
    void TearDown() override
    {
        if (form && core.IsFormVisible()) {
            form->CloseForm(1);
            pump([&] { return !core.IsFormVisible(); });
        }
        formtest::Drain();
        SignedInTest::TearDown();
    }

    std::string makeOrder()
    {
        orderId = control(QStringLiteral("tolv.order"))[QStringLiteral("order_id")]
                      .toString()
                      .toStdString();
        return orderId;
    }
    void contract(int sign_type, bool realtime = true)
    {
        control(QStringLiteral("tolv.contract"), {{QStringLiteral("sign_type"), sign_type},
                                                  {QStringLiteral("support_realtime"), realtime}});
    }
    void queryStatuses(const QJsonArray &statuses)
    {
        control(QStringLiteral("tolv.order_shape"),
                {{QStringLiteral("order_id"), QString::fromStdString(orderId)},
                 {QStringLiteral("query_statuses"), statuses}});
    }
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
        form = new SubscriptionPayForm(mode);
        formtest::PayWindowOpening opening;
        opening.parent = gameWindow.Handle();
        ASSERT_TRUE(formtest::OpenSubscriptionWindow(*form, mode ? orderId : std::string(), opening));
        ASSERT_TRUE(pump([&] { return mainTab()->GetCurSel() == tab; })) << mainTab()->GetCurSel();
        EXPECT_FALSE(logged("ctrl missed"));
        EXPECT_FALSE(logged("failed to find control"));
    }
    CTabLayoutUI *mainTab() { return static_cast<CTabLayoutUI *>(find("maintab")); }
    CControlUI *find(const char *name)
    {
        return form->GetPaintManager().FindControl(QLatin1String(name));
    }
    // A control of the page container at maintab's `tab`.
    CControlUI *onPage(int tab, const char *name)
    {
        return form->GetPaintManager().FindSubControlByName(mainTab()->GetItemAt(tab),
                                                            QLatin1String(name));
    }
    void click(int tab, const char *name)
    {
        form->GetPaintManager().SendNotify(onPage(tab, name), QStringLiteral("click"));
    }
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
        const int before = orderQueries();
        timers.Advance(seconds * 1000);
        EXPECT_TRUE(pump([&] { return orderQueries() > before; }));
    }
    bool resultTimerRunning() const
    {
        const CWindowWnd *window = form;
        return timers.IsRunning({window, SubscriptionPayForm::kResultTimer});
    }
    // Waits for the first query's reply to start the polling.
    void waitForPolling()
    {
        ASSERT_TRUE(pump([&] { return resultTimerRunning(); }));
        EXPECT_EQ(orderQueries(), 1);
    }
    int reportedCode()
    {
        const auto calls = game.callsOf(3);
        return calls.empty() ? -1 : std::stoi(calls.back().arguments.at(0));
    }
    void closeAndExpectCode(int code)
    {
        form->CloseForm(1);
        ASSERT_TRUE(pump([&] { return !core.IsFormVisible(); }));
        form = nullptr;
        EXPECT_EQ(reportedCode(), code);
        EXPECT_FALSE(core.GetPayFlag(CTolvImp::kPayWindowFlag));
    }
    // Runs `step` from inside the modal loop of the QR-code window once it shows its code.
    void whenQrcodeShows(std::function<void(GeneralQrcodeForm &)> step)
    {
        auto *timer = new QTimer;
        timer->setInterval(10);
        QObject::connect(timer, &QTimer::timeout, [timer, step] {
            GeneralQrcodeForm *qr = formtest::ShownWindow<GeneralQrcodeForm>();
            CControlUI *image = qr ? qr->GetPaintManager().FindControl(QStringLiteral("qrcodeimg"))
                                   : nullptr;
            if (!image || !image->IsVisible())
                return;
            timer->stop();
            timer->deleteLater();
            step(*qr);
        });
        timer->start();
    }

    formtest::ScopedManualTimers timers;
    SubscriptionPayForm *form = nullptr;
    std::string orderId;
};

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

// A realtime contract charges through signpay, then the order is polled: 5 goes on, 4 ends on
// the success page, and the game hears 0.
TEST_F(SubscriptionPayTest, SignpayThenPollingEndsOnTheSuccessPage)
{
    contract(1);
    makeOrder();
    ASSERT_NO_FATAL_FAILURE(open(SubscriptionPayForm::kPayment, SubscriptionPayForm::kTabPayment));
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
    timers.Advance(10000);
    EXPECT_EQ(orderQueries(), 2) << "the concluded query stopped the timer";
    closeAndExpectCode(0);
}

TEST_F(SubscriptionPayTest, OrderStatusesSixAndSevenEndOnTheErrorPageWithTheOrderReason)
{
    contract(1);
    for (const int status : {6, 7}) {
        SCOPED_TRACE(status);
        makeOrder();
        ASSERT_NO_FATAL_FAILURE(
            open(SubscriptionPayForm::kPayment, SubscriptionPayForm::kTabPayment));
        control(QStringLiteral("tolv.order_shape"),
                {{QStringLiteral("order_id"), QString::fromStdString(orderId)},
                 {QStringLiteral("query_statuses"), QJsonArray{status}}});
        click(2, "pay_btn");
        ASSERT_TRUE(pump([&] { return mainTab()->GetCurSel() == SubscriptionPayForm::kTabError; }));
        closeAndExpectCode(1);
    }
}

// The common configuration's pace, read on the form net thread at the first start.
struct PaceCase
{
    const char *name;
    int interval;
    int timeout;
    bool fails;
    int seconds;
    int queries;
};

class SubscriptionPaceTest : public SubscriptionPayTest,
                             public ::testing::WithParamInterface<PaceCase>
{
};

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
    queryStatuses(QJsonArray{5, 5, 5, 5, 5, 5, 5, 5, 5, 5});
    click(2, "pay_btn");
    ASSERT_NO_FATAL_FAILURE(waitForPolling());
    for (int query = 2; query <= c.queries; ++query) {
        SCOPED_TRACE(query);
        tick(c.seconds);
        EXPECT_EQ(orderQueries(), query);
        EXPECT_EQ(mainTab()->GetCurSel(), SubscriptionPayForm::kTabWaiting);
    }
    timers.Advance(c.seconds * 1000 - 1);
    EXPECT_EQ(mainTab()->GetCurSel(), SubscriptionPayForm::kTabWaiting);
    timers.Advance(1);
    EXPECT_EQ(mainTab()->GetCurSel(), SubscriptionPayForm::kTabUnknown);
    EXPECT_EQ(onPage(5, "unknowndesc")->GetText(), QStringLiteral("抱歉，暂未获得扣费结果"));
    EXPECT_EQ(orderQueries(), c.queries);
    if (!c.fails && c.interval == 2)
        EXPECT_TRUE(saveShot(form->GetWidget(), QStringLiteral("SubscriptionPayForm_no_result")));

    click(5, "refresh");
    ASSERT_TRUE(pump([&] { return orderQueries() == c.queries + 1; }));
    EXPECT_EQ(onPage(0, "waitmsg")->GetText(), QStringLiteral("正在执行支付操作"));
    closeAndExpectCode(2);
}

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
    contract(1, false);
    makeOrder();
    ASSERT_NO_FATAL_FAILURE(open(SubscriptionPayForm::kPayment, SubscriptionPayForm::kTabPayment));
    bool shown = false;
    whenQrcodeShows([&](GeneralQrcodeForm &qr) {
        shown = true;
        EXPECT_EQ(qr.GetWindowText(), QStringLiteral("TOLV_GENERAL_QRCODE"));
        EXPECT_TRUE(find("busymask")->IsVisible());
        EXPECT_TRUE(saveShot(qr.GetWidget(), QStringLiteral("GeneralQrcodeForm_code")));
        control(QStringLiteral("tolv.order_status"),
                {{QStringLiteral("order_id"), QString::fromStdString(orderId)},
                 {QStringLiteral("status"), 4}});
        timers.Advance(GeneralQrcodeForm::kPollMs);
    });
    click(2, "pay_btn");
    EXPECT_TRUE(shown);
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
    whenQrcodeShows([&](GeneralQrcodeForm &qr) {
        qr.GetPaintManager().SendNotify(qr.GetPaintManager().FindControl(QStringLiteral("closebtn")),
                                        QStringLiteral("click"));
    });
    click(2, "sign_and_pay_btn");
    EXPECT_EQ(mainTab()->GetCurSel(), SubscriptionPayForm::kTabPayment);
    EXPECT_FALSE(find("mouseblocker")->IsVisible());
    closeAndExpectCode(2);
}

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
    EXPECT_TRUE(game.callsOf(3).empty());
}

TEST_F(SubscriptionPayTest, ManagementListsTwoContractsFirstAsPriority)
{
    contract(2);
    contract(1);
    ASSERT_NO_FATAL_FAILURE(
        open(SubscriptionPayForm::kManagement, SubscriptionPayForm::kTabManagement));
    EntranceList &entries = form->Management().Entries();
    EXPECT_EQ(entryNames(entries), (QStringList{"微信", "支付宝"}))
        << "a signed type's method is not listed";
    EXPECT_TRUE(entries.PartOf(0, "label_prior")->IsVisible());
    entries.OptionAt(0)->Selected(true);
    EXPECT_EQ(static_cast<CTabLayoutUI *>(onPage(1, "buttonstab"))->GetCurSel(), 3);
    entries.OptionAt(1)->Selected(true);
    EXPECT_EQ(static_cast<CTabLayoutUI *>(onPage(1, "buttonstab"))->GetCurSel(), 2);
    EXPECT_TRUE(saveShot(form->GetWidget(), QStringLiteral("SubscriptionPayForm_management")));

    click(1, "set_prior_btn");
    ASSERT_TRUE(pump([&] { return entryNames(entries) == QStringList({"支付宝", "微信"}); }));
    EXPECT_EQ(static_cast<CTabLayoutUI *>(onPage(1, "buttonstab"))->GetCurSel(), 0);
    EXPECT_EQ(form->Management().Entries().Count(), 2);
}

} // namespace
