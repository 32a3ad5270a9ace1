#include "token_login.h"

#include "login_source.h"
#include "mcount_impl.h"
#include "qlog.h"
#include "request_builders.h"
#include "tolv_data_storage.h"
#include "tolv_imp.h"
#include "vocabulary.h"

namespace Tolv::Login::Token {

namespace {

constexpr int kQrCodeMethod = 17;
constexpr int kPelvMethod = 1;

} // namespace

Model::TTokenLoginRes Model::LoginSync(const std::string &otpCode) const
{
    return Run(Mode::Sync, otpCode);
}

void Model::Login(Callback callback)
{
    if (!m_executor || !callback)
        return;
    m_executor([this, callback = std::move(callback)] { callback(Run(Mode::Async, m_otpCode)); });
}

Model::TTokenLoginRes Model::Run(Mode mode, const std::string &otpCode) const
{
    TTokenLoginRes result;
    if (mode == Mode::Sync && m_user.token.empty()) {
        result.message = "user token empty";
        return result;
    }
    if (mode == Mode::Async && m_user.id.empty()) {
        result.message = "no user";
        return result;
    }
    Device device;
    std::string error;
    if (!CTolvImp::GetInstance().GetDeviceInfo(device, error, true)) {
        if (mode == Mode::Async)
            qbase::LogPrintHooked(8, login_log::kTokenLogin, __LINE__, "init device failed");
        result.message = error;
        return result;
    }
    const int method = m_user.user_login_method;
    const std::string type = LoginTypeName(method);
    MCountImpl &count = MCountImpl::GetInstance();
    count.RecordEvent("login_token_verify_start", type, "0", "", "", "");
    const std::string username = method == kPelvMethod ? m_user.user_typed_username : std::string();
    TokenLoginResponse reply = RequestUserInfo(m_user.id, device.id, m_user.token, username, otpCode);
    result.code = reply.code;
    if (reply.code != 0) {
        count.RecordEvent("login_token_verify_done", type, "0", "1", std::to_string(reply.code),
                          "10");
        result.message = reply.reason;
        if (mode == Mode::Sync) {
            result.gm_url = reply.gm_url;
            result.account_help_url = reply.account_help_url;
            result.confirm_scene = reply.confirm_scene;
        }
        return result;
    }
    count.RecordEvent("login_token_verify_done", type, "0", "0", "0", "0");
    if (mode == Mode::Async)
        result.message = reply.reason;
    result.status = reply.verify_status;
    User user = m_user;
    const User &signedIn = reply.user;
    user.avatar = signedIn.avatar;
    user.client_username = signedIn.client_username;
    user.login_type = signedIn.login_type;
    user.need_mask = signedIn.need_mask;
    user.nickname = signedIn.nickname;
    user.login_channel = signedIn.login_channel;
    if (method != kQrCodeMethod)
        user.pc_ext_info = signedIn.pc_ext_info;
    user.realname_status = signedIn.realname_status;
    user.need_aas = signedIn.need_aas;
    user.mobile_bind_status = signedIn.mobile_bind_status;
    // The stored login method stays; the sign-in without a window leaves the platform choice to
    // its caller.
    if (mode == Mode::Async)
        user.platform_selected.clear();
    else
        SavePreviousLoginMethod(method);
    result.user = std::move(user);
    return result;
}

} // namespace Tolv::Login::Token
