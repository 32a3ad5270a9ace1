// The manager's interface, lifecycle and role entry.
#include "aas_mgr_imp.h"

#include "aas_alert_form.h"
#include "aas_mgr_log.h"
#include "aas_request.h"
#include "text_convert.h"
#include "time_tip_form.h"
#include "toast_alert_form.h"
#include "tolv_imp.h"

#include <json/value.h>

#include <chrono>
#include <thread>

namespace Tolv {
namespace AAS {

// Turns the game's calls into steps for two threads: role, real-name and check-enter requests are
// copied and posted to the worker, while window work goes to the hidden UI worker window. Init
// fills the shared context and the service addresses, and Launch then starts both sides.
// DoRoleEnter and RoleQuit take effect only after Start, and only if the type given to Launch is
// not 0. An entry that needs timing is queued, saved and uploaded; a timeout later comes back
// through HandleTimeout. StopAtExit ends the worker's side, Release the windows' side.
constexpr int kNotLimited = 2147483647;

AASMgr *AASMgr::GetInstance()
{
    // Never destroyed: its windows and threads must not be torn down after the application
    // object at exit.
    static AASMgrImp *const manager = new AASMgrImp;
    // The pointer stays valid for the life of the process, so the destructor below does not run
    // for this instance; an orderly end needs StopAtExit and Release.
    return manager;
}

AASMgrImp::AASMgrImp()
    : m_sleep([](int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); })
    , m_findMainWindow([] { return CTolvImp::GetInstance().FindGameMainWindow(); })
{}

AASMgrImp::~AASMgrImp()
{
    // The worker stops first, so no service step can ask for a new window while the windows are
    // being closed. The hidden UI window goes last, after the windows it serves.
    StopAtExit();
    CloseWindows();
    m_uiWorker.DestroyWorkerWindow();
}

void AASMgrImp::SetSleeper(Sleeper sleeper)
{
    m_sleep = std::move(sleeper);
}

void AASMgrImp::SetMainWindowFinder(MainWindowFinder finder)
{
    m_findMainWindow = std::move(finder);
}

bool AASMgrImp::PostToWorker(std::function<void()> step, std::int64_t delay_ms)
{
    // The step is destroyed unrun when this returns false. Launch therefore sets m_launched before
    // it posts its first step.
    if (!m_launched || !m_worker.IsRunning())
        return false;
    qbase::Task *task = qbase::NewRunnableFunction(std::move(step));
    // A delay of 0 or less means the step is queued at once, behind the steps already posted.
    return delay_ms > 0 ? m_worker.PostDelayedTask(task, delay_ms) : m_worker.PostTask(task);
}

bool AASMgrImp::PostToUi(std::function<void()> step)
{
    // m_launched stays true after Release, so from then on it is the missing worker window that
    // makes the post fail.
    if (!m_launched)
        return false;
    const bool posted = m_uiWorker.PostTask(std::move(step));
    if (posted)
        AasLog("[aas] ui_worker_form_ ui work");
    return posted;
}

bool AASMgrImp::Init(AASCallback *callback, const char *firstInitText, const char *signKey,
                     const char *loginChannel, const char *udid, const char *mainHost,
                     const char *rulesHost)
{
    // Everything is checked before anything is stored, so a refused call leaves the earlier
    // settings whole.
    if (!callback || !firstInitText || !signKey || !loginChannel || !udid || !mainHost
        || !rulesHost)
        return false;
    m_callback = callback;
    AASContext::GetInstance().Update([&](AASContextValues &values) {
        values.firstInitText = firstInitText;
        values.signKey = signKey;
        values.loginChannel = loginChannel;
        values.udid = udid;
        // The serial numbers and ids of an earlier session are dropped here, so a second Init does
        // not report under the old account; DoRoleEnter fills most of them again.
        values.clientLoginSn.clear();
        values.roleEnterSn.clear();
        values.uid = "0";
        values.roleId = "0";
        values.aid = 0;
        values.hostId = 0;
    });
    const std::string rules = WithTrailingSlash(rulesHost);
    SetAasMainUrl(WithTrailingSlash(mainHost));
    // An empty rules host gives an empty rule address instead of a bare "get_aas_rule/0" without a
    // host.
    SetAasRuleUrl(rules.empty() ? std::string() : rules + "get_aas_rule/0");
    return true;
}

void AASMgrImp::SetMainWindow(const std::uintptr_t *window)
{
    // The handle is read during the call, so the caller's variable need not outlive it. Null keeps
    // the earlier owner; a handle that is no longer usable is replaced later by FindOwnerWindow.
    if (window)
        m_ownerWindow = *window;
}

void AASMgrImp::SetDpi(int dpi)
{
    m_dpi = dpi;
}

void AASMgrImp::SetRealnameVerifyInfo(int status, const char *invalidRealnameText)
{
    m_realnameVerifyStatus = status;
    // Null clears the stored text. ShowAlertForm adds this text to its message when the status is
    // 3.
    const std::string text = invalidRealnameText ? invalidRealnameText : "";
    AASContext::GetInstance().Update(
        [&text](AASContextValues &values) { values.invalidRealnameText = text; });
}

void AASMgrImp::SetUserText(const char *uid)
{
    if (!uid)
        return;
    const std::string text = uid;
    AASContext::GetInstance().Update([&text](AASContextValues &values) { values.uid = text; });
}

void AASMgrImp::UpdateAccountPlatform(const char *platform)
{
    if (!platform)
        return;
    // The write goes through the worker, so it takes its place among the role steps; before Launch
    // it is dropped. An empty platform keeps the stored one.
    PostToWorker([text = std::string(platform)] {
        if (!text.empty())
            AASContext::GetInstance().Update([&text](AASContextValues &values) { values.platform = text; });
    });
}

void AASMgrImp::UpdateMainHost(const char *mainHost)
{
    if (mainHost)
        SetAasMainUrl(WithTrailingSlash(mainHost));
}

void AASMgrImp::UpdateClientLoginSn(const char *clientLoginSn)
{
    if (!clientLoginSn)
        return;
    const std::string text = clientLoginSn;
    AASContext::GetInstance().Update([&text](AASContextValues &values) { values.clientLoginSn = text; });
}

void AASMgrImp::UpdateTimeTipPosition(int hAlign, int vAlign, int dx, int dy)
{
    AASContext::GetInstance().Update([&](AASContextValues &values) {
        values.tipPlacement[0] = hAlign;
        values.tipPlacement[1] = vAlign;
        values.tipPlacement[2] = dx;
        values.tipPlacement[3] = dy;
    });
    // The placement is stored first because PlaceTimeTip reads it back from the context. With no
    // tip open the step does nothing, and the next tip picks the values up when it is created.
    PostToUi([this] { PlaceTimeTip(); });
}

bool AASMgrImp::Launch(int aasType, int unrealnameGuide, int showCountdown)
{
    if (m_launched) {
        // After a release only the windows' side is gone: the next session gets it back.
        if (!m_uiWorker.IsCreated())
            return OpenUiWorker();
        AasLog("[aas] duplicate aas Launch, already launched!");
        return true;
    }
    m_aasType = aasType;
    m_unrealnameGuide = unrealnameGuide;
    m_showCountdown = showCountdown;
    // Type 0 still starts both sides and returns true, but RoleStepsAllowed stays false, so a role
    // entry is answered as not limited.
    if (aasType == 0)
        AasLog("[aas] aasType disabled");
    if (!m_worker.Start()) {
        m_worker.Stop();
        return false;
    }
    // If the UI window cannot be made, the worker is stopped again and m_launched stays false, so
    // the caller can try Launch once more from the beginning.
    if (!OpenUiWorker()) {
        m_worker.Stop();
        return false;
    }
    // This must come before the post below, which PostToWorker would otherwise drop.
    m_launched = true;
    PostToWorker([this] { LaunchStep(); });
    return true;
}

// The UI worker is the hidden window on this thread, which owns the library's windows.
bool AASMgrImp::OpenUiWorker()
{
    // The worker window belongs to the calling thread, so Launch has to be called on the GUI
    // thread, the first time and after a Release.
    if (!m_uiWorker.CreateWorkerWindow())
        return false;
    AasLog("[aas] LaunchUiLoop start");
    return true;
}

void AASMgrImp::Release()
{
    // The worker thread keeps running, so callbacks posted while the alerts close, such as the
    // result of a check-enter, can still be delivered.
    CloseWindows();
    m_uiWorker.DestroyWorkerWindow();
    AasLog("[aas] LaunchUiLoop end");
}

void AASMgrImp::StopAtExit()
{
    // The timer is cancelled before the worker it runs on is stopped. Steps still queued are
    // skipped, so a RoleQuit posted just before may not run.
    m_timer.Cancel();
    m_worker.StopSkippingPending();
}

void AASMgrImp::Start()
{
    PostToWorker([this] {
        // The flag changes on the worker, in order with the role steps: a RoleEnter posted after
        // Start finds it set, while QueryLeftTime called right after Start may still see it unset.
        m_started = true;
        AasLog("[aas] aas started");
    });
}

void AASMgrImp::Stop()
{
    PostToWorker([this] {
        // The role is left while m_started is still true, and role steps posted after this one are
        // refused.
        DoRoleQuit(-1);
        m_started = false;
        AasLog("[aas] aas stopped");
    });
}

void AASMgrImp::QueryRealname(const char *uid, int hold)
{
    if (!uid)
        return;
    PostToWorker([this, id = std::string(uid), hold] { QueryRealnameStep(id, hold); });
}

void AASMgrImp::RoleEnter(const char *clientLoginSn, const char *uid, const char *username,
                          int aid, bool isRealname, bool needAas, const char *roleId, int hostId,
                          int externalAccount, const char *loginChannel)
{
    if (!clientLoginSn || !uid || !username || !roleId)
        return;
    // The strings are copied because the caller's pointers may be gone when the worker runs the
    // step. A null login channel becomes an empty one, which DoRoleEnter takes as "keep the stored
    // channel".
    PostToWorker([=, sn = std::string(clientLoginSn), id = std::string(uid),
                  name = std::string(username), role = std::string(roleId),
                  channel = std::string(loginChannel ? loginChannel : "")] {
        DoRoleEnter(sn, id, name, aid, isRealname, needAas, role, hostId, externalAccount != 0,
                    channel);
    });
}

void AASMgrImp::RoleQuit()
{
    PostToWorker([this] {
        // The check runs on the worker and not at the call, so a Start or Stop posted earlier has
        // already taken effect.
        if (RoleStepsAllowed())
            DoRoleQuit(6);
    });
}

const char *AASMgrImp::QueryLeftTime()
{
    // Null means there is no limit to show: role steps are off or this account is not timed.
    if (!RoleStepsAllowed() || !m_needTiming)
        return nullptr;
    Json::Value value(Json::objectValue);
    value["leftTime"] = m_leftSeconds.load();
    value["isRealname"] = m_isRealname.load();
    m_leftTimeJson = JsonToString(value);
    // The text belongs to the manager and is overwritten by the next call, so the caller must copy
    // it to keep it, and calls must come from one thread.
    return m_leftTimeJson.c_str();
}

void AASMgrImp::OnUserInfoUpdated(const char *uid, int isRealname, int needAas)
{
    if (!uid)
        return;
    const std::string id = uid;
    const bool registered = isRealname != 0;
    // The exchange lets one waiting check-enter take exactly one update. With the flag set, the
    // first update resumes the check and the second goes to RoleBranch.
    if (m_checkEnterRealnamePending.exchange(false))
        PostToWorker([this, id, registered] { QueryAasAfterRealnameForCheckenter(id, registered); });
    else
        PostToWorker([this, id, registered, needAas] { RoleBranch(id, registered, needAas); });
}

void AASMgrImp::SetAutoAlert(bool disabled)
{
    m_autoAlertDisabled = disabled;
    AasLog("[aas] auto alert disabled");
}

void AASMgrImp::ShowTimeoutAlert()
{
    PostToUi([this] {
        // HandleTimeout grants one alert per timeout and this uses it up, so a second call without
        // a new timeout shows nothing.
        if (!m_allowShowAlert.exchange(false)) {
            AasLog("[aas] don't allow show alert");
            return;
        }
        // OnLeftTime is sent from the worker, as in HandleTimeout, and not from the GUI thread
        // that runs this step.
        PostToWorker([this] {
            if (AASCallback *callback = Callback())
                callback->OnLeftTime(true, 0);
        });
        TimeoutPrompt(AASContext::GetInstance().Get().alertMessage);
    });
}

void AASMgrImp::CheckEnter(const char *clientLoginSn, const char *uid, const char *username,
                           int aid, const char *loginChannel)
{
    if (!clientLoginSn || !uid || !username || !loginChannel) {
        AasLog("[aas] check enter invalid param!");
        return;
    }
    PostToWorker([=, sn = std::string(clientLoginSn), id = std::string(uid),
                  name = std::string(username), channel = std::string(loginChannel)] {
        DoCheckEnterWithSn(sn, id, name, aid, channel);
    });
}

void AASMgrImp::TestAlert(const char *text)
{
    if (text)
        PostToUi([this, message = std::string(text)] { ShowTestAlert(message); });
}

void AASMgrImp::DoRoleEnter(std::string clientLoginSn, std::string uid, std::string username,
                            int aid, bool isRealname, bool needAas, std::string roleId, int hostId,
                            bool externalAccount, std::string loginChannel)
{
    AASCallback *callback = Callback();
    if (!RoleStepsAllowed()) {
        // The game still gets an answer when role steps are off, so it does not wait for one: not
        // timed out, with the largest int as the time left.
        if (callback)
            callback->OnLeftTime(false, kNotLimited);
        return;
    }
    // A role that is still entered is quit first, so its exit is dealt with before the new entry
    // is queued. This also has to precede the context update, which replaces the old role's ids.
    if (m_entered)
        DoRoleQuit(-1);
    if (roleId.empty())
        roleId = "0";
    AASContext::GetInstance().Update([&](AASContextValues &values) {
        values.clientLoginSn = clientLoginSn;
        values.uid = uid;
        values.username = username;
        values.aid = aid;
        values.roleId = roleId;
        values.hostId = hostId;
        if (!loginChannel.empty())
            values.loginChannel = loginChannel;
    });
    m_externalAccount = externalAccount;
    // An external account is timed whatever needAas says and counts as not real-named. For
    // example, externalAccount true, needAas false and isRealname true give m_needTiming true and
    // m_isRealname false.
    m_needTiming = externalAccount || needAas;
    m_isRealname = !externalAccount && isRealname;
    AasLog("[aas] RoleEnter:\nuid:%s&clientLoginSn:%s&roleId:%s&hostId:%d", uid.c_str(),
           clientLoginSn.c_str(), roleId.c_str(), hostId);
    if (!m_needTiming) {
        if (callback)
            callback->OnLeftTime(false, kNotLimited);
        return;
    }
    // The event is made after the context and flags are updated, and saved before the upload
    // starts, so the report is already in the store if the upload fails.
    m_events.push_back(MakeEvent(1));
    m_entered = true;
    m_toastShown = false;
    // A permission left by the previous role's timeout must not open an alert for the new role.
    m_allowShowAlert = false;
    SaveEvents();
    UploadNextEvent();
}

void AASMgrImp::HandleTimeout(const std::u16string &text)
{
    AASCallback *callback = Callback();
    if (m_autoAlertDisabled) {
        // The permission is set before OnTimeout because the game may call ShowTimeoutAlert from
        // inside that callback.
        m_allowShowAlert = true;
        if (callback)
            callback->OnTimeout();
        return;
    }
    // With automatic alerts the prompt is queued for the GUI thread and OnLeftTime follows at
    // once, without waiting for the player to close it.
    PostToUi([this, text] { TimeoutPrompt(text); });
    if (callback)
        callback->OnLeftTime(true, 0);
}

} // namespace AAS
} // namespace Tolv
