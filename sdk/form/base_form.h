// BaseForm: the base of every window the library shows inside a game. It joins one kit window to
// one layout file of the skin and gives every form the same frame (shadow, caption drag, DPI
// scale, icons, custom cursor), showing modal or modeless with the owner disabled, centring over
// the owner with the login offset, following the owner's moves, hides and minimising, network
// images through the local cache, and two worker threads with posting back to the UI thread.
//
// A derived form supplies its window class name, its layout file and InitWindow, and answers its
// controls' notifications. Everything runs on the UI thread unless a member says otherwise.
#pragma once

#include "form_threads.h"
#include "paint_manager.h"
#include "shadow.h"
#include "window.h"

#include <QIcon>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class WebviewVerifyForm;
struct NoticeTexts;
enum class NoticeHold;

namespace Tolv_DuiLib {
class ITextTranslator;
}

class BaseForm : public Tolv_DuiLib::CWindowWnd, public Tolv_DuiLib::INotifyUI
{
public:
    using CControlUI = Tolv_DuiLib::CControlUI;
    using LRESULT = Tolv_DuiLib::LRESULT;
    using WPARAM = Tolv_DuiLib::WPARAM;
    using LPARAM = Tolv_DuiLib::LPARAM;
    using UINT = Tolv_DuiLib::UINT;
    using WindowHandle = Tolv_DuiLib::WindowHandle;

    // Form flags.
    enum : std::uint32_t {
        kFlagTopmost = 1,
        kFlagFixedCentred = 2, // no drag area; centred again on size changes and owner moves
        kFlagChildWindow = 4,
        kFlagNoShadow = 16,
    };
    static constexpr UINT kTaskMessage = 1025;
    static constexpr UINT kOwnerEventMessage = 1280;
    static constexpr UINT kClipRepairTimer = 1001;
    // Owner events (message 1280's wParam).
    enum : std::uint32_t {
        kEventMinimizeStart = 22,
        kEventMinimizeEnd = 23,
        kEventShow = 32770,
        kEventHide = 32771,
        kEventLocationChange = 32779,
    };

    // Starts the two worker threads.
    BaseForm();
    // Ends the worker threads before the derived form's members are gone (when CloseForm or
    // StopNetThreadsOnly has not done it), then destroys a window that still exists.
    ~BaseForm() override;

    // Slot 3: the form's window procedure.
    LRESULT HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) override;

    // Slots 7-17.
    virtual void ShowForm(bool modeless);
    virtual void OnWinEvent(UINT event);
    virtual void CenterOnOwner() { CenterOnParent(); }
    virtual void FollowOwner();
    virtual QString GetLayoutFile() const = 0;
    virtual void InitWindow() {}
    // Timer 1001 repairs the parent's clip-children style; other ids are not handled.
    virtual bool OnTimer(UINT id);
    virtual bool OnKeyDown(WPARAM, LPARAM) { return false; }
    virtual void OnNetImageLoaded(CControlUI *, bool) {}
    // The control tree of GetLayoutFile, built with the library's builder callback; null when
    // the layout is missing or broken.
    virtual CControlUI *CreateLayout();
    virtual void OnCaptionMouseDown() {}

    void Notify(Tolv_DuiLib::TNotifyUI &) override {}

    void SetFormFlags(std::uint32_t flags) { m_flags = flags; }
    std::uint32_t GetFormFlags() const { return m_flags; }
    // Hands the translator to the paint manager once: false when one is set already (nothing
    // changes) or the given one is null.
    bool SetTextTranslator(Tolv_DuiLib::ITextTranslator *translator);
    bool IsChildWindow() const;
    bool IsHiddenByOwner() const { return m_hiddenByOwner; }

    // A child window centres over its parent; a top-level one uses the kit's centring.
    void CenterWindow();
    void CenterOnParent();
    void ShowDisablingOwner(bool keepOwnerEnabled, bool show);
    // The kit's modal loop; the result is the closing code, -1 when the owner is disabled
    // already.
    int ShowModal(bool keepOwnerEnabled);
    // The library's notice over this form at its DPI (a child box in the child-window style),
    // without a nested loop (see OpenNotice): `answered` gets the notice's result when it ends,
    // unless this form's window has gone first; `onLink` gets the message's links.
    void OpenFormNotice(const NoticeTexts &texts, std::function<void(int result)> answered);
    void OpenFormNotice(const NoticeTexts &texts, std::function<void(int result)> answered,
                        NoticeHold hold, std::function<void(Tolv_DuiLib::TNotifyUI &)> onLink);
    // `answer` made to run only while this form's window exists: for an answer that comes
    // later, when the form may have gone.
    std::function<void(int)> WhileOpen(std::function<void(int)> answer);
    // Shows a created form modally without a nested loop (ShowModalAsync, owner disabled) and
    // gives it up: `closed` gets the close code when its window goes, while the form can still
    // be read, then the form deletes itself. With the owner disabled already the form is gone
    // when `closed` gets -1. A form that overrides OnFinalMessage calls BaseForm's from it.
    static void OpenModal(std::unique_ptr<BaseForm> form, std::function<void(int code)> closed);
    void OnFinalMessage(WindowHandle hwnd) override;

    // Threads and posting (33.102). Kind 0 is the UI thread (message 1025), 1 the net thread,
    // 2 the poll thread; any other kind drops the task silently. Any thread may post.
    void PostWorkToThread(int kind, qbase::Task *task);
    void PostToUiThread(std::function<void()> work);
    void PostToNetThread(std::function<void()> work);
    void PostToPollThread(std::function<void()> work);
    void PostDelayedToNetThread(std::function<void()> work, std::int64_t delay_ms);
    void PostDelayedToPollThread(std::function<void()> work, std::int64_t delay_ms);
    void RestartPollThread();
    void StopNetThreadsOnly();
    // Posts WM_CLOSE with `code` (when the window exists) and stops the threads.
    void CloseForm(int code);

    // The verification of a waiting request (service code 1351), over this form; any thread,
    // the window work runs on the UI thread. With a two-step ticket a TwoStepVerifyForm opens;
    // without one the verification page, one page at a time: while this form's page is open
    // nothing more happens. False when nothing will be shown, which ends the request's wait at
    // once with an empty result.
    bool ShowWebVerification(const std::u16string &url, const std::string &ticket);
    bool IsNetThreadRunning() const { return m_threads.IsNetRunning(); }
    bool HasPollThread() const { return m_threads.HasPollThread(); }

    // Owner following.
    void HookOwnerWindowEvents(WindowHandle owner);
    void UnhookOwnerWindowEvents();

    // Network images (UTF-8 address and prefix).
    void LoadNetImageCache(CControlUI *control, const std::string &url, const std::string &prefix);
    void FetchNetImage(CControlUI *control, const std::string &url, const std::string &prefix);
    bool AddImageToPm(const QString &name, const QByteArray &bytes);
    static QString MakeNetImageName(const std::string &url, const std::string &prefix);

    // The width in pixels of one line of `text` in font `font` of the paint manager.
    int MeasureText(int font, const QString &text) const;
    // Sets the DPI of a kit window's paint manager (percentage DPI x 100 / 96).
    static void SetDpi(Tolv_DuiLib::CWindowWnd *window, int dpi);
    // For a "link" of a text control: the link's content split at "::" into the action and its
    // arguments. False (outputs untouched) for any other notification.
    static bool OnLinkClicked(const Tolv_DuiLib::TNotifyUI &msg, std::string &link,
                              std::string &action, std::vector<std::string> &args);
    static QString Utf8ToUiString(const std::string &text);
    // Adds the offset the game set for the login-family windows (SetLoginFormOffset) to a
    // centred position; those windows call it from AdjustOffset.
    static void AddLoginFormOffset(int &x, int &y);

    Tolv_DuiLib::CPaintManagerUI &GetPaintManager() { return m_pm; }
    Tolv_DuiLib::CWndShadow &GetShadow() { return m_shadow; }

protected:
    LRESULT OnCreate();
    void OnSize();
    void ClickThrough();
    LRESULT OnNcHitTest(LPARAM lparam);
    // The caption rectangle in client coordinates.
    QRect CaptionArea() const;
    void EnableOwnerOnClose();
    void EnableOwnerOnDestroy();
    void MakeTopmost();
    void LoadIcons();
    bool ApplyCursor();
    void DownloadNetImage(CControlUI *control, const std::string &url, const std::string &prefix,
                          bool store);
    void ApplyNetImage(CControlUI *control, const QString &name, bool success);
    bool OpenVerificationForm(const std::u16string &url, const std::string &ticket);

    Tolv_DuiLib::CPaintManagerUI m_pm;
    Tolv_DuiLib::CWndShadow m_shadow;

private:
    FormThreads m_threads;
    std::uint32_t m_flags = 0;
    bool m_needEnableOwner = false;
    bool m_deleteAtEnd = false; // given up by OpenModal
    bool m_restoreWithOwner = false;
    bool m_hiddenByOwner = false;
    QIcon m_icon;
    std::unique_ptr<WebviewVerifyForm> m_webVerifyForm; // UI thread
};

// Brings a window to the foreground and activates it; false for a null handle.
bool ActivateWindow(Tolv_DuiLib::WindowHandle hwnd);
