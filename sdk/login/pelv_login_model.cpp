#include "pelv_login_model.h"

#include "login_source.h"
#include "mcount_impl.h"
#include "qlog.h"
#include "request_builders.h"
#include "string_util.h"
#include "tolv_imp.h"

#include <utility>

namespace Tolv::Login::Pelv {

namespace {

// The device of the request, or the result's failure (code -1, the core's text) without one.
template<typename Record>
bool GetDevice(Device &device, Record &result)
{
    std::string error;
    if (CTolvImp::GetInstance().GetDeviceInfo(device, error, true))
        return true;
    qbase::LogPrintHooked(8, login_log::kPelvLoginModel, __LINE__, "init device failed");
    result.code = -1;
    result.message = error;
    return false;
}

template<typename Record, typename Reply>
void TakeReply(Record &result, Reply &&reply)
{
    result.code = reply.code;
    result.message = reply.reason;
    result.reply = std::forward<Reply>(reply);
}

void RecordTokenStart()
{
    MCountImpl::GetInstance().RecordEvent("login_get_token_start", "unknown", "0", "", "", "");
}

void RecordTokenDone(int code)
{
    if (code != 0)
        MCountImpl::GetInstance().RecordEvent("login_get_token_done", "unknown", "0", "1",
                                              std::to_string(code), "10");
    else
        MCountImpl::GetInstance().RecordEvent("login_get_token_done", "", "0", "0", "0", "0");
}

} // namespace

bool Model::CheckAccount(std::string &message)
{
    qbase::StringTrimRight(qbase::StringTrimLeft(m_account));
    if (!m_account.empty())
        return true;
    message = "请输入邮箱";
    return false;
}

bool Model::CheckPassword(std::string &message) const
{
    if (!m_password.empty())
        return true;
    message = "请输入密码";
    return false;
}

bool Model::CheckLoginAllowed()
{
    LoginMethodsResponse methods;
    std::string error;
    if (!CTolvImp::GetInstance().GetLoginMethods(methods, error))
        return false;
    for (const LoginMethodsEntrance &entrance : methods.entrances) {
        if (entrance.type == 1)
            return true;
    }
    return false;
}

void Model::Login(Callback<TPelvLoginRes> callback)
{
    if (!m_executor || !callback)
        return;
    m_executor([this, callback = std::move(callback)] {
        TPelvLoginRes result;
        Device device;
        if (GetDevice(device, result)) {
            UserResponse reply;
            RequestGamesDevicesUsersLogin(reply, m_account, m_password, m_otpCode, device.id,
                                          device.key);
            result.user = reply.user;
            TakeReply(result, std::move(reply));
        }
        callback(std::move(result));
    });
}

void Model::CorvanetLogin(Callback<TCorvanetLoginRes> callback)
{
    if (!m_executor || !callback)
        return;
    m_executor([this, callback = std::move(callback)] {
        TCorvanetLoginRes result;
        Device device;
        if (GetDevice(device, result)) {
            RecordTokenStart();
            CorvanetLoginResponse reply = RequestUsersLoginCorvanetAuth(device.id, m_ssoToken);
            result.user = reply.user;
            TakeReply(result, std::move(reply));
            RecordTokenDone(result.code);
        }
        callback(std::move(result));
    });
}

void Model::TicketLogin(Callback<TTicketLoginRes> callback)
{
    if (!m_executor || !callback)
        return;
    m_executor([this, callback = std::move(callback)] {
        TTicketLoginRes result;
        Device device;
        if (GetDevice(device, result)) {
            RecordTokenStart();
            TicketLoginResponse reply =
                RequestUsersLoginTicket(device.id, m_ticket, m_rememberAccount);
            result.user = reply.user;
            TakeReply(result, std::move(reply));
            RecordTokenDone(result.code);
        }
        callback(std::move(result));
    });
}

void Model::Logout(const std::string &userId, const std::string &token,
                   Callback<TPelvLogoutRes> callback)
{
    if (!m_executor || !callback)
        return;
    m_executor([userId, token, callback = std::move(callback)] {
        TPelvLogoutRes result;
        Device device;
        if (GetDevice(device, result)) {
            UserLogoutResponse reply;
            RequestGamesDevicesUsersLogout(reply, userId, device.id, token, device.key);
            TakeReply(result, std::move(reply));
        }
        callback(std::move(result));
    });
}

void Model::ReleaseRisk(const std::string &token, const std::string &releaseTicket,
                        Callback<TMobileReleaseRiskRes> callback)
{
    if (!m_executor || !callback)
        return;
    m_executor([token, releaseTicket, callback = std::move(callback)] {
        TMobileReleaseRiskRes result;
        Device device;
        if (GetDevice(device, result)) {
            MobileReleaseRiskResponse reply;
            RequestUsersLoginMobileReleaseRisk(reply, device.id, token, releaseTicket);
            result.success = reply.success;
            TakeReply(result, std::move(reply));
        }
        callback(std::move(result));
    });
}

} // namespace Tolv::Login::Pelv
