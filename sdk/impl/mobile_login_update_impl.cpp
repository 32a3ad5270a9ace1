#include "mobile_login_update_impl.h"

#include "bind_mobile_impl.h"
#include "bind_mobile_module.h"
#include "init_parameters.h"
#include "mobile_login_model.h"
#include "qlog.h"
#include "request_builders.h"
#include "tolv_data_storage.h"
#include "tolv_imp.h"
#include "user_model.h"

#include <utility>

namespace {

constexpr char kMobileLoginUpdateSource[] = "impl\\mobile_login_update_impl";

// Applies `change` to the current user and stores it, and to its stored record when there is
// one.
void UpdateCurrentAndStoredUser(const std::function<void(User &)> &change)
{
    User user;
    if (!GetCurrentUser(user))
        return;
    change(user);
    SetCurrentUser(user);
    User stored = LoadStoredUser(user.id);
    if (stored.id.empty())
        return;
    change(stored);
    SaveStoredUser(stored);
}

void ReplaceEvery(std::string &text, const std::string &from, const std::string &to)
{
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

} // namespace

MobileLoginUpdateImpl &MobileLoginUpdateImpl::GetInstance()
{
    static MobileLoginUpdateImpl instance;
    return instance;
}

MobileLoginUpdateImpl::MobileLoginUpdateImpl()
    : m_module(CreateBindMobileModule(this, kMobileLoginUpdateSource))
{}

MobileLoginUpdateImpl::~MobileLoginUpdateImpl()
{
    TolvBindMobileImpl::Release(m_module);
}

std::string MobileLoginUpdateImpl::HighlightBold(std::string text)
{
    ReplaceEvery(text, "<b>", "<b><c 6>");
    ReplaceEvery(text, "</b>", "</c></b>");
    return text;
}

void MobileLoginUpdateImpl::SetRelatedLoginGuideShower(RelatedLoginGuideShower shower)
{
    m_showRelatedLoginGuide = std::move(shower);
}

bool MobileLoginUpdateImpl::Start(Completion completion)
{
    m_completion = std::move(completion);
    m_maskedMobile.clear();
    m_guideType = 0;
    User user;
    if (!GetCurrentUser(user) || !m_module)
        return false;
    const bool bindKnown = user.mobile_bind_status == 0 || user.mobile_bind_status == 1;
    if (!bindKnown && user.related_login_status == 1)
        return false;
    return CTolvImp::GetInstance().PostToNetThread([this] { RequestGuide(); });
}

void MobileLoginUpdateImpl::RequestGuide()
{
    qbase::LogPrintHooked(14, kMobileLoginUpdateSource, __LINE__,
                          "mobile login guide request start");
    CTolvImp &core = CTolvImp::GetInstance();
    User user;
    GetCurrentUser(user);
    User stored = LoadStoredUser(user.id);
    if (stored.id.empty())
        stored = user;
    Device device;
    std::string error;
    core.GetDeviceInfo(device, error, false);
    MobileGuideResponse reply;
    RequestUsersLoginMobileGuide(reply, device.id, user.token,
                                 stored.login_update_last_guide_timestamp,
                                 stored.login_update_last_guide_switch_timestamp);
    core.PostToUiThread([this, reply] { OnGuideReply(reply); });
}

void MobileLoginUpdateImpl::OnGuideReply(const MobileGuideResponse &reply)
{
    if (reply.code != 0) {
        qbase::LogPrintHooked(6, kMobileLoginUpdateSource, __LINE__,
                              "mobile login guide request failed, code=%d, msg=%s", reply.code,
                              reply.reason.c_str());
        Complete();
        return;
    }
    m_guideType = reply.guide_type;
    switch (reply.guide_type) {
    case 3: {
        User user;
        GetCurrentUser(user);
        if (m_showRelatedLoginGuide) {
            m_showRelatedLoginGuide(user.mask_related_mobile,
                                    HighlightBold(reply.guide_switch_text), [this] { Complete(); });
        } else {
            qbase::LogPrintHooked(6, kMobileLoginUpdateSource, __LINE__,
                                  "no related login guide window");
            Complete();
        }
        UpdateCurrentAndStoredUser([stamp = reply.guide_timestamp](User &record) {
            record.login_update_last_guide_switch_timestamp = stamp;
        });
        return;
    }
    case 1:
    case 2:
        ShowModule(reply);
        if (reply.guide_type == 2) {
            UpdateCurrentAndStoredUser([stamp = reply.guide_timestamp](User &record) {
                record.login_update_last_guide_timestamp = stamp;
            });
        }
        return;
    default:
        Complete();
        return;
    }
}

void MobileLoginUpdateImpl::ShowModule(const MobileGuideResponse &reply)
{
    CTolvImp &core = CTolvImp::GetInstance();
    User user;
    GetCurrentUser(user);
    const std::string userId = core.GetCheckEnterUsername();
    const std::string verifyText = core.GetCheckEnterText();
    const std::string channel = GetInitParameters().channel;
    const std::string guideText = HighlightBold(reply.guide_text);
    Tolv::BindMobileOpenParams params;
    params.user_id = userId.c_str();
    params.chl_verify_str = verifyText.c_str();
    params.login_channel = user.login_channel.c_str();
    params.app_channel = channel.c_str();
    params.guide_type = reply.guide_type;
    params.skip_delay = reply.skip_time;
    params.guide_text = guideText.c_str();
    m_module->Open(core.FindGameMainWindow(), Tolv::kSceneLoginUpdate, params);
}

void MobileLoginUpdateImpl::Complete()
{
    if (m_completion)
        m_completion();
}

void MobileLoginUpdateImpl::OnFinish(std::int32_t code, std::int32_t bind_status)
{
    qbase::LogPrintHooked(8, kMobileLoginUpdateSource, __LINE__,
                          "mobile login update finish, code=%d, bind_status=%d", code, bind_status);
    CTolvImp &core = CTolvImp::GetInstance();
    core.PostToUiThread([this, &core, code] {
        if (m_guideType == 1 && code != 0) {
            core.Logout(false);
            core.CallbackLoginFailed(1, "");
            return;
        }
        QueryCurrentUserInfo(nullptr);
        Complete();
    });
}

void MobileLoginUpdateImpl::OnBoundMobile(const char *masked_mobile)
{
    m_maskedMobile = masked_mobile ? masked_mobile : "";
    UpdateCurrentAndStoredUser(
        [mobile = m_maskedMobile](User &record) { record.mask_related_mobile = mobile; });
}

void MobileLoginUpdateImpl::QueryCurrentUserInfo(ResultFunction result)
{
    CTolvImp &core = CTolvImp::GetInstance();
    core.PostToNetThread([&core, result = std::move(result)] {
        qbase::LogPrintHooked(14, kMobileLoginUpdateSource, __LINE__, "query current user info");
        QueryUserInfoResponse reply;
        User user;
        Device device;
        std::string error;
        if (!GetCurrentUser(user)) {
            reply.code = -1;
            reply.reason = "no user login";
        } else {
            core.GetDeviceInfo(device, error, false);
            reply = RequestQueryUserInfo(device.id, user.id, user.token);
        }
        core.PostToUiThread([reply, result] {
            if (reply.code != 0) {
                qbase::LogPrintHooked(6, kMobileLoginUpdateSource, __LINE__,
                                      "query current user info request failed, code=%d, msg=%s",
                                      reply.code, reply.reason.c_str());
            } else {
                UpdateCurrentAndStoredUser([&reply](User &record) {
                    record.related_login_status = reply.user.related_login_status;
                    record.mask_related_mobile = reply.user.mask_related_mobile;
                    record.mobile_bind_status = reply.user.mobile_bind_status;
                });
            }
            if (result)
                result(reply);
        });
    });
}
