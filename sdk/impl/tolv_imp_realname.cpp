// The core's side of the real-name windows: opening them through the installed showers, the end
// of a registration, and the targets of the windows' links.
#include "tolv_imp.h"

#include "account_model.h"
#include "qlog.h"
#include "request_builders.h"
#include "system_util.h"
#include "text_convert.h"
#include "tolv_data_storage.h"
#include "tolv_interface.h"
#include "user_center_model.h"

namespace {
constexpr char kRealnameSource[] = "impl\\tolv_imp_realname";
constexpr int kTargetShowNormal = 1;

// On the net thread: the address of a page that the service gives for the signed-in user;
// empty (logged) when it cannot be had.
std::string RequestTargetAddress(CTolvImp &core, const std::string &target)
{
    Device device;
    User user;
    std::string error;
    if (!core.GetDeviceInfo(device, error, false) || !GetCurrentUser(user)) {
        qbase::LogPrintHooked(8, kRealnameSource, __LINE__, "no device or user for target [%s]",
                              target.c_str());
        return {};
    }
    int code = 0;
    std::string address;
    if (target == "aidetectappeal") {
        AppealResponse reply;
        RequestOtherGetAppealUrl(reply, user.token, device.id, target);
        code = reply.code;
        address = reply.url;
    } else {
        OutgoingResponse reply;
        RequestOutgoings(reply, device.id, user.id, target, user.token);
        code = reply.code;
        address = reply.outgoing.url;
    }
    if (code != 0) {
        qbase::LogPrintHooked(6, kRealnameSource, __LINE__, "get url of target [%s] failed: %d",
                              target.c_str(), code);
        return {};
    }
    return address;
}

void OpenInBrowser(CTolvImp &core, const std::string &address)
{
    if (address.empty())
        return;
    core.PostToUiThread([address] { SafeOpenUrl(Utf8ToWString(address), kTargetShowNormal); });
}

} // namespace

void CTolvImp::SetRealnameWindowShowers(RealnameWindowShowers showers)
{
    m_realnameWindows = std::move(showers);
}

void CTolvImp::ShowRealnameRegister(bool forced, const std::string &text)
{
    if (m_realnameWindows.showRegister)
        m_realnameWindows.showRegister(forced, text);
}

void CTolvImp::ShowRealnameGuide(const std::string &text)
{
    if (m_realnameWindows.showGuide)
        m_realnameWindows.showGuide(text);
}

void CTolvImp::ShowRealnameReview(const std::string &address)
{
    if (m_realnameWindows.showReview)
        m_realnameWindows.showReview(address);
}

void CTolvImp::OnRealnameFormClosed(bool registered, bool need_aas, bool outside_mainland)
{
    User user;
    const bool signedIn = GetCurrentUser(user);
    if (signedIn && registered) {
        user.realname_status = 1;
        user.need_aas = need_aas;
        SetCurrentUser(user);
        if (Tolv::ApiCallBack *callback = m_callback)
            callback->onUserInfoUpdated();
    }
    if (registered && outside_mainland) {
        GameConfig config;
        std::string error;
        const bool read = GetGameConfig(config, error, false);
        if (!read || config.aas.oversea_review_enabled)
            ShowRealnameReview(read ? config.aas.oversea_review_url : std::string());
    }
    if (m_realnameQueryPending) {
        m_realnameQueryPending = false;
        if (Tolv::ApiCallBack *callback = m_callback)
            callback->onRealnameResult(registered ? 1 : 2);
    }
}

void CTolvImp::OpenTargetUrl(const std::string &target)
{
    qbase::LogPrintHooked(14, kRealnameSource, __LINE__, "open target [%s]", target.c_str());
    if (target == "aidetectappeal" || target == "pelv_realname" || target == "gm_realname") {
        PostToNetThread(
            [this, target] { OpenInBrowser(*this, RequestTargetAddress(*this, target)); });
        return;
    }
    OpenInBrowser(*this, target);
}
