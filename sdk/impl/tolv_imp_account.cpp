// The core's account operations: the remembered accounts, forgetting one, the two tickets and
// the subscription state.
#include "tolv_imp.h"

#include "account_list.h"
#include "qlog.h"
#include "request_builders.h"
#include "text_convert.h"
#include "ticket_result.h"
#include "tolv_data_storage.h"
#include "tolv_interface.h"

#include <json/value.h>

namespace {

constexpr const char kAccountSource[] = "impl\\tolv_imp";
constexpr const char kOwnLoginChannel[] = "orlimar";
constexpr int kUserTicketSlot = 5;
constexpr int kPelvLoginTicketSlot = 6;
constexpr int kSubscriptionQueryFailed = 2;

// The types of slot 27 that the account operations use.
constexpr int kNotifyClearUserInfo = 1;
constexpr int kNotifyAccountList = 3;

enum ClearUserInfoCode { kCleared = 0, kNotRemembered = 1, kUnknownMode = 2 };
enum ClearUserInfoMode { kForgetPassword = 0, kForgetAccount = 1 };

void Notify(int type, const std::string &text)
{
    if (Tolv::ApiCallBack *callback = CTolvImp::GetInstance().GetCallback())
        callback->onNotify(type, text.c_str());
}

void NotifyClearUserInfo(int code)
{
    Json::Value result(Json::objectValue);
    result["code"] = code;
    Notify(kNotifyClearUserInfo, JsonToString(result));
}

} // namespace

void CTolvImp::GetAccountList()
{
    std::vector<User> users;
    LoadRecentUsers(users);
    Notify(kNotifyAccountList, AccountListText(users));
}

void CTolvImp::ClearUserInfo(const char *uid, int mode)
{
    if (!uid) {
        NotifyClearUserInfo(kNotRemembered);
        return;
    }
    User stored = LoadStoredUser(uid);
    if (stored.id.empty()) {
        NotifyClearUserInfo(kNotRemembered);
        return;
    }
    if (mode == kForgetPassword) {
        if (!stored.token.empty()) {
            stored.token.clear();
            SaveRecentUser(stored, false);
        }
    } else if (mode == kForgetAccount) {
        DeleteStoredUser(stored.id);
    } else {
        NotifyClearUserInfo(kUnknownMode);
        return;
    }
    NotifyClearUserInfo(kCleared);
    User current;
    if (GetCurrentUser(current) && current.id == uid)
        Logout(true);
}

void CTolvImp::GetUserTicket()
{
    PostCarrierToNetThread([this] { FetchUserTicket(); });
}

void CTolvImp::GetPelvLoginTicket()
{
    PostCarrierToNetThread([this] { FetchPelvLoginTicket(); });
}

void CTolvImp::FetchUserTicket()
{
    FetchTicket(kUserTicketSlot);
}

void CTolvImp::FetchPelvLoginTicket()
{
    FetchTicket(kPelvLoginTicketSlot);
}

void CTolvImp::FetchTicket(int slot)
{
    if (!m_callback)
        return;
    TicketResult result;
    User user;
    Device device;
    std::string error;
    if (!GetCurrentUser(user)) {
        result = {kTicketNoUser, {}, "no user login"};
    } else if (!GetDeviceInfo(device, error, true)) {
        result = {kTicketOtherError, {}, error};
    } else if (slot == kUserTicketSlot) {
        const UserTicketResponse reply = RequestUsersCreateTicket(device.id, user.id, user.token);
        result = TicketResultOf(reply.code, reply.ticket, reply.reason);
    } else {
        const PelvLoginTicketResponse reply
            = RequestUsersGetPelvLoginTicketByToken(device.id, user.id, user.token);
        result = TicketResultOf(reply.code, reply.ticket, reply.reason);
    }
    PostCarrierToUiThread([this, slot, result = std::move(result)] {
        Tolv::ApiCallBack *callback = m_callback;
        if (!callback)
            return;
        if (slot == kUserTicketSlot)
            callback->onUserTicket(result.kind, result.ticket.c_str(), result.text.c_str());
        else
            callback->onPelvLoginTicket(result.kind, result.ticket.c_str(), result.text.c_str());
    });
}

bool CTolvImp::GetUserSubscriptionPaymentInfo()
{
    qbase::LogPrintHooked(14, kAccountSource, __LINE__, "enter");
    Device device;
    std::string error;
    if (!GetDeviceInfo(device, error, true)) {
        qbase::LogPrintHooked(6, kAccountSource, __LINE__, "get device failed");
        return false;
    }
    User user;
    if (!GetCurrentUser(user)) {
        qbase::LogPrintHooked(6, kAccountSource, __LINE__, "get user failed");
        return false;
    }
    if (user.login_channel != kOwnLoginChannel) {
        qbase::LogPrintHooked(6, kAccountSource, __LINE__, "login_channel is not [%s]",
                              kOwnLoginChannel);
        return false;
    }
    return PostCarrierToNetThread([this, device, user] { QuerySubscriptionStatus(device, user); });
}

void CTolvImp::QuerySubscriptionStatus(const Device &device, const User &user)
{
    if (!m_callback) {
        qbase::LogPrint(6, kAccountSource, __LINE__, "pCallback empty");
        return;
    }
    const SignPayStatusResponse reply = RequestContractQuery(device.id, user.id, user.token);
    int status = reply.is_sign;
    if (reply.code != 0) {
        qbase::LogPrint(6, kAccountSource, __LINE__, "query fail, response code [%d]", reply.code);
        status = kSubscriptionQueryFailed;
    }
    PostCarrierToUiThread([this, status] {
        if (Tolv::ApiCallBack *callback = m_callback)
            callback->onSubscriptionInfo(status);
    });
}
