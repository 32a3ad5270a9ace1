// The core's side of a login: the preparation and dispatch between the login window and the
// silent Corvanet sign-in, the one delivery of every login result to the game with the
// anti-addiction hand-over, the end of a check-enter, and the settings the login windows read.
#include "tolv_imp.h"

#include "framework_thread.h"
#include "global_service.h"
#include "host_config.h"
#include "init_parameters.h"
#include "login_finish_record.h"
#include "login_reply_codes.h"
#include "mcount_impl.h"
#include "qlog.h"
#include "request_builders.h"
#include "task.h"
#include "text_convert.h"
#include "tolv_data_storage.h"
#include "tolv_interface.h"
#include "tolv_request.h"
#include "vocabulary.h"
#include "win_event_hook_handler.h"
#include "window.h"

#include <algorithm>
#include <string>
#include <utility>

#include <unistd.h>

namespace {

constexpr const char kTolvImpLoginSource[] = "impl\\tolv_imp";

std::string Masked(const std::string &token)
{
    return std::string(token.size(), 'x');
}

} // namespace

int CTolvImp::Login(int enable_parent, int style, bool auto_login, bool from_switch_account)
{
    MCountImpl::GetInstance().ResetTransactionId();
    qbase::LogPrintHooked(14, kTolvImpLoginSource, __LINE__,
                          "Game call login, EnableParent=%d, style=%d, autologin=%d, "
                          "fromSwitchAccount=%d, gSetResPathLog=%s",
                          enable_parent, style, auto_login ? 1 : 0, from_switch_account ? 1 : 0,
                          GetSkinSelection().log.c_str());
    LastTransportCode = 0;
    GameConfig config;
    std::string error;
    if (!GetIntOption("tolv_option_delay_init_device") && GetGameConfig(config, error, false)) {
        Dologin(enable_parent != 0, style, auto_login, from_switch_account);
        return 0;
    }
    qbase::LogPrintHooked(14, kTolvImpLoginSource, __LINE__, "Init db and device befor login");
    if (!InitDatabase())
        qbase::LogPrintHooked(6, kTolvImpLoginSource, __LINE__, "InitDb failed");
    PostToNetThread([this, enable_parent, style, auto_login, from_switch_account] {
        NetPrepareTask([this, enable_parent, style, auto_login, from_switch_account] {
            Dologin(enable_parent != 0, style, auto_login, from_switch_account);
        });
    });
    return 0;
}

void CTolvImp::Dologin(bool enable_parent, int style, bool auto_login, bool from_switch_account)
{
    MCountImpl::GetInstance().RecordEvent("login_start", "", "", "", "", "");
    qbase::LogPrintHooked(14, kTolvImpLoginSource, __LINE__, "Dologin, tolv version %s",
                          HostConfig::GetInstance().GetClientVersion().c_str());
    m_enableParent = enable_parent;
    m_formStyle = style;
    // The game window is searched among the init thread's windows, where the login opens.
    if (RefuseOffUiThread("login window"))
        return;
    if (!FindGameMainWindow()) {
        qbase::LogPrintHooked(6, kTolvImpLoginSource, __LINE__,
                              "Find main window fail, login fail, pid=%x, tid=%x",
                              unsigned(getpid()), unsigned(qbase::CurrentThreadId()));
        LoginCallbackParams result;
        result.code = 1;
        DeliverLoginResult(std::move(result));
        return;
    }
    const bool has_token = !GetTextOption("tolv_option_corvanet_sso_token").empty();
    if (has_token && !from_switch_account)
        qbase::LogPrintHooked(14, kTolvImpLoginSource, __LINE__,
                              "corvanet sso token has setted, login silently");
    const LoginRoute route = m_loginDispatch.Next(
        from_switch_account, has_token, GetIntOption("tolv_option_corvanet_skip_sso_login") != 0);
    if (route == LoginRoute::Silent)
        StartCorvanetSilentLogin();
    else
        ShowLoginWindow(enable_parent, style, auto_login, from_switch_account);
}

void CTolvImp::ShowLoginWindow(bool enable_parent, int style, bool auto_login,
                               bool from_switch_account)
{
    if (IsFormVisible()) {
        qbase::LogPrintHooked(8, kTolvImpLoginSource, __LINE__, "A form already shown!");
        return;
    }
    if (!m_showLoginWindow || RefuseOffUiThread("login window"))
        return;
    const bool direct = IsDirectChannelMode();
    if (direct)
        qbase::LogPrintHooked(14, kTolvImpLoginSource, __LINE__, "login form is visible");
    else
        SetFormVisible(true);
    const std::string name = from_switch_account ? m_switchAccountCorvanetName : std::string();
    if (!m_showLoginWindow(enable_parent, style, auto_login, name, User()) && !direct)
        SetFormVisible(false);
}

void CTolvImp::StartCorvanetSilentLogin()
{
    MCountImpl &mcount = MCountImpl::GetInstance();
    mcount.ResetTransactionId();
    mcount.RecordSimpleEvent("login_start", false);
    mcount.RecordEvent("login_start", "corvanet", "", "", "", "");
    CorvanetSsoLogin();
}

void CTolvImp::SetCorvanetSignIn(CorvanetSignIn sign_in)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_corvanetSignIn = std::move(sign_in);
}

void CTolvImp::CorvanetSsoLogin()
{
    const std::string token = GetTextOption("tolv_option_corvanet_sso_token");
    if (token.empty()) {
        CallbackLoginFailed(50, "No corvanet sso token");
        return;
    }
    CorvanetSignIn sign_in;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        sign_in = m_corvanetSignIn;
    }
    if (!sign_in) {
        qbase::LogPrintHooked(6, kTolvImpLoginSource, __LINE__, "corvanet login is not installed");
        return;
    }
    sign_in(token, [this](TicketSignInResult reply) {
        PostToUiThread([this, reply = std::move(reply)]() mutable {
            if (reply.code == 0) {
                reply.user.user_login_method = reply.user.login_type;
                SaveRecentUser(reply.user, false);
                LoginCallbackParams result;
                result.user = std::move(reply.user);
                result.login_mode = 6;
                DeliverLoginResult(std::move(result));
                return;
            }
            HandleServiceCode(reply.code);
            const auto report = [this, code = reply.code, message = reply.message] {
                if (m_callback)
                    CallbackLoginFailed(CorvanetLoginFailureCode(code), message);
            };
            if (ShowsReplyMessageFirst(reply.code))
                ShowConfirmBox(Utf8ToWString(reply.message), u"", u"确认",
                               [report](bool) { report(); });
            else
                report();
        });
    });
}

void CTolvImp::DeliverLoginResult(LoginCallbackParams result)
{
    MCountImpl::GetInstance().RecordLoginResult(result.code == 0, result.user.login_type);
    if (!m_callback) {
        qbase::LogPrintHooked(6, kTolvImpLoginSource, __LINE__, "pCallback is nullptr");
        return;
    }
    if (GetIntOption("tolv_option_show_welcome_tip") && result.code == 0
        && result.skip_welcome_tip != 1) {
        const User &user = result.user;
        const std::string name = user.nickname.empty() ? user.client_username : user.nickname;
        PostToUiThread([this, name] { ShowWelcomeTip(name, (m_formStyle & 4) != 0); });
    }
    PostToUiThread([this, result = std::move(result)] { FinishLoginOnUi(result); });
}

void CTolvImp::FinishLoginOnUi(const LoginCallbackParams &result)
{
    User user = result.user;
    if (result.code == 0) {
        user.platform_selected = result.platform_selected;
        SetCurrentUser(user);
        PostToUiThread([this] { ShowReviewPageAfterLogin(); });
        qbase::LogPrintHooked(14, kTolvImpLoginSource, __LINE__, "NotifyLoginFinishForAas");
        NotifyLoginFinishForAas();
    }
    Device device;
    std::string error;
    GetDeviceInfo(device, error, false);
    const User stored = LoadStoredUser(user.id);
    LoginFinishRecord record(user, device.id);
    Tolv::LoginFinishInfo &info = record.Info();
    info.rememberAccount = stored.id.empty() ? 0 : 1;
    info.rememberPassword = stored.token.empty() ? 0 : 1;
    info.loginMode = result.login_mode;
    info.uiLessLogin = result.second_value;
    info.selected_platform
        = result.platform_selected.empty() ? nullptr : result.platform_selected.c_str();
    const bool success = result.code == 0;
    MCountImpl::GetInstance().RecordEvent("login_done", LoginTypeName(user.user_login_method), "",
                                          success ? "0" : "1", std::to_string(result.code),
                                          success ? "0" : result.code == 1 ? "1" : "10");
    if (success) {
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
}

void CTolvImp::SetReviewPageOpener(ReviewPageOpener opener)
{
    m_openReviewPage = std::move(opener);
}

void CTolvImp::ShowReviewPageAfterLogin()
{
    GameConfig config;
    std::string error;
    if (!GetGameConfig(config, error, false) || config.cv_review_status != 0)
        return;
    const std::u16string address = RequestOtherReview();
    if (address.empty() || !m_openReviewPage)
        return;
    delete std::exchange(m_reviewPage, nullptr);
    m_reviewPage = m_openReviewPage(address, FindGameMainWindow());
}

void CTolvImp::NotifyLoginFinishForAas()
{
    User user;
    if (!GetCurrentUser(user))
        return;
    Tolv::AAS::AASMgr *manager = m_aasManager;
    if (!manager) {
        qbase::LogPrintHooked(6, kTolvImpLoginSource, __LINE__, "aas is not installed");
        return;
    }
    manager->SetUserText(user.id.c_str());
    if (!manager->IsLaunched()) {
        GameConfig config;
        std::string error;
        if (!GetGameConfig(config, error, true)) {
            qbase::LogPrintHooked(6, kTolvImpLoginSource, __LINE__, "config err when launch aas");
            return;
        }
        if (!manager->Launch(config.aas.type, config.aas.unrealname_guide,
                             config.aas.show_countdown)) {
            qbase::LogPrintHooked(6, kTolvImpLoginSource, __LINE__, "launch aas fail");
            return;
        }
    }
    qbase::LogPrintHooked(8, kTolvImpLoginSource, __LINE__,
                          "NotifyLoginFinishForAas, current main win: %x",
                          unsigned(GetInitParameters().parent_window));
    const std::uintptr_t window = FindGameMainWindow();
    manager->SetMainWindow(&window);
    manager->SetDpi(GetDpi());
    manager->SetRealnameVerifyInfo(user.realname_verify_status,
                                   GetCommonJsonConfig().rules.invalid_realname_timeout.c_str());
    if (user.login_channel != "orlimar") {
        qbase::LogPrintHooked(16, kTolvImpLoginSource, __LINE__, "aas start(3rd party)");
        manager->Start();
        return;
    }
    qbase::LogPrintHooked(16, kTolvImpLoginSource, __LINE__, "aas [%s]",
                          user.need_aas ? "start" : "stop");
    if (user.need_aas)
        manager->Start();
    else
        manager->Stop();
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
    MCountImpl &count = MCountImpl::GetInstance();
    count.ResetTransactionId();
    count.RecordSimpleEvent("login_start", false);
    count.RecordEvent("login_start", "", "", "", "", "");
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
    // The reply is handled on the UI thread, where the ticket report comes before the login's.
    const auto done = [this, report_as_login, remember](TicketSignInResult result) {
        PostToUiThread([this, report_as_login, remember, result = std::move(result)] {
            if (result.code != 0) {
                ReportRefusedTicket(result.code, result.message, report_as_login);
                return;
            }
            OnTicketSignedIn(result.user, report_as_login, remember);
        });
    };
    if (!GetIntOption("tolv_option_delay_init_device")) {
        sign_in(ticket, remember, done);
        return;
    }
    // Init left the database and the device to the login: the database is opened first, the
    // device prepared on the net thread, and the sign-in starts from the UI thread after it.
    qbase::LogPrintHooked(14, kTolvImpLoginSource, __LINE__, "Init db and device befor ticket login");
    if (!InitDatabase())
        qbase::LogPrintHooked(6, kTolvImpLoginSource, __LINE__, "InitDb failed");
    const bool posted = PostToNetThread([this, sign_in, ticket, remember, done] {
        NetPrepareTask([sign_in, ticket, remember, done] { sign_in(ticket, remember, done); });
    });
    if (!posted)
        fail("net thread is not running");
}

void CTolvImp::ReportRefusedTicket(int code, const std::string &message, bool report_as_login)
{
    HandleServiceCode(code);
    const auto report = [this, code, message, report_as_login] {
        if (!m_callback)
            return;
        const TicketLoginFailureCodes codes = TicketLoginFailureCodesOf(code);
        if (report_as_login)
            CallbackLoginFailed(codes.login, message);
        else
            ReportTicketLoginResult(codes.ticket, message);
    };
    if (ShowsReplyMessageFirst(code))
        ShowConfirmBox(Utf8ToWString(message), u"", u"确认", [report](bool) { report(); });
    else
        report();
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
    PostToNetThread([this, then = std::move(then)]() mutable { NetPrepareTask(std::move(then)); });
    return true;
}
