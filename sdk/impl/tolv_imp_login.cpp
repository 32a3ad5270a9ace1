// The core's side of a login: showing the login window through the installed operation, the one
// delivery of every login result to the game, and the settings the login windows read.
#include "tolv_imp.h"

#include "global_service.h"
#include "mcount_impl.h"
#include "qlog.h"
#include "task.h"
#include "text_convert.h"
#include "tolv_data_storage.h"
#include "tolv_interface.h"
#include "win_event_hook_handler.h"

#include <algorithm>
#include <string>

namespace {

constexpr const char kTolvImpLoginSource[] = "impl\\tolv_imp";

std::string Masked(const std::string &token)
{
    return std::string(token.size(), 'x');
}

} // namespace

void CTolvImp::Login(int enable_parent, int style)
{
    m_enableParent = enable_parent != 0;
    m_formStyle = style;
    ShowLoginWindow(m_enableParent, style, true);
}

void CTolvImp::ShowLoginWindow(bool enable_parent, int style, bool auto_login)
{
    if (IsFormVisible()) {
        qbase::LogPrintHooked(6, kTolvImpLoginSource, __LINE__, "A form already shown!");
        return;
    }
    if (!m_showLoginWindow)
        return;
    SetFormVisible(true);
    if (!m_showLoginWindow(enable_parent, style, auto_login))
        SetFormVisible(false);
}

void CTolvImp::DeliverLoginResult(LoginCallbackParams result)
{
    MCountImpl::GetInstance().RecordLoginResult(result.code == 0, result.user.login_type);
    if (!m_callback) {
        qbase::LogPrintHooked(6, kTolvImpLoginSource, __LINE__, "pCallback is nullptr");
        return;
    }
    PostToUiThread([this, result = std::move(result)] {
        User user = result.user;
        if (result.code == 0) {
            user.platform_selected = result.platform_selected;
            SetCurrentUser(user);
        }
        Device device;
        std::string error;
        GetDeviceInfo(device, error, false);
        const User stored = LoadStoredUser(user.id);
        const std::string type = std::to_string(user.login_type);
        Tolv::LoginFinishInfo info{};
        info.uid = user.id.c_str();
        info.deviceId = device.id.c_str();
        info.token = user.token.c_str();
        info.type = type.c_str();
        info.originGuestUid = user.origin_guest_uid.c_str();
        info.nickname = user.nickname.c_str();
        info.avatarUrl = user.avatar.c_str();
        info.loginChannel = user.login_channel.c_str();
        info.extInfo = user.pc_ext_info.c_str();
        info.isNeedAAS = user.need_aas ? 1 : 0;
        info.realnameStatus = user.realname_status != 0 ? 1 : 0;
        info.rememberAccount = stored.id.empty() ? 0 : 1;
        info.rememberPassword = stored.token.empty() ? 0 : 1;
        info.mobileBindStatus = user.mobile_bind_status;
        info.loginMode = result.login_mode;
        info.uiLessLogin = result.second_value;
        info.selected_platform
            = result.platform_selected.empty() ? nullptr : result.platform_selected.c_str();
        if (result.code == 0) {
            const auto line = [](const char *format, auto value) {
                qbase::LogPrintHooked(14, kTolvImpLoginSource, __LINE__, format, value);
            };
            line("uid [%s]", info.uid);
            line("device id [%s]", info.deviceId);
            line("type [%s]", info.type);
            line("originGuestUid [%s]", info.originGuestUid);
            line("nickname [%s]", info.nickname);
            line("avatarUrl [%s]", info.avatarUrl);
            line("loginChannel [%s]", info.loginChannel);
            line("isNeedAAS [%d]", int(info.isNeedAAS));
            line("realnameStatus [%d]", int(info.realnameStatus));
            line("loginMode[%d]", info.loginMode);
            line("mobileBindStatus [%d]", info.mobileBindStatus);
            line("rememberAccount[%d]", int(info.rememberAccount));
            line("rememberPassword [%d]", int(info.rememberPassword));
            line("token [%s]", Masked(user.token).c_str());
            line("extInfo [%s]", info.extInfo);
            if (info.selected_platform)
                line("selected_platform [%s]", info.selected_platform);
        }
        qbase::LogPrintHooked(14, kTolvImpLoginSource, __LINE__, "imp onLoginFinish, code [%d]",
                              result.code);
        if (Tolv::ApiCallBack *callback = m_callback)
            callback->onLoginFinish(result.code, &info);
    });
}

void CTolvImp::CallbackLoginFailed(int code, const std::string &message)
{
    qbase::LogPrintHooked(6, kTolvImpLoginSource, __LINE__,
                          "CallbackLoginFailed, code: %d, message: %s", code, message.c_str());
    if (GetIntOption("tolv_option_from_dask_store")) {
        std::string text = message;
        if (text.empty())
            text = WStringToUtf8(TranslateText(u"login_fail_with_network_error"));
        PostToUiThread([this, text] { ShowLoginNotice(text, "确定"); });
    }
    LoginCallbackParams result;
    result.code = code;
    DeliverLoginResult(std::move(result));
}

void CTolvImp::SetTicketSignIn(TicketSignIn sign_in)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_ticketSignIn = std::move(sign_in);
}

void CTolvImp::TicketLogin(const std::string &ticket, bool report_as_login, bool remember)
{
    MCountImpl::GetInstance().RecordSimpleEvent("login_start", false);
    const auto fail = [this, report_as_login](const std::string &text) {
        if (report_as_login)
            CallbackLoginFailed(1, text);
        else
            ReportTicketLoginResult(1, text);
    };
    if (ticket.empty()) {
        fail("empty ticket");
        return;
    }
    TicketSignIn sign_in;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        sign_in = m_ticketSignIn;
    }
    if (!sign_in) {
        qbase::LogPrintHooked(6, kTolvImpLoginSource, __LINE__, "ticket login is not installed");
        fail("ticket login is not available");
        return;
    }
    const auto done = [this, report_as_login, remember, fail](TicketSignInResult result) {
        if (result.code != 0) {
            fail(result.message);
            return;
        }
        if (remember) {
            result.user.user_typed_username = result.user.client_username;
            SaveRecentUser(result.user, true);
        }
        LoginCallbackParams login;
        login.user = std::move(result.user);
        login.login_mode = 6;
        DeliverLoginResult(std::move(login));
        if (!report_as_login)
            ReportTicketLoginResult(0, "");
    };
    if (!GetIntOption("tolv_option_delay_init_device")) {
        sign_in(ticket, remember, done);
        return;
    }
    // Init left the database to the login: it is opened first, on its own thread.
    qbase::LogPrintHooked(14, kTolvImpLoginSource, __LINE__, "Init db and device befor ticket login");
    const bool posted = GlobalService::GetInstance().PostWorkToThread(
        GlobalService::kDb, qbase::NewRunnableFunction([this, sign_in, ticket, remember, done] {
            if (!InitDatabase())
                qbase::LogPrintHooked(6, kTolvImpLoginSource, __LINE__, "InitDb failed");
            sign_in(ticket, remember, done);
        }));
    if (!posted)
        fail("database thread is not running");
}

void CTolvImp::ReportTicketLoginResult(int code, const std::string &text)
{
    PostToUiThread([this, code, text] {
        if (Tolv::ApiCallBack *callback = m_callback)
            callback->onTicketLoginResult(code, text.c_str());
    });
}

void CTolvImp::SetSilentSignIn(SilentSignIn sign_in)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_silentSignIn = std::move(sign_in);
}

void CTolvImp::QuaylightLogin()
{
    SilentSignIn sign_in;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        sign_in = m_silentSignIn;
    }
    if (sign_in)
        sign_in();
    else
        qbase::LogPrintHooked(6, kTolvImpLoginSource, __LINE__, "silent login is not installed");
}

void CTolvImp::SetLoginFormOffset(int left, int top)
{
    qbase::LogPrintHooked(14, kTolvImpLoginSource, __LINE__,
                          "set login form offset, leftOffset=%d, topOffset=%d", left, top);
    std::lock_guard<std::mutex> lock(m_lock);
    m_loginOffset = {left, top};
}

CTolvImp::LoginFormOffset CTolvImp::GetLoginFormOffset() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_loginOffset;
}

bool CTolvImp::IsDirectChannelMode() const
{
    if (GetTextOption("tolv_option_login_style") != "2")
        return false;
    const std::string channel = GetTextOption("tolv_option_auth_channel");
    return channel == "weibo" || channel == "wechat" || channel == "qq" || channel == "corvanet";
}

bool CTolvImp::IsLoginKindOffered(int kind)
{
    LoginMethodsResponse methods;
    std::string error;
    if (!GetLoginMethods(methods, error))
        return false;
    return std::any_of(methods.entrances.begin(), methods.entrances.end(),
                       [kind](const LoginMethodsEntrance &e) { return e.type == kind; });
}

void CTolvImp::NotifyOpenProtocol()
{
    qbase::LogPrintHooked(14, kTolvImpLoginSource, __LINE__, "notify vsk open protocol");
    if (Tolv::ApiCallBack *callback = m_callback)
        callback->onNotify(0, "");
}

bool CTolvImp::CheckConfig(std::function<void()> then)
{
    GameConfig config;
    std::string error;
    if (GetGameConfig(config, error, false))
        return false;
    qbase::LogPrintHooked(8, kTolvImpLoginSource, __LINE__, "config error, reinit config");
    PostToNetThread([this, then = std::move(then)] {
        GameConfig fetched;
        std::string failure;
        GetGameConfig(fetched, failure, true);
        if (then)
            then();
    });
    return true;
}
