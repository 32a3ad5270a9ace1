// The anti-addiction manager's interface to the core: AASMgr, which the core drives from the
// library's exported anti-addiction functions and at the end of every login, and AASCallback,
// through which the manager reports to the core. The manager never calls the game itself.
#pragma once

#include <cstdint>

namespace Tolv {
namespace AAS {

// The core's receiver. Unless said otherwise an operation is called on the manager's worker
// thread "AASWORKER"; texts are UTF-8.
class AASCallback
{
public:
    virtual ~AASCallback() = default;

    // Real-name registration is required (the prompts call it on the UI thread).
    virtual void OnRealnameGuide(int fromQuery, int flag, const char *text) = 0;
    // Play time ran out while the game shows the timeout alert itself.
    virtual void OnTimeout() = 0;
    // (false, 2147483647) not limited; (true, seconds left); (true, 0) over or refused.
    virtual void OnLeftTime(bool limited, int seconds) = 0;
    virtual void OnUploadFailed() = 0;
    // A real-name link of the countdown tip or the toast was clicked (UI thread).
    virtual void OnRecordClick(const char *page, const char *button) = 0;
    virtual void OnForceLogout() = 0;
    virtual void OnShowRuleDetails(int kind, int seconds) = 0;
    // An action chosen inside an alert (UI thread).
    virtual void OnAlertAction(const char *action) = 0;
    // The end of every check-enter.
    virtual void OnCheckEnterDone(bool allowed, int code) = 0;
};

class AASMgr
{
public:
    // The process's one manager, made on first use.
    static AASMgr *GetInstance();

    virtual ~AASMgr() = default;

    // False, nothing stored, when any argument is null.
    virtual bool Init(AASCallback *callback, const char *firstInitText, const char *signKey,
                      const char *loginChannel, const char *udid, const char *mainHost,
                      const char *rulesHost) = 0;
    virtual void SetMainWindow(const std::uintptr_t *window) = 0;
    virtual void SetDpi(int dpi) = 0;
    virtual void SetRealnameVerifyInfo(int status, const char *invalidRealnameText) = 0;
    virtual void SetUserText(const char *uid) = 0;
    virtual void UpdateAccountPlatform(const char *platform) = 0;
    virtual void UpdateMainHost(const char *mainHost) = 0;
    virtual void UpdateClientLoginSn(const char *clientLoginSn) = 0;
    virtual void UpdateTimeTipPosition(int hAlign, int vAlign, int dx, int dy) = 0;
    // On the game's UI thread. After a Release it opens the windows' side again on this thread;
    // the worker, its queue and the settings of the first launch stay.
    virtual bool Launch(int aasType, int unrealnameGuide, int showCountdown) = 0;
    // Launched and not released since: the core launches again at the next login's end.
    virtual bool IsLaunched() = 0;
    // Closes the windows; the worker goes on with its queue and timer.
    virtual void Release() = 0;
    // At process exit, before the libraries its requests use are cleaned up: the worker ends
    // after the step it runs, the pending steps and the timer dropped.
    virtual void StopAtExit() = 0;
    virtual void Start() = 0;
    virtual void Stop() = 0;
    virtual void QueryRealname(const char *uid, int hold) = 0;
    virtual void RoleEnter(const char *clientLoginSn, const char *uid, const char *username,
                           int aid, bool isRealname, bool needAas, const char *roleId, int hostId,
                           int externalAccount, const char *loginChannel) = 0;
    virtual void RoleQuit() = 0;
    // A compact JSON line {"isRealname":…,"leftTime":…} and "\n", valid until the next call;
    // null unless a timed account is entered under a started manager.
    virtual const char *QueryLeftTime() = 0;
    virtual void OnUserInfoUpdated(const char *uid, int isRealname, int needAas) = 0;
    virtual void SetAutoAlert(bool disabled) = 0;
    virtual void ShowTimeoutAlert() = 0;
    virtual void CheckEnter(const char *clientLoginSn, const char *uid, const char *username,
                            int aid, const char *loginChannel) = 0;
    virtual void TestAlert(const char *text) = 0;
};

} // namespace AAS
} // namespace Tolv
