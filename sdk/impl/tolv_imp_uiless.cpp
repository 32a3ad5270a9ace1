// The window-less sign-ins of the core: their entries with the checks made on the calling
// thread, the key pair of the encrypted passwords, the result reporters of slots 18 to 23 with
// their analytics, and the finishing of a good sign-in. The model steps are the login library's
// (UiLessLoginSteps).
#include "tolv_imp.h"

#include "encoding.h"
#include "mcount_impl.h"
#include "qlog.h"
#include "rsa_crypt.h"
#include "tolv_data_storage.h"
#include "tolv_interface.h"
#include "uiless_login_steps.h"
#include "uiless_rules.h"

#include <algorithm>
#include <vector>

namespace {

constexpr const char kUiLessSource[] = "impl\\tolv_imp_uiless";

// Reset, start event and, with `login_event`, the start login event.
void RecordUiLessStart(bool login_event)
{
    MCountImpl &count = MCountImpl::GetInstance();
    count.ResetTransactionId();
    count.RecordSimpleEvent("login_start", false);
    if (login_event)
        count.RecordEvent("login_start", "", "", "", "", "");
}

// "login_finish" "fail" and "login_done" of `type` for a failed sign-in.
void RecordUiLessFailure(const char *type, int code)
{
    MCountImpl &count = MCountImpl::GetInstance();
    count.RecordLoginFinish("fail");
    count.RecordEvent("login_done", type, "", "1", std::to_string(code), "10");
}

} // namespace

void CTolvImp::SetUiLessLoginSteps(UiLessLoginSteps *steps)
{
    m_uiLessSteps = steps;
}

UiLessLoginSteps *CTolvImp::UiLessSteps()
{
    UiLessLoginSteps *steps = m_uiLessSteps;
    if (!steps)
        qbase::LogPrintHooked(6, kUiLessSource, __LINE__, "ui-less login is not installed");
    return steps;
}

void CTolvImp::UILessMobileLogin(int step, const std::string &text1, const std::string &text2,
                                 bool remember, bool need_code)
{
    if (step == 1 || step == 3)
        RecordUiLessStart(true);
    if (UiLessLoginSteps *steps = UiLessSteps())
        steps->MobileLogin(step, text1, text2, remember, need_code);
}

void CTolvImp::UILessQrCodeLogin(int step, const std::string &uuid)
{
    if (step == 1)
        RecordUiLessStart(false);
    if (UiLessLoginSteps *steps = UiLessSteps())
        steps->QrCodeLogin(step, uuid);
}

void CTolvImp::UILessPelvLogin(const std::string &account, const std::string &password,
                               const std::string &extra, bool remember)
{
    RecordUiLessStart(true);
    if (UiLessLoginSteps *steps = UiLessSteps())
        steps->PelvLogin(account, password, extra, remember);
}

void CTolvImp::UILessTokenLogin(const std::string &code, const std::string &uid)
{
    RecordUiLessStart(false);
    bool remembered = false;
    if (!LoadRememberUilessLoginToken(remembered) || !remembered) {
        ReportTokenLoginResult(1, "no remembered");
        return;
    }
    std::vector<User> users;
    LoadRecentUsers(users);
    std::reverse(users.begin(), users.end());
    if (users.empty()) {
        ReportTokenLoginResult(1, "no user");
        return;
    }
    auto account = users.begin();
    if (!uid.empty()) {
        qbase::LogPrintHooked(8, kUiLessSource, __LINE__, "UILessTokenLogin special uid: %s",
                              uid.c_str());
        account = std::find_if(users.begin(), users.end(),
                               [&uid](const User &user) { return user.id == uid; });
        if (account == users.end()) {
            ReportTokenLoginResult(1, "don't exist this uid: " + uid);
            return;
        }
    }
    if (account->token.empty()) {
        ReportTokenLoginResult(1, "no token");
        return;
    }
    if (UiLessLoginSteps *steps = UiLessSteps())
        steps->TokenLogin(*account, code);
}

void CTolvImp::UILessUidLogin(const std::string &uid, const std::string &platform,
                              const std::string &code, int failure_mode, bool enable_parent,
                              int style)
{
    RecordUiLessStart(false);
    m_enableParent = enable_parent;
    m_formStyle = style;
    m_uidFailureMode = failure_mode;
    const User account = LoadStoredUser(uid);
    if (account.id.empty()) {
        ReportUidLoginResult(1, "no user", uid);
        return;
    }
    if (account.token.empty()) {
        ReportUidLoginResult(1, "no token", uid);
        return;
    }
    std::string chosen;
    std::string refusal;
    if (!ChooseUidLoginPlatform(account, platform, chosen, refusal)) {
        ReportUidLoginResult(1, refusal, uid);
        return;
    }
    if (UiLessLoginSteps *steps = UiLessSteps())
        steps->UidLogin(account, code, chosen);
}

void CTolvImp::UILessRSAKeyGen()
{
    {
        std::lock_guard<std::mutex> lock(m_uiLessKeyLock);
        m_uiLessPublicKey.clear();
        m_uiLessPrivateKey.clear();
        qbase::GenerateRsaKeyPair(m_uiLessPublicKey, m_uiLessPrivateKey);
    }
    PostToUiThread([this] {
        std::string key;
        {
            std::lock_guard<std::mutex> lock(m_uiLessKeyLock);
            key = m_uiLessPublicKey;
        }
        if (Tolv::ApiCallBack *callback = m_callback)
            callback->onRsaKeyGenerated(key.c_str());
    });
}

std::string CTolvImp::DecryptUiLessPassword(const std::string &encrypted) const
{
    std::string cipher;
    if (!qbase::Base64Decode(encrypted, cipher))
        return {};
    std::string key;
    {
        std::lock_guard<std::mutex> lock(m_uiLessKeyLock);
        key = m_uiLessPrivateKey;
    }
    std::string plain;
    if (!qbase::RsaPrivateDecrypt(key, cipher, plain))
        return {};
    return plain;
}

void CTolvImp::ReportPelvLoginResult(int code, const std::string &text)
{
    if (code != 0)
        RecordUiLessFailure("orlimar", code);
    if (Tolv::ApiCallBack *callback = m_callback)
        callback->onUILessPelvLoginResult(code, text.c_str());
}

void CTolvImp::ReportMobileLoginResult(int step, int code, const std::string &text, bool flag)
{
    if (code != 0 && (step == 1 || step == 3))
        RecordUiLessFailure("mobile", code);
    if (Tolv::ApiCallBack *callback = m_callback)
        callback->onUILessMobileLoginResult(step, code, text.c_str(), flag);
}

void CTolvImp::ReportQrCodeLoginResult(int step, int status, const std::string &text)
{
    MCountImpl &count = MCountImpl::GetInstance();
    const std::string code = std::to_string(status);
    if (step == 1 && (status == 1 || status == 5)) {
        count.RecordLoginFinish("fail");
        count.RecordEvent("login_spec_type_done", "qrcode", "0", "1", code, "10");
        count.RecordEvent("login_done", "qrcode", "", "1", code, "10");
    } else if (step == 2) {
        count.RecordLoginFinish("cancel");
        count.RecordEvent("login_spec_type_done", "qrcode", "0", "1", code, "1");
        count.RecordEvent("login_done", "qrcode", "", "1", code, "1");
    }
    if (Tolv::ApiCallBack *callback = m_callback)
        callback->onUILessQrCodeLoginResult(step, status, text.c_str());
}

void CTolvImp::ReportTokenLoginResult(int code, const std::string &text)
{
    if (code != 0)
        RecordUiLessFailure("unknown", code);
    if (Tolv::ApiCallBack *callback = m_callback)
        callback->onUILessTokenLoginResult(code, text.c_str());
}

void CTolvImp::ReportTicketLoginResult(int code, const std::string &text)
{
    if (code != 0)
        RecordUiLessFailure("unknown", code);
    if (Tolv::ApiCallBack *callback = m_callback)
        callback->onTicketLoginResult(code, text.c_str());
}

void CTolvImp::ReportUidLoginResult(int code, const std::string &text, const std::string &uid)
{
    if (code != 0)
        MCountImpl::GetInstance().RecordLoginFinish("fail");
    if (Tolv::ApiCallBack *callback = m_callback)
        callback->onUILessUidLoginResult(code, text.c_str());
    if (code != 0)
        RunUidFailureBehaviour(uid);
}

void CTolvImp::RunUidFailureBehaviour(const std::string &uid)
{
    const int mode = m_uidFailureMode;
    if (mode != 0 && mode != 1)
        return;
    if (!IsOnUiThread()) {
        qbase::LogPrintHooked(6, kUiLessSource, __LINE__,
                              "uid login failed off the init thread, no window opened");
        return;
    }
    UiLessLoginSteps *steps = UiLessSteps();
    if (mode == 1) {
        if (steps)
            steps->ShowToast("登录失败");
        return;
    }
    MCountImpl::GetInstance().ResetTransactionId();
    qbase::LogPrint(14, kUiLessSource, __LINE__, "%s", GetSkinSelection().log.c_str());
    qbase::LogPrint(14, kUiLessSource, __LINE__,
                    "uid login failed, auto call login. params : EnableParent[%d] style[%d]",
                    int(m_enableParent), m_formStyle);
    if (steps && !IsFormVisible())
        steps->ShowLoginWindowWithAccount(m_enableParent, m_formStyle, uid);
}

void CTolvImp::FinishUiLessMobileLogin(int step, const LoginCallbackParams &params, bool remember,
                                       bool flag)
{
    if (params.code != 0) {
        ReportMobileLoginResult(step, 1, "user cancel", flag);
        return;
    }
    LoginCallbackParams result = params;
    result.user.user_login_method = 7;
    if (remember)
        SaveRecentUser(result.user, true);
    result.login_mode = step == 1 ? 1 : 2;
    result.second_value = 1;
    DeliverLoginResult(std::move(result));
    ReportMobileLoginResult(step, 0, "", flag);
}

void CTolvImp::FinishUiLessTokenLogin(const LoginCallbackParams &params)
{
    if (params.code != 0) {
        ReportTokenLoginResult(1, "user cancel");
        return;
    }
    LoginCallbackParams result = params;
    SaveRecentUser(result.user, true);
    result.login_mode = 3;
    result.second_value = 1;
    DeliverLoginResult(std::move(result));
    ReportTokenLoginResult(0, "");
}

void CTolvImp::FinishUiLessUidLogin(const LoginCallbackParams &params, const std::string &uid,
                                    const std::string &platform)
{
    if (params.code != 0) {
        ReportUidLoginResult(1, "user cancel", uid);
        return;
    }
    LoginCallbackParams result = params;
    SaveRecentUser(result.user, false);
    result.login_mode = 3;
    result.second_value = 1;
    result.platform_selected = platform;
    result.skip_welcome_tip = m_uidFailureMode;
    DeliverLoginResult(std::move(result));
    ReportUidLoginResult(0, "", uid);
}

void CTolvImp::OnTicketSignedIn(User user, bool report_as_login, bool remember)
{
    user.user_login_method = user.login_type;
    const bool posted = PostToNetThread([this, user, report_as_login, remember] {
        LoginMethodsResponse methods;
        std::string error;
        const bool choose
            = GetLoginMethods(methods, error) && NeedsPlatformSelection(methods, user);
        PostToUiThread([this, user, report_as_login, remember, choose] {
            if (!choose) {
                LoginCallbackParams params;
                params.user = user;
                FinishTicketLogin(params, "", report_as_login, remember);
                return;
            }
            UiLessLoginSteps *steps = UiLessSteps();
            if (!steps || IsFormVisible())
                return;
            steps->ShowPlatformSelection(
                m_enableParent, m_formStyle, user,
                [this, report_as_login, remember](const LoginCallbackParams &params,
                                                  const std::string &text) {
                    FinishTicketLogin(params, text, report_as_login, remember);
                });
        });
    });
    if (!posted) {
        LoginCallbackParams params;
        params.user = std::move(user);
        FinishTicketLogin(params, "", report_as_login, remember);
    }
}

void CTolvImp::FinishTicketLogin(const LoginCallbackParams &params, const std::string &text,
                                 bool report_as_login, bool remember)
{
    if (params.code != 0) {
        if (report_as_login)
            CallbackLoginFailed(1, text);
        else
            ReportTicketLoginResult(1, text);
        return;
    }
    LoginCallbackParams result = params;
    if (remember) {
        result.user.user_typed_username = result.user.client_username;
        result.user.platform_selected = result.platform_selected;
        SaveRecentUser(result.user, true);
    }
    result.login_mode = 6;
    DeliverLoginResult(std::move(result));
    if (!report_as_login)
        ReportTicketLoginResult(0, "");
}
