// The six calls of the bind-mobile service and the common parameters every call sends.
//
// Each call is one blocking exchange on the calling thread (a bind window's net thread): a 5-s
// limit per attempt and one more attempt when the transport fails or the body is not JSON and
// HTTP-DNS knows the host. The reply is the call's record: the service's code and msg, -1
// "网络错误" for a transport failure, -2 "数据解析失败" for a body that is not JSON. URLs, bodies
// and replies are logged with every token, code and ticket written over with "x".
#pragma once

#include "bind_model.h"

#include <cstdint>
#include <string>

// The process's common parameters, guarded by one lock; calls copy them under it.
struct BindCommonParams
{
    std::string service_url; // ends with "/"; the call's path follows it
    std::string game_id;
    std::string cv;
    std::string login_channel;
    std::string app_channel;
    std::string jf_game_id;
    std::int32_t app_mode = 0;
    std::int32_t test_environment = 0; // sends gas_env "test" when non-zero
};

// Everything but the URL anew: the channels cleared, cv "c2.1.0".
void SetBindCommonParams(const std::string &game_id, const std::string &jf_game_id,
                         std::int32_t app_mode, std::int32_t test_environment);
void SetBindChannels(const std::string &login_channel, const std::string &app_channel);
void SetBindServiceUrl(const std::string &url);
BindCommonParams GetBindCommonParams();

// Texts are sent as given; integers come already written as decimal text. Parameters the
// service needs are always sent, the optional ones only when not empty.
namespace BindRequest {

Tolv::Model::ClientConfigResponse ClientConfig(const std::string &country_codes_hash);
Tolv::Model::QueryBindStatusResponse
QueryBindStatus(const std::string &user_id, const std::string &chl_verify_str,
                const std::string &scene, const std::string &role_id, const std::string &host_id,
                const std::string &forceupdate_ticket, const std::string &ticket);
Tolv::Model::CheckBoundMobileResponse
CheckBoundMobile(const std::string &user_id, const std::string &scene, const std::string &token,
                 const std::string &mobile_num, const std::string &role_id,
                 const std::string &host_id);
Tolv::Model::SendSmsResponse SendSms(const std::string &user_id, const std::string &scene,
                                     const std::string &token, const std::string &send_type,
                                     const std::string &mobile_num, const std::string &role_id,
                                     const std::string &host_id, const std::string &use_type);
Tolv::Model::UpdateBoundMobileResponse
UpdateBoundMobile(const std::string &user_id, const std::string &scene, const std::string &token,
                  const std::string &bind_type, const std::string &sub_flow,
                  const std::string &mobile_num, const std::string &prev_mobile_num,
                  const std::string &sms_code, const std::string &role_id,
                  const std::string &host_id, const std::string &forceupdate_ticket,
                  const std::string &face_ticket);
Tolv::Model::UpdateBoundGamesResponse
UpdateBoundGames(const std::string &user_id, const std::string &scene, const std::string &token,
                 const std::string &history_mobile_num, const std::string &update_ticket,
                 const std::string &role_id, const std::string &host_id,
                 const std::string &sms_code);

} // namespace BindRequest
