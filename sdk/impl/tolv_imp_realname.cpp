// The core's side of the real-name windows: opening them through the installed showers, the
// real-name prompt and query, the end of a registration, the refresh of the user's real-name
// state, and the targets of the windows' links.
#include "tolv_imp.h"

#include "account_model.h"
#include "host_config.h"
#include "mcount_impl.h"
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

constexpr char kRealnameOwnChannel[] = "orlimar";
constexpr int kRealnameLoginExpired = 1306;
constexpr int kRealnameDataUpdated = 3;

// On the net thread: the address of a page that the service gives for the signed-in user; the
// account page when it cannot be had.
std::string RequestTargetAddress(CTolvImp &core, const std::string &target)
{
    const std::string accountPage = HostConfig::GetInstance().GetMobileWebPage();
    Device device;
    User user;
    std::string error;
    if (!core.GetDeviceInfo(device, error, true) || !GetCurrentUser(user)) {
        qbase::LogPrintHooked(8, kRealnameSource, __LINE__, "no device or user for target [%s]",
                              target.c_str());
        return accountPage;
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
    if (code != 0 || address.empty()) {
        qbase::LogPrintHooked(6, kRealnameSource, __LINE__, "get url of target [%s] failed: %d",
                              target.c_str(), code);
        return accountPage;
    }
    return address;
}

void OpenInBrowser(CTolvImp &core, const std::string &address)
{
    if (address.empty())
        return;
    core.PostToUiThread([address] { SafeOpenUrl(Utf8ToWString(address), kTargetShowNormal); });
}

// The signed-in user of the maker's own account system, with the stored device; false when
// either is missing.
bool OwnChannelUserWithDevice(CTolvImp &core, User &user, Device &device)
{
    std::string error;
    return GetCurrentUser(user) && user.login_channel == kRealnameOwnChannel
           && core.GetDeviceInfo(device, error, true);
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

void CTolvImp::ShowRealnameAlert(int kind, const std::string &text)
{
    if (m_realnameWindows.showAlert)
        m_realnameWindows.showAlert(kind, text);
}

void CTolvImp::ShowRealnameFlow(bool use_forms, bool forced, const std::string &text)
{
    User user;
    if (!GetCurrentUser(user)) {
        qbase::LogPrint(14, kRealnameSource, __LINE__, "no user login");
        return;
    }
    if (user.login_channel != kRealnameOwnChannel)
        ShowRealnameAlert(forced ? 1 : 0, text);
    else if (use_forms && forced)
        ShowRealnameRegister(true, text);
    else if (use_forms)
        ShowRealnameGuide(text);
    else
        PostToNetThread([this, forced, text] { QueryRealnameStatusForAas(forced, text); });
}

void CTolvImp::QueryRealnameStatusForAas(bool forced, const std::string &text)
{
    User user;
    Device device;
    if (!OwnChannelUserWithDevice(*this, user, device))
        return;
    const QueryUserInfoResponse reply = RequestQueryUserInfo(device.id, user.id, user.token);
    if (reply.code == 0 && reply.user.realname_status == 1) {
        PostToUiThread([this, info = reply.user] { ApplyUserInfoUpdate(info); });
        return;
    }
    PostToUiThread([this, forced, text] { ShowRealnameRegister(forced, text); });
}

void CTolvImp::ApplyUserInfoUpdate(const InfoUser &info)
{
    User user;
    if (!GetCurrentUser(user))
        return;
    user.realname_status = info.realname_status;
    user.need_aas = info.need_aas;
    SetCurrentUser(user);
    qbase::LogPrintHooked(16, kRealnameSource, __LINE__, "call AAS for user info updated");
    NotifyAasUserInfoUpdated(user.id, true, info.need_aas);
}

void CTolvImp::RefreshRealnameStatus()
{
    qbase::LogPrintHooked(14, kRealnameSource, __LINE__,
                          "try refresh realname_status with query user info");
    User user;
    Device device;
    if (!OwnChannelUserWithDevice(*this, user, device))
        return;
    const QueryUserInfoResponse reply = RequestQueryUserInfo(device.id, user.id, user.token);
    qbase::LogPrintHooked(14, kRealnameSource, __LINE__, "get user info finish, code=%d, msg=%s",
                          reply.code, reply.reason.c_str());
    if (reply.code == 0) {
        if (reply.user.realname_status != user.realname_status
            || reply.user.realname_verify_status != user.realname_verify_status)
            PostToUiThread([this, info = reply.user] { ApplyUserInfoUpdate(info); });
    } else if (reply.code == kRealnameLoginExpired) {
        PostToUiThread([this] { Logout(true); });
    }
}

void CTolvImp::SetRealnameVerifyShower(RealnameVerifyShower shower)
{
    m_showRealnameVerify = std::move(shower);
}

bool CTolvImp::QueryUserRealnameStatus(const std::string &text, bool forced)
{
    MCountImpl::GetInstance().ResetTransactionId();
    if (IsFormVisible()) {
        qbase::LogPrintHooked(6, kRealnameSource, __LINE__,
                              "QueryUserRealnameStatus already has a dialog showing");
        return false;
    }
    Device device;
    std::string error;
    if (!GetDeviceInfo(device, error, true)) {
        qbase::LogPrintHooked(6, kRealnameSource, __LINE__,
                              "QueryUserRealnameStatus get device failed");
        return false;
    }
    User user;
    if (!GetCurrentUser(user)) {
        qbase::LogPrintHooked(6, kRealnameSource, __LINE__,
                              "QueryUserRealnameStatus get user failed");
        return false;
    }
    if (user.realname_status == 1) {
        FindGameMainWindow();
        SetFormVisible(true);
        const auto done = [this](int status) {
            SetFormVisible(false);
            SetPayFlag(kPayWindowFlag, false);
            SetPayFlag(kQrPayFlag, false);
            if (Tolv::ApiCallBack *callback = m_callback)
                callback->onRealnameResult(status);
            if (status == kRealnameDataUpdated)
                PostToNetThread([this] { RefreshRealnameStatus(); });
        };
        if (!m_showRealnameVerify
            || !m_showRealnameVerify(RequestUsersRealnameGuide(device.id, user.token), done)) {
            SetFormVisible(false);
            qbase::LogPrintHooked(6, kRealnameSource, __LINE__,
                                  "QueryUserRealnameStatus failed to create WebviewVerifyForm");
            return false;
        }
        return true;
    }
    const std::string shown = text.empty() ? GetCommonJsonConfig().rules.rules_summary : text;
    if (user.login_channel != kRealnameOwnChannel) {
        ShowRealnameAlert(0, shown);
        qbase::LogPrintHooked(6, kRealnameSource, __LINE__,
                              "QueryUserRealnameStatus current not orlimar login channel: %s",
                              user.login_channel.c_str());
        return false;
    }
    PostToUiThread([this, forced, shown] {
        m_realnameQueryPending = true;
        ShowRealnameRegister(forced, shown);
    });
    return true;
}

void CTolvImp::ShowAasRuleDetails(bool with_realname_header, int left_seconds)
{
    GameConfig config;
    std::string error;
    if (!GetGameConfig(config, error, false) || config.aas.show_detail == 0)
        return;
    const AasRules rules = GetCommonJsonConfig().rules;
    const std::string text = with_realname_header
                                 ? rules.invalid_realname_rule_header + "\n\n" + rules.rules_detail
                                 : rules.rules_detail;
    if (m_realnameWindows.showRuleDetails)
        m_realnameWindows.showRuleDetails(text, left_seconds);
    if (Tolv::ApiCallBack *callback = m_callback)
        callback->onAasRuleDetailsClosed(1);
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
    NotifyAasUserInfoUpdated(signedIn ? user.id : std::string(), registered, need_aas);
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
