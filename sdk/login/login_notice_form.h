// LoginNoticeForm: the small notice of a sign-in ("TOLV_LOGIN_NOTICE", "layout/login_notice.xml"):
// one message, one button, a close button and a loading mask its owner can switch on. A click
// on "ok" or "close" is posted to the target window (1028 or 1029, wParam the notice id) and,
// with close-on-click, closes the notice. The texts come from the caller; it fetches nothing.
#pragma once

#include "base_form.h"

#include <memory>

class LoginNoticeForm : public BaseForm
{
public:
    static constexpr UINT kOkMessage = 1028;
    static constexpr UINT kCloseMessage = 1029;

    QString GetWindowClassName() const override;
    QString GetLayoutFile() const override;
    void OnFinalMessage(WindowHandle hwnd) override;
    void InitWindow() override;
    void Notify(Tolv_DuiLib::TNotifyUI &msg) override;

    // Before the window is created. No target (0): a click only closes (with close-on-click).
    void SetNotice(WindowHandle target, int id, const QString &message, const QString &buttonText);
    void SetCloseOnClick(bool close) { m_closeOnClick = close; }
    // Shows or hides "loadingmask" (nothing without it).
    void ShowLoadingMask(bool show);
    // The form deletes itself after its window is gone unless its owner keeps it.
    void SetDeleteOnFinal(bool value) { m_deleteOnFinal = value; }

    // The core's notice of a failed sign-in: no target, id 0, close-on-click, a pop-up over
    // `owner` that disables it while open. False when it could not be made.
    static bool ShowOver(WindowHandle owner, const QString &message, const QString &buttonText);

private:
    WindowHandle m_target = 0;
    int m_id = 0;
    bool m_closeOnClick = false;
    bool m_deleteOnFinal = false;
    std::shared_ptr<bool> m_ended = std::make_shared<bool>(false); // set once the window is gone
    QString m_message;
    QString m_buttonText;
};
