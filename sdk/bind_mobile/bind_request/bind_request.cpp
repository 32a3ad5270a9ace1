#include "bind_request.h"

#include "http.h"
#include "httpdns.h"
#include "qlog.h"
#include "text_convert.h"
#include "time_util.h"
#include "tolv_request.h"

#include <map>
#include <mutex>
#include <vector>

namespace {

constexpr const char kRequestSource[] = "bind_request";
constexpr const char kRoutine[] = "bind_request::request";
constexpr const char kPathPrefix[] = "api/bind_mobile/v3/client/";
constexpr int kTimeoutMs = 5000;

std::mutex g_commonLock;
BindCommonParams g_common; // guarded by g_commonLock

using Params = std::map<std::string, std::string>;

struct Optional
{
    const char *key;
    const std::string &value;
};

// The common parameters, `always` as given and the non-empty ones of `optional`.
Params BuildParams(const BindCommonParams &common, std::initializer_list<Optional> always,
                   std::initializer_list<Optional> optional)
{
    Params params{{"game_id", common.game_id},
                  {"cv", common.cv},
                  {"login_channel", common.login_channel},
                  {"app_channel", common.app_channel},
                  {"jf_game_id", common.jf_game_id},
                  {"app_mode", std::to_string(common.app_mode)}};
    if (common.test_environment)
        params["gas_env"] = "test";
    for (const Optional &item : always)
        params[item.key] = item.value;
    for (const Optional &item : optional) {
        if (!item.value.empty())
            params[item.key] = item.value;
    }
    return params;
}

std::string EncodeParams(const Params &params)
{
    std::string text;
    for (const auto &[key, value] : params) {
        if (!text.empty())
            text += '&';
        text += key + '=' + qbase::UrlEncode(value);
    }
    return text;
}

} // namespace

namespace bind_request {

// One exchange and its record; `retry` marks the HTTP-DNS resend, which never resends again.
void request(Tolv::Model::BindResponse &record, const std::map<std::string, std::string> &headers,
             const std::vector<std::string> &path, const Params &params, bool get, int timeout_ms,
             bool retry)
{
    const BindCommonParams common = GetBindCommonParams();
    qbase::Http http;
    HttpDns::BuildResolveList(http);
    http.SetTimeout(std::int64_t(timeout_ms) * 1000);
    for (const auto &[name, value] : headers)
        http.AddHeader(name, value);

    std::string url = common.service_url;
    for (std::size_t i = 0; i < path.size(); ++i)
        url += (i ? "/" : "") + path[i];
    const std::string body = EncodeParams(params);
    qbase::LogPrint(15, kRequestSource, __LINE__, "[%s]url \n%s", kRoutine,
                    MaskSensitiveFields(url).c_str());
    qbase::LogPrint(15, kRequestSource, __LINE__, "[%s]body \n%s", kRoutine,
                    MaskSensitiveFields(body).c_str());

    std::string reply;
    std::string replyHeaders;
    const int transport = get ? http.Request(url + '?' + body, reply, replyHeaders, false)
                              : http.RequestWithHeaders(url, body, reply, replyHeaders, false);
    const auto resend = [&] {
        qbase::LogPrintHooked(16, kRequestSource, __LINE__, "retry with httpdns");
        request(record, headers, path, params, get, timeout_ms, true);
    };
    if (transport != 0) {
        if (!retry && HttpDns::HasResolvedHost(url, replyHeaders)) {
            resend();
            return;
        }
        record.code = -1;
        record.msg = "网络错误";
        return;
    }
    record.parse(reply);
    if (record.code == -2 && !retry && HttpDns::HasResolvedHost(url, replyHeaders)) {
        resend();
    } else if (record.code != 0) {
        qbase::LogPrintHooked(8, kRequestSource, __LINE__, "reply not OK\n%s",
                              MaskSensitiveFields(reply).c_str());
    } else {
        qbase::LogPrint(16, kRequestSource, __LINE__, "reply OK");
        qbase::LogPrint(15, kRequestSource, __LINE__, "[%s]reply \n%s", kRoutine,
                        MaskSensitiveFields(reply).c_str());
    }
}

} // namespace bind_request

namespace {

template<class Record>
Record Call(const char *name, const Params &params, bool get)
{
    const std::int64_t seconds = qbase::CurrentClock().UnixMicroseconds() / 1000000;
    Record record;
    bind_request::request(record, {{"X-Tolv-Timestamp", std::to_string(seconds)}},
                          {std::string(kPathPrefix) + name}, params, get, kTimeoutMs, false);
    return record;
}

} // namespace

void SetBindCommonParams(const std::string &game_id, const std::string &jf_game_id,
                         std::int32_t app_mode, std::int32_t test_environment)
{
    std::lock_guard<std::mutex> lock(g_commonLock);
    BindCommonParams params;
    params.service_url = g_common.service_url;
    params.game_id = game_id;
    params.jf_game_id = jf_game_id;
    params.app_mode = app_mode;
    params.test_environment = test_environment;
    params.cv = "c2.1.0";
    g_common = params;
}

void SetBindChannels(const std::string &login_channel, const std::string &app_channel)
{
    std::lock_guard<std::mutex> lock(g_commonLock);
    g_common.login_channel = login_channel;
    g_common.app_channel = app_channel;
}

void SetBindServiceUrl(const std::string &url)
{
    std::lock_guard<std::mutex> lock(g_commonLock);
    g_common.service_url = url;
}

BindCommonParams GetBindCommonParams()
{
    std::lock_guard<std::mutex> lock(g_commonLock);
    return g_common;
}

namespace BindRequest {

using namespace Tolv::Model;

ClientConfigResponse ClientConfig(const std::string &country_codes_hash)
{
    return Call<ClientConfigResponse>(
        "config",
        BuildParams(GetBindCommonParams(), {}, {{"country_codes_hash", country_codes_hash}}), true);
}

QueryBindStatusResponse QueryBindStatus(const std::string &user_id,
                                        const std::string &chl_verify_str, const std::string &scene,
                                        const std::string &role_id, const std::string &host_id,
                                        const std::string &forceupdate_ticket,
                                        const std::string &ticket)
{
    return Call<QueryBindStatusResponse>("query_v2",
                                         BuildParams(GetBindCommonParams(),
                                                     {{"user_id", user_id}, {"scene", scene}},
                                                     {{"chl_verify_str", chl_verify_str},
                                                      {"role_id", role_id},
                                                      {"host_id", host_id},
                                                      {"forceupdate_ticket", forceupdate_ticket},
                                                      {"ticket", ticket}}),
                                         true);
}

CheckBoundMobileResponse CheckBoundMobile(const std::string &user_id, const std::string &scene,
                                          const std::string &token, const std::string &mobile_num,
                                          const std::string &role_id, const std::string &host_id)
{
    return Call<CheckBoundMobileResponse>(
        "check_bound_mobile",
        BuildParams(
            GetBindCommonParams(),
            {{"user_id", user_id}, {"scene", scene}, {"token", token}, {"mobile_num", mobile_num}},
            {{"role_id", role_id}, {"host_id", host_id}}),
        false);
}

SendSmsResponse SendSms(const std::string &user_id, const std::string &scene,
                        const std::string &token, const std::string &send_type,
                        const std::string &mobile_num, const std::string &role_id,
                        const std::string &host_id, const std::string &use_type)
{
    return Call<SendSmsResponse>(
        "send_sms",
        BuildParams(
            GetBindCommonParams(),
            {{"user_id", user_id}, {"scene", scene}, {"token", token}, {"send_type", send_type}},
            {{"mobile_num", mobile_num},
             {"role_id", role_id},
             {"host_id", host_id},
             {"use_type", use_type}}),
        false);
}

UpdateBoundMobileResponse
UpdateBoundMobile(const std::string &user_id, const std::string &scene, const std::string &token,
                  const std::string &bind_type, const std::string &sub_flow,
                  const std::string &mobile_num, const std::string &prev_mobile_num,
                  const std::string &sms_code, const std::string &role_id,
                  const std::string &host_id, const std::string &forceupdate_ticket,
                  const std::string &face_ticket)
{
    return Call<UpdateBoundMobileResponse>("update",
                                           BuildParams(GetBindCommonParams(),
                                                       {{"user_id", user_id},
                                                        {"scene", scene},
                                                        {"token", token},
                                                        {"bind_type", bind_type},
                                                        {"sub_flow", sub_flow}},
                                                       {{"mobile_num", mobile_num},
                                                        {"prev_mobile_num", prev_mobile_num},
                                                        {"sms_code", sms_code},
                                                        {"role_id", role_id},
                                                        {"host_id", host_id},
                                                        {"forceupdate_ticket", forceupdate_ticket},
                                                        {"face_ticket", face_ticket}}),
                                           false);
}

UpdateBoundGamesResponse UpdateBoundGames(const std::string &user_id, const std::string &scene,
                                          const std::string &token,
                                          const std::string &history_mobile_num,
                                          const std::string &update_ticket,
                                          const std::string &role_id, const std::string &host_id,
                                          const std::string &sms_code)
{
    return Call<UpdateBoundGamesResponse>("update_bound_games",
                                          BuildParams(GetBindCommonParams(),
                                                      {{"user_id", user_id},
                                                       {"scene", scene},
                                                       {"token", token},
                                                       {"update_ticket", update_ticket}},
                                                      {{"history_mobile_num", history_mobile_num},
                                                       {"role_id", role_id},
                                                       {"host_id", host_id},
                                                       {"sms_code", sms_code}}),
                                          false);
}

} // namespace BindRequest
