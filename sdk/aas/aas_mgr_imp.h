// AASMgrImp: the anti-addiction manager. It asks the service whether the account may enter,
// reports role entry, play time and role exit through a queue kept in the local store, counts
// the play time down on a 10-s timer, shows the alerts, the countdown tip and the toast, and
// reports every outcome through AASCallback.
//
// Threads: every service step, queue change and the timer run on the worker "AASWORKER"; the
// windows run on the thread that called Launch (the library's GUI thread), where a hidden
// worker window (CUIWorkerForm) takes the UI steps in order. An alert is shown with the kit's
// asynchronous modal show, so no nested loop runs and the game's thread is never blocked. The
// texts and settings shared between the threads sit in AASContext under one lock; the flags are
// atomics; the queue and the timer belong to the worker, the windows to the GUI thread.
#pragma once

#include "aas_context.h"
#include "aas_mgr.h"
#include "aas_model.h"
#include "framework_thread.h"
#include "timer.h"
#include "ui_worker_form.h"

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Tolv {
namespace AAS {

class AASAlertForm;
class TimeTipForm;
class ToastAlertForm;

class AASMgrImp : public AASMgr
{
public:
    // The waits between upload retries (milliseconds); tests move their fake clock instead.
    using Sleeper = std::function<void(int ms)>;
    // The owner search when the window of SetMainWindow is not usable.
    using MainWindowFinder = std::function<std::uintptr_t()>;

    AASMgrImp();
    // Cancels the timer, stops the worker (queued steps are dropped), closes the windows; the
    // stored reports stay in the local store.
    ~AASMgrImp() override;

    bool Init(AASCallback *callback, const char *firstInitText, const char *signKey,
              const char *loginChannel, const char *udid, const char *mainHost,
              const char *rulesHost) override;
    void SetMainWindow(const std::uintptr_t *window) override;
    void SetDpi(int dpi) override;
    void SetRealnameVerifyInfo(int status, const char *invalidRealnameText) override;
    void SetUserText(const char *uid) override;
    void UpdateAccountPlatform(const char *platform) override;
    void UpdateMainHost(const char *mainHost) override;
    void UpdateClientLoginSn(const char *clientLoginSn) override;
    void UpdateTimeTipPosition(int hAlign, int vAlign, int dx, int dy) override;
    bool Launch(int aasType, int unrealnameGuide, int showCountdown) override;
    bool IsLaunched() override { return m_launched && m_uiWorker.IsCreated(); }
    void Release() override;
    void StopAtExit() override;
    void Start() override;
    void Stop() override;
    void QueryRealname(const char *uid, int hold) override;
    void RoleEnter(const char *clientLoginSn, const char *uid, const char *username, int aid,
                   bool isRealname, bool needAas, const char *roleId, int hostId,
                   int externalAccount, const char *loginChannel) override;
    void RoleQuit() override;
    const char *QueryLeftTime() override;
    void OnUserInfoUpdated(const char *uid, int isRealname, int needAas) override;
    void SetAutoAlert(bool disabled) override;
    void ShowTimeoutAlert() override;
    void CheckEnter(const char *clientLoginSn, const char *uid, const char *username, int aid,
                    const char *loginChannel) override;
    void TestAlert(const char *text) override;

    void SetSleeper(Sleeper sleeper);
    void SetMainWindowFinder(MainWindowFinder finder);
    // Posts a step to the worker, after `delay_ms` when given; false (dropped) before Launch or
    // without the worker.
    bool PostToWorker(std::function<void()> step, std::int64_t delay_ms = 0);
    // Posts a UI step to the hidden worker window; false (dropped) before Launch or after
    // Release.
    bool PostToUi(std::function<void()> step);

    // The manager's windows (GUI thread), for tests: the latest open alert, the tip and the
    // toast; null when none is open.
    AASAlertForm *OpenAlert() const;
    TimeTipForm *OpenTimeTip() const;
    ToastAlertForm *OpenToast() const;

private:
    // Role steps (worker).
    void DoRoleEnter(std::string clientLoginSn, std::string uid, std::string username, int aid,
                     bool isRealname, bool needAas, std::string roleId, int hostId,
                     bool externalAccount, std::string loginChannel);
    void HandleTimeout(const std::u16string &text);
    bool RoleStepsAllowed() const { return m_launched && m_started && m_aasType != 0; }
    AASCallback *Callback() const { return m_callback; }

    // Queue and timing (worker).
    void LaunchStep();
    void SaveEvents();
    bool LoadEvents();
    void ResumeEvents();
    void AppendEvent(const AASEvent &event);
    void UploadNextEvent();
    bool UploadEnter(AASEvent &event, std::string &failure);
    bool UploadTiming(AASEvent &event, std::string &failure);
    bool UploadQuit(AASEvent &event);
    void DoRoleQuit(int reason);
    void StartTimer();
    void StopTiming();
    void OnTimingTick();
    void CheckCountdownToast(const std::u16string &tipTemplate);
    void OnUploadError(const std::string &text);
    AASEvent MakeEvent(int type) const;
    bool EnterQueuedBehindHead() const;
    // Sends until the reply is acceptable or 120 s have passed since the first send, sleeping
    // 15 s after each unacceptable reply.
    template<class Reply, class Send, class Acceptable>
    Reply SendWithRetries(Send send, Acceptable acceptable, bool logTiming);
    // One enter or timing report with its retries. Answered with 200 or `refusal`: the reply,
    // its role-enter sn kept. Otherwise nothing, with a refusal's text in `failure`.
    template<class Send>
    std::optional<AASEnterTimingResponse> SendReport(const char *kind, Send send, int refusal,
                                                     bool logTiming, std::string &failure);

    // Check-enter and real-name steps (worker).
    void DoCheckEnterWithSn(std::string clientLoginSn, std::string uid, std::string username,
                            int aid, std::string loginChannel);
    void QueryRealnameStep(std::string uid, int hold);
    void RoleBranch(std::string uid, bool registered, int needAas);
    void QueryAfterRealname(std::string uid, bool resume, int needAas);
    void QueryAasAfterRealnameForCheckenter(std::string uid, bool registered);
    bool UidMatches(const std::string &uid) const;

    // Prompts (GUI thread).
    bool OpenUiWorker();
    void TimeoutPrompt(const std::u16string &text);
    std::uintptr_t GetOwnerWindow();
    void FindOwnerWindow();
    bool CheckAlertFormVisible(std::uintptr_t window);
    void ShowAlertForm(const std::u16string &text);
    void ShowAlertFormForCheckEnter(const std::u16string &text, int code);
    void ShowForceLogoutAlert(const std::u16string &text);
    void ShowTestAlert(const std::string &text);
    // Creates, fills, centres and shows an alert; `closed` runs when it is gone. Null when the
    // window cannot be made (then `closed` has run).
    AASAlertForm *OpenAlertForm(const std::u16string &message, std::function<void()> closed);
    void ShowTimeTip(int seconds);
    void UpdateTimeTip();
    void HideTimeTip();
    void PlaceTimeTip();
    void ShowToastAlert(const std::u16string &text);
    void OnRealnameLink(const char *page, bool flag);
    void CloseWindows();

    // Flags and numbers that several threads read.
    std::atomic<bool> m_launched{false};
    std::atomic<bool> m_started{false};
    std::atomic<int> m_aasType{0};
    std::atomic<int> m_unrealnameGuide{0};
    std::atomic<int> m_showCountdown{0};
    std::atomic<bool> m_externalAccount{false};
    std::atomic<bool> m_holdEnterForRealname{false};
    std::atomic<bool> m_autoAlertDisabled{false};
    std::atomic<bool> m_allowShowAlert{false};
    std::atomic<bool> m_needTiming{false};
    std::atomic<bool> m_isRealname{true};
    std::atomic<int> m_leftSeconds{0};
    std::atomic<int> m_realnameVerifyStatus{1};
    std::atomic<bool> m_entered{false};
    std::atomic<bool> m_toastShown{false};
    std::atomic<bool> m_checkEnterRealnamePending{false};
    std::atomic<std::uintptr_t> m_ownerWindow{0};
    std::atomic<int> m_dpi{0};
    std::atomic<AASCallback *> m_callback{nullptr};

    // Worker only.
    int m_timingInterval = 2147483647;
    bool m_uploading = false;
    bool m_firstEnterResult = true;
    std::vector<AASEvent> m_events;
    qbase::Timer<AASMgrImp> m_timer;
    Sleeper m_sleep;

    // GUI thread only.
    bool m_alertShowing = false;
    std::uintptr_t m_alertWindow = 0;
    std::vector<std::uintptr_t> m_openAlerts; // every alert window that is open
    std::unique_ptr<TimeTipForm> m_timeTip;
    std::unique_ptr<ToastAlertForm> m_toast;
    MainWindowFinder m_findMainWindow;
    std::string m_leftTimeJson; // the caller's

    CUIWorkerForm m_uiWorker;
    qbase::FrameworkThread m_worker{"AASWORKER"};
};

} // namespace AAS
} // namespace Tolv
