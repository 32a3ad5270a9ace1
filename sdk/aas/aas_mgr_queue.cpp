// The report queue, its storage and recovery, the uploads with their retries and replies, and
// the 10-s play-time timer. Everything here runs on the worker.
#include "aas_mgr_imp.h"

#include "aas_mgr_log.h"
#include "aas_request.h"
#include "text_convert.h"
#include "time_util.h"
#include "tolv_data_storage.h"

#include <algorithm>
#include <optional>

namespace Tolv {
namespace AAS {

namespace {

// The largest int. It goes with OnLeftTime(false, ...), where no limit applies.
constexpr int kNoLimit = 2147483647;
// Ten seconds. OnTimingTick adds 10 to online_time and takes 10 from m_leftSeconds on each tick,
// and MakeEvent starts a type 4 event at 10, so all of these must change together with this
// period.
constexpr std::uint64_t kTickMicroseconds = 10000000;
constexpr int kRetryWaitMs = 15000;
// Checked only after a wait, so with replies that take no time a report is sent at 0, 15, ... 105
// s, eight times, and given up at 120 s.
constexpr std::int64_t kRetryWindowSeconds = 120;
constexpr int kToastBelowSeconds = 900;
constexpr char16_t kDefaultUploadErrorText[] = u"防沉迷数据异常，请重启游戏。";

// The kind of rule details an enter reply's "rm" asks for: 1, 0, or -1 when not recognised.
int RuleDetailsKind(const std::string &rm)
{
    // An empty or one-character string is accepted here; it matches nothing below and ends as -1.
    const std::string head = rm.substr(0, 2);
    if (head == "20")
        return 1;
    if (head == "00" || head == "11" || head == "12" || head == "13" || head == "19")
        return 0;
    return -1;
}

} // namespace

// Takes a snapshot of the context, so a queued report keeps the user and role it was made for. In
// the queue, type 1 is an enter report, 3 a quit, 2 a timing report ready to send and 4 a timing
// report that still collects ticks.
AASEvent AASMgrImp::MakeEvent(int type) const
{
    const AASContextValues context = AASContext::GetInstance().Get();
    AASEvent event;
    event.event_type = type;
    event.client_login_sn = context.clientLoginSn;
    event.sdk_uid = context.uid;
    event.udid = context.udid;
    event.login_channel = context.loginChannel;
    event.host_id = context.hostId;
    event.role_id = context.roleId;
    event.platform = context.platform;
    if (type == 1) {
        event.aid = context.aid;
    } else if (type == 4) {
        event.aid = context.aid;
        event.role_enter_sn = context.roleEnterSn;
        event.timing_reason = 1;
        // A type 4 event is made by the tick that ends its first ten seconds, so it starts at 10;
        // the third tick brings it to 30.
        event.online_time = 10;
    } else if (type == 3) {
        event.role_enter_sn = context.roleEnterSn;
    }
    return event;
}

void AASMgrImp::LaunchStep()
{
    if (!AASContext::GetInstance().Get().rulesUrl.empty()) {
        AASRuleResponse reply;
        RequestGetAasRule(reply);
        // A failed request leaves ruleText as it was. QueryRealnameStep falls back on that text
        // when its own reply has none.
        if (reply.result == 0) {
            AASContext::GetInstance().Update(
                [&reply](AASContextValues &values) { values.ruleText = reply.rule; });
        }
    }
    ResumeEvents();
}

// Rewrites the whole queue under the current uid. An empty queue is stored as empty text, for
// which LoadEvents returns false.
void AASMgrImp::SaveEvents()
{
    std::string text;
    for (const AASEvent &event : m_events)
        text += JsonToString(event.toJsonValue()) + kEventSeparator;
    const std::string uid = AASContext::GetInstance().Get().uid;
    RunDbTask([&uid, &text](LocalDb &db) { return db.SaveEvent(uid, text); });
}

bool AASMgrImp::LoadEvents()
{
    const std::string uid = AASContext::GetInstance().Get().uid;
    std::string text;
    if (!RunDbTask([&uid, &text](LocalDb &db) { return db.LoadEvent(uid, text); }) || text.empty())
        return false;
    const std::vector<std::string> pieces = SplitBySeparator(text, kEventSeparator);
    AasLog("[aas] Recovery last remain events:%d events", int(pieces.size()));
    m_events.clear();
    for (const std::string &piece : pieces) {
        AASEvent event;
        event.parseFromJson(piece);
        if (event.event_type != 0)
            m_events.push_back(event);
    }
    return true;
}

// Reduces what an earlier run left to at most one quit report. A lone type 4 with online_time 50
// becomes a type 3 with 50; a type 2 with 300 followed by a type 3 becomes that type 3 with 300; a
// longer remainder is dropped.
void AASMgrImp::ResumeEvents()
{
    LoadEvents();
    const auto enter = std::find_if(m_events.begin(), m_events.end(),
                                    [](const AASEvent &e) { return e.event_type == 1; });
    // Without an enter report `enter` is end() and nothing is erased.
    m_events.erase(enter, m_events.end());
    if (m_events.size() == 1) {
        AASEvent &only = m_events.front();
        if (only.event_type == 2 || only.event_type == 3 || only.event_type == 4) {
            only.event_type = 3;
            only.quit_reason = 1;
        } else {
            m_events.clear();
        }
    } else if (m_events.size() == 2 && m_events[0].event_type == 2 && m_events[1].event_type == 3) {
        // The time must be copied before the erase below removes the timing report that holds it.
        m_events[1].online_time = m_events[0].online_time;
        m_events[1].quit_reason = 1;
        m_events.erase(m_events.begin());
    } else {
        m_events.clear();
    }
    if (std::any_of(m_events.begin(), m_events.end(), [](const AASEvent &e) {
            return e.event_type == 1 || e.event_type == 2 || e.event_type == 4;
        })) {
        AasLog("[aas] recovery queue invalid, clear it");
        m_events.clear();
        SaveEvents();
    }
    UploadNextEvent();
}

void AASMgrImp::AppendEvent(const AASEvent &event)
{
    m_events.push_back(event);
    // Stored before the upload, which can block for the whole retry window, so a process that ends
    // meanwhile leaves the report for ResumeEvents.
    SaveEvents();
    UploadNextEvent();
}

// Sends from the head until the queue is empty or holds only type 4 events, which stay until a
// tick or a quit seals them as type 2. A report leaves the queue only after its upload succeeded,
// which keeps the order; the first failure drops the entire queue through OnUploadError.
void AASMgrImp::UploadNextEvent()
{
    for (;;) {
        // all_of is also true for an empty queue, so front() below has an element.
        if (std::all_of(m_events.begin(), m_events.end(),
                        [](const AASEvent &e) { return e.event_type == 4; }))
            return;
        // A call made while a report is in flight ends here; the loop already running picks up
        // what was queued.
        if (m_uploading)
            return;
        m_uploading = true;
        AASEvent &head = m_events.front();
        bool succeeded = false;
        std::string failure;
        switch (head.event_type) {
        case 1:
            // The enter report stays at the head and blocks everything behind it until RoleBranch
            // clears the hold and calls this method again.
            if (m_holdEnterForRealname) {
                m_uploading = false;
                return;
            }
            succeeded = UploadEnter(head, failure);
            break;
        case 2:
            succeeded = UploadTiming(head, failure);
            break;
        case 3:
            succeeded = UploadQuit(head);
            break;
        case 4:
            // OnTimingTick extends only the last event, so a type 4 at the head with others behind
            // it can grow no further and is sealed here.
            head.event_type = 2;
            succeeded = UploadTiming(head, failure);
            break;
        default:
            break;
        }
        m_uploading = false;
        if (!succeeded) {
            OnUploadError(failure);
            return;
        }
        if (!m_events.empty())
            m_events.erase(m_events.begin());
        SaveEvents();
    }
}

// Returns the first reply that `acceptable` takes and whose result is not -1, or the last reply
// once the window is over, so callers must check result and code again. The waits block the
// worker, and with it the timer ticks.
template<class Reply, class Send, class Acceptable>
Reply AASMgrImp::SendWithRetries(Send send, Acceptable acceptable, bool logTiming)
{
    const std::int64_t start = qbase::TickClock::Now();
    for (;;) {
        if (logTiming)
            AasLog("[aas] timing");
        // A fresh reply for each attempt, so that no field of an earlier answer survives into this
        // one.
        Reply reply;
        send(reply);
        if (reply.result != -1 && acceptable(reply))
            return reply;
        AasLog("[aas] wait for next upload since response not OK [%d][%d]", reply.result,
               reply.code);
        m_sleep(kRetryWaitMs);
        if (qbase::MicrosecondsToSeconds(qbase::TickClock::Now() - start) >= kRetryWindowSeconds)
            return reply;
    }
}

// Code 200 and the code `refusal` both count as answers and reach the caller; nullopt means the
// report has failed. `failure` gets the service's text only when a reply came with some other
// code; otherwise it stays empty and OnUploadError shows its default text.
template<class Send>
std::optional<AASEnterTimingResponse> AASMgrImp::SendReport(const char *kind, Send send, int refusal,
                                                            bool logTiming, std::string &failure)
{
    const AASEnterTimingResponse reply = SendWithRetries<AASEnterTimingResponse>(
        send,
        [refusal](const AASEnterTimingResponse &r) { return r.code == 200 || r.code == refusal; },
        logTiming);
    if (reply.result != 0)
        return std::nullopt;
    if (reply.code != 200) {
        AasLog("[aas] %s [%d][%d]", kind, reply.code, reply.subcode);
        if (reply.code != refusal) {
            failure = reply.msg;
            return std::nullopt;
        }
    }
    // Also done for a refusal. Timing and quit reports queued behind this one read the value from
    // the context when their turn comes.
    AASContext::GetInstance().Update(
        [&reply](AASContextValues &values) { values.roleEnterSn = reply.role_enter_sn; });
    return reply;
}

// Skips the head, which is the report being uploaded. A later enter report means that the reply in
// hand belongs to an earlier entry and must not touch the timer or the windows.
bool AASMgrImp::EnterQueuedBehindHead() const
{
    return std::any_of(m_events.begin() + (m_events.empty() ? 0 : 1), m_events.end(),
                       [](const AASEvent &e) { return e.event_type == 1; });
}

bool AASMgrImp::UploadEnter(AASEvent &event, std::string &failure)
{
    const std::optional<AASEnterTimingResponse> answered = SendReport(
        "enter", [&event](AASEnterTimingResponse &r) { RequestClientEnter(event, r); }, 405, false,
        failure);
    if (!answered)
        return false;
    const AASEnterTimingResponse &reply = *answered;
    // True removes the report as delivered, although its reply is not acted on.
    if (!m_entered || EnterQueuedBehindHead())
        return true;
    const std::u16string message = Utf8ToWString(reply.msg);
    const std::u16string tipTemplate = Utf8ToWString(reply.msg_tip);
    AASContext::GetInstance().Update([&](AASContextValues &values) {
        values.alertMessage = message;
        values.tipTemplate = tipTemplate;
    });
    if (m_externalAccount && !reply.rm.empty())
        m_isRealname = reply.rm[0] == '1';
    AASCallback *callback = Callback();
    if (reply.code == 200) {
        if (reply.subcode == 4 || reply.subcode == 8) {
            // OnUploadError checks this flag, so for an external account a later upload failure no
            // longer forces a logout.
            if (m_externalAccount)
                m_needTiming = false;
            StopTiming();
            if (callback)
                callback->OnLeftTime(false, kNoLimit);
        } else if (reply.subcode == 0 || reply.subcode == 1) {
            const int kind = RuleDetailsKind(reply.rm);
            // StopTiming sets the flag again, so the details appear once per timed stretch and not
            // on every enter reply.
            if (kind >= 0 && m_firstEnterResult) {
                if (callback)
                    callback->OnShowRuleDetails(kind, reply.online_time_left);
                m_firstEnterResult = false;
            }
            m_leftSeconds = reply.online_time_left;
            // Both are server times, so the local clock plays no part. With 1300 and 1000 the
            // interval is 300, and the timing report goes out on its 30th tick.
            m_timingInterval = reply.next_timing_time - reply.server_now;
            if (!m_isRealname) {
                // Copied because m_leftSeconds may have changed by the time the UI step runs.
                const int seconds = m_leftSeconds;
                PostToUi([this, seconds] { ShowTimeTip(seconds); });
            }
            CheckCountdownToast(tipTemplate);
            StartTimer();
            if (callback)
                callback->OnLeftTime(true, m_leftSeconds);
        }
        return true;
    }
    // A refused enter is still a delivered report: timing ends and the user is told, but the
    // method returns true so that the queue is not thrown away.
    StopTiming();
    if (callback)
        callback->OnLeftTime(true, 0);
    const int sub = reply.subcode;
    if (sub == 6 || sub == 9 || sub == 10 || sub == 11) {
        if (callback)
            callback->OnRealnameGuide(0, 1, reply.msg.c_str());
    } else {
        PostToUi([this, message] { ShowAlertForm(message); });
    }
    return true;
}

bool AASMgrImp::UploadTiming(AASEvent &event, std::string &failure)
{
    // The event may have been made before the enter reply arrived, so the context's current value
    // takes precedence.
    const std::string roleEnterSn = AASContext::GetInstance().Get().roleEnterSn;
    if (!roleEnterSn.empty())
        event.role_enter_sn = roleEnterSn;
    const std::optional<AASEnterTimingResponse> answered = SendReport(
        "timing", [&event](AASEnterTimingResponse &r) { RequestClientTiming(event, r); }, 411, true,
        failure);
    if (!answered)
        return false;
    const AASEnterTimingResponse &reply = *answered;
    if (!m_entered || EnterQueuedBehindHead())
        return true;
    const std::u16string message = Utf8ToWString(reply.msg);
    AASContext::GetInstance().Update([&](AASContextValues &values) {
        values.alertMessage = message;
        values.tipTemplate = Utf8ToWString(reply.msg_tip);
    });
    AASCallback *callback = Callback();
    if (reply.code == 200) {
        if (reply.subcode == 4) {
            StopTiming();
            if (callback)
                callback->OnLeftTime(false, kNoLimit);
        } else if (reply.subcode == 2) {
            StopTiming();
            HandleTimeout(message);
        } else {
            // The server's figures replace the local countdown, which has only been counted down
            // in steps of ten.
            m_leftSeconds = reply.online_time_left;
            m_timingInterval = reply.next_timing_time - reply.server_now;
            if (callback)
                callback->OnLeftTime(true, m_leftSeconds);
        }
    } else if (reply.subcode == 1 || reply.subcode == 2) {
        // The head stays for the caller to remove once: only the reports between it and the
        // first queued enter report go here (an enter report stays queued).
        const auto enter = std::find_if(m_events.begin() + 1, m_events.end(),
                                        [](const AASEvent &e) { return e.event_type == 1; });
        m_events.erase(m_events.begin() + 1, enter);
        StopTiming();
        AasLog("[aas] UploadTiming 411");
        PostToUi([this, message] { ShowAlertForm(message); });
        if (callback)
            callback->OnLeftTime(true, 0);
    }
    return true;
}

bool AASMgrImp::UploadQuit(AASEvent &event)
{
    const std::string roleEnterSn = AASContext::GetInstance().Get().roleEnterSn;
    if (!roleEnterSn.empty())
        event.role_enter_sn = roleEnterSn;
    // With no value in the context or the event, the quit cannot be tied to an entry; true drops
    // it without a request.
    if (event.role_enter_sn.empty())
        return true;
    const AASQuitResponse reply = SendWithRetries<AASQuitResponse>(
        [&event](AASQuitResponse &r) { RequestClientQuit(event, r); },
        [](const AASQuitResponse &r) { return r.code == 200; }, false);
    // Only a failed result loses the queue. A code other than 200 has already been retried for the
    // whole window, so it is logged and the report counts as done.
    if (reply.result != 0)
        return false;
    if (reply.code != 200)
        AasLog("[aas] quit [%d][%d]", reply.code, reply.subcode);
    return true;
}

void AASMgrImp::OnUploadError(const std::string &text)
{
    AasLog("[aas] OnUploadError");
    if (AASCallback *callback = Callback())
        callback->OnUploadFailed();
    m_events.clear();
    SaveEvents();
    m_timer.Cancel();
    if (m_entered && m_needTiming) {
        // Cleared before the alert is posted, so that a later DoRoleQuit or tick finds no role
        // entered.
        m_entered = false;
        const std::u16string message =
            text.empty() ? std::u16string(kDefaultUploadErrorText) : Utf8ToWString(text);
        PostToUi([this, message] { ShowForceLogoutAlert(message); });
    }
}

void AASMgrImp::DoRoleQuit(int reason)
{
    if (!m_entered) {
        AasLog("[aas] eliminate improper quit");
        return;
    }
    AasLog("[aas] do role quit");
    StopTiming();
    // No tick will extend the open timing report any more. Sealing it gives the pair of type 2 and
    // type 3 that ResumeEvents can merge after a restart.
    if (!m_events.empty() && m_events.back().event_type == 4)
        m_events.back().event_type = 2;
    AASEvent quit = MakeEvent(3);
    quit.quit_reason = reason;
    AppendEvent(quit);
}

void AASMgrImp::StopTiming()
{
    // Set before the check below, so it is renewed even when no role is entered.
    m_firstEnterResult = true;
    if (!m_entered) {
        AasLog("[aas] no entered");
        return;
    }
    m_entered = false;
    m_timer.Cancel();
    PostToUi([this] { HideTimeTip(); });
}

void AASMgrImp::StartTimer()
{
    m_timer.Start(kTickMicroseconds, this, &AASMgrImp::OnTimingTick);
}

void AASMgrImp::OnTimingTick()
{
    AasLog("[aas] time left [%d] seconds", m_leftSeconds.load());
    if (!m_entered)
        return;
    m_leftSeconds = std::max(0, m_leftSeconds - 10);
    if (!m_events.empty() && m_events.back().event_type == 4) {
        AASEvent &last = m_events.back();
        last.online_time += 10;
        SaveEvents();
        // With an interval of 300 this holds at the 30th tick. Once the report is sealed, the next
        // tick starts a new one at 10.
        if (last.online_time >= m_timingInterval) {
            last.event_type = 2;
            UploadNextEvent();
        }
    } else {
        AppendEvent(MakeEvent(4));
    }
    // Checked again because the upload above can end the entry, through its reply or through
    // OnUploadError.
    if (m_entered) {
        if (!m_isRealname)
            PostToUi([this] { UpdateTimeTip(); });
        CheckCountdownToast(AASContext::GetInstance().Get().tipTemplate);
    }
    if (m_leftSeconds == 0) {
        DoRoleQuit(2);
        HandleTimeout(AASContext::GetInstance().Get().alertMessage);
    }
}

void AASMgrImp::CheckCountdownToast(const std::u16string &tipTemplate)
{
    const std::size_t at = tipTemplate.find(u"%@");
    if (m_toastShown || m_leftSeconds >= kToastBelowSeconds || at == std::u16string::npos)
        return;
    // Rounds up to whole minutes: 899 s gives 15, 61 s gives 2 and 60 s gives 1.
    const int minutes = (m_leftSeconds + 59) / 60;
    std::u16string text = tipTemplate;
    text.replace(at, 2, Utf8ToWString(std::to_string(minutes)));
    PostToUi([this, text] { ShowToastAlert(text); });
}

} // namespace AAS
} // namespace Tolv
