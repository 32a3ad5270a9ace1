// The manager's prompts: the owner search, the one-alert rule, the four uses of the alert, the
// countdown tip and the toast. GUI thread.
#include "aas_mgr_imp.h"

#include "aas_alert_form.h"
#include "aas_mgr_log.h"
#include "base_form.h"
#include "text_convert.h"
#include "time_tip_form.h"
#include "toast_alert_form.h"

#include <QWindow>

#include <algorithm>

namespace Tolv {
namespace AAS {

using Tolv_DuiLib::CWindowWnd;

namespace {

// Opens, checks and closes the alert, the countdown tip and the toast on the GUI thread, each
// owned by the game's main window, which is searched for again when the known one is unusable.
// Time-limit and check-enter alerts share one flag and one handle, so one of them holds back the
// other; forced-logout and test alerts go straight to OpenAlertForm. CheckAlertFormVisible decides
// whether a window can be reused, and closes one whose owner has disappeared. Most results return
// to the game through steps posted to the worker.
constexpr char16_t kUploadErrorText[] = u"防沉迷数据异常，请重启游戏。";
constexpr std::uint32_t kAasWindowStyle = Tolv_DuiLib::WS_VISIBLE | Tolv_DuiLib::WS_OVERLAPPEDWINDOW;

bool IsVisibleWindow(std::uintptr_t handle)
{
    // A handle without a known QWindow counts as not visible.
    const QWindow *window = CWindowWnd::QWindowFromHandle(handle);
    return window && window->isVisible();
}

// The window a handle names when it is one of ours.
template<class Form>
Form *KitForm(std::uintptr_t handle)
{
    // The cast gives null for a window of another class, so a handle that now names something else
    // is not mistaken for the form.
    return handle ? dynamic_cast<Form *>(CWindowWnd::FromHandle(handle)) : nullptr;
}

} // namespace

AASAlertForm *AASMgrImp::OpenAlert() const
{
    return m_openAlerts.empty() ? nullptr : KitForm<AASAlertForm>(m_openAlerts.back());
}

TimeTipForm *AASMgrImp::OpenTimeTip() const
{
    // The form object can outlive its window, for instance after Close, so the pointer alone does
    // not prove that a tip is open.
    return m_timeTip && CWindowWnd::IsWindow(m_timeTip->GetHWND()) ? m_timeTip.get() : nullptr;
}

ToastAlertForm *AASMgrImp::OpenToast() const
{
    return m_toast && CWindowWnd::IsWindow(m_toast->GetHWND()) ? m_toast.get() : nullptr;
}

void AASMgrImp::TimeoutPrompt(const std::u16string &text)
{
    // A real-named player gets the alert. Otherwise no window opens here: the text goes to the
    // game through OnRealnameGuide, on the GUI thread.
    if (m_isRealname) {
        ShowAlertForm(text);
        return;
    }
    if (AASCallback *callback = Callback())
        callback->OnRealnameGuide(0, 1, WStringToUtf8(text).c_str());
}

std::uintptr_t AASMgrImp::GetOwnerWindow()
{
    // The owner is checked on each request because the game may have closed or hidden its window
    // since the last one. The result can be 0 when the search finds nothing.
    FindOwnerWindow();
    return m_ownerWindow;
}

void AASMgrImp::FindOwnerWindow()
{
    const std::uintptr_t current = m_ownerWindow;
    if (current && CWindowWnd::IsWindow(current) && IsVisibleWindow(current)) {
        AasLog("[aas] use db main wnd [%llx]", static_cast<unsigned long long>(current));
        return;
    }
    AasLog("[aas] main wnd invalid [%llx]", static_cast<unsigned long long>(current));
    const std::uintptr_t found = m_findMainWindow ? m_findMainWindow() : 0;
    // The result replaces the old handle even when it is 0, so a dead handle is not kept and the
    // next request searches again.
    m_ownerWindow = found;
    AasLog("[aas] search main wnd [%llx]", static_cast<unsigned long long>(found));
    if (const QWindow *window = CWindowWnd::QWindowFromHandle(found))
        AasLog("[aas] main wnd name [%s]", window->title().left(260).toUtf8().constData());
}

bool AASMgrImp::CheckAlertFormVisible(std::uintptr_t window)
{
    const auto handle = static_cast<unsigned long long>(window);
    // More than a test: true needs the window and its owner both visible, and a visible window
    // with a hidden or missing owner is told to close. Callers can treat false as "make a new
    // one".
    if (!window || !CWindowWnd::IsWindow(window)) {
        AasLog("[aas] CheckAlertFormVisible hwnd not visible: %llx", handle);
        return false;
    }
    AasLog("[aas] CheckAlertFormVisible hwnd exist: %llx", handle);
    if (!IsVisibleWindow(window)) {
        AasLog("[aas] CheckAlertFormVisible hwnd not visible: %llx", handle);
        return false;
    }
    AasLog("[aas] CheckAlertFormVisible hwnd visible: %llx", handle);
    const CWindowWnd *form = CWindowWnd::FromHandle(window);
    const std::uintptr_t owner = form ? form->GetParentHandle() : 0;
    if (owner && CWindowWnd::IsWindow(owner)) {
        AasLog("[aas] CheckAlertFormVisible parent hwnd exist: %llx", static_cast<unsigned long long>(owner));
        if (IsVisibleWindow(owner)) {
            AasLog("[aas] CheckAlertFormVisible parent hwnd visible: %llx",
                   static_cast<unsigned long long>(owner));
            return true;
        }
    }
    AasLog("[aas] CheckAlertFormVisible parent hwnd not visible: %llx", static_cast<unsigned long long>(owner));
    // The close is posted, not sent, so the window still exists when this returns false and goes
    // away once the message is handled.
    tkit::PostMessage(window, Tolv_DuiLib::WM_CLOSE, 0, 0);
    AasLog("[aas] CheckAlertFormVisible close alertform hwnd : %llx", handle);
    AasLog("[aas] CheckAlertFormVisible hwnd not visible: %llx", handle);
    return false;
}

AASAlertForm *AASMgrImp::OpenAlertForm(const std::u16string &message, std::function<void()> closed)
{
    // A plain pointer, because the alert deletes itself when its window is gone; after the show,
    // nothing here may delete it.
    auto *alert = new AASAlertForm([this](const std::string &action) {
        if (AASCallback *callback = Callback())
            callback->OnAlertAction(action.c_str());
    });
    // The DPI is set before Create, so it is already known when the window is built.
    BaseForm::SetDpi(alert, m_dpi);
    if (!alert->Create(GetOwnerWindow(), QStringLiteral("TOLV_AAS_ALERT_FORM"), kAasWindowStyle, 0)) {
        // Without a window the alert cannot delete itself, so it is deleted here. The completion
        // still runs, so callers can reset their state or report a result in one place.
        delete alert;
        if (closed)
            closed();
        return nullptr;
    }
    alert->SetContent(message, false);
    // Centring follows SetContent because that call changes the height of the window.
    alert->CenterWindow();
    const std::uintptr_t handle = alert->GetHWND();
    // The handle is listed before the show, so the completion finds it to remove. The completion
    // captures the handle and not the alert, which may be deleted by then.
    m_openAlerts.push_back(handle);
    alert->ShowModalAsync([this, handle, closed = std::move(closed)](int) {
        m_openAlerts.erase(std::remove(m_openAlerts.begin(), m_openAlerts.end(), handle),
                           m_openAlerts.end());
        if (closed)
            closed();
    });
    return alert;
}

void AASMgrImp::ShowAlertForm(const std::u16string &text)
{
    AasLog("[aas] ShowAlertForm start: %s", WStringToUtf8(text).c_str());
    AasLog("[aas] CheckAlertForm is_alert_form_showing: %d", m_alertShowing ? 1 : 0);
    // The flag alone is not enough: an alert whose owner has vanished still has it set, and must
    // not block a new one. The window check settles that case.
    if (m_alertShowing && CheckAlertFormVisible(m_alertWindow)) {
        AasLog("[aas] ShowAlertForm failed, is_alert_form_showing: %d", m_alertShowing ? 1 : 0);
        return;
    }
    // Set before OpenAlertForm, since a failed creation runs the completion inside that call and
    // clears the flag; setting it afterwards would leave it stuck at true.
    m_alertShowing = true;
    // The game hears of the forced logout as the alert opens, not when the player confirms it.
    PostToWorker([this] {
        if (AASCallback *callback = Callback())
            callback->OnForceLogout();
    });
    std::u16string message = text.empty() ? AASContext::GetInstance().Get().alertMessage : text;
    // With status 3 the real-name text follows after a blank line: "A" and "B" become "A", an
    // empty line, "B".
    if (m_realnameVerifyStatus == 3)
        message += u"\n\n" + Utf8ToWString(AASContext::GetInstance().Get().invalidRealnameText);
    // The old handle is cleared first, so a failed creation leaves 0, which CheckAlertFormVisible
    // rejects.
    m_alertWindow = 0;
    AASAlertForm *alert = OpenAlertForm(message, [this] {
        AasLog("[aas] ShowAlertForm end");
        m_alertShowing = false;
    });
    if (alert)
        m_alertWindow = alert->GetHWND();
}

void AASMgrImp::ShowAlertFormForCheckEnter(const std::u16string &text, int code)
{
    AasLog("[aas] ShowAlertFormForCheckEnter start: %s", WStringToUtf8(text).c_str());
    AasLog("[aas] CheckAlertForm is_alert_form_showing: %d", m_alertShowing ? 1 : 0);
    if (m_alertShowing && CheckAlertFormVisible(m_alertWindow)) {
        AasLog("[aas] ShowAlertFormForCheckEnter failed, is_alert_form_showing: %d",
               m_alertShowing ? 1 : 0);
        return;
    }
    m_alertShowing = true;
    m_alertWindow = 0;
    AASAlertForm *alert = OpenAlertForm(text, [this, code] {
        AasLog("[aas] ShowAlertFormForCheckEnter end");
        m_alertShowing = false;
        // The result is sent once the alert is gone, as a refusal with a code other than 0: code 0
        // is reported as 1, code 5 stays 5.
        const int reported = code == 0 ? 1 : code;
        PostToWorker([this, reported] {
            if (AASCallback *callback = Callback())
                callback->OnCheckEnterDone(false, reported);
        });
    });
    if (alert) {
        m_alertWindow = alert->GetHWND();
        AasLog("[aas] show alert form: %llx", static_cast<unsigned long long>(m_alertWindow));
    }
}

void AASMgrImp::ShowForceLogoutAlert(const std::u16string &text)
{
    // The countdown has no more use once the logout is forced. A tip whose owner is gone is closed
    // by the check itself.
    if (m_timeTip && CheckAlertFormVisible(m_timeTip->GetHWND()))
        m_timeTip->Close(0);
    // An empty text falls back to the built-in message, so the alert is not shown blank.
    const std::u16string message = text.empty() ? std::u16string(kUploadErrorText) : text;
    PostToWorker([this] {
        if (AASCallback *callback = Callback())
            callback->OnForceLogout();
    });
    // No completion is needed, and the shared alert flag is not touched, so this alert opens even
    // while a time-limit alert is up.
    OpenAlertForm(message, nullptr);
}

void AASMgrImp::ShowTestAlert(const std::string &text)
{
    OpenAlertForm(Utf8ToWString(text), nullptr);
}

void AASMgrImp::OnRealnameLink(const char *page, bool flag)
{
    AASCallback *callback = Callback();
    if (!callback)
        return;
    // The click is recorded before the guide opens; the page name tells whether it came from the
    // tip or the toast.
    callback->OnRecordClick(page, "go_realname");
    callback->OnRealnameGuide(0, flag ? 1 : 0, AASContext::GetInstance().Get().ruleText.c_str());
}

void AASMgrImp::ShowTimeTip(int seconds)
{
    if (m_showCountdown == 0)
        return;
    const std::uintptr_t existing = m_timeTip ? m_timeTip->GetHWND() : 0;
    if (m_timeTip && CheckAlertFormVisible(existing)) {
        AasLog("[aas] ShowTimeTip exist hwnd visible: %llx", static_cast<unsigned long long>(existing));
    } else {
        AasLog("[aas] ShowTimeTip create new, exist hwnd: %llx", static_cast<unsigned long long>(existing));
        // The old form is destroyed before a new one is built, so there are never two tips, and a
        // failed Create below leaves m_timeTip null.
        m_timeTip.reset();
        auto tip = std::make_unique<TimeTipForm>(
            [this](bool flag) { OnRealnameLink("realname_tips", flag); }, [] {});
        BaseForm::SetDpi(tip.get(), m_dpi);
        if (!tip->Create(GetOwnerWindow(), QStringLiteral("TOLV_AAS_TIMP_TIP_FORM"), kAasWindowStyle, 0))
            return;
        // Stored before placing because PlaceTimeTip works on m_timeTip, and placed before the
        // show so that the tip does not appear elsewhere first and then jump.
        m_timeTip = std::move(tip);
        PlaceTimeTip();
        m_timeTip->ShowWindow(true, false);
    }
    // Checked again for a new tip too: if its owner is not visible, the tip is closed instead of
    // being given a time.
    if (CheckAlertFormVisible(m_timeTip->GetHWND()))
        m_timeTip->SetLeftTime(seconds);
}

void AASMgrImp::UpdateTimeTip()
{
    // The seconds come from the shared counter, so a late step shows the current value, not the
    // one from when it was posted.
    if (m_timeTip && CheckAlertFormVisible(m_timeTip->GetHWND()))
        m_timeTip->SetLeftTime(m_leftSeconds);
}

void AASMgrImp::HideTimeTip()
{
    if (m_timeTip && CheckAlertFormVisible(m_timeTip->GetHWND()))
        m_timeTip->Close(0);
}

void AASMgrImp::PlaceTimeTip()
{
    if (!m_timeTip)
        return;
    // One copy of the context serves all four values, so a change made meanwhile on another thread
    // cannot mix an old alignment with a new offset.
    const AASContextValues context = AASContext::GetInstance().Get();
    m_timeTip->PositionByOwner(context.tipPlacement[0], context.tipPlacement[1],
                               context.tipPlacement[2], context.tipPlacement[3]);
}

void AASMgrImp::ShowToastAlert(const std::u16string &text)
{
    const std::uintptr_t existing = m_toast ? m_toast->GetHWND() : 0;
    // A toast still on screen stays as it is, with its first text; the new text is used only for a
    // newly made toast.
    if (m_toast && CheckAlertFormVisible(existing)) {
        AasLog("[aas] ShowToastAlert exist hwnd visible: %llx", static_cast<unsigned long long>(existing));
    } else {
        AasLog("[aas] ShowToastAlert create new, exist hwnd: %llx", static_cast<unsigned long long>(existing));
        m_toast.reset();
        auto toast = std::make_unique<ToastAlertForm>(
            [this](bool flag) { OnRealnameLink("realname_toast", flag); }, [] {});
        BaseForm::SetDpi(toast.get(), m_dpi);
        if (toast->Create(GetOwnerWindow(), QStringLiteral("TOLV_AAS_TOAST_ALERT_FORM"),
                          kAasWindowStyle, 0)) {
            toast->SetMessage(text);
            toast->ShowWindow(true, false);
            // The toast is kept only when its window exists. Otherwise the local pointer frees it
            // and m_toast stays null, which OpenToast reports as no toast.
            m_toast = std::move(toast);
        }
    }
    // Marks the toast as shown for this role; DoRoleEnter clears it when the next timed role
    // enters.
    m_toastShown = true;
}

void AASMgrImp::CloseWindows()
{
    // Closing an alert runs its completion, which takes it off the list.
    while (!m_openAlerts.empty()) {
        // Taken from the back and read anew on each pass, because closing an alert changes the
        // list. WM_CLOSE is sent here, not posted, so the close is handled within the call; a
        // handle that no longer names an alert is simply removed, which lets the loop end.
        const std::uintptr_t handle = m_openAlerts.back();
        if (AASAlertForm *alert = KitForm<AASAlertForm>(handle))
            alert->SendMessage(Tolv_DuiLib::WM_CLOSE, 0, 0);
        else
            m_openAlerts.pop_back();
    }
    m_timeTip.reset();
    m_toast.reset();
}

} // namespace AAS
} // namespace Tolv
