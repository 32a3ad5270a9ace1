// The pay authentication window against the account-and-payment role: the confirmation event's
// QR code, its polls on the manual timer source, and what closing does: the resumed pay (posted),
// a report to the recording game, or a report with the cancel of the event.
#include "PayWindowTest.h"

#include "SaveShot.h"
#include "pay_authentication_form.h"

namespace {

using namespace Tolv_DuiLib;

const QString kPollPath = QStringLiteral("/tolv/api/payments/pay_confirm/poll_event");
const QString kCreatePath = QStringLiteral("/tolv/api/payments/pay_confirm/qrcode_create");
const QString kCancelPath = QStringLiteral("/tolv/api/payments/pay_confirm/cancel_event");
constexpr int kPollMs = 1000;

enum AuthPage { kWaitingPage, kQrcodePage, kScannedPage, kSuccessPage, kErrorPage };

QByteArray PollReply(int status)
{
    return QStringLiteral(R"({"code":200,"msg":"ok","status":%1})").arg(status).toUtf8();
}

class PayAuthenticationTest : public PayWindowTest
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(PayWindowTest::SetUp());
        core.SetPayResumer([this](const CTolvImp::PayAuthRequest &request) {
            resumed.push_back(request);
            windowGoneAtResume = !CWindowWnd::IsWindow(window->GetHWND());
        });
    }
    void TearDown() override
    {
        core.SetPayResumer({});
        PayWindowTest::TearDown();
    }

    void open()
    {
        arguments.order_id = makeOrder().toStdString();
        pollsBefore = requestsTo(kPollPath).size();
        auto form = std::make_unique<PayAuthenticationForm>();
        form->SetTextTranslator(core.GetTranslator());
        form->SetPayArguments(arguments);
        ASSERT_NO_FATAL_FAILURE(
            openWindow(std::move(form), QStringLiteral("TOLV_PAY"), {CTolvImp::kPayWindowFlag}));
    }
    // Open, with the QR code shown and the polling armed.
    void openShown()
    {
        ASSERT_NO_FATAL_FAILURE(open());
        ASSERT_TRUE(pump([&] { return page("maintab") == kQrcodePage; }));
    }
    // The event of the window opened last, read from its QR code's address.
    QString eventId()
    {
        for (const DevServer::Request &request : server.requests()) {
            const QString path = QString::fromUtf8(request.path);
            if (path.startsWith(QStringLiteral("/tolv/assets/qrcode/ev-")))
                lastEvent = path.section(QLatin1Char('/'), -1).section(QLatin1Char('.'), 0, 0);
        }
        return lastEvent;
    }
    void setEventStatus(int status)
    {
        control(QStringLiteral("tolv.event"),
                {{QStringLiteral("event_id"), eventId()}, {QStringLiteral("status"), status}});
    }
    // The polls of the window opened last.
    int polls() { return requestsTo(kPollPath).size() - pollsBefore; }
    // Ticks until `count` polls were sent and the window handled the last reply.
    void pollUntil(int count, const std::function<bool()> &handled)
    {
        ASSERT_TRUE(advanceUntil(kPollMs, [&] { return polls() >= count && handled(); }));
    }
    std::vector<QString> cancelledEvents()
    {
        std::vector<QString> events;
        for (const DevServer::Request &request : requestsTo(kCancelPath))
            events.push_back(QUrlQuery(QString::fromUtf8(request.body))
                                 .queryItemValue(QStringLiteral("event_id")));
        return events;
    }

    CTolvImp::PayAuthRequest arguments{"", "orlimar", true, 4, true};
    std::vector<CTolvImp::PayAuthRequest> resumed;
    bool windowGoneAtResume = false;
    QString lastEvent;
    int pollsBefore = 0;
};

TEST_F(PayAuthenticationTest, ScannedTwiceKeepsThePageAndTheFirstPollHasNoStatus)
{
    ASSERT_NO_FATAL_FAILURE(openShown());
    EXPECT_EQ(window->GetWindowClassName(), QStringLiteral("TOLV_PAY_AUTHENTICATION_FORM"));
    EXPECT_EQ(window->GetWidget()->size(), QSize(360, 480));
    EXPECT_EQ(page("hinttab"), 0) << "the configuration names a game page";
    EXPECT_TRUE(find("qrcodeimg")->GetBkImage().contains(QStringLiteral("NearestNeighbor")));
    expectNoMissedControl();
    EXPECT_TRUE(saveShot(window->GetWidget(), QStringLiteral("PayAuthenticationForm_qrcode")));

    server.script("GET", kPollPath.toUtf8(), reply(200, PollReply(4)), 3);
    ASSERT_NO_FATAL_FAILURE(pollUntil(1, [&] { return page("maintab") == kScannedPage; }));
    ASSERT_NO_FATAL_FAILURE(pollUntil(3, [] { return true; }));
    const QList<DevServer::Request> sent = requestsTo(kPollPath);
    EXPECT_FALSE(queryOf(sent[0]).hasQueryItem(QStringLiteral("curr_status")));
    EXPECT_EQ(queryOf(sent[1]).queryItemValue(QStringLiteral("curr_status")), QStringLiteral("4"));
    EXPECT_EQ(queryOf(sent[1]).queryItemValue(QStringLiteral("event_id")), eventId());
    drainUiThread();
    EXPECT_EQ(page("maintab"), kScannedPage);
    EXPECT_EQ(text("scannedtitle"), QStringLiteral("扫码成功"));
    EXPECT_TRUE(saveShot(window->GetWidget(), QStringLiteral("PayAuthenticationForm_scanned")));

    // Closing on the scanned page: 2 and the cancel at the role.
    const QString event = eventId();
    ASSERT_NO_FATAL_FAILURE(closeBy("closebtn"));
    EXPECT_EQ(reported(), std::vector<std::string>{"2"});
    ASSERT_TRUE(pump([&] { return cancelledEvents().size() == 1; }));
    EXPECT_EQ(cancelledEvents(), std::vector<QString>{event});
    EXPECT_TRUE(resumed.empty());
    expectFlagsCleared();
}

TEST_F(PayAuthenticationTest, TheEventsFinalStatusDecidesTheEnd)
{
    const struct
    {
        const char *name;
        int status;
        int page;
        const char *shot;
        std::vector<std::string> report; // empty: none, the pay resumes
    } cases[] = {
        {"confirmed", 1, -1, nullptr, {}},
        {"paid", 2, kSuccessPage, "PayAuthenticationForm_success", {"0"}},
        {"refused", 3, kErrorPage, nullptr, {"4"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(openShown());
        setEventStatus(c.status);
        if (c.status == 1) {
            ASSERT_NO_FATAL_FAILURE(pollUntil(1, [&] { return !resumed.empty(); }));
            drainUiThread();
            ASSERT_EQ(resumed.size(), 1u);
            EXPECT_TRUE(windowGoneAtResume) << "the resume runs after the final message";
            EXPECT_EQ(resumed[0].order_id, arguments.order_id);
            EXPECT_EQ(resumed[0].pay_channel, "orlimar");
            EXPECT_TRUE(resumed[0].enable_parent);
            EXPECT_EQ(resumed[0].style, 4);
            EXPECT_TRUE(resumed[0].period_pay);
            EXPECT_FALSE(reportArrived());
            expectFlagsCleared();
            continue;
        }
        ASSERT_NO_FATAL_FAILURE(pollUntil(1, [&] { return page("maintab") == c.page; }));
        if (c.status == 3) {
            EXPECT_EQ(text("errormsg"), QStringLiteral("请返回游戏重新购买"));
        }
        if (c.shot) {
            EXPECT_TRUE(saveShot(window->GetWidget(), QLatin1String(c.shot)));
        }
        timers.Advance(kPollMs * 3);
        drainUiThread();
        EXPECT_EQ(polls(), 1) << "polling stopped";
        ASSERT_NO_FATAL_FAILURE(closeBy("closebtn"));
        EXPECT_EQ(reported(), c.report);
        EXPECT_TRUE(cancelledEvents().empty());
    }
    EXPECT_EQ(resumed.size(), 1u);
}

// The player may have confirmed on the phone: a poll without an answer asks again on the next
// tick, and only the service's answer ends the window.
TEST_F(PayAuthenticationTest, APollWithoutAnAnswerAsksAgainAndTheEventDecides)
{
    ASSERT_NO_FATAL_FAILURE(openShown());
    DevServer::Reply lost;
    lost.reset = true;
    server.script("GET", kPollPath.toUtf8(), lost, 2); // an attempt and its resend
    ASSERT_NO_FATAL_FAILURE(pollUntil(2, [] { return true; }));
    drainUiThread();
    EXPECT_EQ(page("maintab"), kQrcodePage) << "no error page";
    setEventStatus(2);
    ASSERT_NO_FATAL_FAILURE(pollUntil(3, [&] { return page("maintab") == kSuccessPage; }));
    ASSERT_NO_FATAL_FAILURE(closeBy("closebtn"));
    EXPECT_EQ(reported(), std::vector<std::string>{"0"});
    EXPECT_TRUE(cancelledEvents().empty());
}

TEST_F(PayAuthenticationTest, AFailedCreationOrPollShowsTheReasonAndCancelsAtClose)
{
    // The creation fails: nothing to poll, and the cancel carries an empty event.
    server.script("POST", kCreatePath.toUtf8(),
                  reply(400, R"({"code":1817,"reason":"确认事件创建失败"})"));
    ASSERT_NO_FATAL_FAILURE(open());
    ASSERT_TRUE(pump([&] { return page("maintab") == kErrorPage; }));
    EXPECT_EQ(text("errormsg"), QStringLiteral("确认事件创建失败"));
    EXPECT_TRUE(saveShot(window->GetWidget(), QStringLiteral("PayAuthenticationForm_error")));
    ASSERT_NO_FATAL_FAILURE(closeBy("closebtn"));
    EXPECT_EQ(reported(), std::vector<std::string>{"2"});
    ASSERT_TRUE(pump([&] { return cancelledEvents().size() == 1; }));
    EXPECT_EQ(cancelledEvents(), std::vector<QString>{QString()});

    // A poll fails: the polling stops on the error page.
    ASSERT_NO_FATAL_FAILURE(openShown());
    server.script("GET", kPollPath.toUtf8(),
                  reply(400, R"({"code":1817,"reason":"事件查询失败"})"));
    ASSERT_NO_FATAL_FAILURE(pollUntil(1, [&] { return page("maintab") == kErrorPage; }));
    EXPECT_EQ(text("errormsg"), QStringLiteral("事件查询失败"));
    timers.Advance(kPollMs * 3);
    drainUiThread();
    EXPECT_EQ(polls(), 1);
    const QString event = eventId();
    ASSERT_NO_FATAL_FAILURE(closeBy("closebtn"));
    EXPECT_EQ(reported(), std::vector<std::string>{"2"});
    ASSERT_TRUE(pump([&] { return cancelledEvents().size() == 2; }));
    EXPECT_EQ(cancelledEvents().back(), event);
}

TEST_F(PayAuthenticationTest, TheGameIconOpensTheConfiguredGamePage)
{
    ASSERT_NO_FATAL_FAILURE(openShown());
    click("gameiconimg");
    ASSERT_TRUE(pump([&] { return browsed() == 1; }));
    EXPECT_EQ(browser.Addresses().last().toStdString(), gameConfig.game_url);
}

class PayAuthenticationWithoutGamePageTest : public PayAuthenticationTest
{
protected:
    QJsonObject gameConfigMembers() const override
    {
        return {
            {QStringLiteral("pay_confirm"), QJsonObject{{QStringLiteral("qrcode_enabled"), 1},
                                                        {QStringLiteral("game_url"), QString()}}}};
    }
};

TEST_F(PayAuthenticationWithoutGamePageTest, TheHintHasNoLinkAndTheIconDoesNothing)
{
    ASSERT_NO_FATAL_FAILURE(openShown());
    EXPECT_EQ(page("hinttab"), 1);
    click("gameiconimg");
    drainUiThread();
    EXPECT_EQ(browsed(), 0);
}

} // namespace
