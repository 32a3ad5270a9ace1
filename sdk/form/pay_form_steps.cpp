// The payment steps of the pay window: browser payment with order polling, point payment with
// recharge, password and security verification, and the SMS countdown.
#include "pay_form.h"

#include "base_model.h"
#include "control_utils.h"
#include "form_source.h"
#include "host_config.h"
#include "input_check.h"
#include "method_grid.h"
#include "pay_confirm_form.h"
#include "pay_verify_form.h"
#include "qlog.h"
#include "recharge_confirm_form.h"
#include "request_builders.h"
#include "rich_text.h"

#include <QWidget>

using namespace Tolv_DuiLib;

namespace {

// The SMS countdown, one for the library (UI thread).
int g_smsCountdown = PayForm::kSmsCountdown;

bool IsFinalStatus(int status)
{
    return status == 4 || status == 6 || status == 7;
}

} // namespace

void PayForm::SwitchToWaiting()
{
    SelectTab("tab", 2);
    SetPageName("pay_loading");
    BackToBaseHeight();
}

void PayForm::StartBrowserPayment()
{
    if (!m_payAction.Begin())
        return;
    SwitchToWaiting();
    const bool alipay = m_currentMethod.key == "alipay";
    PostToNetThread([this, alipay, deviceId = m_device.id, token = m_user.token,
                     orderId = m_orderId] {
        int code = 0;
        std::string reason, url;
        if (alipay) {
            ApplyAlipayOrderResponse reply;
            RequestAlipayPcPay(reply, deviceId, token, orderId);
            code = reply.code;
            reason = reply.reason;
            url = reply.url;
        } else {
            ApplyEpayOrderResponse reply;
            RequestEpayPayment(reply, deviceId, token, orderId, std::string(), std::string());
            code = reply.code;
            reason = reply.reason;
            url = reply.epay_params.pay_url;
        }
        PostToUiThread([this, code, reason, url] { OnBrowserOrderReply(code, reason, url); });
    });
}

void PayForm::OnBrowserOrderReply(int code, const std::string &reason, const std::string &url)
{
    m_payAction.End();
    if (code != 0) {
        m_resultCode = 1;
        m_resultReason = reason;
        ShowResultPage();
        return;
    }
    OpenPayConfirm();
    SetTimer(kPollTimer, kPollMs);
    pay_support::OpenInBrowser(url);
}

void PayForm::OpenPayConfirm()
{
    m_payConfirmForm = std::make_unique<PayConfirmForm>(*this);
    m_payConfirmForm->SetPayMethodKey(m_currentMethod.key);
    m_confirmFinished = false;
    CreateChild(*m_payConfirmForm, QStringLiteral("TOLV_PAY_CONFIRM"));
}

void PayForm::PollOrder(const std::string &key, const std::string &deviceId,
                        const std::string &token, const std::string &orderId)
{
    QueryOrderResultResponse reply;
    RequestOrderJson(reply, deviceId, token, orderId);
    const int status = reply.order.status;
    const bool browser = key == "alipay" || key == "epay";
    const bool points = key == "ecard" || key == "mcpoint";
    if (reply.code == 0 && ((browser && IsFinalStatus(status)) || (points && status != 5))) {
        // The poll flag stays set until the UI thread has stopped the timer, so no tick in
        // between queries again.
        PostToUiThread([this, browser, result = PayStatus{status, reply.reason}] {
            KillTimer(kPollTimer);
            m_pollInFlight = false;
            if (browser)
                OnConfirmFinished();
            OnPollResult(result);
        });
        return;
    }
    m_pollInFlight = false;
}

void PayForm::OnPollResult(const PayStatus &status)
{
    m_resultReason = status.message;
    m_resultCode = status.code == 4 ? 0 : status.code == 6 ? 4 : 1;
    ShowResultPage();
}

void PayForm::ApplyPointPay()
{
    if (!m_payAction.Begin())
        return;
    EnableCashier(false);
    SwitchToWaiting();
    PostToNetThread([this, deviceId = m_device.id, token = m_user.token, orderId = m_orderId,
                     key = m_currentMethod.key] {
        ApplyEcardOrMcPointPayResponse reply;
        RequestGamesOrdersPayments(reply, deviceId, token, orderId, key);
        PostToUiThread([this, reply = std::move(reply)] { OnPointApplyReply(reply); });
    });
}

void PayForm::ShowBalanceText(int balance)
{
    CControlUI *tipText = Find("tiptext");
    tipText->SetText(QStringLiteral("点数余额  %1点 (1元=10点)").arg(balance));
    tipText->SetFixedWidth(ToSkinUnits(&m_pm, MeasureText(0, tipText->GetText())));
}

void PayForm::OnPointApplyReply(const ApplyEcardOrMcPointPayResponse &reply)
{
    m_payAction.End(); // before the payment that may follow takes its own turn
    if (reply.code != 0) {
        m_resultCode = 1;
        m_resultReason = reply.reason;
        ShowResultPage();
        return;
    }
    m_pointsApply = reply;
    const std::string &key = m_currentMethod.key;
    bool insufficient = false;
    int balance = 0;
    if (key == "ecard") {
        insufficient = reply.order.ecard_insufficient;
        balance = reply.order.ecard_balance;
    } else if (key == "mcpoint") {
        insufficient = reply.order.mcpoint_insufficient;
        balance = reply.order.mcpoint_balance;
    } else {
        return;
    }
    CControlUI *tipIcon = Find("tipicon");
    int state = 1;
    if (insufficient) {
        if (tipIcon)
            tipIcon->SetBkImage(QStringLiteral("img/notice_tips_normal.png"));
        SetText("tiptext2", QStringLiteral("余额不足，请先充值"));
    } else {
        if (tipIcon)
            tipIcon->SetBkImage(QStringLiteral("img/notice_available_normal.png"));
        SetText("tiptext2", QStringLiteral("余额充足，可以直接支付"));
        state = reply.pwd_check || reply.need_to_verify ? 2 : 3;
    }
    SetBalanceState(key, state);
    ShowBalanceText(balance);
    if (state == 3) {
        SubmitPointPay();
    } else if (state == 1) {
        m_resultCode = 1;
        m_resultReason = "点数余额不足";
        ShowResultPage();
    } else {
        ShowVerification(reply);
    }
}

void PayForm::OpenRechargePage()
{
    const std::optional<std::string> address = pay_support::RechargeAddress(
        m_currentMethod.deposite_url, m_user.token, HostConfig::GetInstance().GetClientVersion());
    if (address)
        pay_support::OpenInBrowser(*address);
}

void PayForm::OpenRechargeConfirm()
{
    m_rechargeConfirmForm.reset();
    m_rechargeConfirmForm = std::make_unique<RechargeConfirmForm>(*this);
    CreateChild(*m_rechargeConfirmForm, QStringLiteral("TOLV_RECHARGE_CONFIRM"));
}

void PayForm::OnRechargeConfirmed(int choice)
{
    ShowMask(false);
    if (choice == 0) {
        m_recharged = true;
        m_refreshBalance->SetVisible(true);
        StartOrderInit();
    } else if (choice == 1) {
        if (!m_currentMethod.faq_url.empty())
            pay_support::OpenInBrowser(m_currentMethod.faq_url);
        else
            pay_support::OpenInBrowser(pay_support::PayHelpUrl());
    }
}

void PayForm::ShowVerification(const ApplyEcardOrMcPointPayResponse &reply)
{
    if (reply.need_to_verify && !reply.can_verify) {
        SelectTab("tab", 1);
        MCountImpl::GetInstance().RecordPage("order_checkstand", false);
        SelectTab("tab2", 2);
        if (auto *error = dynamic_cast<CLabelUI *>(Find("payverifyerror")))
            ApplyRichText(error);
        m_confirmPay->SetEnabled(false);
        return;
    }
    if (reply.pwd_check) {
        if (m_verifyForm)
            m_payPassword = m_verifyForm->GetPassword();
        if (m_payPassword.empty()) {
            m_verifyForm = std::make_unique<PayVerifyForm>(*this);
            m_verifyForm->SetRequestData(m_device.id, m_user.token, m_orderId,
                                         m_currentMethod.key);
            m_verifyForm->SetMode(true, true, false, false, {});
            CreateChild(*m_verifyForm, QStringLiteral("TOLV_PAY_VERIFY"));
            return;
        }
    }
    EnableCashier(true);
    ShowMask(false);
    if (!reply.need_to_verify) {
        SubmitPointPay();
        return;
    }
    const EcardPassprotectInfo &info = reply.passprotect_info;
    // The grid's records of its tiles would outlive a RemoveAll, so the tiles are added once; a
    // later verification of the same window shows them again.
    const bool addTiles = m_verifyGrid->GetCount() == 0;
    int first = -1;
    const auto add = [&](int kind, const char *name) {
        VerifyMethodItem item;
        item.kind = kind;
        item.name = QString::fromUtf8(name);
        if (addTiles)
            m_verifyGrid->AddMethod(item, first < 0);
        if (first < 0)
            first = kind;
    };
    if (info.phone_enabled) {
        add(VerifyMethodItem::SecurityMobile, "安全手机验证");
        SetText("payverifymobile", QStringLiteral("安全手机") + Utf8ToUiString(info.phone_number));
    }
    if (info.card_enabled) {
        add(VerifyMethodItem::SecurityCard, "密保卡验证");
        if (info.card_cos.size() >= 3) {
            SetText("payverifycos1", Utf8ToUiString(info.card_cos[0]));
            SetText("payverifycos2", Utf8ToUiString(info.card_cos[1]));
            SetText("payverifycos3", Utf8ToUiString(info.card_cos[2]));
        }
    }
    if (info.token_enabled)
        add(VerifyMethodItem::OneTimeToken, "Tessiv验证");
    if (first == VerifyMethodItem::SecurityCard || first == VerifyMethodItem::OneTimeToken)
        SelectTab("tab3", first);
    SelectTab("tab", 1);
    MCountImpl::GetInstance().RecordPage("order_checkstand", false);
    SelectTab("tab2", 1);
}

void PayForm::ContinueWithPassword()
{
    ShowVerification(m_pointsApply);
}

void PayForm::SubmitPointPay()
{
    PayVerifyInfo info;
    info.passwd = m_payPassword;
    info.cos = m_pointsApply.passprotect_info.card_cos;
    if (m_pointsApply.need_to_verify) {
        static const struct
        {
            const char *edit;
            void (*check)(InputCheckResult &, const std::u16string &);
            const char *pptype;
            std::string PayVerifyInfo::*code;
        } pages[] = {
            {"payverifysmsedit", &CheckSmsCodeInput, "sms", &PayVerifyInfo::smspwd},
            {"payverifycosedit", &CheckSecurityCardInput, "ppc", &PayVerifyInfo::ppcpwd},
            {"payverifyvornedit", &CheckOtpInput, "otp", &PayVerifyInfo::otppwd},
        };
        const int page = CurrentTab("tab3");
        if (page < 0 || page > 2)
            return;
        const QString text = Find(pages[page].edit)->GetText();
        InputCheckResult check;
        pages[page].check(check, text.toStdU16String());
        if (check.status != 1) {
            ShowToast(QString::fromStdU16String(check.message));
            return;
        }
        info.pptype = pages[page].pptype;
        info.*pages[page].code = text.toStdString();
    }
    if (!m_payAction.Begin())
        return;
    PostToNetThread([this, info, deviceId = m_device.id, token = m_user.token,
                     orderId = m_orderId, key = m_currentMethod.key] {
        ApplyEcardOrMcPointPayResponse2 reply;
        RequestPayment(reply, deviceId, token, orderId, info.passwd, info.pptype, info.otppwd,
                       info.ppcpwd, info.smspwd, info.cos, key);
        PostToUiThread([this, reply = std::move(reply)] { OnPointPayReply(reply); });
    });
}

void PayForm::OnPointPayReply(const ApplyEcardOrMcPointPayResponse2 &reply)
{
    m_payAction.End();
    // Without the service's answer the payment may have been made: the polls read the order.
    const bool unknown = !pay_support::IsServiceAnswer(reply.code);
    if (reply.code != 0 && !unknown) {
        ShowToast(Utf8ToUiString(reply.reason));
        return;
    }
    switch (unknown ? 5 : reply.order.status) {
    case 4:
        m_resultCode = 0;
        break;
    case 6:
        m_resultCode = 4;
        break;
    case 7:
        m_resultCode = 1;
        break;
    case 5:
        SwitchToWaiting();
        SetTimer(kPollTimer, kPollMs);
        return;
    default:
        break;
    }
    m_resultReason = reply.reason;
    ShowResultPage();
}

void PayForm::SendSmsCode(const std::string &deviceId, const std::string &token)
{
    EmptyResponse reply;
    RequestUsersCommonSendSms(reply, deviceId, token);
    PostToUiThread([this, reply = std::move(reply)] { OnSmsCodeSent(reply); });
}

void PayForm::OnSmsCodeSent(const EmptyResponse &reply)
{
    if (reply.code == 0) {
        g_smsCountdown = kSmsCountdown;
        SetTimer(kSmsTimer, kSmsMs);
        return;
    }
    ShowToast(Utf8ToUiString(reply.reason));
    if (CControlUI *button = Find("payverifysendsms"))
        button->SetEnabled(true);
}

void PayForm::SmsCountdownStep()
{
    CControlUI *button = Find("payverifysendsms");
    if (--g_smsCountdown > 0) {
        button->SetText(QStringLiteral("已发送 (%1)").arg(g_smsCountdown));
        return;
    }
    KillTimer(kSmsTimer);
    g_smsCountdown = kSmsCountdown;
    button->SetText(QStringLiteral("获取验证码"));
    button->SetEnabled(true);
}

void PayForm::OpenVerifyNotice()
{
    m_verifyNoticeForm.reset();
    m_verifyNoticeForm = std::make_unique<PayVerifyNoticeForm>(*this);
    CreateChild(*m_verifyNoticeForm, QStringLiteral("TOLV_PAY_VERIFY"));
}
