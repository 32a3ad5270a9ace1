// The core's side of the anti-addiction manager: the game's anti-addiction calls handed to it, its
// reports posted on to the game, the end of a check-enter and the real-name guide before it.
#include "tolv_imp.h"

#include "account_model.h"
#include "mcount_impl.h"
#include "qlog.h"
#include "request_builders.h"
#include "tolv_data_storage.h"
#include "tolv_interface.h"

#include <set>

namespace {
constexpr char kAasSource[] = "impl\\tolv_imp_aas";
constexpr char kOwnAccountChannel[] = "orlimar";
constexpr int kCheckEnterNoUser = 4;
constexpr int kCheckEnterNotLaunched = 5;

// The uids whose real-name guide query succeeded in this process (net thread only).
std::set<std::string> &GuideQueriedUsers()
{
    static std::set<std::string> users;
    return users;
}

} // namespace

void CTolvImp::AASCallbackHelper::OnRealnameGuide(int fromQuery, int flag, const char *text)
{
    if (!m_core || !text)
        return;
    std::string shown = text;
    if (shown.empty())
        shown = m_core->GetCommonJsonConfig().rules.rules_summary;
    CTolvImp *core = m_core;
    core->PostToUiThread([core, useForms = fromQuery != 0, forced = flag != 0, shown] {
        core->ShowRealnameFlow(useForms, forced, shown);
    });
}

void CTolvImp::AASCallbackHelper::OnTimeout()
{
    if (!m_core)
        return;
    CTolvImp *core = m_core;
    core->PostToUiThread([core] {
        if (Tolv::ApiCallBack *callback = core->GetCallback())
            callback->onAasNotify();
    });
}

void CTolvImp::AASCallbackHelper::OnLeftTime(bool limited, int seconds)
{
    if (!m_core)
        return;
    CTolvImp *core = m_core;
    core->PostToUiThread([core, limited, seconds] {
        if (Tolv::ApiCallBack *callback = core->GetCallback())
            callback->onAasStatus(limited, seconds);
    });
}

void CTolvImp::AASCallbackHelper::OnUploadFailed()
{
    if (m_core)
        m_core->PostToUiThread([] {});
}

void CTolvImp::AASCallbackHelper::OnRecordClick(const char *page, const char *button)
{
    if (!m_core || !page || !button)
        return;
    m_core->PostToUiThread([page = std::string(page), button = std::string(button)] {
        MCountImpl::GetInstance().RecordClick(page, button, false);
    });
}

void CTolvImp::AASCallbackHelper::OnForceLogout()
{
    if (!m_core)
        return;
    CTolvImp *core = m_core;
    const auto logout = [core] {
        core->Logout(true);
        core->NotifyForcedLogout();
    };
    // The logout closes the core's windows, which live on the UI thread; the manager's worker
    // hands it over.
    if (IsOnUiThread())
        logout();
    else
        core->PostToUiThread(logout);
}

void CTolvImp::AASCallbackHelper::OnShowRuleDetails(int kind, int seconds)
{
    if (!m_core)
        return;
    CTolvImp *core = m_core;
    core->PostToUiThread(
        [core, header = kind != 0, seconds] { core->ShowAasRuleDetails(header, seconds); });
}

void CTolvImp::AASCallbackHelper::OnAlertAction(const char *action)
{
    if (!m_core || !action)
        return;
    CTolvImp *core = m_core;
    core->PostToUiThread([core, target = std::string(action)] { core->OpenTargetUrl(target); });
}

void CTolvImp::AASCallbackHelper::OnCheckEnterDone(bool allowed, int code)
{
    if (m_core)
        m_core->HandleCheckEnterDone(allowed, code);
}

void CTolvImp::InitAAS(const char *billing_game_id, const char *sign_key, const char *login_channel,
                       const char *udid, const char *main_host, const char *rules_host)
{
    // Without a first argument the billing game id of init stands.
    if (billing_game_id)
        m_options.Set(kJfGameIdKey, 0, billing_game_id);
    const std::string game_id = GetTextOption(kJfGameIdKey);
    if (game_id.empty()) {
        qbase::LogPrintHooked(6, kAasSource, __LINE__, "[aas] InitAAS refused: no billing game id");
        return;
    }
    Tolv::AAS::AASMgr *manager = m_aasManager;
    if (manager
        && !manager->Init(&m_aasCallback, game_id.c_str(), sign_key, login_channel, udid, main_host,
                          rules_host))
        qbase::LogPrintHooked(6, kAasSource, __LINE__,
                              "[aas] InitAAS refused: an argument is missing");
}

void CTolvImp::UpdateAasAcountPlatform(const char *platform)
{
    if (Tolv::AAS::AASMgr *manager = m_aasManager)
        manager->UpdateAccountPlatform(platform);
}

void CTolvImp::UpdateAasMainHost(const char *host)
{
    if (Tolv::AAS::AASMgr *manager = m_aasManager)
        manager->UpdateMainHost(host);
}

void CTolvImp::UpdateAasClientLoginSn(const char *sn)
{
    if (Tolv::AAS::AASMgr *manager = m_aasManager)
        manager->UpdateClientLoginSn(sn);
}

void CTolvImp::UpdateTimetipPosition(int h_align, int v_align, int dx, int dy)
{
    if (Tolv::AAS::AASMgr *manager = m_aasManager)
        manager->UpdateTimeTipPosition(h_align, v_align, dx, dy);
}

void CTolvImp::SetAgeTipsAttributes(int owner_kind, int h_align, int v_align, int dx, int dy,
                                    int width, int height)
{
    m_ageTips.SetAttributes(owner_kind, h_align, v_align, dx, dy, width, height);
}

void CTolvImp::DisableAutoTimeoutAlert(bool disabled)
{
    if (Tolv::AAS::AASMgr *manager = m_aasManager)
        manager->SetAutoAlert(disabled);
}

void CTolvImp::RoleQuit()
{
    if (Tolv::AAS::AASMgr *manager = m_aasManager)
        manager->RoleQuit();
}

void CTolvImp::ShowAasTimeoutAlert()
{
    if (Tolv::AAS::AASMgr *manager = m_aasManager)
        manager->ShowTimeoutAlert();
}

const char *CTolvImp::QueryAASLeftTime()
{
    User user;
    Tolv::AAS::AASMgr *manager = m_aasManager;
    if (!GetCurrentUser(user) || !manager)
        return nullptr;
    return manager->QueryLeftTime();
}

void CTolvImp::RoleEnterWithSn(const char *client_login_sn, int aid, const char *uid,
                               const char *username, const char *role_id, int host_id)
{
    User user;
    if (!GetCurrentUser(user)) {
        qbase::LogPrintHooked(14, kAasSource, __LINE__, "no user login");
        return;
    }
    if (Tolv::AAS::AASMgr *manager = m_aasManager) {
        manager->RoleEnter(client_login_sn, uid, username, aid, user.realname_status != 0,
                           user.need_aas, role_id, host_id,
                           user.login_channel != kOwnAccountChannel, user.login_channel.c_str());
    }
}

void CTolvImp::CheckEnterWithSn(const char *client_login_sn, int aid, const char *uid,
                                const char *username, int guide, const char *text)
{
    MCountImpl::GetInstance().RecordSimpleEvent("check_enter_start", true);
    User user;
    if (!GetCurrentUser(user)) {
        qbase::LogPrint(6, kAasSource, __LINE__, "no user login");
        HandleCheckEnterDone(false, kCheckEnterNoUser);
        return;
    }
    Tolv::AAS::AASMgr *manager = m_aasManager;
    if (!manager || !manager->IsLaunched()) {
        qbase::LogPrint(6, kAasSource, __LINE__,
                        "AAS not launched, cannot check user left time, check the network!");
        HandleCheckEnterDone(false, kCheckEnterNotLaunched);
        return;
    }
    m_checkEnterGuideFlag = guide;
    if (username)
        SetCheckEnterUsername(username);
    if (text)
        SetCheckEnterText(text);
    manager->CheckEnter(client_login_sn, uid, username, aid, user.login_channel.c_str());
}

void CTolvImp::HandleCheckEnterDone(bool allowed, int code)
{
    MCountImpl::GetInstance().RecordSimpleEvent("check_enter_done", false);
    const auto finish = [this, allowed, code] {
        PostToUiThread([this, allowed, code] { OnCheckEnterFinished(allowed, code); });
    };
    if (m_checkEnterGuideFlag == 1 && allowed) {
        PostToNetThread([this, finish] { QueryRealnameGuide(finish); });
        return;
    }
    finish();
}

void CTolvImp::OnCheckEnterFinished(bool allowed, int code)
{
    const auto report = [this, allowed, code] {
        if (Tolv::ApiCallBack *callback = m_callback)
            callback->onCheckEnterFinish(allowed, code);
    };
    if (!allowed) {
        Logout(false);
        report();
        return;
    }
    if (GetIntOption("tolv_option_disable_mobile_login_guide_after_checkenter") == 1) {
        qbase::LogPrintHooked(8, kAasSource, __LINE__,
                              "disable mobile login guide after checkenter finish");
        report();
        return;
    }
    CheckEnterGuide guide;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        guide = m_checkEnterGuide;
    }
    if (!guide || !guide(report))
        report();
}

void CTolvImp::MobileLoginGuide()
{
    CheckEnterGuide guide;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        guide = m_checkEnterGuide;
    }
    // The guide window ends on a thread of its own.
    const auto closed = [this] {
        PostToUiThread([this] {
            if (Tolv::ApiCallBack *callback = m_callback)
                callback->onNotify(2, "");
        });
    };
    if (!guide || !guide(closed))
        closed();
}

void CTolvImp::SetCheckEnterGuide(CheckEnterGuide guide)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_checkEnterGuide = std::move(guide);
}

void CTolvImp::QueryRealnameGuide(std::function<void()> completion)
{
    qbase::LogPrintHooked(8, kAasSource, __LINE__, "query user realname guide");
    const auto complete = [&completion] {
        if (completion)
            completion();
    };
    User user;
    if (!GetCurrentUser(user)) {
        complete();
        return;
    }
    if (GuideQueriedUsers().count(user.id)) {
        qbase::LogPrintHooked(8, kAasSource, __LINE__,
                              "query user realname guide cache exist uid: %s", user.id.c_str());
        complete();
        return;
    }
    const QueryRealnameGuideResponse reply = RequestUsersQueryRealnameGuide(user.id);
    if (reply.code != 0) {
        qbase::LogPrintHooked(6, kAasSource, __LINE__,
                              "query user realname guide failed, result code: %d", reply.code);
        complete();
        return;
    }
    GuideQueriedUsers().insert(user.id);
    if (reply.need_guide == 1 && !reply.realname_guide_msg.empty()) {
        PostToUiThread([this, message = reply.realname_guide_msg, completion] {
            ShowLoginNotice(message, "确定");
            if (completion)
                completion();
        });
        return;
    }
    qbase::LogPrintHooked(8, kAasSource, __LINE__,
                          "query user realname guide not need show, need_guid=%d, msg=%s",
                          reply.need_guide, reply.realname_guide_msg.c_str());
    complete();
}

void CTolvImp::NotifyForcedLogout()
{
    if (Tolv::ApiCallBack *callback = m_callback)
        callback->onAasForceLogout();
}
