// MobileRelatedLoginGuideForm ("TOLV_MOBILE_RELATED_LOGIN_GUIDE_FORM"): after a sign-in, asks the
// player to switch on related login for the current account, so that its related mobile number
// can sign it in later. "一键开启" sends the switch on the form's network thread; a refusal shows
// its reason as a toast for 2 seconds and leaves the guide open. Its creator deletes it.
#pragma once

#include "base_form.h"
#include "notify_pump.h"

#include <functional>

class MobileUpdateRelatedStatusResponse;

class MobileRelatedLoginGuideForm : public BaseForm, public Tolv_DuiLib::CNotifyPump
{
public:
    static constexpr UINT kToastTimer = 112;
    static constexpr int kToastMs = 2000;

    QString GetWindowClassName() const override;
    QString GetLayoutFile() const override;
    void InitWindow() override;
    void Notify(Tolv_DuiLib::TNotifyUI &msg) override;
    void OnFinalMessage(WindowHandle hwnd) override;

    // UTF-8 texts; an empty guide text keeps the layout's.
    void SetTexts(const std::string &mobile, const std::string &guideText);
    void SetClosedCallback(std::function<void()> callback) { m_closedCallback = std::move(callback); }

    // Rows of the event table.
    void OnClick(Tolv_DuiLib::TNotifyUI &msg);
    void OnTimerNotify(Tolv_DuiLib::TNotifyUI &msg);

    static const Tolv_DuiLib::NotifyTable kNotifyTable;

protected:
    const Tolv_DuiLib::NotifyTable *GetNotifyTable() const override { return &kNotifyTable; }

private:
    void EnableRelatedLogin();
    void OnEnableReply(const MobileUpdateRelatedStatusResponse &reply);
    void ShowToast(const QString &text);
    void ShowBusy(bool busy);

    CControlUI *m_guideText = nullptr;
    CControlUI *m_mobileNumber = nullptr;
    CControlUI *m_enableBtn = nullptr;
    CControlUI *m_skipBtn = nullptr;
    CControlUI *m_throbber = nullptr;
    CControlUI *m_toastContainer = nullptr;
    CControlUI *m_toastText = nullptr;
    CControlUI *m_mouseBlocker = nullptr;
    std::function<void()> m_closedCallback;
};
