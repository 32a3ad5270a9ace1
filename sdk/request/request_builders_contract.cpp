#include "request_builders.h"

#include "builder_steps.h"
#include "tolv_model.h"

// ---- Subscriptions ----------------------------------------------------------------------

namespace {
const std::vector<std::string> kContractKeys{"device_id", "user_id", "token"};

const RequestRow kContractSignMethods{{"api/contract/sign_methods"}, kGet, kRequestTimeoutMs,
                                      BaseUrlKind::Api, {"device_id", "token"}};
const RequestRow kContractInfo{{"api/contract/info"}, kGet, kRequestTimeoutMs, BaseUrlKind::Api,
                               kContractKeys};
const RequestRow kContractApply = SentOnce({{"api/contract/apply"},
                                            kGet,
                                            kRequestTimeoutMs,
                                            BaseUrlKind::Api,
                                            {"device_id", "user_id", "token", "sign_method"}});
const RequestRow kContractApplyAndPay
    = SentOnce({{"api/contract/apply_and_pay"},
                kGet,
                kRequestTimeoutMs,
                BaseUrlKind::Api,
                {"device_id", "user_id", "token", "sign_method", "order_id"}});
const RequestRow kQrcodeContractQuery{{"api/qrcode/contract/query"}, kGet, kStatusPollTimeoutMs,
                                      BaseUrlKind::Api,
                                      {"device_id", "user_id", "token", "qrcode_uid"}};
const RequestRow kContractQuery{{"api/contract/query"}, kGet, kRequestTimeoutMs,
                                BaseUrlKind::Api, kContractKeys};
const RequestRow kContractPriority{{"api/contract/priority"}, kPost, kRequestTimeoutMs,
                                   BaseUrlKind::Api, {"device_id", "user_id", "token", "sign_type"}};
const RequestRow kContractUnsign{{"api/contract/unsign"}, kPost, kRequestTimeoutMs,
                                 BaseUrlKind::Api, {"device_id", "user_id", "token", "sign_type"}};
const RequestRow kOrdersPaymentsSignpay = SentOnce(
    {OrderPath({"payments/signpay"}), kPost, kRequestTimeoutMs, BaseUrlKind::Api, {"id", "token"}});

RequestArgs ContractArgs(const std::string &device_id, const std::string &user_id,
                         const std::string &token)
{
    return {{"device_id", device_id}, {"user_id", user_id}, {"token", token}};
}
} // namespace

SignPayMethodsResponse RequestContractSignMethods(const std::string &device_id,
                                                  const std::string &token)
{
    return SendRow<SignPayMethodsResponse>(kContractSignMethods,
                                           {{"device_id", device_id}, {"token", token}});
}

QueryUserSignedPayTypesResponse RequestContractInfo(const std::string &device_id,
                                                    const std::string &user_id,
                                                    const std::string &token)
{
    return SendRow<QueryUserSignedPayTypesResponse>(kContractInfo,
                                                    ContractArgs(device_id, user_id, token));
}

ApplySignPayQrcodeResponse RequestContractApply(const std::string &device_id,
                                                const std::string &user_id,
                                                const std::string &token, int sign_method)
{
    RequestArgs args = ContractArgs(device_id, user_id, token);
    args["sign_method"] = Decimal(sign_method);
    return SendRow<ApplySignPayQrcodeResponse>(kContractApply, args);
}

ApplySignPayQrcodeResponse RequestContractApplyAndPay(const std::string &device_id,
                                                      const std::string &user_id,
                                                      const std::string &token, int sign_method,
                                                      const std::string &order_id)
{
    RequestArgs args = ContractArgs(device_id, user_id, token);
    args["sign_method"] = Decimal(sign_method);
    args["order_id"] = order_id;
    return SendRow<ApplySignPayQrcodeResponse>(kContractApplyAndPay, args);
}

SubscribePayQrcodeStatusResponse RequestQrcodeContractQuery(const std::string &device_id,
                                                            const std::string &user_id,
                                                            const std::string &token,
                                                            const std::string &qrcode_uid)
{
    RequestArgs args = ContractArgs(device_id, user_id, token);
    args["qrcode_uid"] = qrcode_uid;
    return SendRow<SubscribePayQrcodeStatusResponse>(kQrcodeContractQuery, args);
}

SignPayStatusResponse RequestContractQuery(const std::string &device_id,
                                           const std::string &user_id, const std::string &token)
{
    return SendRow<SignPayStatusResponse>(kContractQuery, ContractArgs(device_id, user_id, token));
}

SetSignPayPriorResponse RequestContractPriority(const std::string &device_id,
                                                const std::string &user_id,
                                                const std::string &token, int sign_type)
{
    RequestArgs args = ContractArgs(device_id, user_id, token);
    args["sign_type"] = Decimal(sign_type);
    return SendRow<SetSignPayPriorResponse>(kContractPriority, args);
}

UnsubscribePayResponse RequestContractUnsign(const std::string &device_id,
                                             const std::string &user_id, const std::string &token,
                                             int sign_type)
{
    RequestArgs args = ContractArgs(device_id, user_id, token);
    args["sign_type"] = Decimal(sign_type);
    return SendRow<UnsubscribePayResponse>(kContractUnsign, args);
}

SignPayResponse RequestGamesOrdersPaymentsSignpay(const std::string &device_id,
                                                  const std::string &token,
                                                  const std::string &order_id)
{
    return SendRow<SignPayResponse>(kOrdersPaymentsSignpay, OrderArgs(device_id, token, order_id));
}
