// CheckoutModel: the state of one cashier window (the order, its pay methods, the selection, the
// result code) and the cashier's service calls. The window creates and owns it and hands it to
// its pages. Set-up and accessors run on the UI thread; the service calls run on the window's
// form net thread and hand a copy of their reply to a callback on the UI thread.
#pragma once

#include "order_model.h"
#include "pay_support.h"
#include "tolv_model.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CCheckoutForm;

class CheckoutModel
{
public:
    template<class Reply>
    using Callback = std::function<void(const Reply &reply)>;

    CheckoutModel() = default;
    CheckoutModel(const CheckoutModel &) = delete;
    CheckoutModel &operator=(const CheckoutModel &) = delete;

    // Keeps the window and the order id; resultCode 4. The device, then the cached game
    // configuration (never fetched here), then the signed-in user: false with resultCode 1 when
    // one is missing.
    bool Init(CCheckoutForm *form, const std::string &order_id);

    // Net thread. The order initialisation stores its reply in orderInit and then posts window
    // message 1124 to the window; every other call posts its callback with a copy of the reply.
    void RequestOrderInit();
    void QueryOrder(Callback<QueryOrderResultResponse> callback);
    void ApplyAlipayPay(Callback<ApplyAlipayOrderResponse> callback);
    void PayWithVerification(const std::string &key, const PayVerifyInfo &info,
                             Callback<ApplyEcardOrMcPointPayResponse2> callback);
    // The reply is stored in ecardApplyReply on the UI thread before the callback runs.
    void ApplyEcardOrMcPointPay(const std::string &key,
                                Callback<ApplyEcardOrMcPointPayResponse> callback);
    // With the key and quick-pay id of `sub` when not empty (the selection is the UI thread's, so
    // the caller copies GetSelectedSubMethod into the task).
    void ApplyEpayPay(const SubPayMethod &sub, Callback<ApplyEpayOrderResponse> callback);
    void ApplyQrCodePay(const std::string &key, Callback<ApplyQrCodePayResponse> callback);
    void SendPaySms(Callback<EmptyResponse> callback);
    void QueryEcardBalance(Callback<UserEcardBalanceResponse> callback);

    // A balance reply with code 0 updates the first "ecard" method: its balance, insufficiency
    // and description always, its deposit address only when the reply gives one.
    void MergeEcardBalance(const UserEcardBalanceResponse &reply);
    // "￥ " and the amount for exactly "CNY"; else the currency, a blank and the amount.
    static std::string FormatPrice(const std::string &currency, const std::string &amount);
    // The selected sub-method in cashier V3 with a valid index; an empty record otherwise.
    SubPayMethod GetSelectedSubMethod() const;
    // The selected sub-method's key in cashier V3 with a valid index; "epay" otherwise.
    std::string GetPayKey() const;
    std::string GetGoodsName() const { return orderInit.order.goods_name; }
    std::string GetOrderPriceText() const;
    std::string GetUserAccountName() const { return user.client_username; }
    // The selected method (the first pay method whose key is selectedKey) and its values; the
    // fall-backs without one are 0, empty, false, "unknown" and the order's price text.
    const PayMethod *GetSelectedMethod() const;
    int GetSelectedBalance() const;
    QString GetSelectedDepositUrl() const;
    QString GetSelectedDescription() const;
    bool IsSelectedEcardInsufficient() const;
    QString GetSelectedIcon() const;
    QString GetSelectedName() const;
    QString GetSelectedPriceText() const;

    std::string orderId;
    std::int32_t resultCode = 0;
    std::string resultMessage;
    OrderInitResponse orderInit;
    ApplyEcardOrMcPointPayResponse ecardApplyReply;
    std::string selectedKey;
    std::string lastPayKey;
    bool cashierV3 = false;
    std::int32_t selectedSubIndex = -1;
    PayMethod selectedMethod;
    Device device;
    GameConfig gameConfig;
    User user;
    CCheckoutForm *form = nullptr;

private:
    template<class Reply>
    void Deliver(Callback<Reply> callback, const Reply &reply);
};
