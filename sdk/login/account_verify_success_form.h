// AccountVerifySuccessForm: the small pinned tip ("TOLV_ACCOUNT_VERIFY_SUCCESS") that sits 72
// pixels below the top of the window it follows, centred on it, and closes itself 3 seconds
// after it was made. The login window shows it after a passed related-account check; the core
// uses it as its welcome tip. It deletes itself; callers keep no pointer.
#pragma once

#include "base_form.h"

class AccountVerifySuccessForm : public BaseForm
{
public:
    static constexpr UINT kCloseTimer = 1;
    static constexpr int kCloseAfterMs = 3000;

    explicit AccountVerifySuccessForm(WindowHandle followed);

    // Creates, fills and shows a tip over `followed`: a child window when `child` is set.
    static void ShowOver(WindowHandle followed, bool child, const QString &text);

    QString GetWindowClassName() const override;
    QString GetLayoutFile() const override;
    void InitWindow() override;
    bool OnTimer(UINT id) override;
    void CenterOnOwner() override;
    void FollowOwner() override;
    void OnFinalMessage(WindowHandle hwnd) override;

    // The core's welcome: "欢迎进入游戏！", after the name and "，" when there is one (UTF-8).
    static QString WelcomeText(const std::string &name);

    void SetTipText(const QString &text);
    void ShowAtOwner();

private:
    WindowHandle m_followed;
    CControlUI *m_msg = nullptr;
};
