#include "mobile_login_update_impl.h"

#include "qlog.h"
#include "request_builders.h"
#include "tolv_data_storage.h"
#include "tolv_imp.h"
#include "user_model.h"

#include <utility>

namespace {

constexpr char kMobileLoginUpdateSource[] = "impl\\mobile_login_update_impl";

void StoreRelatedLoginStatus(int status)
{
    User user;
    if (!GetCurrentUser(user))
        return;
    user.related_login_status = status;
    SetCurrentUser(user);
    if (!LoadStoredUser(user.id).id.empty())
        SaveStoredUser(user);
}

} // namespace

MobileLoginUpdateImpl &MobileLoginUpdateImpl::GetInstance()
{
    static MobileLoginUpdateImpl instance;
    return instance;
}

void MobileLoginUpdateImpl::QueryCurrentUserInfo(ResultFunction result)
{
    qbase::LogPrintHooked(14, kMobileLoginUpdateSource, __LINE__, "query current user info");
    CTolvImp &core = CTolvImp::GetInstance();
    core.PostToNetThread([&core, result = std::move(result)] {
        QueryUserInfoResponse reply;
        User user;
        Device device;
        std::string error;
        if (!GetCurrentUser(user)) {
            reply.code = -1;
            reply.reason = "no user login";
        } else if (!core.GetDeviceInfo(device, error, false)) {
            reply.code = -1;
            reply.reason = error;
        } else {
            reply = RequestQueryUserInfo(device.id, user.id, user.token);
        }
        core.PostToUiThread([reply, result] {
            if (reply.code != 0) {
                qbase::LogPrintHooked(6, kMobileLoginUpdateSource, __LINE__,
                                      "query current user info request failed, code=%d, msg=%s",
                                      reply.code, reply.reason.c_str());
            } else {
                StoreRelatedLoginStatus(reply.user.related_login_status);
            }
            if (result)
                result(reply);
        });
    });
}
