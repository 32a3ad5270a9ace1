// TwoStepVerifyForm: the window of a two-step verification, shown while a request answered with
// service code 1351 and a two-step ticket waits. It opens the verification page in the player's
// browser and asks the service every 2 seconds whether the check has passed; "我已完成验证" asks
// at once. A passed check hands the service's answer to the waiting request and closes the
// window; the close button ends the wait without a result. The window deletes itself when it is
// gone, and nobody keeps a pointer to it.
//
// At most one delayed query is queued at a time: a failed query that was asked for by the button
// queues none while one is pending, so pressing the button never multiplies the polling.
#pragma once

#include "base_form.h"
#include "timed_toast.h"

#include <string>

class TwoStepVerifyResponse;

class TwoStepVerifyForm : public BaseForm
{
public:
    static constexpr UINT kToastTimer = 200;
    static constexpr int kToastMs = 2000;
    static constexpr int kQueryDelayMs = 2000;

    TwoStepVerifyForm(std::u16string url, std::string ticket);

    // Makes the form and its window over `parent` (a child window when `child`), centred and
    // not yet shown; null when the window cannot be made (the form is gone then).
    static TwoStepVerifyForm *CreateOver(WindowHandle parent, bool child, std::u16string url,
                                         std::string ticket);

    QString GetWindowClassName() const override;
    QString GetLayoutFile() const override;
    void InitWindow() override;
    void Notify(Tolv_DuiLib::TNotifyUI &msg) override;
    // Wakes the waiting request, then deletes the form.
    void OnFinalMessage(WindowHandle hwnd) override;

private:
    // Any worker thread: one status query, its reply handed to the UI thread. A query of the
    // poll thread may outlive the form (closing gives that thread up), so it reads nothing of it.
    void Query(const std::string &ticket, bool delayed);
    void OnQueryReply(bool delayed, const TwoStepVerifyResponse &reply);
    void PostDelayedQuery();
    void ShowToast(const QString &text);

    CControlUI *m_loadingMask = nullptr;
    CControlUI *m_toastWrapper = nullptr;
    CControlUI *m_mouseBlocker = nullptr;
    TimedToast m_toast;
    const std::u16string m_url;
    const std::string m_ticket;
    bool m_confirmPending = false;      // UI thread
    bool m_delayedQueryPending = false; // UI thread: a delayed query is queued or running
};
