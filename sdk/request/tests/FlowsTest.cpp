// The builders chained as the windows and the core chain them, on the role's state: sign-ins,
// QR-code login, mobile login, the cashier and card payment, QR-code pay and pay confirmation,
// subscriptions, and the real-name, user-centre and upload calls.
#include "request_builders.h"

#include "RequestHarness.h"
#include "tolv_model.h"

#include <json/value.h>

#include <QImage>
#include <QJsonArray>

#include <atomic>

namespace {

class FlowsTest : public RoleTest
{
protected:
    void SetUp() override
    {
        RoleTest::SetUp();
        onNetThread([&] {
            const DeviceResponse registered = RequestGamesDevicesInitPelvDevice();
            ASSERT_EQ(registered.code, 0) << registered.reason;
            device = registered.device;
        });
    }
    std::string order(const QJsonArray &methods)
    {
        return control(QStringLiteral("tolv.order"),
                       {{QStringLiteral("user_id"), QString::fromStdString(user.id)},
                        {QStringLiteral("methods"), methods}})[QStringLiteral("order_id")]
            .toString()
            .toStdString();
    }
    QJsonObject steerCode(const std::string &uuid, const char *action)
    {
        return control(QStringLiteral("tolv.qrcode"), {{QStringLiteral("uuid"), QString::fromStdString(uuid)},
                                                       {QStringLiteral("action"), QLatin1String(action)}});
    }
    // Starts `poll` on the net thread and returns once the role holds it.
    void startHeldPoll(std::atomic<bool> &done, std::function<void()> poll)
    {
        ASSERT_TRUE(core.PostToNetThread([&done, poll] {
            poll();
            done = true;
        }));
        control(QStringLiteral("tolv.wait_held"));
    }
    QJsonObject lastParamsJson() { return lastCall()[QStringLiteral("params")].toObject(); }
};

TEST_F(FlowsTest, PasswordSignInTokenSignInTicketsAndLogout)
{
    onNetThread([&] {
        UserResponse login;
        RequestGamesDevicesUsersLogin(login, kPlayerName, kPlayerPassword, "", device.id, device.key);
        ASSERT_EQ(login.code, 0) << login.reason;
        EXPECT_EQ(login.user.user_typed_username, kPlayerName);
        user = login.user;

        // The one-time code only when given: refused without it, accepted with it.
        UserResponse withoutCode, withCode, locked;
        RequestGamesDevicesUsersLogin(withoutCode, "alice@example.org", "alice-pass", "", device.id, device.key);
        EXPECT_EQ(withoutCode.code, 1412);
        EXPECT_EQ(withoutCode.user.user_typed_username, "alice@example.org") << "set on failure too";
        RequestGamesDevicesUsersLogin(withCode, "alice@example.org", "alice-pass", "246810", device.id, device.key);
        EXPECT_EQ(withCode.code, 0) << withCode.reason;
        RequestGamesDevicesUsersLogin(locked, "bob@example.org", "bob-pass", "", device.id, device.key);
        EXPECT_EQ(locked.code, 1304);

        const TokenLoginResponse token = RequestUserInfo(user.id, device.id, user.token, "", "");
        EXPECT_EQ(token.code, 0) << token.reason;
        EXPECT_EQ(token.user.id, user.id);
        const QueryUserInfoResponse info = RequestQueryUserInfo(device.id, user.id, user.token);
        EXPECT_EQ(info.code, 0) << info.reason;
        const UserTicketResponse ticket = RequestUsersCreateTicket(device.id, user.id, user.token);
        EXPECT_EQ(ticket.code, 0) << ticket.reason;
        EXPECT_FALSE(ticket.ticket.empty());
        const PelvLoginTicketResponse pelv =
            RequestUsersGetPelvLoginTicketByToken(device.id, user.id, user.token);
        EXPECT_EQ(pelv.code, 0) << pelv.reason;
        EXPECT_FALSE(pelv.ticket.empty());

        // A ticket made for the user signs it in again.
        const TicketLoginResponse byTicket = RequestUsersLoginTicket(device.id, ticket.ticket, 1);
        EXPECT_EQ(byTicket.code, 0) << byTicket.reason;
        EXPECT_EQ(byTicket.user.id, user.id);

        AppealResponse appeal;
        RequestOtherGetAppealUrl(appeal, user.token, device.id, "login");
        EXPECT_EQ(appeal.code, 0) << appeal.reason;
        EXPECT_EQ(appeal.url.rfind("https://", 0), 0u) << appeal.url;
        OutgoingResponse outgoing;
        RequestOutgoings(outgoing, device.id, user.id, "account", user.token);
        EXPECT_EQ(outgoing.code, 0) << outgoing.reason;

        UserLogoutResponse logout;
        RequestGamesDevicesUsersLogout(logout, user.id, device.id, user.token, device.key);
        EXPECT_EQ(logout.code, 0) << logout.reason;
        EXPECT_EQ(RequestUserInfo(user.id, device.id, user.token, "", "").code, 1306);
    });
}

TEST_F(FlowsTest, QrCodeSignIn)
{
    QrCodeCreateLoginResponse created;
    onNetThread([&] { created = RequestQrcodeCreateLogin(device.id); });
    ASSERT_EQ(created.code, 0) << created.reason;
    const std::string uuid = created.uuid;

    QrCodeQueryResponse first;
    onNetThread([&] { RequestQrcodeQuery(first, uuid); });
    EXPECT_EQ(first.code, 0) << first.reason;
    EXPECT_EQ(first.qrcode.status, 0);
    EXPECT_FALSE(lastParamsJson().contains(QStringLiteral("curr_status")));

    // The held poll with the last status wakes when the code is scanned.
    QrCodeQueryResponse scanned;
    std::atomic<bool> polled{false};
    ASSERT_NO_FATAL_FAILURE(startHeldPoll(polled, [&] { RequestQrcodeQueryStatus(scanned, uuid, 0); }));
    steerCode(uuid, "scan");
    ASSERT_TRUE(pump([&] { return polled.load(); }));
    EXPECT_EQ(scanned.qrcode.status, 1);

    const std::string loginCode =
        steerCode(uuid, "confirm")[QStringLiteral("code")].toString().toStdString();
    QrCodeQueryResponse confirmed;
    onNetThread([&] { RequestQrcodeQueryStatus(confirmed, uuid, 1); });
    ASSERT_EQ(confirmed.qrcode.status, 2);
    EXPECT_EQ(confirmed.login_info.code, loginCode);

    QrCodeLoginExchangeTokenResponse exchanged;
    onNetThread([&] {
        RequestUsersLoginQrcodeExchangeToken(exchanged, device.id, device.key, confirmed.login_info.code);
    });
    EXPECT_EQ(exchanged.code, 0) << exchanged.reason;
    EXPECT_FALSE(exchanged.user.token.empty());

    QrCodeCreateLoginResponse second;
    onNetThread([&] { second = RequestQrcodeCreateLogin(device.id); });
    steerCode(second.uuid, "expire");
    QrCodeQueryResponse expired;
    onNetThread([&] { RequestQrcodeQueryStatus(expired, second.uuid, 0); });
    EXPECT_EQ(expired.code, 1345);
}

TEST_F(FlowsTest, MobileSignInBothVariantsUpstreamSmsAndPassword)
{
    // "mobile": SMS code, ticket and related accounts, then the finish whose "un" is the number.
    MobileLoginGetSmsResponse sent;
    onNetThread([&] { RequestUsersLoginMobileGetSms(sent, device.id, kPlayerMobile); });
    ASSERT_EQ(sent.code, 0) << sent.reason;
    const std::string code = smsCode(kPlayerMobile);
    MobileLoginVerifySmsResponse verified;
    onNetThread([&] { RequestUsersLoginMobileVerifySms(verified, device.id, kPlayerMobile, code, ""); });
    ASSERT_EQ(verified.code, 0) << verified.reason;
    EXPECT_FALSE(verified.related_accounts.empty());
    MobileLoginFinishResponse finished;
    onNetThread([&] {
        RequestUsersLoginMobileFinish(finished, device.id, verified.ticket, kPlayerMobile, "", false, false);
    });
    ASSERT_EQ(finished.code, 0) << finished.reason;
    EXPECT_EQ(finished.user.user_typed_username, kPlayerMobile);
    user = finished.user;

    // An up-SMS number: 1373 with its instruction, then the content or the ticket is sent.
    const std::string upNumber = "13800001005";
    MobileLoginGetSmsResponse up, up2;
    onNetThread([&] {
        RequestUsersLoginMobileGetSms(up, device.id, upNumber);
        RequestUsersLoginMobile2SendVerifySms(up2, device.id, upNumber);
    });
    ASSERT_EQ(up.code, 1373);
    EXPECT_FALSE(up.reply_sms.need_code);
    ASSERT_EQ(up2.code, 1373);
    MobileLoginVerifySmsResponse byContent;
    MobileLoginFinishResponse byTicket;
    onNetThread([&] {
        RequestUsersLoginMobileVerifySms(byContent, device.id, upNumber, "", up.reply_sms.content);
        RequestUsersLoginMobile2LoginBySms(byTicket, device.id, upNumber, "", up2.reply_sms.upsms_ticket);
    });
    EXPECT_EQ(byContent.code, 0) << byContent.reason;
    EXPECT_EQ(byTicket.code, 0) << byTicket.reason;
    EXPECT_EQ(byTicket.user.user_typed_username, upNumber);

    onNetThread([&] {
        MobileLoginVerifyPwdResponse password;
        RequestUsersLoginMobileVerifyPwd(password, device.id, kPlayerMobile, kPlayerPassword);
        EXPECT_EQ(password.code, 0) << password.reason;
        MobileLoginVerifyPwdResponse wrong;
        RequestUsersLoginMobileVerifyPwd(wrong, device.id, kPlayerMobile, "not-it");
        EXPECT_NE(wrong.code, 0);
        EXPECT_EQ(wrong.user.user_typed_username, kPlayerMobile);

        MobileLoginSetPwdResponse setPwd;
        RequestUsersLoginMobileSetPwd(setPwd, device.id, user.token, "new-pass-1");
        EXPECT_EQ(setPwd.code, 0) << setPwd.reason;
        MobileUpdateRelatedStatusResponse related;
        RequestUsersLoginMobileUpdateRlStatus(related, device.id, user.token, "login_guide", 1);
        EXPECT_EQ(related.code, 0) << related.reason;
        MobileGuideResponse guide;
        RequestUsersLoginMobileGuide(guide, device.id, user.token, 0, 0);
        EXPECT_EQ(guide.code, 0) << guide.reason;
    });
}

TEST_F(FlowsTest, CashierAndCardPayment)
{
    ASSERT_NO_FATAL_FAILURE(signIn());
    const std::string id = order({QStringLiteral("ecard"), QStringLiteral("alipay"), QStringLiteral("epay"),
                                  QStringLiteral("bankcard"), QStringLiteral("weixinpay")});
    onNetThread([&] {
        OrderInitResponse cashier;
        RequestOrderCashier(cashier, device.id, user.token, id, 2);
        ASSERT_EQ(cashier.code, 0) << cashier.reason;
        std::vector<std::string> keys;
        for (const PayMethod &method : cashier.pay_methods)
            keys.push_back(method.key);
        EXPECT_EQ(keys, (std::vector<std::string>{"ecard", "alipay", "epay"})) << "unknown methods dropped";

        ApplyEcardOrMcPointPayResponse apply;
        RequestGamesOrdersPayments(apply, device.id, user.token, id, "ecard");
        EXPECT_EQ(apply.code, 0) << apply.reason;
        UserEcardBalanceResponse balance;
        RequestGamesOrdersUserEcardBalance(balance, device.id, user.token, id);
        EXPECT_EQ(balance.code, 0) << balance.reason;
        EXPECT_GT(balance.balance, 0);

        ApplyEcardOrMcPointPayResponse2 wrong, paid;
        RequestPayment(wrong, device.id, user.token, id, "pay-1234", "ppc", "", "000000", "",
                       {"A1", "B2", "C3"}, "ecard");
        EXPECT_EQ(wrong.code, 9012) << "a wrong second factor is refused";
        RequestPayment(paid, device.id, user.token, id, "pay-1234", "ppc", "", "172839", "",
                       {"A1", "B2", "C3"}, "ecard");
        EXPECT_EQ(paid.code, 0) << paid.reason;
        QueryOrderResultResponse status;
        RequestOrderJson(status, device.id, user.token, id);
        EXPECT_EQ(status.code, 0) << status.reason;
        EXPECT_EQ(status.order.status, 4);
    });

    const std::string other = order({QStringLiteral("alipay"), QStringLiteral("epay")});
    onNetThread([&] {
        ApplyEpayOrderResponse epay;
        RequestEpayPayment(epay, device.id, user.token, other, "", "");
        EXPECT_EQ(epay.code, 0) << epay.reason;
        EXPECT_EQ(epay.epay_params.pay_url.rfind("https://", 0), 0u);
        ApplyAlipayOrderResponse alipay;
        RequestAlipayPcPay(alipay, device.id, user.token, other);
        EXPECT_EQ(alipay.code, 0) << alipay.reason;
        EXPECT_EQ(alipay.url.rfind("https://", 0), 0u);
        OnePayResultResponse oneStep;
        RequestPaymentsOneStepPaymentGames(oneStep, device.id, user.token, other, "alipay");
        EXPECT_EQ(oneStep.code, 0) << oneStep.reason;
        EXPECT_EQ(oneStep.order.status, 1);
    });
    control(QStringLiteral("tolv.order_status"), {{QStringLiteral("order_id"), QString::fromStdString(other)},
                                                  {QStringLiteral("status"), 4}});
    onNetThread([&] {
        QueryOrderResultResponse status;
        RequestOrderJson(status, device.id, user.token, other);
        EXPECT_EQ(status.order.status, 4);
    });
}

TEST_F(FlowsTest, QrCodePayAndPayConfirmation)
{
    ASSERT_NO_FATAL_FAILURE(signIn());
    const std::string id = order({QStringLiteral("alipayqr"), QStringLiteral("ecard")});
    QrCodeCreatePayResponse pay;
    onNetThread([&] { pay = RequestQrcodeCreatePay(device.id, user.token, id); });
    ASSERT_EQ(pay.code, 0) << pay.reason;
    QrCodeImageResponse image;
    onNetThread([&] { image = RequestQrcodeImage(pay.uuid); });
    EXPECT_EQ(image.code, 0);
    EXPECT_FALSE(QImage::fromData(QByteArray::fromStdString(image.body), "PNG").isNull())
        << "the image's bytes are intact";

    // External: without device and token.
    QrCodeCreateExternalPayResponse external;
    onNetThread([&] { external = RequestQrcodeCreateExternalPay(id, user.id, 5); });
    EXPECT_EQ(external.code, 0) << external.reason;
    EXPECT_FALSE(lastParamsJson().contains(QStringLiteral("token")));
    QrCodeExternalImageResponse externalImage;
    onNetThread([&] { externalImage = RequestQrcodeExternalImage(user.id, id); });
    EXPECT_FALSE(QImage::fromData(QByteArray::fromStdString(externalImage.body), "PNG").isNull());

    PayConfirmQrCodeResponse event;
    onNetThread([&] { event = RequestPaymentsPayConfirmQrcodeCreate(id, device.id, user.token); });
    ASSERT_EQ(event.code, 0) << event.reason;
    PayConfirmPollEventResponse polled;
    onNetThread([&] { polled = RequestPaymentsPayConfirmPollEvent(device.id, event.event_id, -1); });
    EXPECT_EQ(polled.code, 0) << polled.reason;
    EXPECT_FALSE(lastParamsJson().contains(QStringLiteral("curr_status")));
    for (int next : {4, 2}) {
        SCOPED_TRACE(next);
        std::atomic<bool> done{false};
        ASSERT_NO_FATAL_FAILURE(startHeldPoll(done, [&, seen = polled.status] {
            polled = RequestPaymentsPayConfirmPollEvent(device.id, event.event_id, seen);
        }));
        control(QStringLiteral("tolv.event"), {{QStringLiteral("event_id"), QString::fromStdString(event.event_id)},
                                               {QStringLiteral("status"), next}});
        ASSERT_TRUE(pump([&] { return done.load(); }));
        EXPECT_EQ(polled.status, next);
    }
    PayConfirmCancelEventResponse cancelled;
    onNetThread([&] { cancelled = RequestPaymentsPayConfirmCancelEvent(device.id, event.event_id); });
    EXPECT_EQ(cancelled.code, 0) << cancelled.reason;
}

TEST_F(FlowsTest, SubscriptionSigningAndSignedPayment)
{
    ASSERT_NO_FATAL_FAILURE(signIn());
    const std::string id = order({QStringLiteral("alipay"), QStringLiteral("weixinpayqr")});
    ApplySignPayQrcodeResponse apply, applyAndPay;
    onNetThread([&] {
        // Sign method 2 signs contract type 1, method 4 type 2.
        apply = RequestContractApply(device.id, user.id, user.token, 2);
        applyAndPay = RequestContractApplyAndPay(device.id, user.id, user.token, 4, id);
    });
    ASSERT_EQ(apply.code, 0) << apply.reason;
    ASSERT_EQ(applyAndPay.code, 0) << applyAndPay.reason;
    EXPECT_FALSE(apply.qrcode_uid.empty());

    steerCode(apply.qrcode_uid, "confirm");
    SubscribePayQrcodeStatusResponse signedCode;
    onNetThread([&] { signedCode = RequestQrcodeContractQuery(device.id, user.id, user.token, apply.qrcode_uid); });
    EXPECT_EQ(signedCode.sign_status, 1);

    onNetThread([&] {
        EXPECT_EQ(RequestContractQuery(device.id, user.id, user.token).is_sign, 1);
        EXPECT_EQ(RequestContractPriority(device.id, user.id, user.token, 1).code, 0);
        const std::string next = id;
        const SignPayResponse signpay = RequestGamesOrdersPaymentsSignpay(device.id, user.token, next);
        EXPECT_EQ(signpay.code, 0) << signpay.reason;
        EXPECT_EQ(RequestContractUnsign(device.id, user.id, user.token, 1).code, 0);
    });
    const QJsonObject params = lastCall()[QStringLiteral("params")].toObject();
    EXPECT_EQ(params[QStringLiteral("sign_type")].toString(), QStringLiteral("1"));
}

TEST_F(FlowsTest, RealNameUserCentreAndUploads)
{
    ASSERT_NO_FATAL_FAILURE(signIn());
    onNetThread([&] {
        const RealnameVerifyResponse verified =
            RequestUsersRealnameVerify(device.id, user.token, "张三", "1", "110101199003070011");
        EXPECT_EQ(verified.code, 0) << verified.reason;
        const QueryRealnameGuideResponse guide = RequestUsersQueryRealnameGuide(user.id);
        EXPECT_EQ(guide.code, 0) << guide.reason;

        const UserCenterConfigResponse centre =
            RequestGamesDevicesUsersUserCenter(device.id, user.id, user.token);
        ASSERT_EQ(centre.code, 0) << centre.reason;
        ASSERT_FALSE(centre.user_center.empty());
        EXPECT_TRUE(centre.user_center[0].updates.enabled);
        EXPECT_EQ(centre.user_center[0].updates.key, centre.user_center[0].key);
    });
    EXPECT_NE(lastRequest().path.indexOf("/user_center"), -1);
}

} // namespace
