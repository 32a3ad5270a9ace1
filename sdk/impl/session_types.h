// The values of the core's session that travel between its threads: the outcome of a login as
// the game is told it, the login that is finishing, and the members of the QR-code polling
// worker. All are plain values copied and moved member by member.
#pragma once

#include "framework_thread.h"
#include "ref_count.h"
#include "task.h"
#include "tolv_model.h"

#include <array>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>

namespace Tolv_DuiLib {
class CWindowWnd;
}

// The outcome of a login as the login-finished report gives it to the game.
struct LoginCallbackParams
{
    std::int32_t code = 0;
    User user;
    std::string platform_selected; // stored as the user's "__user_platform_selected" on success
    std::int32_t login_mode = 0;
    std::int32_t second_value = 0; // reported to the game beside the login mode
    std::int32_t skip_welcome_tip = 0;
};

using LoginCallback = std::function<void(const LoginCallbackParams &)>;

// The login that is finishing: its code and texts, the user and its verification state, and
// the callback that reports it.
struct LoginFinishedTask
{
    std::int32_t code = 0;
    std::array<std::string, 3> texts;
    User user;
    VerifyStatus status;
    bool flag = true;
    std::array<std::string, 2> extra_texts;
    LoginCallback callback;
};

// The worker that polls a QR-code login without a window. Its thread is created with the core
// and started only by such a login; the pending poll is released before the thread goes.
class QrCodePollingWorker
{
public:
    QrCodePollingWorker() = default;
    // Cancels the pending poll, then stops the thread (members go in reverse order).
    ~QrCodePollingWorker()
    {
        if (m_pendingPoll)
            m_pendingPoll->Cancel();
    }
    QrCodePollingWorker(const QrCodePollingWorker &) = delete;
    QrCodePollingWorker &operator=(const QrCodePollingWorker &) = delete;

    bool IsStarted() const { return m_thread.IsRunning(); }

private:
    std::function<void(int status, const std::string &uuid)> m_onStatus;
    std::mutex m_lock;
    std::string m_uuid;
    std::int32_t m_status = -1;
    std::int32_t m_interval = 1; // seconds between polls
    std::int32_t m_failures = 0;
    std::function<void()> m_onFinished;
    qbase::FrameworkThread m_thread{"TolvModelQrCodePollingWorker"};
    qbase::RefPtr<qbase::CancelableTask> m_pendingPoll;
};

// The windows of the library that may be open, one slot each.
enum FormSlot {
    kLoginForm,
    kPayForm,
    kCheckoutForm,
    kPayAuthenticationForm,
    kQrcodePayForm,
    kPeriodPayForm,
    kUserCenterForm,
    kWebviewVerifyForm, // of the real-name status query
    kRealnameRegisterForm,
    kRealnameGuideForm,
    kRealnameAlertForm,
    kRealnameReviewForm,
    kAasRuleDetailsForm,
    kFormSlotCount
};

// A login without a window that is under way: its callback and its texts.
struct PendingLogin
{
    LoginCallback callback;
    std::array<std::string, 5> texts;
};

// A token or uid login without a window that is under way.
struct PendingTokenLogin
{
    LoginCallback callback;
    User user;
    std::string text;
};

// The core's session members beside its caches, with their defaults. The UI thread owns them.
struct SessionMembers
{
    // The core's windows by role, owned here: a slot's window is deleted when its next one is
    // made or at the release.
    std::array<Tolv_DuiLib::CWindowWnd *, kFormSlotCount> forms{};
    bool form_visible = false;                   // a payment is refused while set
    std::array<bool, 3> pay_form_open{};         // pay or cashier, QR-code pay, period pay
    bool edit_context_menu = true;
    std::int32_t zoom_level = 100; // percent
    bool com_initialised = false;
    std::u16string mobile_web_page;      // the maker's mobile web page (a setting)
    std::u16string mobile_register_page; // the account system's mobile registration page
    std::string rsa_public_key;  // PEM of the key pair of logins without a window
    std::string rsa_private_key;
    PendingLogin pending_login;
    LoginFinishedTask login_task;
    PendingTokenLogin pending_token_login;
    std::array<std::int32_t, 7> age_tips_attributes{1, 3, 3, -44, -44, 0, 0};
    bool repair_state = false;
    std::int32_t uid_login_state = 0;
};
