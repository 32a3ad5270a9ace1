// UserCenterForm: the library's account window for a signed-in player ("TOLV_USERCENTER",
// "layout/usercenter.xml"): the user page with its entries, the loading page while the service's
// configuration comes, a modal message, a toast, and the bind-mobile hand-off. When the window
// ends the core reports the close code to the game (slot 15). The core keeps the object after its
// window has gone and deletes it when the user centre opens the next time.
#pragma once

#include "base_form.h"
#include "timed_toast.h"
#include "bind_mobile_helper.h"
#include "container.h"
#include "page_usercenter.h"
#include "user_model.h"

class UserCenterConfigResponse;
class OutgoingResponse;

class UserCenterForm : public BaseForm, public Tolv_DuiLib::CNotifyPump
{
public:
    static constexpr UINT kToastTimer = 200;
    enum CloseCode { kClosed = 0, kSwitchAccount = 1, kSwitchPlatform = 2, kLoginInvalid = 3,
                     kBindMobileLogout = 4 };

    UserCenterForm();
    ~UserCenterForm() override;

    QString GetWindowClassName() const override;
    QString GetLayoutFile() const override;
    void InitWindow() override;
    void OnFinalMessage(WindowHandle hwnd) override;
    void Notify(Tolv_DuiLib::TNotifyUI &msg) override;

    void SetEnableParent(bool enable) { m_enableParent = enable; }
    void ShowUserPage();
    // The message "提示", the text, "确定", over the shade; `closed` runs once the player has
    // closed it.
    void ShowMessage(const QString &text, std::function<void()> closed = {});
    void ShowToast(const QString &text, int duration_ms);
    void SwitchPlatform();
    // Ends the window with `code` and runs `action` on the core's UI road after it has gone.
    void CloseWith(int code, std::function<void()> action);

    void OnVersionTriggerClick(Tolv_DuiLib::TNotifyUI &msg);
    static const Tolv_DuiLib::NotifyTable kNotifyTable;

    // The copies the page and the hand-off read and change (UI thread).
    User &GetUser() { return m_user; }
    const Device &GetDevice() const { return m_device; }
    int GetCloseCode() const { return m_closeCode; }
    bool IsRelatedLoginAllowed() const { return m_rlLoginAllowed; }
    void SetRelatedLoginAllowed(bool allowed) { m_rlLoginAllowed = allowed; }
    CControlUI *GetFormMask() const { return m_formMask; }
    CPageUserCenter &GetPage() { return m_page; }
    BindMobileHelper &GetBindMobile() { return m_bindMobile; }

    // Posts the outgoing address of an entry to the net thread, which opens it.
    void OpenEntryUrl(const std::string &key);
    // On the net thread: the avatar's bytes, then its registration on the UI thread.
    void LoadAvatar(const std::string &url);

protected:
    const Tolv_DuiLib::NotifyTable *GetNotifyTable() const override { return &kNotifyTable; }

private:
    // Net-thread steps, with copies taken when they were posted.
    void RequestUserCenterConfig(const std::string &device_id, const std::string &user_id,
                                 const std::string &token);
    void DoOpenEntryUrl(const std::string &key, const std::string &device_id,
                        const std::string &user_id, const std::string &token);
    void OnUserCenterConfig(const UserCenterConfigResponse &reply);
    void OnOutgoingFailed(const OutgoingResponse &reply);
    void SetAvatarImage(const QString &name, const QByteArray &bytes);
    bool FindControls();
    void StartLoadingAnimation();

    CPageUserCenter m_page;
    BindMobileHelper m_bindMobile;
    Tolv_DuiLib::CTabLayoutUI *m_mainTab = nullptr;
    CControlUI *m_formMask = nullptr;
    CControlUI *m_toastWrapper = nullptr;
    CControlUI *m_mouseBlocker = nullptr;
    TimedToast m_toast;
    CControlUI *m_configVersionLabel = nullptr;
    bool m_enableParent = false;
    int m_versionClicks = 0;
    User m_user;
    Device m_device;
    int m_closeCode = kClosed;
    bool m_rlLoginAllowed = false;
};

// The user centre in the core's slot (UI thread): the last one opened; null before the first and
// after the release.
UserCenterForm *LastUserCenter();
