// The game's setters (device record, role, client platform, its own account-system login), the
// confirmation box, the toast and the test windows.
#include "tolv_imp.h"

#include "init_parameters.h"
#include "login_finish_record.h"
#include "qlog.h"
#include "setter_rules.h"
#include "text_convert.h"
#include "tolv_data_storage.h"
#include "tolv_request.h"

namespace {

constexpr const char kSettersSource[] = "impl\\tolv_imp";
constexpr int kChildWindowStyle = 4;

std::string TextOrEmpty(const char *value)
{
    return value ? value : "";
}

// The compact JSON of `value` without its line feed.
std::string CompactJsonLine(const Json::Value &value)
{
    std::string text = JsonToString(value);
    if (!text.empty() && text.back() == '\n')
        text.pop_back();
    return text;
}

} // namespace

bool CTolvImp::RefuseOffUiThread(const char *operation) const
{
    if (IsOnUiThread())
        return false;
    qbase::LogPrintHooked(6, kSettersSource, __LINE__,
                          "%s called off the init thread, no window opened", operation);
    return true;
}

void CTolvImp::ShowConfirmBox(const std::u16string &message, const std::u16string &cancel,
                              const std::u16string &confirm, ConfirmAnswer answered)
{
    if (!answered)
        answered = [](bool) {};
    if (RefuseOffUiThread("ShowConfirmBox")) {
        answered(false);
        return;
    }
    NoticeOperation notice;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        notice = m_notice;
    }
    if (!notice) {
        qbase::LogPrintHooked(6, kSettersSource, __LINE__, "no confirmation box can be shown");
        answered(false);
        return;
    }
    const std::weak_ptr<const int> session = m_confirmSession;
    notice(message, cancel, confirm,
           [this, session, answered = std::move(answered)](bool confirmed) {
               PostToUiThread([session, answered, confirmed] {
                   if (!session.expired())
                       answered(confirmed);
               });
           });
}

void CTolvImp::SetDeviceInfo(const char *json)
{
    if (!json) {
        qbase::LogPrintHooked(6, kSettersSource, __LINE__,
                              "--- SDK call SetDeviceInfo with null pointer");
        return;
    }
    if (GetInitParameters().debug)
        qbase::LogPrintHooked(14, kSettersSource, __LINE__,
                              "--- SDK call SetDeviceInfo with parameter pcsDeviceResponse: %s",
                              MaskSensitiveFields(json).c_str());
    Device device;
    if (!ReadGameDevice(json, device)) {
        qbase::LogPrintHooked(6, kSettersSource, __LINE__,
                              "--- SDK call SetDeviceInfo with JSON parse error");
        return;
    }
    Json::Value shown = device.toJsonValue();
    shown.removeMember("key");
    qbase::LogPrintHooked(14, kSettersSource, __LINE__,
                          "--- SDK call SetDeviceInfo success, with device info: %s",
                          CompactJsonLine(shown).c_str());
    SaveDevice(device);
}

bool CTolvImp::SetRoleInfo(const char *uid, const char *role_info)
{
    if (!uid || !role_info)
        return false;
    Json::Value role;
    const std::string refusal = RoleInfoRefusal(uid, role_info, role);
    if (!refusal.empty()) {
        qbase::LogPrintHooked(8, kSettersSource, __LINE__, "%s", refusal.c_str());
        return false;
    }
    // A sync that cannot be posted (net thread down) is no success.
    return PostCarrierToNetThread(
        [this, user_id = std::string(uid), role] { SyncRole(user_id, role); });
}

bool CTolvImp::SetUserPlatform(const char *platform)
{
    if (!platform)
        return false;
    const std::optional<int> type = ClientTypeOfPlatform(platform);
    if (!type) {
        qbase::LogPrintHooked(8, kSettersSource, __LINE__, "platform unknown %s", platform);
        return false;
    }
    User user;
    if (!GetCurrentUser(user)) {
        qbase::LogPrintHooked(8, kSettersSource, __LINE__, "no user login");
        return false;
    }
    if (!User::SetClientType(user, *type))
        return false;
    qbase::LogPrintHooked(14, kSettersSource, __LINE__, "set user client type %d", *type);
    SetCurrentUser(user);
    return true;
}

void CTolvImp::SetUserInfoLoginByPelv(const Tolv::CTolv_Interface::structUserResponseInfo *info)
{
    if (!info) {
        qbase::LogPrintHooked(6, kSettersSource, __LINE__,
                              "--- SDK call SetUserInfoLoginByPelv with null pointer");
        return;
    }
    const std::string response = TextOrEmpty(info->pcsPelvResponse);
    const std::string typed_name = TextOrEmpty(info->pcsUserTypedUserName);
    const char *const save_password = info->bSavePwd ? "true" : "false";
    if (GetInitParameters().debug) {
        qbase::LogPrintHooked(
            14, kSettersSource, __LINE__,
            "--- SDK call SetUserInfoLoginByPelv with parameter pcsPelvResponse: %s",
            MaskSensitiveFields(response).c_str());
        qbase::LogPrintHooked(
            14, kSettersSource, __LINE__,
            "--- SDK call SetUserInfoLoginByPelv with parameter pcsUserTypedUserName: %s",
            typed_name.c_str());
        qbase::LogPrintHooked(14, kSettersSource, __LINE__,
                              "--- SDK call SetUserInfoLoginByPelv with parameter bSavePwd: %s",
                              save_password);
    }
    Device device;
    if (!LoadDeviceFromStorage(device)) {
        qbase::LogPrintHooked(
            6, kSettersSource, __LINE__,
            "--- SDK call SetUserInfoLoginByPelv with Device Info not initialize yet!");
        return;
    }
    UserResponse reply;
    reply.parseFromJson(response);
    // A reply without a user id is no login the game could be told of.
    if (reply.code != 0 || reply.user.id.empty()) {
        qbase::LogPrintHooked(6, kSettersSource, __LINE__,
                              "--- SDK call SetUserInfoLoginByPelv with JSON parse error");
        return;
    }
    User user = reply.user;
    user.user_login_method = 1;
    User typed = user;
    typed.user_typed_username = typed_name;
    if (info->bSavePwd) {
        User remembered = typed;
        SaveRecentUser(remembered, false);
    }
    typed.token.clear();
    typed.ext_access_token.assign(typed.ext_access_token.size(), 'x');
    qbase::LogPrintHooked(14, kSettersSource, __LINE__,
                          "--- SDK call SetUserInfoLoginByPelv success, with Pelv info: %s",
                          CompactJsonLine(typed.toJsonValue()).c_str());
    qbase::LogPrintHooked(
        14, kSettersSource, __LINE__,
        "--- SDK call SetUserInfoLoginByPelv success, with save password option: %s",
        save_password);
    SetCurrentUser(user);

    LoginFinishRecord record(user, device.id);
    record.Info().loginMode = 6;
    if (Tolv::ApiCallBack *callback = m_callback)
        callback->onLoginFinish(0, &record.Info());
}

void CTolvImp::SetTestWindows(TestWindows windows)
{
    m_testWindows = std::move(windows);
}

void CTolvImp::TestAasAlert(const char *text)
{
    if (!RefuseOffUiThread("TestAasAlert") && m_testWindows.aasAlert)
        m_testWindows.aasAlert(TextOrEmpty(text));
}

void CTolvImp::TestAasRules(const char *text)
{
    if (!RefuseOffUiThread("TestAasRules") && m_testWindows.aasRules)
        m_testWindows.aasRules(TextOrEmpty(text));
}

void CTolvImp::TestNoticeForm(const char *)
{
    if (!RefuseOffUiThread("TestNoticeForm") && m_testWindows.notice)
        m_testWindows.notice();
}

void CTolvImp::TestRealnameForm(const char *message, const char *rules)
{
    if (!RefuseOffUiThread("TestRealnameForm") && m_testWindows.realname)
        m_testWindows.realname(TextOrEmpty(message), TextOrEmpty(rules));
}

void CTolvImp::SetToastShower(ToastShower shower)
{
    m_showToast = std::move(shower);
}

void CTolvImp::ShowToast(const std::u16string &text)
{
    if (!RefuseOffUiThread("ShowToast") && m_showToast)
        m_showToast(text, (GetFormStyle() & kChildWindowStyle) != 0);
}
