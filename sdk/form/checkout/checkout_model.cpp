#include "checkout_model.h"

#include "checkout_form.h"
#include "posted_message.h"
#include "request_builders.h"
#include "tolv_data_storage.h"
#include "tolv_imp.h"

#include <utility>

bool CheckoutModel::Init(CCheckoutForm *window, const std::string &order_id)
{
    form = window;
    orderId = order_id;
    resultCode = 4;
    CTolvImp &core = CTolvImp::GetInstance();
    std::string error;
    if (!core.GetDeviceInfo(device, error, false) || !core.GetGameConfig(gameConfig, error, false)
        || !GetCurrentUser(user)) {
        resultCode = 1;
        return false;
    }
    cashierV3 = gameConfig.pay_cashier_type == 3 || gameConfig.pay_cashier_type == 4;
    return true;
}

template<class Reply>
void CheckoutModel::Deliver(Callback<Reply> callback, const Reply &reply)
{
    form->PostToUiThread([callback = std::move(callback), reply] { callback(reply); });
}

void CheckoutModel::RequestOrderInit()
{
    RequestOrderCashier(orderInit, device.id, user.token, orderId, cashierV3 ? 3 : 2);
    tkit::PostMessage(form->GetHWND(), CCheckoutForm::kOrderInitMessage, 0, 0);
}

void CheckoutModel::QueryOrder(Callback<QueryOrderResultResponse> callback)
{
    QueryOrderResultResponse reply;
    RequestOrderJson(reply, device.id, user.token, orderId);
    Deliver(std::move(callback), reply);
}

void CheckoutModel::ApplyAlipayPay(Callback<ApplyAlipayOrderResponse> callback)
{
    ApplyAlipayOrderResponse reply;
    RequestAlipayPcPay(reply, device.id, user.token, orderId);
    Deliver(std::move(callback), reply);
}

void CheckoutModel::PayWithVerification(const std::string &key, const PayVerifyInfo &info,
                                        Callback<ApplyEcardOrMcPointPayResponse2> callback)
{
    ApplyEcardOrMcPointPayResponse2 reply;
    RequestPayment(reply, device.id, user.token, orderId, info.passwd, info.pptype, info.otppwd,
                   info.ppcpwd, info.smspwd, info.cos, key);
    Deliver(std::move(callback), reply);
}

void CheckoutModel::ApplyEcardOrMcPointPay(const std::string &key,
                                           Callback<ApplyEcardOrMcPointPayResponse> callback)
{
    ApplyEcardOrMcPointPayResponse reply;
    RequestGamesOrdersPayments(reply, device.id, user.token, orderId, key);
    form->PostToUiThread([this, callback = std::move(callback), reply] {
        ecardApplyReply = reply;
        callback(reply);
    });
}

void CheckoutModel::ApplyEpayPay(const SubPayMethod &sub,
                                 Callback<ApplyEpayOrderResponse> callback)
{
    ApplyEpayOrderResponse reply;
    RequestEpayPayment(reply, device.id, user.token, orderId, sub.key, sub.quick_pay_id);
    Deliver(std::move(callback), reply);
}

void CheckoutModel::ApplyQrCodePay(const std::string &key,
                                   Callback<ApplyQrCodePayResponse> callback)
{
    ApplyQrCodePayResponse reply;
    RequestPaymentQuery(reply, device.id, user.token, orderId, key);
    Deliver(std::move(callback), reply);
}

void CheckoutModel::SendPaySms(Callback<EmptyResponse> callback)
{
    EmptyResponse reply;
    RequestUsersCommonSendSms(reply, device.id, user.token);
    Deliver(std::move(callback), reply);
}

void CheckoutModel::QueryEcardBalance(Callback<UserEcardBalanceResponse> callback)
{
    UserEcardBalanceResponse reply;
    RequestGamesOrdersUserEcardBalance(reply, device.id, user.token, orderId);
    Deliver(std::move(callback), reply);
}

void CheckoutModel::MergeEcardBalance(const UserEcardBalanceResponse &reply)
{
    if (reply.code != 0)
        return;
    for (PayMethod &method : orderInit.pay_methods) {
        if (method.key != "ecard")
            continue;
        if (!reply.deposite_url.empty())
            method.deposite_url = reply.deposite_url;
        method.balance = reply.balance;
        method.ecard_insufficient = reply.ecard_insufficient;
        method.description = reply.description;
        return;
    }
}

std::string CheckoutModel::FormatPrice(const std::string &currency, const std::string &amount)
{
    if (currency == "CNY")
        return "￥ " + amount;
    return currency + " " + amount;
}

SubPayMethod CheckoutModel::GetSelectedSubMethod() const
{
    if (cashierV3 && selectedSubIndex >= 0
        && selectedSubIndex < int(selectedMethod.sub_pay_method_list.size()))
        return selectedMethod.sub_pay_method_list[selectedSubIndex];
    return {};
}

std::string CheckoutModel::GetPayKey() const
{
    const SubPayMethod sub = GetSelectedSubMethod();
    return sub.key.empty() ? std::string("epay") : sub.key;
}

std::string CheckoutModel::GetOrderPriceText() const
{
    return FormatPrice(orderInit.order.currency, orderInit.order.discount_price);
}

const PayMethod *CheckoutModel::GetSelectedMethod() const
{
    for (const PayMethod &method : orderInit.pay_methods) {
        if (method.key == selectedKey)
            return &method;
    }
    return nullptr;
}

int CheckoutModel::GetSelectedBalance() const
{
    const PayMethod *method = GetSelectedMethod();
    return method ? method->balance : 0;
}

QString CheckoutModel::GetSelectedDepositUrl() const
{
    const PayMethod *method = GetSelectedMethod();
    return method ? QString::fromStdString(method->deposite_url) : QString();
}

QString CheckoutModel::GetSelectedDescription() const
{
    const PayMethod *method = GetSelectedMethod();
    return method ? QString::fromStdString(method->description) : QString();
}

bool CheckoutModel::IsSelectedEcardInsufficient() const
{
    const PayMethod *method = GetSelectedMethod();
    return method && method->ecard_insufficient;
}

QString CheckoutModel::GetSelectedIcon() const
{
    return CCheckoutForm::GetPayMethodIcon(selectedKey);
}

QString CheckoutModel::GetSelectedName() const
{
    const PayMethod *method = GetSelectedMethod();
    return method ? QString::fromStdString(method->name) : QStringLiteral("unknown");
}

QString CheckoutModel::GetSelectedPriceText() const
{
    const PayMethod *method = GetSelectedMethod();
    return QString::fromStdString(method ? FormatPrice(orderInit.order.currency, method->discount_price)
                                         : GetOrderPriceText());
}
