// The QR-code pay window against the account-and-payment role, in both modes: the creation, the
// image, the status and order polls on the manual timer source (their statuses scripted at the
// role), the result pages and the report to the recording game.
#include "PayWindowTest.h"

#include "SaveShot.h"
#include "qrcode_pay_form.h"
#include "rich_text.h"

namespace {

using namespace Tolv_DuiLib;

const QString kCreateExternal = QStringLiteral("/tolv/api/qrcode/create_external_pay");
const QString kExternalImage = QStringLiteral("/tolv/api/qrcode/external_image");
const QString kQueryExternal = QStringLiteral("/tolv/api/qrcode/query_external");
const QString kQrImage = QStringLiteral("/tolv/api/qrcode/image");
const QString kQrQuery = QStringLiteral("/tolv/api/qrcode/query");
constexpr int kSecond = 1000;

enum QrPage { kQrPage, kResultPage };

class QrcodePayTest : public PayWindowTest
{
protected:
    void open(bool orderMode)
    {
        orderId = makeOrder();
        auto form = std::make_unique<QrcodePayForm>();
        form->SetOrder(orderId.toStdString(), orderMode);
        qrPay = form.get();
        pollsBefore = requestsTo(kQueryExternal).size() + requestsTo(kQrQuery).size();
        ASSERT_NO_FATAL_FAILURE(openWindow(std::move(form), QStringLiteral("TOLV_QRCODE_PAY"),
                                           {CTolvImp::kPayWindowFlag, CTolvImp::kQrPayFlag}));
    }
    // Open, with the QR image handled and the polling armed.
    void openShown(bool orderMode)
    {
        ASSERT_NO_FATAL_FAILURE(open(orderMode));
        ASSERT_TRUE(pump([&] { return !visible("loadinganim"); }));
    }
    // The role's uuid of the window's QR code.
    QString uuid()
    {
        const QList<DevServer::Request> images = requestsTo(kQrImage);
        return images.isEmpty()
                   ? QStringLiteral("external:%1:%2").arg(QString::fromStdString(user.id), orderId)
                   : queryOf(images.last()).queryItemValue(QStringLiteral("uuid"));
    }
    void script(QJsonObject members)
    {
        members.insert(QStringLiteral("uuid"), uuid());
        control(QStringLiteral("tolv.qrcode_pay"), members);
    }
    int statusPolls()
    {
        return requestsTo(kQueryExternal).size() + requestsTo(kQrQuery).size() - pollsBefore;
    }
    QString orderPath() const
    {
        return QStringLiteral("/tolv/games/12/orders/%1.json").arg(orderId);
    }
    // Polls on the window's period until `done` holds.
    void pollUntil(const std::function<bool()> &done) { ASSERT_TRUE(advanceUntil(kSecond, done)); }
    bool onResult(const QString &title)
    {
        return page("tab") == kResultPage && text("resulttitle") == title;
    }
    QString icon() { return find("resulticon")->GetBkImage(); }
    // The result message without the rich-text markup it is shown in.
    QString message() { return StripMarkupTags(text("resultmsg")); }

    QrcodePayForm *qrPay = nullptr;
    QString orderId;
    int pollsBefore = 0;
};

TEST_F(QrcodePayTest, ExternalModeScannedThenPaidReportsTheSerialNumber)
{
    ASSERT_NO_FATAL_FAILURE(openShown(false));
    EXPECT_EQ(window->GetWindowClassName(), QStringLiteral("TOLV_QRCODE_PAY"));
    EXPECT_EQ(window->GetWidget()->size(), QSize(300, 360));
    expectNoMissedControl();
    EXPECT_TRUE(visible("qrcodetips"));
    EXPECT_TRUE(text("qrcodetips").contains(QStringLiteral(" ZorvaGames ")));
    EXPECT_TRUE(visible("qrcode_icon"));
    EXPECT_TRUE(find("qrcode")->GetBkImage().contains(QStringLiteral("NearestNeighbor")));
    EXPECT_EQ(timers.ElapseOf({static_cast<CWindowWnd *>(window), QrcodePayForm::kExternalTimer}),
              kSecond);
    EXPECT_TRUE(saveShot(window->GetWidget(), QStringLiteral("QrcodePayForm_qrcode")));
    const QUrlQuery created = queryOf(requestsTo(kCreateExternal).last());
    EXPECT_EQ(created.queryItemValue(QStringLiteral("src_client_type")), QStringLiteral("1"))
        << "the user's own client type";
    EXPECT_EQ(created.queryItemValue(QStringLiteral("order_id")), orderId);

    script({{QStringLiteral("statuses"), QJsonArray{1, 1, 2}},
            {QStringLiteral("order_statuses"), QJsonArray{1, 1, 4}},
            {QStringLiteral("sn"), QStringLiteral("sn-paid")}});
    ASSERT_NO_FATAL_FAILURE(pollUntil([&] { return page("tab") == kResultPage; }));
    EXPECT_EQ(text("resulttitle"), QStringLiteral("扫码成功"));
    EXPECT_EQ(message(),
              QStringLiteral("请在移动端完成支付后关闭此页面，支付结果请以实际付款情况为准。"));
    EXPECT_EQ(icon(), QStringLiteral("img/pic_payment_waiting.png"));
    EXPECT_FALSE(visible("backtogamebtn"));
    EXPECT_TRUE(saveShot(window->GetWidget(), QStringLiteral("QrcodePayForm_scanned")));
    ASSERT_NO_FATAL_FAILURE(pollUntil([&] { return statusPolls() >= 2; })) << "polling goes on";
    ASSERT_NO_FATAL_FAILURE(pollUntil([&] { return onResult(QStringLiteral("支付成功")); }));
    EXPECT_EQ(icon(), QStringLiteral("img/pic_payment_success.png"));
    EXPECT_TRUE(visible("backtogamebtn"));
    EXPECT_TRUE(saveShot(window->GetWidget(), QStringLiteral("QrcodePayForm_success")));

    const QList<DevServer::Request> polls = requestsTo(kQueryExternal);
    ASSERT_EQ(polls.size(), 3);
    EXPECT_FALSE(queryOf(polls[0]).hasQueryItem(QStringLiteral("curr_status")));
    EXPECT_EQ(queryOf(polls[1]).queryItemValue(QStringLiteral("curr_status")), QStringLiteral("1"));
    for (const QString &path : {kCreateExternal, kExternalImage, kQueryExternal})
        for (const DevServer::Request &request : requestsTo(path))
            EXPECT_FALSE(queryOf(request).hasQueryItem(QStringLiteral("token")))
                << path.toStdString();
    timers.Advance(kSecond * 3);
    drainUiThread();
    EXPECT_EQ(statusPolls(), 3) << "polling stopped";

    ASSERT_NO_FATAL_FAILURE(closeBy("backtogamebtn"));
    EXPECT_EQ(reported(), (std::vector<std::string>{"0", "sn-paid"}));
    expectOrderRecords(orderId, QStringLiteral("qrcode_pay"), QStringLiteral("success"));
    EXPECT_TRUE(logouts().empty());
    expectFlagsCleared();
}

TEST_F(QrcodePayTest, ExternalModeOutcomes)
{
    const struct
    {
        const char *name;
        QJsonArray statuses;
        QJsonArray orderStatuses;
        QString sn;
        QString title;
        QString message;
        std::vector<std::string> report;
    } cases[] = {
        {"paid-unscanned",
         {0},
         {4},
         QStringLiteral("sn-1"),
         QStringLiteral("支付成功"),
         QStringLiteral("请返回游戏，将自动发货"),
         {"0", "sn-1"}},
        {"order-2-keeps-the-sn",
         {1},
         {2},
         QStringLiteral("sn-2"),
         QStringLiteral("支付失败"),
         QString(),
         {"1", "sn-2"}},
        {"expired-1345",
         {QStringLiteral("expired")},
         {},
         QString(),
         QStringLiteral("支付失败"),
         QStringLiteral("二维码已过期"),
         {"1"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(openShown(false));
        QJsonObject members{{QStringLiteral("statuses"), c.statuses},
                            {QStringLiteral("order_statuses"), c.orderStatuses}};
        if (!c.sn.isEmpty())
            members.insert(QStringLiteral("sn"), c.sn);
        script(members);
        ASSERT_NO_FATAL_FAILURE(pollUntil([&] { return onResult(c.title); }));
        EXPECT_EQ(message(), c.message);
        if (c.report[0] == "1") {
            EXPECT_EQ(icon(), QStringLiteral("img/pic_payment_defeat.png"));
        }
        ASSERT_NO_FATAL_FAILURE(closeBy("backtogamebtn"));
        EXPECT_EQ(reported(), c.report);
    }
}

TEST_F(QrcodePayTest, ExternalModeAskIntervalOfZeroNegativeOrMissingPollsEverySecond)
{
    const struct
    {
        const char *name;
        QJsonValue interval;
        int elapse;
    } cases[] = {{"zero", 0, kSecond},
                 {"negative", -1, kSecond},
                 {"missing", QJsonValue::Null, kSecond},
                 {"three", 3, 3 * kSecond}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        control(QStringLiteral("tolv.qrcode_pay"),
                {{QStringLiteral("query_interval"), c.interval}});
        ASSERT_NO_FATAL_FAILURE(openShown(false));
        EXPECT_EQ(
            timers.ElapseOf({static_cast<CWindowWnd *>(window), QrcodePayForm::kExternalTimer}),
            c.elapse);
        ASSERT_NO_FATAL_FAILURE(closeBy("closebtn"));
        EXPECT_EQ(reported(), std::vector<std::string>{"2"});
    }
}

TEST_F(QrcodePayTest, ExternalModeWithAnInvalidClientRecordSendsClientTypeZero)
{
    User broken = user;
    broken.pc_ext_info = "{not json";
    SetCurrentUser(broken);
    ASSERT_NO_FATAL_FAILURE(openShown(false));
    EXPECT_EQ(queryOf(requestsTo(kCreateExternal).last())
                  .queryItemValue(QStringLiteral("src_client_type")),
              QStringLiteral("0"));
}

class QrcodePayAllowAllTest : public QrcodePayTest
{
protected:
    QJsonObject gameConfigMembers() const override
    {
        return {{QStringLiteral("qrcode_pay_allow_all"), 1}};
    }
};

TEST_F(QrcodePayAllowAllTest, ExternalModeSendsClientTypeFiveWhenTheConfigurationAllowsAll)
{
    ASSERT_NO_FATAL_FAILURE(openShown(false));
    EXPECT_EQ(queryOf(requestsTo(kCreateExternal).last())
                  .queryItemValue(QStringLiteral("src_client_type")),
              QStringLiteral("5"));
}

TEST_F(QrcodePayTest, OrderModeScanThenTheOrderPollDecides)
{
    const struct
    {
        const char *name;
        int status; // 0: the order query fails
        QString title;
        QString message;
        std::string code;
    } cases[] = {
        {"paid", 4, QStringLiteral("支付成功"), QStringLiteral("请返回游戏，将自动发货"), "0"},
        {"status6", 6, QString(), QString(), "1"},
        {"status7", 7, QString(), QString(), "1"},
        {"error", 0, QStringLiteral("支付失败"), QStringLiteral("订单查询失败"), "1"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(openShown(true));
        EXPECT_EQ(
            timers.ElapseOf({static_cast<CWindowWnd *>(window), QrcodePayForm::kQrStatusTimer}),
            kSecond);
        script({{QStringLiteral("statuses"), QJsonArray{0, 1}}});
        ASSERT_NO_FATAL_FAILURE(pollUntil([&] { return page("tab") == kResultPage; }));
        EXPECT_EQ(text("resulttitle"), QStringLiteral("扫码成功"));
        EXPECT_EQ(statusPolls(), 2);
        const QList<DevServer::Request> polls = requestsTo(kQrQuery);
        EXPECT_FALSE(queryOf(polls[polls.size() - 2]).hasQueryItem(QStringLiteral("curr_status")));
        EXPECT_EQ(queryOf(polls.last()).queryItemValue(QStringLiteral("curr_status")),
                  QStringLiteral("0"));
        EXPECT_EQ(
            timers.ElapseOf({static_cast<CWindowWnd *>(window), QrcodePayForm::kOrderResultTimer}),
            QrcodePayForm::kOrderResultMs);
        if (c.status)
            control(QStringLiteral("tolv.order_shape"),
                    {{QStringLiteral("order_id"), orderId},
                     {QStringLiteral("query_statuses"), QJsonArray{5, c.status}}});
        else
            server.script("GET", orderPath().toUtf8(),
                          reply(400, R"({"code":1817,"reason":"订单查询失败"})"));
        ASSERT_NO_FATAL_FAILURE(
            pollUntil([&] { return text("resulttitle") != QStringLiteral("扫码成功"); }));
        EXPECT_EQ(text("resulttitle"), c.title);
        EXPECT_EQ(message(), c.message);
        EXPECT_EQ(statusPolls(), 2) << "the code is not polled after the scan";
        ASSERT_NO_FATAL_FAILURE(closeBy("closebtn"));
        EXPECT_EQ(reported(), std::vector<std::string>{c.code});
        EXPECT_TRUE(logouts().empty()) << "1817 signs nobody out";
    }
}

// The player may have paid on the phone: an order poll without an answer asks again on the next
// tick, and only the service's answer decides.
TEST_F(QrcodePayTest, OrderModeAnOrderPollWithoutAnAnswerAsksAgain)
{
    ASSERT_NO_FATAL_FAILURE(openShown(true));
    script({{QStringLiteral("statuses"), QJsonArray{0, 1}}});
    ASSERT_NO_FATAL_FAILURE(pollUntil([&] { return page("tab") == kResultPage; }));
    DevServer::Reply lost;
    lost.reset = true;
    server.script("GET", orderPath().toUtf8(), lost, 2); // an attempt and its resend
    ASSERT_NO_FATAL_FAILURE(pollUntil([&] { return requestsTo(orderPath()).size() >= 2; }));
    drainUiThread();
    EXPECT_EQ(text("resulttitle"), QStringLiteral("扫码成功"));
    control(
        QStringLiteral("tolv.order_shape"),
        {{QStringLiteral("order_id"), orderId}, {QStringLiteral("query_statuses"), QJsonArray{4}}});
    ASSERT_NO_FATAL_FAILURE(pollUntil([&] { return onResult(QStringLiteral("支付成功")); }));
    ASSERT_NO_FATAL_FAILURE(closeBy("closebtn"));
    EXPECT_EQ(reported(), std::vector<std::string>{"0"});
}

TEST_F(QrcodePayTest, ClosingOnTheScannedPageReportsNoOutcome)
{
    ASSERT_NO_FATAL_FAILURE(openShown(true));
    script({{QStringLiteral("statuses"), QJsonArray{1}}});
    ASSERT_NO_FATAL_FAILURE(pollUntil([&] { return page("tab") == kResultPage; }));
    ASSERT_NO_FATAL_FAILURE(closeBy("closebtn"));
    EXPECT_EQ(reported(), std::vector<std::string>{"2"});
    expectFlagsCleared();
}

TEST_F(QrcodePayTest, AnInvalidTokenAtTheOrderPollSignsTheUserOut)
{
    ASSERT_NO_FATAL_FAILURE(openShown(true));
    script({{QStringLiteral("statuses"), QJsonArray{1}}});
    ASSERT_NO_FATAL_FAILURE(pollUntil([&] { return page("tab") == kResultPage; }));
    server.script("GET", orderPath().toUtf8(),
                  reply(400, R"({"code":1306,"reason":"登录已失效"})"));
    ASSERT_NO_FATAL_FAILURE(pollUntil([&] { return onResult(QStringLiteral("支付失败")); }));
    EXPECT_TRUE(saveShot(window->GetWidget(), QStringLiteral("QrcodePayForm_failure")));
    ASSERT_NO_FATAL_FAILURE(closeBy("backtogamebtn"));
    EXPECT_EQ(reported(), std::vector<std::string>{"1"});
    const std::vector<SlotCall> signedOut = logouts();
    ASSERT_EQ(signedOut.size(), 1u);
    EXPECT_EQ(signedOut[0].arguments, std::vector<std::string>{user.id});
}

TEST_F(QrcodePayTest, BytesThatAreNoImageAreLoggedAndThePollingStartsAnyway)
{
    control(QStringLiteral("tolv.qrcode_pay"), {{QStringLiteral("image"), QStringLiteral("text")}});
    const struct
    {
        bool orderMode;
        const char *line;
    } cases[] = {{false, "pay qrcode load fail"}, {true, "pay qrcode load failed"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.line);
        clearLoggedLines();
        ASSERT_NO_FATAL_FAILURE(openShown(c.orderMode));
        EXPECT_TRUE(formtest::HasLine(loggedLines(), c.line));
        const int before = statusPolls();
        ASSERT_NO_FATAL_FAILURE(pollUntil([&] { return statusPolls() > before; }));
        ASSERT_NO_FATAL_FAILURE(closeBy("closebtn"));
    }
}

TEST_F(QrcodePayTest, ATickWhileAPollIsHeldSendsNothing)
{
    ASSERT_NO_FATAL_FAILURE(openShown(false));
    const QByteArray waiting = R"({"code":200,"qrcode":{"status":0},"order":{"status":1,"sn":""}})";
    server.script("GET", kQueryExternal.toUtf8(), reply(200, waiting, {}, "poll"));
    // The poll after it is answered at once too, so that none waits at the role at the end.
    server.script("GET", kQueryExternal.toUtf8(), reply(200, waiting));
    timers.Advance(kSecond);
    ASSERT_TRUE(server.waitHeld(QStringLiteral("poll")));
    timers.Advance(kSecond * 3);
    drainUiThread();
    EXPECT_EQ(statusPolls(), 1);
    server.release(QStringLiteral("poll"));
    ASSERT_NO_FATAL_FAILURE(pollUntil([&] { return statusPolls() == 2; }));
}

TEST_F(QrcodePayTest, WithoutAUserNothingIsSentAndClosingReportsNoOutcome)
{
    ClearCurrentUser();
    ASSERT_NO_FATAL_FAILURE(open(false));
    ASSERT_TRUE(pump([&] { return formtest::HasLine(loggedLines(), "no device or user"); }));
    EXPECT_TRUE(visible("loadinganim"));
    EXPECT_TRUE(requestsTo(kCreateExternal).isEmpty());
    ASSERT_NO_FATAL_FAILURE(closeBy("closebtn"));
    EXPECT_EQ(reported(), std::vector<std::string>{"2"});
}

} // namespace
