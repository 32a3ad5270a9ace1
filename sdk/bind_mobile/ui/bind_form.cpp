/*
 * Runs the bind window: asks the server for the account's binding state, opens the page that fits
 * the scene, then leads the player through proving an old number, binding a new one and perhaps
 * updating other games. Handlers on the UI thread post a request to the net thread, and its reply
 * comes back as a posted lambda that moves on to the next page. m_query keeps the last status
 * reply, whose token later requests send, and m_update the last update reply. Controls and pages
 * must be set up before LoadStatus. m_resultCode and m_bindStatus collect the outcome that
 * OnFinalMessage reports.
 */
#include "bind_form.h"

#include "bind_country_list.h"
#include "bind_notice_form.h"
#include "bind_numbers.h"
#include "bind_request.h"
#include "container.h"
#include "dialog_builder.h"
#include "mcount_impl.h"
#include "mpng_anim_ui.h"
#include "qlog.h"

#include <iterator>

using namespace Tolv_DuiLib;
using namespace Tolv::Model;

namespace {

constexpr const char kFormSource[] = "bind_form";
constexpr const char kRoleConfirmPage[] = "role_update_confirm";
constexpr const char kNumberSlot[] = "{mobile_number}";

// virtualWnd is the name a page is registered under in InitWindow; analytics is the name GoToPage
// records for it.
struct PageRow
{
    const char *virtualWnd;
    const char *analytics;
};

// By tab; tabs 2 and 4 have a second analytics name (see GoToPage).
constexpr PageRow kPages[] = {
    {"", ""},
    {"page_retry", "bm_retry"},
    {"page_status", "bm_status"},
    {"page_status_noupdate", "bm_status_fixed"},
    {"page_two_btn_fixed_num", "bm_verify"},
    {"page_sms_with_fixed_num", "bm_verify_sms_current"},
    {"page_sms_with_fixed_num_next", "bm_verify_sms_used"},
    {"page_bind_to_sms", "bm_other_mobile"},
    {"page_verify_bound_mobile", "bm_update_verify"},
    {"page_update_bound_games", "bm_unify"},
    {"page_update_bound_games_verify", "bm_unify_verify"},
    {"page_update_bound_games_verify_sms", "bm_unify_verify"},
    {"page_update_done", "bm_success"},
    {"page_login_update", "login_bm_mobile"},
    {"page_upgrade_update", "role_update_tips"},
};

// Set by GoToPage and read by RecordClick, so a click is counted on the page recorded last. It is
// shared by all forms and outlives each of them.
std::string g_analyticsPage; // UI thread

// Building a std::string from a null pointer is undefined, so null becomes empty here.
std::string Text(const char *text)
{
    return text ? text : "";
}

// Replaces every {mobile_number} in the UTF-8 pattern; a pattern without it comes back unchanged.
QString WithNumber(const char *pattern, const QString &number)
{
    return QString::fromUtf8(pattern).replace(QLatin1String(kNumberSlot), number);
}

} // namespace

// The texts are copied into members because params is borrowed for the call to Open, while
// requests read them long after it has returned.
BindForm::BindForm(int scene, const Tolv::BindMobileOpenParams &params,
                   Tolv::TolvBindMobileCallback *callback)
    : m_scene(scene)
    , m_userId(Text(params.user_id))
    , m_chlVerifyStr(Text(params.chl_verify_str))
    , m_roleId(Text(params.role_id))
    , m_hostId(Text(params.host_id))
    , m_forceUpdateTicket(Text(params.forceupdate_ticket))
    , m_ticket(Text(params.ticket))
    , m_guideType(params.guide_type)
    , m_skipDelay(params.skip_delay)
    , m_guideText(Text(params.guide_text))
    , m_fromUserCenter(params.from_user_center == 1)
    , m_loginSwitchState(params.login_switch_state)
    , m_offerLoginSwitch(params.offer_login_switch)
    , m_faceVerifyAvailable(params.face_verify_available)
    , m_callback(callback)
{
    SetBindChannels(Text(params.login_channel), Text(params.app_channel));
}

QString BindForm::GetWindowClassName() const
{
    return QStringLiteral("TolvBindMobileForm");
}

QString BindForm::GetLayoutFile() const
{
    return QStringLiteral("layout/bind_mobile_layout/bind.xml");
}

CControlUI *BindForm::CreateLayout()
{
    m_pm.LoadValues(QLatin1String(kBindValuesFile));
    // A local is enough, as the callback serves only this Create call. It is what turns the
    // BindMobileCountryCodeList tag into a list.
    BindMobileUI::CDialogBuilderCallbackEx callback;
    CDialogBuilder builder;
    return builder.Create(GetLayoutFile(), &callback, &m_pm);
}

const std::string &BindForm::CurrentAnalyticsPage()
{
    return g_analyticsPage;
}

void BindForm::RecordClick(const std::string &button) const
{
    MCountImpl::GetInstance().RecordClick(g_analyticsPage, button, false);
}

// Looks up all the controls before judging them, so one run logs every missing name. A maintab of
// another type also counts as missing, because the dynamic_cast then gives null.
bool BindForm::FindSharedControls()
{
    m_mainTab = dynamic_cast<CTabLayoutUI *>(m_pm.FindControl(QStringLiteral("maintab")));
    m_throbber = m_pm.FindControl(QStringLiteral("throbber"));
    m_mouseBlocker = m_pm.FindControl(QStringLiteral("mouseblocker"));
    m_backButton = m_pm.FindControl(QStringLiteral("backbtn"));
    m_toast = m_pm.FindControl(QStringLiteral("toastcontainer"));
    m_toastText = m_pm.FindControl(QStringLiteral("toasttext"));
    m_closeButton = m_pm.FindControl(QStringLiteral("closebtn"));
    m_formMask = m_pm.FindControl(QStringLiteral("formmask"));
    const struct
    {
        const char *name;
        const CControlUI *control;
    } controls[] = {{"maintab", m_mainTab},           {"throbber", m_throbber},
                    {"mouseblocker", m_mouseBlocker}, {"backbtn", m_backButton},
                    {"toastcontainer", m_toast},      {"toasttext", m_toastText},
                    {"closebtn", m_closeButton},      {"formmask", m_formMask}};
    bool complete = true;
    for (const auto &row : controls) {
        if (!row.control) {
            qbase::LogPrintHooked(6, kFormSource, __LINE__, "ctrl missed [%s]", row.name);
            complete = false;
        }
    }
    return complete;
}

void BindForm::InitWindow()
{
    // The rest of the form uses these controls without null checks, so nothing further may run
    // when one is missing.
    if (!FindSharedControls()) {
        CloseForm(1);
        return;
    }
    AddWaitingFrames(m_throbber);
    // The index is the tab number, in the same order as kPages; slot 0 is the blank tab and has no
    // page object. A new tab needs its entry at the same place in both arrays and in the layout.
    BindPage *const pages[] = {nullptr,
                               &m_retry,
                               &m_status,
                               &m_statusFixed,
                               &m_twoButtons,
                               &m_sms,
                               &m_smsNext,
                               &m_bindToSms,
                               &m_verifyBound,
                               &m_updateGames,
                               &m_updateGamesVerify,
                               &m_updateGamesVerifySms,
                               &m_done,
                               &m_loginUpdate,
                               &m_upgrade};
    bool complete = true;
    for (int tab = 1; tab < int(std::size(pages)); ++tab) {
        // Init stands left of && so that every page is initialised, even after an earlier one has
        // failed.
        complete = pages[tab]->Init(this, m_mainTab->GetItemAt(tab)) && complete;
        AddVirtualWnd(QString::fromLatin1(kPages[tab].virtualWnd), pages[tab]);
    }
    if (!complete) {
        CloseForm(1);
        return;
    }
    // Gives both lists what the cache holds, with oversea off, until LoadStatus brings the
    // server's configuration. The cast gives the two entries one pointer type, which the loop's
    // braced list needs.
    for (CPageBindToSms *page : {&m_bindToSms, static_cast<CPageBindToSms *>(&m_loginUpdate)})
        page->SetCountries(BindCountryCodeCache::Instance().List(), false);
    // Hides the button while the status is still loading. ShowLoginUpdatePage hides it again,
    // because ShowRetryPage may have brought it back in between.
    if (m_scene == Tolv::kSceneLoginUpdate && m_guideType == 2)
        m_closeButton->SetVisible(false);
    LoadStatus();
}

LRESULT BindForm::HandleMessage(UINT message, WPARAM wparam, LPARAM lparam)
{
    // The null check covers messages that come before InitWindow has found the tabs. The press is
    // only observed here and still goes on to BaseForm.
    if (message == WM_LBUTTONDOWN && m_mainTab) {
        if (CurrentTab() == kTabBindToSms)
            m_bindToSms.CheckOutsideClick(PointFromParam(lparam));
        else if (CurrentTab() == kTabLoginUpdate)
            m_loginUpdate.CheckOutsideClick(PointFromParam(lparam));
    }
    return BaseForm::HandleMessage(message, wparam, lparam);
}

void BindForm::OnFinalMessage(WindowHandle)
{
    // The host gets the result first, since no member may be touched after the delete. The form
    // must therefore be created with new.
    if (m_callback)
        m_callback->OnFinish(m_resultCode, m_bindStatus);
    delete this;
}

void BindForm::Notify(TNotifyUI &msg)
{
    // Hands the message to the pages registered as virtual windows before the form looks at its
    // own buttons.
    NotifyPump(msg);
    if (!msg.pSender)
        return;
    const QString name = msg.pSender->GetName();
    if (msg.sType == QLatin1String("timer")) {
        if (msg.wParam == kToastTimer && msg.pSender == m_toast)
            HideToast();
        return;
    }
    if (msg.sType != QLatin1String("click"))
        return;
    if (name == QLatin1String("closebtn")) {
        RecordClick("close");
        CloseForm(0);
    } else if (name == QLatin1String("togame")) {
        RecordClick("togame");
        CloseForm(0);
    } else if (name == QLatin1String("backbtn")) {
        RecordClick("return");
        if (!m_history.empty()) {
            // From the two-button page, tab 4, ChangeNumber pushes 4. Back then pops it, shows tab
            // 4 and hides the button, as the stack is empty again. GoToPage pushes nothing, so
            // going back adds no entry.
            const int tab = m_history.back();
            m_history.pop_back();
            if (tab > 0)
                GoToPage(tab);
        }
        if (m_history.empty())
            m_backButton->SetVisible(false);
    } else if (msg.pSender == m_toastText || msg.pSender == m_toast) {
        HideToast();
    }
}

// Pages and overlays.

int BindForm::CurrentTab() const
{
    return m_mainTab ? m_mainTab->GetCurSel() : kTabBlank;
}

// tab must be an index of kPages. Tab 2 is recorded as user_center_bm when the window came from
// the user center, and tab 4 as bm_used when no number is bound. Callers that want a way back call
// PushHistory first.
void BindForm::GoToPage(int tab)
{
    std::string page = kPages[tab].analytics;
    if (tab == kTabStatus && m_fromUserCenter)
        page = "user_center_bm";
    else if (tab == kTabTwoButtons && !IsBound())
        page = "bm_used";
    MCountImpl::GetInstance().RecordPage(page, false);
    g_analyticsPage = page;
    m_mainTab->SelectItem(tab);
}

void BindForm::PushHistory()
{
    // Stores the page being left, so this has to run before GoToPage changes the tab.
    m_history.push_back(CurrentTab());
    m_backButton->SetVisible(true);
}

// ShowBusy and ShowShade share the throbber but cover the form with different controls. Each must
// be ended by its own false call: ShowBusy(false) leaves the form mask up.
void BindForm::ShowBusy(bool show)
{
    m_throbber->SetVisible(show);
    m_mouseBlocker->SetVisible(show);
}

void BindForm::ShowShade(bool show)
{
    m_throbber->SetVisible(show);
    m_formMask->SetVisible(show);
}

void BindForm::ShowToast(const QString &text)
{
    m_toastText->SetText(text);
    m_toast->SetVisible(true);
    m_pm.SetTimer(m_toast, kToastTimer, kToastMs);
}

// A click on the toast also ends here, and a timer left running could then cut a later toast
// short.
void BindForm::HideToast()
{
    m_toast->SetVisible(false);
    m_pm.KillTimer(m_toast, kToastTimer);
}

void BindForm::ShowRetryPage(const std::string &message)
{
    ShowBusy(false);
    // The login update page with guide type 2 has no close button; it comes back here so the
    // player can leave when loading fails.
    m_closeButton->SetVisible(true);
    m_retry.SetMessage(QString::fromStdString(message));
    GoToPage(kTabRetry);
}

std::string BindForm::SceneText() const
{
    return Tolv::BindMobileSceneName(m_scene);
}

// Start-up.

void BindForm::LoadStatus()
{
    ShowBusy(true);
    m_mainTab->SelectItem(kTabBlank);
    PostToNetThread([this, scene = SceneText()] {
        // The flag stays false when the configuration request fails, so the next LoadStatus asks
        // for it again. Once it is set, a retry repeats only the status query.
        if (!m_configLoaded) {
            ClientConfigResponse config
                = BindRequest::ClientConfig(BindCountryCodeCache::Instance().Hash());
            if (config.code != 0) {
                PostToUiThread([this, message = config.msg] { ShowRetryPage(message); });
                return;
            }
            BindCountryCodeCache::Instance().Offer(config.country_codes);
            // Read before the move below, after which the fields of config can no longer be relied
            // on.
            const bool oversea = config.allow_oversea == 1;
            m_config = std::move(config);
            m_configLoaded = true;
            // Posted before the status query starts, so the lists are refreshed without waiting
            // for its reply.
            PostToUiThread([this, countries = BindCountryCodeCache::Instance().List(), oversea] {
                m_bindToSms.SetCountries(countries, oversea);
                m_loginUpdate.SetCountries(countries, oversea);
            });
        }
        QueryBindStatusResponse reply = BindRequest::QueryBindStatus(
            m_userId, m_chlVerifyStr, scene, m_roleId, m_hostId, m_forceUpdateTicket, m_ticket);
        PostToUiThread([this, reply = std::move(reply)] { OnStatus(reply); });
    });
}

// Reads both replies, so the answer means something only once the configuration is loaded and
// OnStatus has stored the status. It decides the first page, the extra confirmation and the sub
// flow of a bind.
bool BindForm::RoleUpgradeApplies() const
{
    return m_config.role_upgrade == 1 && m_query.user_bind_status == 3 && m_faceVerifyAvailable;
}

// Picks the first page, and the order of the tests matters: login type 7 comes first, then the
// role upgrade, then a missing number, and only then the scene. So kSceneVerify with no bound
// number but a previous one opens the choice for the previous number.
void BindForm::OnStatus(const QueryBindStatusResponse &reply)
{
    m_query = reply;
    if (reply.code != 0) {
        ShowRetryPage(reply.msg);
        return;
    }
    ShowBusy(false);
    if (reply.login_type == 7) {
        // Set before the page shows, so that closing the window from it reports code 0 and bind
        // status 1.
        m_resultCode = 0;
        m_bindStatus = 1;
        ShowStatusFixedPage();
        return;
    }
    if (RoleUpgradeApplies()) {
        // From here on requests send the upgrade scene's name, and tests for the scene the host
        // asked for, such as kSceneForceUpdate in ChangeNumber, no longer match.
        m_scene = Tolv::kSceneUpgradeUpdate;
        if (IsBound())
            m_upgrade.ShowCurrentNumber(
                WithNumber("当前关联手机号：{mobile_number}",
                           BindNumbers::DisplayForm(m_query.mask_bound_mobile_num)));
        GoToPage(kTabUpgrade);
        return;
    }
    if (!IsBound()) {
        if (m_scene == Tolv::kSceneLoginUpdate)
            ShowLoginUpdatePage();
        else if (!m_query.mask_history_mobile_num.empty())
            ShowPreviousNumberChoice();
        else
            GoToPage(kTabBindToSms);
        return;
    }
    switch (m_scene) {
    case Tolv::kSceneVerify:
        ShowCurrentNumberChoice();
        break;
    case Tolv::kSceneUpdate:
    case Tolv::kSceneForceUpdate:
        ChangeNumber(false);
        break;
    case Tolv::kSceneStatus:
        // Only the status page counts as success at once. The choice page leaves the result alone
        // until the server has accepted the number.
        if (m_query.need_reverify_bound_mobile == 0 || m_fromUserCenter) {
            m_resultCode = 0;
            m_bindStatus = 1;
            ShowStatusPage();
        } else {
            ShowCurrentNumberChoice();
        }
        break;
    case Tolv::kSceneLoginUpdate:
        ShowLoginUpdatePage();
        break;
    default:
        break;
    }
}

// Bind status 3 suppresses the login switch even when the host offers it. A switch state other
// than 1 is shown as off.
void BindForm::ShowStatusPage()
{
    m_status.Show(BindNumbers::DisplayForm(m_query.mask_bound_mobile_num),
                  m_offerLoginSwitch && m_query.user_bind_status != 3, m_fromUserCenter,
                  m_loginSwitchState == 1);
    GoToPage(kTabStatus);
}

void BindForm::ShowStatusFixedPage()
{
    m_statusFixed.SetNumber(BindNumbers::DisplayForm(m_query.mask_bound_mobile_num));
    GoToPage(kTabStatusFixed);
}

void BindForm::ShowLoginUpdatePage()
{
    m_loginUpdate.Prepare(m_guideType, m_skipDelay, m_guideText);
    if (m_guideType == 2)
        m_closeButton->SetVisible(false);
    GoToPage(kTabLoginUpdate);
}

void BindForm::ShowCurrentNumberChoice()
{
    // Passing true makes ChangeNumber push this page, so back returns to the choice. OnStatus
    // passes false, as it has no earlier page to return to.
    m_twoButtons.Set(
        WithNumber("当前关联手机号：{mobile_number}",
                   BindNumbers::DisplayForm(m_query.mask_bound_mobile_num)),
        QStringLiteral("当前已关联以上手机号，是否继续使用该号码为关联手机？"),
        [this] { ChangeNumber(true); }, [this] { ConfirmCurrentNumber(); });
    GoToPage(kTabTwoButtons);
}

void BindForm::ShowPreviousNumberChoice()
{
    // A previous number is no longer bound, so choosing another one leads straight to binding,
    // with nothing to prove first.
    m_twoButtons.Set(
        WithNumber("曾用手机号：{mobile_number}",
                   BindNumbers::DisplayForm(m_query.mask_history_mobile_num)),
        QStringLiteral("您曾关联以上号码，是否继续使用该号码为关联手机号？"),
        [this] {
            PushHistory();
            GoToPage(kTabBindToSms);
        },
        [this] { ConfirmPreviousNumber(); });
    GoToPage(kTabTwoButtons);
}

// Proving the current number.

void BindForm::ChangeNumber(bool withHistory)
{
    if (withHistory)
        PushHistory();
    const QString bound = BindNumbers::DisplayForm(m_query.mask_bound_mobile_num);
    // Verify type 1 has the old number itself checked, and a forced update does so whatever the
    // configuration says. Other cases prove it by an SMS code. Both ways meet in
    // OnOldNumberVerified.
    if (m_config.verify_type == 1 || m_scene == Tolv::kSceneForceUpdate) {
        m_verifyBound.Set(WithNumber("当前关联的手机号是{mobile_number}", bound),
                          BindNumbers::CountryPart(m_query.mask_bound_mobile_num),
                          [this](const std::string &wire) { CheckOldNumber(wire); });
        GoToPage(kTabVerifyBound);
        return;
    }
    m_smsNext.Set(
        WithNumber("当前手机号：{mobile_number}", bound),
        [this](std::function<void()> onSent) { SendSms(2, 2, std::string(), std::move(onSent)); },
        [this](const std::string &code) {
            // RequestUpdate sends m_faceTicket along, so a ticket from an earlier face check must
            // not accompany this SMS proof.
            m_faceTicket.clear();
            ShowBusy(true);
            // The reply goes to OnVerifyUpdateReply, not OnUpdateReply: success here only proves
            // the old number, and the new one is still to be bound.
            RequestUpdate(
                5, 2, std::string(), code, std::string(),
                [this](const UpdateBoundMobileResponse &reply) { OnVerifyUpdateReply(reply); });
        });
    m_smsNext.ShowInvalidButton(m_fromUserCenter && m_faceVerifyAvailable);
    GoToPage(kTabSmsNext);
}

void BindForm::ConfirmCurrentNumber()
{
    // A number flagged for renewed proof goes straight to the SMS page. Otherwise confirmation is
    // tried without a code, and reply code 3009 leads to the same page instead of a toast.
    if (m_query.need_reverify_bound_mobile) {
        ShowSmsPage(true);
        return;
    }
    ShowBusy(true);
    RequestUpdate(6, 2, {}, {}, {}, [this](const UpdateBoundMobileResponse &reply) {
        if (reply.code == 3009) {
            ShowBusy(false);
            ShowSmsPage(true);
        } else {
            OnUpdateReply(reply);
        }
    });
}

void BindForm::ConfirmPreviousNumber()
{
    ShowBusy(true);
    RequestUpdate(3, 1, {}, {}, {}, [this](const UpdateBoundMobileResponse &reply) {
        // Code 3004 plays the part here that 3009 plays for the current number: the SMS page
        // opens, now for the previous number.
        if (reply.code == 3004) {
            ShowBusy(false);
            ShowSmsPage(false);
        } else {
            OnUpdateReply(reply);
        }
    });
}

void BindForm::ShowSmsPage(bool current)
{
    // A reference into m_query, used only until the text is built. The lambdas run later and
    // capture just the numbers they need.
    const std::string &number
        = current ? m_query.mask_bound_mobile_num : m_query.mask_history_mobile_num;
    // The three values belong together: the current number gives send type 2, bind type 5 and sub
    // flow 2, the previous number 3, 4 and 1.
    const int sendType = current ? 2 : 3;
    const int bindType = current ? 5 : 4;
    const int subFlow = current ? 2 : 1;
    m_sms.Set(
        WithNumber(current ? "当前手机号：{mobile_number}" : "曾用手机号：{mobile_number}",
                   BindNumbers::DisplayForm(number)),
        [this, sendType](std::function<void()> onSent) {
            SendSms(sendType, 2, std::string(), std::move(onSent));
        },
        [this, bindType, subFlow](const std::string &code) {
            ShowBusy(true);
            RequestUpdate(bindType, subFlow, {}, code, {},
                          [this](const UpdateBoundMobileResponse &reply) { OnUpdateReply(reply); });
        });
    GoToPage(kTabSms);
}

void BindForm::CheckOldNumber(const std::string &wire)
{
    ShowBusy(true);
    // Scene and token are copied on the UI thread, so the request carries their values from the
    // moment it was posted, even if m_scene or m_query changes meanwhile.
    PostToNetThread([this, wire, scene = SceneText(), token = m_query.token] {
        CheckBoundMobileResponse reply
            = BindRequest::CheckBoundMobile(m_userId, scene, token, wire, m_roleId, m_hostId);
        PostToUiThread([this, wire, code = reply.code, message = reply.msg] {
            ShowBusy(false);
            // Kept only once the server has confirmed it; SubmitBind later sends it as the
            // previous number.
            if (code == 0)
                m_verifiedOldNumber = wire;
            OnOldNumberVerified(code, message);
        });
    });
}

void BindForm::OnVerifyUpdateReply(const UpdateBoundMobileResponse &reply)
{
    m_update = reply;
    OnOldNumberVerified(reply.code, reply.msg);
}

void BindForm::OnOldNumberVerified(int code, const std::string &message)
{
    ShowBusy(false);
    if (code != 0) {
        ShowToast(QString::fromStdString(message));
        return;
    }
    // The old number is proven but no new one is linked yet, so closing now reports 1 and 0, even
    // if the status page had set 0 and 1. A successful bind sets 0 and 1 again.
    m_resultCode = 1;
    m_bindStatus = 0;
    PushHistory();
    GoToPage(kTabBindToSms);
}

void BindForm::StartFaceVerify(const char *scene)
{
    // Without a host no completion would ever come to lower the shade, so it is not raised.
    if (!m_callback)
        return;
    ShowShade(true);
    m_callback->StartFaceVerify(this, scene, &BindForm::OnFaceVerified);
}

void BindForm::OnFaceVerified(void *context, std::int32_t code, const char *message,
                              const char *ticket)
{
    // The context is the form that StartFaceVerify passed, so it must still exist when the host
    // calls back.
    auto *form = static_cast<BindForm *>(context);
    form->ShowShade(false);
    if (code != 0) {
        // A failure without a message ends quietly, with the page left as it was.
        if (message && *message)
            form->ShowToast(QString::fromUtf8(message));
        return;
    }
    // Stored before RequestUpdate, which copies m_faceTicket at the moment it is called.
    if (ticket && *ticket)
        form->m_faceTicket = ticket;
    form->ShowBusy(true);
    form->RequestUpdate(7, 2, {}, {}, {}, [form](const UpdateBoundMobileResponse &reply) {
        form->OnVerifyUpdateReply(reply);
    });
}

void BindForm::SwitchLogin()
{
    if (!m_callback)
        return;
    ShowShade(true);
    // Asks for the opposite state: 1 asks for 0, any other value asks for 1. m_loginSwitchState
    // itself changes only with the host's answer.
    m_callback->RequestLoginSwitch(this, m_loginSwitchState == 1 ? 0 : 1,
                                   &BindForm::OnLoginSwitched);
}

void BindForm::OnLoginSwitched(void *context, std::int32_t code, const char *message,
                               std::int32_t state)
{
    auto *form = static_cast<BindForm *>(context);
    form->ShowShade(false);
    if (code == 0) {
        // State -1 with code 0 leaves both the stored state and the shown switch unchanged.
        if (state != -1) {
            form->m_loginSwitchState = state;
            form->m_status.SetSwitch(state == 1);
        }
    } else if (code == 1306) {
        // This code becomes the window's own result, so OnFinish passes it on together with the
        // bind status reached so far.
        form->m_resultCode = 1306;
        form->CloseForm(0);
    } else if (message && *message) {
        form->ShowToast(QString::fromUtf8(message));
    }
}

// Binding.

void BindForm::ConfirmRoleChange(const std::string &wire, std::function<void()> confirmed)
{
    // Without a role upgrade the action runs at once, inside this call; otherwise it waits for the
    // player's answer. Callers must not count on it having run when this returns.
    if (!RoleUpgradeApplies()) {
        confirmed();
        return;
    }
    // Recorded directly and not through GoToPage, so g_analyticsPage still names the page
    // underneath and its later clicks are counted there.
    MCountImpl::GetInstance().RecordPage(kRoleConfirmPage, false);
    const QString text
        = QStringLiteral("<f 14>是否确定将所有角色关联的手机号都变成\n")
          + WithNumber("{mobile_number}？一经确认，<c 13>不同角色无法再关联不同手机号</c>。</f>",
                       QString::fromStdString(BindNumbers::NationalPart(wire)));
    ShowShade(true);
    BindNoticeForm::Open(GetHWND(), text, WhileOpen([this, confirmed](int result) {
        ShowShade(false);
        const bool yes = result == BindNoticeForm::kConfirmed;
        MCountImpl::GetInstance().RecordClick(kRoleConfirmPage, yes ? "confirm" : "cancel",
                                              false);
        if (yes)
            confirmed();
    }));
}

void BindForm::SubmitBind(const std::string &mobile, const std::string &smsCode)
{
    // Tests the national part, so a country code alone does not pass as a number. With number and
    // code both empty, the player is asked for the number first.
    if (BindNumbers::NationalPart(mobile).empty()) {
        ShowToast(QStringLiteral("请输入手机号码"));
        return;
    }
    if (smsCode.empty()) {
        ShowToast(QStringLiteral("请输入验证码"));
        return;
    }
    ShowBusy(true);
    // The || is evaluated before the ?:, so either a bound number or a role upgrade gives sub flow
    // 3. A plain first bind gives 1.
    const int subFlow = IsBound() || RoleUpgradeApplies() ? 3 : 1;
    RequestUpdate(2, subFlow, mobile, smsCode, m_verifiedOldNumber,
                  [this](const UpdateBoundMobileResponse &reply) { OnUpdateReply(reply); });
}

void BindForm::SendSms(int sendType, int useType, const std::string &number,
                       std::function<void()> onSent)
{
    // Only send type 1 needs a number from the player. This form calls types 2, 3 and 4 with an
    // empty one, so the check must not cover them.
    if (sendType == 1 && BindNumbers::NationalPart(number).empty()) {
        ShowToast(QStringLiteral("请输入手机号码"));
        return;
    }
    PostToNetThread([this, sendType, useType, number, onSent = std::move(onSent),
                     scene = SceneText(), token = m_query.token] {
        SendSmsResponse reply
            = BindRequest::SendSms(m_userId, scene, token, std::to_string(sendType), number,
                                   m_roleId, m_hostId, std::to_string(useType));
        // onSent runs only after a successful send, so a failed one shows its toast and tells the
        // page nothing.
        PostToUiThread([this, onSent, code = reply.code, message = reply.msg] {
            if (code != 0)
                ShowToast(QString::fromStdString(message));
            else if (onSent)
                onSent();
        });
    });
}

// In this form bind type 2 binds an entered number, 3 and 4 the previous number without and with a
// code, 5 and 6 handle the current one with and without a code, and 7 follows a face check.
// Callers raise the busy state, so onReply has to lower it.
void BindForm::RequestUpdate(int bindType, int subFlow, const std::string &mobile,
                             const std::string &smsCode, const std::string &previous,
                             std::function<void(const UpdateBoundMobileResponse &)> onReply)
{
    // The texts are captured by value, since callers pass temporaries that are gone before the job
    // runs.
    PostToNetThread([this, bindType, subFlow, mobile, smsCode, previous,
                     onReply = std::move(onReply), scene = SceneText(), token = m_query.token,
                     faceTicket = m_faceTicket] {
        UpdateBoundMobileResponse reply = BindRequest::UpdateBoundMobile(
            m_userId, scene, token, std::to_string(bindType), std::to_string(subFlow), mobile,
            previous, smsCode, m_roleId, m_hostId, m_forceUpdateTicket, faceTicket);
        PostToUiThread([onReply, reply = std::move(reply)] { onReply(reply); });
    });
}

void BindForm::OnUpdateReply(const UpdateBoundMobileResponse &reply)
{
    ShowBusy(false);
    m_update = reply;
    // A failed reply leaves the result as it was, so the player can try again on the same page.
    if (reply.code != 0) {
        ShowToast(QString::fromStdString(reply.msg));
        return;
    }
    m_resultCode = 0;
    m_bindStatus = 1;
    AfterBind();
}

void BindForm::AfterBind()
{
    // The binding is done, so the steps before it must not be reachable through back. The close
    // button returns because guide type 2 may have hidden it.
    m_history.clear();
    m_backButton->SetVisible(false);
    m_closeButton->SetVisible(true);
    if (m_update.need_guide_update == 0) {
        ShowDonePage();
        return;
    }
    const QString old = BindNumbers::DisplayForm(m_update.unique_history_mask_mobile_num);
    const QString textA = WithNumber(
        "关联手机成功，是否将所有原手机号为{mobile_number}的关联手机统一更新为此号码？", old);
    // This verify_type comes from the update reply, not from the configuration that ChangeNumber
    // uses. 1 opens the page given the old number's country part, 2 the one that sends an SMS, and
    // other values the plain question.
    switch (m_update.verify_type) {
    case 1:
        m_updateGamesVerify.SetText(textA);
        m_updateGamesVerify.SetCountryPart(
            BindNumbers::CountryPart(m_update.unique_history_mask_mobile_num));
        GoToPage(kTabUpdateGamesVerify);
        break;
    case 2:
        m_updateGamesVerifySms.SetText(textA + QStringLiteral("需要通过短信验证原手机号。"));
        m_updateGamesVerifySms.SetSend([this](std::function<void()> onSent) {
            SendSms(4, 2, std::string(), std::move(onSent));
        });
        GoToPage(kTabUpdateGamesVerifySms);
        break;
    default:
        m_updateGames.SetText(textA);
        GoToPage(kTabUpdateGames);
        break;
    }
}

// Runs after a bind has already succeeded, as the update ticket comes from that reply. A failure
// leaves code 0 and bind status 1, so closing still reports the new number as linked.
void BindForm::UpdateBoundGames(const std::string &historyMobile, const std::string &smsCode)
{
    ShowBusy(true);
    PostToNetThread([this, historyMobile, smsCode, scene = SceneText(), token = m_query.token,
                     updateTicket = m_update.update_ticket] {
        UpdateBoundGamesResponse reply = BindRequest::UpdateBoundGames(
            m_userId, scene, token, historyMobile, updateTicket, m_roleId, m_hostId, smsCode);
        PostToUiThread([this, code = reply.code, message = reply.msg] {
            ShowBusy(false);
            // The server's message is shown for success as well as failure; only success moves on.
            ShowToast(QString::fromStdString(message));
            if (code == 0)
                ShowDonePage();
        });
    });
}

void BindForm::ShowDonePage()
{
    m_done.Set(BindNumbers::DisplayForm(m_update.mask_bound_mobile_num),
               m_scene == Tolv::kSceneLoginUpdate);
    // The host hears of the number here, after the optional games step. The pointer leads into
    // m_update, so a host that wants to keep the text has to copy it.
    if (m_callback)
        m_callback->OnBoundMobile(m_update.mask_bound_mobile_num.c_str());
    GoToPage(kTabDone);
}
