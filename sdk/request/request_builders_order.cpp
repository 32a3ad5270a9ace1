#include "request_builders.h"

#include "builder_steps.h"
#include "tolv_model.h"

// ---- Orders and cashier -----------------------------------------------------------------

namespace {
const std::vector<std::string> kOrderKeys{"id", "token"};

const RequestRow kOrdersInit{OrderPath({"init"}), kGet, kRequestTimeoutMs, BaseUrlKind::Api,
                             kOrderKeys, {}, {{"only_signpay_method", "1"}}};
const RequestRow kOrderCashier{OrderPath({"init"}), kGet, kRequestTimeoutMs, BaseUrlKind::Api,
                               {"id", "token", "pay_cashier_type"}};
const RequestRow kOrdersPayments = SentOnce({OrderPath({"payments"}),
                                             kGet,
                                             kRequestTimeoutMs,
                                             BaseUrlKind::Api,
                                             {"id", "token", "pay_method"},
                                             {},
                                             {{"use_web", "1"}}});
const RequestRow kPayment
    = SentOnce({OrderPath({"payments", ":pay_method"}),
                kGet,
                kRequestTimeoutMs,
                BaseUrlKind::Api,
                {"id", "token", "passwd", "pptype", "otppwd", "ppcpwd", "smspwd"},
                {"cos"}});
const RequestRow kPaymentQuery{OrderPath({"payments"}), kGet, kRequestTimeoutMs,
                               BaseUrlKind::Api, {"id", "token", "pay_method"}};
const RequestRow kEpayPayment = SentOnce({OrderPath({"payments/epay"}),
                                          kGet,
                                          kRequestTimeoutMs,
                                          BaseUrlKind::Api,
                                          kOrderKeys,
                                          {"sub_pay_method", "quick_pay_id"}});
const RequestRow kAlipayPcPay = SentOnce(
    {OrderPath({"payments/alipaypc"}), kGet, kRequestTimeoutMs, BaseUrlKind::Api, kOrderKeys});
const RequestRow kUserEcardBalance{OrderPath({"user_ecard_balance"}), kGet, kRequestTimeoutMs,
                                   BaseUrlKind::Api, kOrderKeys};
const RequestRow kOneStepPayment
    = SentOnce({{"api/payments/one_step_payment/games", ":game_id", "orders", ":order_id", "pay"},
                kGet,
                kRequestTimeoutMs,
                BaseUrlKind::Api,
                {"device_id", "token", "pay_method"}});
const RequestRow kOrderJson{{"games", ":game_id", "orders", ":order_file"}, kGet,
                            kRequestTimeoutMs, BaseUrlKind::Api, kOrderKeys};

std::string JoinCoordinates(const std::vector<std::string> &cos)
{
    std::string joined;
    for (std::size_t i = 0; i < cos.size(); ++i)
        joined += (i ? ";" : "") + cos[i];
    return joined;
}
} // namespace

OrderInitResponse RequestGamesOrdersInit(const std::string &device_id, const std::string &token,
                                         const std::string &order_id)
{
    return SendRow<OrderInitResponse>(kOrdersInit, OrderArgs(device_id, token, order_id));
}

void RequestOrderCashier(OrderInitResponse &reply, const std::string &device_id,
                         const std::string &token, const std::string &order_id,
                         int pay_cashier_type)
{
    RequestArgs args = OrderArgs(device_id, token, order_id);
    args["pay_cashier_type"] = Decimal(pay_cashier_type);
    Send(kOrderCashier, args, reply);
}

void RequestGamesOrdersPayments(ApplyEcardOrMcPointPayResponse &reply,
                                const std::string &device_id, const std::string &token,
                                const std::string &order_id, const std::string &pay_method)
{
    RequestArgs args = OrderArgs(device_id, token, order_id);
    args["pay_method"] = pay_method;
    Send(kOrdersPayments, args, reply);
}

void RequestPayment(ApplyEcardOrMcPointPayResponse2 &reply, const std::string &device_id,
                    const std::string &token, const std::string &order_id,
                    const std::string &passwd, const std::string &pptype,
                    const std::string &otppwd, const std::string &ppcpwd,
                    const std::string &smspwd, const std::vector<std::string> &cos,
                    const std::string &pay_method)
{
    RequestArgs args = OrderArgs(device_id, token, order_id);
    args.insert({{"passwd", passwd},
                 {"pptype", pptype},
                 {"otppwd", otppwd},
                 {"ppcpwd", ppcpwd},
                 {"smspwd", smspwd},
                 {"pay_method", pay_method}});
    PreparedRequest request = BuildRowRequest(kPayment, args);
    if (!cos.empty())
        request.params["cos"] = JoinCoordinates(cos);
    Send(request, reply);
}

void RequestPaymentQuery(ApplyQrCodePayResponse &reply, const std::string &device_id,
                         const std::string &token, const std::string &order_id,
                         const std::string &pay_method)
{
    RequestArgs args = OrderArgs(device_id, token, order_id);
    args["pay_method"] = pay_method;
    Send(kPaymentQuery, args, reply);
}

void RequestEpayPayment(ApplyEpayOrderResponse &reply, const std::string &device_id,
                        const std::string &token, const std::string &order_id,
                        const std::string &sub_pay_method, const std::string &quick_pay_id)
{
    RequestArgs args = OrderArgs(device_id, token, order_id);
    args["sub_pay_method"] = sub_pay_method;
    args["quick_pay_id"] = quick_pay_id;
    Send(kEpayPayment, args, reply);
}

void RequestAlipayPcPay(ApplyAlipayOrderResponse &reply, const std::string &device_id,
                        const std::string &token, const std::string &order_id)
{
    Send(kAlipayPcPay, OrderArgs(device_id, token, order_id), reply);
}

void RequestGamesOrdersUserEcardBalance(UserEcardBalanceResponse &reply,
                                        const std::string &device_id, const std::string &token,
                                        const std::string &order_id)
{
    Send(kUserEcardBalance, OrderArgs(device_id, token, order_id), reply);
}

void RequestPaymentsOneStepPaymentGames(OnePayResultResponse &reply,
                                        const std::string &device_id, const std::string &token,
                                        const std::string &order_id,
                                        const std::string &pay_method)
{
    Send(kOneStepPayment,
         {{"device_id", device_id}, {"token", token}, {"order_id", order_id},
          {"pay_method", pay_method}},
         reply);
}

void RequestOrderJson(QueryOrderResultResponse &reply, const std::string &device_id,
                      const std::string &token, const std::string &order_id)
{
    RequestArgs args = OrderArgs(device_id, token, order_id);
    args["order_file"] = order_id + ".json";
    Send(kOrderJson, args, reply);
}

// ---- QR-code pay and pay confirmation ---------------------------------------------------

namespace {
const RequestRow kQrcodeCreatePay = SentOnce({{"api/qrcode/create_pay"},
                                              kGet,
                                              kRequestTimeoutMs,
                                              BaseUrlKind::Api,
                                              {"device_id", "token", "order_id"},
                                              {},
                                              {{"qrcode_channel_type", "2"}}});
const RequestRow kQrcodeCreateExternalPay = SentOnce({{"api/qrcode/create_external_pay"},
                                                      kGet,
                                                      kRequestTimeoutMs,
                                                      BaseUrlKind::Api,
                                                      {"order_id", "user_id", "src_client_type"},
                                                      {},
                                                      {{"qrcode_channel_type", "2"}}});
const RequestRow kQrcodeExternalImage{{"api/qrcode/external_image"}, kGet, kRequestTimeoutMs,
                                      BaseUrlKind::Api, {"uid", "data_id"}};
const RequestRow kQrcodeQueryExternal{{"api/qrcode/query_external"}, kGet, kRequestTimeoutMs,
                                      BaseUrlKind::Api, {"uid", "order_id"}};
const RequestRow kQrcodeQueryExternalStatus{{"api/qrcode/query_external"}, kGet,
                                            kStatusPollTimeoutMs, BaseUrlKind::Api,
                                            {"uid", "order_id", "curr_status"}};
const RequestRow kPayConfirmQrcodeCreate = SentOnce({{"api/payments/pay_confirm/qrcode_create"},
                                                     kPost,
                                                     kRequestTimeoutMs,
                                                     BaseUrlKind::Api,
                                                     {"order_id", "device_id", "token"}});
const RequestRow kPayConfirmPollEvent{{"api/payments/pay_confirm/poll_event"}, kGet,
                                      kStatusPollTimeoutMs, BaseUrlKind::Api,
                                      {"device_id", "event_id"}, {"curr_status"}};
const RequestRow kPayConfirmCancelEvent{{"api/payments/pay_confirm/cancel_event"}, kPost,
                                        kRequestTimeoutMs, BaseUrlKind::Api,
                                        {"device_id", "event_id"}};
} // namespace

QrCodeCreatePayResponse RequestQrcodeCreatePay(const std::string &device_id,
                                               const std::string &token,
                                               const std::string &order_id)
{
    return SendRow<QrCodeCreatePayResponse>(
        kQrcodeCreatePay, {{"device_id", device_id}, {"token", token}, {"order_id", order_id}});
}

QrCodeCreateExternalPayResponse RequestQrcodeCreateExternalPay(const std::string &order_id,
                                                               const std::string &user_id,
                                                               int src_client_type)
{
    return SendRow<QrCodeCreateExternalPayResponse>(
        kQrcodeCreateExternalPay, {{"order_id", order_id},
                                   {"user_id", user_id},
                                   {"src_client_type", Decimal(src_client_type)}});
}

QrCodeExternalImageResponse RequestQrcodeExternalImage(const std::string &user_id,
                                                       const std::string &order_id)
{
    return SendRow<QrCodeExternalImageResponse>(kQrcodeExternalImage,
                                                {{"uid", user_id}, {"data_id", order_id}});
}

QrCodeQueryExternalResponse RequestQrcodeQueryExternal(const std::string &user_id,
                                                       const std::string &order_id)
{
    return SendRow<QrCodeQueryExternalResponse>(kQrcodeQueryExternal,
                                                {{"uid", user_id}, {"order_id", order_id}});
}

QrCodeQueryExternalResponse RequestQrcodeQueryExternalStatus(const std::string &user_id,
                                                             const std::string &order_id,
                                                             int curr_status)
{
    return SendRow<QrCodeQueryExternalResponse>(
        kQrcodeQueryExternalStatus,
        {{"uid", user_id}, {"order_id", order_id}, {"curr_status", Decimal(curr_status)}});
}

PayConfirmQrCodeResponse RequestPaymentsPayConfirmQrcodeCreate(const std::string &order_id,
                                                               const std::string &device_id,
                                                               const std::string &token)
{
    return SendRow<PayConfirmQrCodeResponse>(
        kPayConfirmQrcodeCreate,
        {{"order_id", order_id}, {"device_id", device_id}, {"token", token}});
}

PayConfirmPollEventResponse RequestPaymentsPayConfirmPollEvent(const std::string &device_id,
                                                               const std::string &event_id,
                                                               int curr_status)
{
    return SendRow<PayConfirmPollEventResponse>(
        kPayConfirmPollEvent,
        {{"device_id", device_id},
         {"event_id", event_id},
         {"curr_status", curr_status >= 0 ? Decimal(curr_status) : std::string()}});
}

PayConfirmCancelEventResponse RequestPaymentsPayConfirmCancelEvent(const std::string &device_id,
                                                                   const std::string &event_id)
{
    return SendRow<PayConfirmCancelEventResponse>(
        kPayConfirmCancelEvent, {{"device_id", device_id}, {"event_id", event_id}});
}
