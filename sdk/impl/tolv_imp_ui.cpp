// The core's services to the library's windows: the DPI, the owner-window event hooks, the game's
// window, the texts, and the window operations around a signed-in player.
#include "tolv_imp.h"

#include "dpi_source.h"
#include "framework_thread.h"
#include "game_windows.h"
#include "hardware_info.h"
#include "init_parameters.h"
#include "main_window_rule.h"
#include "mcount_impl.h"
#include "posted_message.h"
#include "qlog.h"
#include "request_builders.h"
#include "text_convert.h"
#include "tolv_data_storage.h"
#include "tolv_interface.h"
#include "tolv_text_translator.h"
#include "win_event_hook_handler.h"
#include "window.h"


#include <algorithm>
#include <cstdint>

namespace {
constexpr char kTolvImpUiSource[] = "impl\\tolv_imp";
}

int CTolvImp::GetDpi() const
{
    int dpi = DpiSource::instance()->LogicalDpiX();
    qbase::LogPrintHooked(14, kTolvImpUiSource, __LINE__, "current DPI is [%d]", dpi);
    const int zoom = GetIntOption("__tolv_option_force_zoom");
    if (zoom != 100) {
        qbase::LogPrintHooked(14, kTolvImpUiSource, __LINE__, "game use force zoom level[%d]", zoom);
        // Rounded to the nearest integer; 64 bits, since the game's text may hold any zoom.
        dpi = static_cast<int>(std::min<std::int64_t>((std::int64_t(zoom) * 96 + 50) / 100, 192));
    }
    static constexpr int kSteps[] = {96, 120, 144, 168, 192};
    const auto step = std::lower_bound(std::begin(kSteps), std::end(kSteps), dpi);
    dpi = step == std::end(kSteps) ? 192 : *step;
    qbase::LogPrintHooked(14, kTolvImpUiSource, __LINE__, "actual use DPI [%d]", dpi);
    return dpi;
}

WinEventHookRegistry &CTolvImp::GetWinEventHookHandler()
{
    if (!m_winEvents) {
        m_winEvents = std::make_unique<WinEventHookRegistry>(
            CreateInProcessWinEventSource(&Tolv_DuiLib::CWindowWnd::QWindowFromHandle,
                                          CreateXcbWinEventSource()),
            [](std::uint64_t window, std::uint32_t message, std::uintptr_t wparam,
               std::intptr_t lparam) { return tkit::PostMessage(window, message, wparam, lparam); });
    }
    return *m_winEvents;
}

void CTolvImp::SetUserCenterOpener(UserCenterOpener opener)
{
    m_openUserCenter = std::move(opener);
}

void CTolvImp::SetLoginWindowShower(LoginWindowShower shower)
{
    m_showLoginWindow = std::move(shower);
}

void CTolvImp::SetLoginNoticeShower(LoginNoticeShower shower)
{
    m_showLoginNotice = std::move(shower);
}

void CTolvImp::ShowLoginNotice(const std::string &message, const std::string &button)
{
    if (m_showLoginNotice)
        m_showLoginNotice(message, button);
}

void CTolvImp::SetWelcomeTipShower(WelcomeTipShower shower)
{
    m_showWelcomeTip = std::move(shower);
}

void CTolvImp::ShowWelcomeTip(const std::string &name, bool child)
{
    if (m_showWelcomeTip && !RefuseOffUiThread("welcome tip"))
        m_showWelcomeTip(name, child);
}

void CTolvImp::UserCenter(int enable_parent, int style)
{
    qbase::LogPrintHooked(14, kTolvImpUiSource, __LINE__,
                          "--- game call UserCenter. params : EnableParent[%d] style[%d]",
                          enable_parent, style);
    // The kept style and enable-parent belong to the UI thread.
    if (RefuseOffUiThread("UserCenter"))
        return;
    MCountImpl::GetInstance().ResetTransactionId();
    m_enableParent = enable_parent != 0;
    m_formStyle = style;
    if (IsFormVisible())
        return;
    User user;
    if (!GetCurrentUser(user)) {
        if (GetIntOption("tolv_option_from_dask_store")) {
            qbase::LogPrintHooked(8, kTolvImpUiSource, __LINE__,
                                  "call UserCenter without any user logged and is from dask "
                                  "store, not login");
            return;
        }
        qbase::LogPrintHooked(14, kTolvImpUiSource, __LINE__,
                              "call UserCenter without any user logged, call login instead");
        ShowLoginWindow(m_enableParent, style, false);
        return;
    }
    if (m_openUserCenter)
        m_openUserCenter(m_enableParent, style);
}

void CTolvImp::Logout(bool need_callback)
{
    qbase::LogPrint(14, kTolvImpUiSource, __LINE__, "--- game call logout.");
    CloseForms();
    MCountImpl &mcount = MCountImpl::GetInstance();
    mcount.ReportOnline();
    mcount.StopOnlineCount();
    User user;
    if (GetCurrentUser(user))
        ClearCurrentUser();
    SaveNeedAutoTokenLogin(false);
    qbase::LogPrintHooked(8, kTolvImpUiSource, __LINE__,
                          "--- SDK call onLogout, uid=%s, need_callback_logout=%d",
                          user.id.c_str(), need_callback ? 1 : 0);
    if (need_callback) {
        if (Tolv::ApiCallBack *callback = m_callback)
            callback->onLogout(user.id.c_str());
    }
    if (Tolv::AAS::AASMgr *manager = m_aasManager)
        manager->RoleQuit();
}

void CTolvImp::NotifyAasUserInfoUpdated(const std::string &uid, bool registered, bool need_aas)
{
    if (Tolv::AAS::AASMgr *manager = m_aasManager)
        manager->OnUserInfoUpdated(uid.c_str(), registered ? 1 : 0, need_aas ? 1 : 0);
}

void CTolvImp::SwitchAccount()
{
    User user;
    const bool corvanet = GetCurrentUser(user) && user.login_type == 18;
    m_switchAccountCorvanetName = corvanet ? user.client_username : std::string();
    Logout(true);
    Login(m_enableParent, m_formStyle, false, true);
}

void CTolvImp::ReloginCurrentUser(bool enable_parent, int style)
{
    User user;
    if (!GetCurrentUser(user)) {
        qbase::LogPrintHooked(8, kTolvImpUiSource, __LINE__, "no login");
        return;
    }
    if (user.id.empty() || user.token.empty()) {
        qbase::LogPrintHooked(6, kTolvImpUiSource, __LINE__, "no user info");
        return;
    }
    Logout(true);
    MCountImpl::GetInstance().ResetTransactionId();
    m_enableParent = enable_parent;
    m_formStyle = style;
    if (IsFormVisible() || !m_showLoginWindow || RefuseOffUiThread("login window"))
        return;
    SetFormVisible(true);
    if (!m_showLoginWindow(enable_parent, style, false, {}, user))
        SetFormVisible(false);
}

void CTolvImp::OnUserCenterClosed(int code)
{
    qbase::LogPrintHooked(8, kTolvImpUiSource, __LINE__, "user center close: %d", code);
    if (Tolv::ApiCallBack *callback = m_callback)
        callback->onUserCenterClose(code);
}

void CTolvImp::ClearPendingLoginFlags()
{
    SetFormVisible(false);
    m_session.pay_form_open.fill(false);
}

void CTolvImp::PostAasRuleDetailsClosed()
{
    PostToNetThread([this] { RefreshRealnameStatus(); });
}

std::uintptr_t CTolvImp::FindGameMainWindow() const
{
    const std::shared_ptr<GameWindows> windows = GameWindows::instance();
    const int style = m_formStyle;
    const bool hiddenAllowed = style & 8;
    std::uint64_t main = GetInitParameters().parent_window;
    const std::optional<GameWindow> known = windows->Describe(main);
    if (known && (hiddenAllowed || known->visible)) {
        qbase::LogPrintHooked(8, kTolvImpUiSource, __LINE__, "use db main wnd [%x], form_style=%d",
                              unsigned(main), style);
    } else {
        if (known)
            qbase::LogPrintHooked(8, kTolvImpUiSource, __LINE__,
                                  "main wnd invalid [%x], form_style=%d", unsigned(main), style);
        qbase::LogPrintHooked(8, kTolvImpUiSource, __LINE__, "search main wnd [%x], form_style=%d",
                              unsigned(main), style);
        main = LargestGameWindow(windows->List(), hiddenAllowed);
        const std::uint64_t thread = qbase::CurrentThreadId();
        ModifyInitParameters([main, thread](InitParameters &p) {
            p.parent_window = main;
            p.main_window_thread_id = thread;
        });
        qbase::LogPrintHooked(8, kTolvImpUiSource, __LINE__, "main wnd [%x]", unsigned(main));
        if (const std::optional<GameWindow> found = windows->Describe(main))
            qbase::LogPrintHooked(8, kTolvImpUiSource, __LINE__, "main wnd name [%s]",
                                  QString::fromStdString(found->caption).left(259).toUtf8().constData());
    }
    EnumMonitors();
    ::GetGameWindowHandle()->store(main);
    return main;
}

void CTolvImp::SetCheckEnterText(const std::string &text)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_checkEnterText = text;
}

std::string CTolvImp::GetCheckEnterText() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_checkEnterText;
}

void CTolvImp::SetCheckEnterUsername(const std::string &username)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_checkEnterUsername = username;
}

std::string CTolvImp::GetCheckEnterUsername() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_checkEnterUsername;
}
