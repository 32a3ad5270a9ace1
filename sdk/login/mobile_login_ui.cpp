#include "mobile_login_ui.h"

#include "container.h"
#include "control_utils.h"
#include "controls.h"
#include "country_code_list.h"
#include "dialog_builder.h"
#include "dialog_builder_callback_ex.h"
#include "edit.h"
#include "input_check.h"
#include "library_constants.h"
#include "login_form.h"
#include "login_notice_form.h"
#include "login_source.h"
#include "mcount_impl.h"
#include "qlog.h"
#include "system_util.h"
#include "text_convert.h"
#include "time_util.h"
#include "tolv_data_storage.h"
#include "tolv_imp.h"

#include <utility>

using namespace Tolv_DuiLib;

namespace {

constexpr const char *kSource = login_log::kMobileLoginUi;
constexpr int kCountdownSeconds = 60;
constexpr int kCountdownTickMs = 1000;
constexpr int kWelcomeMs = 1000;
constexpr int kShowNormal = 1;
constexpr int kLoginForSms2 = 5;

// Shared by every panel of the process; UI thread only.
std::string &SceneName()
{
    static std::string scene = "mobile_sms_login";
    return scene;
}

// 100-ns units of the system clock of the last good code request; 0 asks for no resumption.
std::int64_t &LastSmsTime()
{
    static std::int64_t time = 0;
    return time;
}

std::int64_t Now100ns()
{
    return qbase::CurrentClock().UnixMicroseconds() * 10;
}

QString FromUtf8(const std::string &text)
{
    return QString::fromUtf8(text.data(), int(text.size()));
}

std::string ToUtf8(const QString &text)
{
    return text.toStdString();
}

QString CountdownText(int seconds)
{
    return QStringLiteral("已发送（%1）").arg(seconds);
}

// The number without blanks and control characters at either end.
QString TrimmedNumber(const QString &text)
{
    return QString::fromStdU16String(TrimCopy(text.toStdU16String()));
}

// Replaces each "%s" of a fixed text with the next argument, as plain text.
QString FillPlaceholders(QString text, std::initializer_list<QString> values)
{
    int from = 0;
    for (const QString &value : values) {
        const int at = text.indexOf(QLatin1String("%s"), from);
        if (at < 0)
            break;
        text.replace(at, 2, value);
        from = at + value.size();
    }
    return text;
}

const QString kServiceLink = QStringLiteral("<a service><c 5><u>《服务条款》</u></c></a>");

} // namespace

CMobileLoginUI::CMobileLoginUI()
{
    m_model.SetPoster([this](Model::Task task) { PostThroughForm(std::move(task)); });
}

void CMobileLoginUI::PostThroughForm(Model::Task task)
{
    if (m_form)
        m_form->PostToNetThread(std::move(task));
}

void CMobileLoginUI::AdoptModel(const Model &model)
{
    m_model = model;
    m_model.SetPoster([this](Model::Task task) { PostThroughForm(std::move(task)); });
}

CMobileLoginUI::~CMobileLoginUI()
{
    m_alive.reset();
    CloseAlert();
}

void CMobileLoginUI::DoInit()
{
    SceneName() = "mobile_sms_login";
    if (GetCount() > 0)
        return; // built already
    CDialogBuilder builder;
    CControlUI *root = builder.Create(QStringLiteral("layout/mobile_login.xml"),
                                      &CDialogBuilderCallbackEx::Instance(), m_pManager);
    if (root)
        Add(root);
}

template<typename Record>
CMobileLoginUI::Model::Completion<Record> CMobileLoginUI::Deliver(Handler<Record> handler)
{
    return [alive = std::weak_ptr<bool>(m_alive), panel = this, uiPoster = m_uiPoster,
            handler](Record record) {
        if (!uiPoster)
            return;
        uiPoster([alive, panel, handler, record = std::move(record)] {
            if (alive.lock())
                (panel->*handler)(record);
        });
    };
}

bool CMobileLoginUI::BindControls()
{
    bool complete = true;
    auto bind = [&](auto *&member, const char *name) {
        using Kind = std::remove_pointer_t<std::remove_reference_t<decltype(member)>>;
        member = FindChild<Kind>(this, QLatin1String(name));
        if (!member) {
            qbase::LogPrintHooked(6, kSource, __LINE__, "ctrl missed [%s]", name);
            complete = false;
        }
    };
    bind(m_tab, "mobiletab");
    bind(m_countryList, "countrycodelist");
    bind(m_vcodeContainer, "mobilevcodecontainer");
    bind(m_pwdContainer, "mobilepwdcontainer");
    bind(m_formMask, "formmask");
    bind(m_ctcodeDropdown, "ctcodedropdown");
    bind(m_ctcodeDropdown2, "ctcodedropdown2");
    bind(m_ctcode, "ctcode");
    bind(m_ctname, "ctname");
    bind(m_mobileEdit, "mobileedit");
    bind(m_vcodeEdit, "vcodeedit");
    bind(m_vcodeEdit2, "vcodeedit2");
    bind(m_mobilePwd, "mobilepwd");
    bind(m_mobilePwd2, "mobilepwd2");
    bind(m_sendSms, "sendsms");
    bind(m_sendSms2, "sendsms2");
    bind(m_vcodePwdSwitch, "vcodepwdswitch");
    bind(m_vcodeSwitchImg, "vcodeswitchimg");
    bind(m_mobileProblem, "mobileproblem");
    bind(m_mobileProblem2, "mobileproblem2");
    bind(m_mobileSkip, "mobileskip");
    bind(m_loginBtn, "mobileloginbtn");
    bind(m_loginBtn2, "mobileloginbtn2");
    bind(m_loginBtn3, "mobileloginbtn3");
    bind(m_loginMsg, "mobileloginmsg");
    bind(m_loginMsg2, "mobileloginmsg2");
    bind(m_loginMsg3, "mobileloginmsg3");
    bind(m_verifyHint, "verifyvcodehint");
    bind(m_setPwdHint, "setpwdhint");
    bind(m_pwdLevel, "pwdlevel");
    bind(m_showPwd, "showpwd");
    bind(m_showLoginPwd, "showloginpwd");
    bind(m_rememberUser, "remember_mobile_user");
    bind(m_rememberPwd, "remember_mobile_pwd");
    bind(m_notRemindAgain, "not_remind_again_opt");
    bind(m_newOwnerText, "new_owner_text");
    bind(m_oldOwnerText, "old_owner_text");
    return complete;
}

void CMobileLoginUI::Init(WindowHandle hwnd, LoginForm *owner, int windowStyleFlags,
                          bool countryCodeEnabled, bool limitSendSms)
{
    m_hwnd = hwnd;
    CLoginPageUI::Init(owner);
    m_windowStyleFlags = windowStyleFlags;
    m_countryCodeEnabled = countryCodeEnabled;
    m_limitSendSms = limitSendSms;
    if (!BindControls())
        return;
    m_countryList->SetAnalyticsPage(SceneName());
    m_mobilePwd->SetPasswordMode(true);
    m_mobilePwd2->SetPasswordMode(true);
    m_ctcode->SetText(m_countryList->GetCountryCode());
    m_ctname->SetText(m_countryList->GetCountryName());

    CTolvImp &core = CTolvImp::GetInstance();
    const int remember = core.GetIntOption("tolv_option_remember_account_in_login");
    const int save = core.GetIntOption("tolv_option_save_account_in_login");
    m_rememberUser->Selected(remember == 1 || remember == 2, false);
    m_rememberPwd->Selected(remember == 2, false);
    const bool passwordHidden = save == 0 || save == 1;
    m_rememberUser->SetVisible(save != 0 && save != 3);
    m_rememberPwd->SetVisible(!passwordHidden);
    // A remember-password box hidden by the save option keeps no token unless preselected.
    m_rememberPwdNeverKept = passwordHidden && remember != 2;

    // The texts of the two pages of a recycled number come from the language resource.
    static const std::pair<const char *, const char16_t *> kTexts[] = {
        {"new_owner_text", u"create_new_account_descr"},
        {"register_and_login_btn", u"create_new_account_btn"},
        {"customer_service_btn", u"contact_constumer"},
        {"not_remind_again_opt", u"no_more_remind"},
        {"old_owner_text", u"account_find_back_descr"},
        {"repair_account_btn", u"account_find_back_btn"},
        {"cannot_repair_customer_btn", u"cannot_be_repaired_contact_customer"},
    };
    for (const auto &[name, id] : kTexts) {
        if (CControlUI *control = FindChild(this, QLatin1String(name)))
            control->SetText(QString::fromStdU16String(core.TranslateText(id)));
    }

    ResumeCountdown();
    for (CTextUI *text : {m_newOwnerText, m_oldOwnerText})
        text->SetFixedHeight(text->MeasureTextHeight(text->GetFixedWidth()));
    m_initialised = true;
}

void CMobileLoginUI::SetPosters(Poster netPoster, Poster uiPoster)
{
    m_netPoster = std::move(netPoster);
    m_uiPoster = std::move(uiPoster);
}

std::string CMobileLoginUI::GetScene()
{
    return SceneName();
}

int CMobileLoginUI::GetCurrentPage() const
{
    return m_tab ? m_tab->GetCurSel() : kPageInput;
}

void CMobileLoginUI::SelectPage(int index)
{
    if (m_tab)
        m_tab->SelectItem(index);
}

void CMobileLoginUI::SwitchToOtherMobileSms()
{
    SceneName() = "other_mobile_sms";
    m_otherMobileMode = true;
    m_model.SetUseMobile2(true);
}

void CMobileLoginUI::HideSwitches()
{
    m_countryCodeEnabled = false;
    for (CControlUI *control : {static_cast<CControlUI *>(m_ctcodeDropdown),
                                static_cast<CControlUI *>(m_mobileProblem),
                                static_cast<CControlUI *>(m_mobileProblem2),
                                static_cast<CControlUI *>(m_vcodePwdSwitch), m_vcodeSwitchImg}) {
        if (control)
            control->SetVisible(false);
    }
}

void CMobileLoginUI::SetCountryCodeEnabled(bool enabled)
{
    m_countryCodeEnabled = enabled;
    if (m_ctcodeDropdown)
        m_ctcodeDropdown->SetVisible(enabled);
}

void CMobileLoginUI::SetCountryCodes(const CountryList &countries)
{
    if (!m_countryList)
        return;
    m_countryList->Fill(countries);
    m_ctcode->SetText(m_countryList->GetCountryCode());
    m_ctname->SetText(m_countryList->GetCountryName());
}

void CMobileLoginUI::ApplyRememberDefaults()
{
    const int remember = CTolvImp::GetInstance().GetIntOption("tolv_option_remember_account_in_login");
    if (remember == 1 || remember == 2)
        m_rememberUser->Selected(true, false);
    if (remember == 2)
        m_rememberPwd->Selected(true, false);
}

void CMobileLoginUI::SetRememberUser(bool remember)
{
    if (m_rememberUser)
        m_rememberUser->Selected(remember, false);
}

bool CMobileLoginUI::IsRememberUserSelected() const
{
    return m_rememberUser && m_rememberUser->IsSelected();
}

bool CMobileLoginUI::IsRememberPwdSelected() const
{
    return m_rememberPwd && m_rememberPwd->IsSelected();
}

void CMobileLoginUI::ParseUserName(const QString &text, QString &code, QString &number) const
{
    code.clear();
    number = text;
    if (!m_countryCodeEnabled)
        return;
    int first = 0;
    while (first < text.size() && !text.at(first).isDigit())
        ++first;
    const QString rest = text.mid(first);
    int end = 0;
    while (end < rest.size() && rest.at(end).isDigit())
        ++end;
    if (end < rest.size() && (rest.at(end) == QLatin1Char(' ') || rest.at(end) == QLatin1Char('-'))) {
        code = rest.left(end);
        number = rest.mid(end + 1);
    } else {
        number = rest;
    }
}

void CMobileLoginUI::SetUserName(const QString &text)
{
    QString code;
    QString number;
    ParseUserName(text, code, number);
    if (m_countryCodeEnabled) {
        if (code.isEmpty()) {
            qbase::LogPrintHooked(14, kSource, __LINE__,
                                  "mobile tab set user name with empty international country code, use 86 instead");
            code = QStringLiteral("86");
        }
        m_countryList->SelectByCode(code);
        m_ctcode->SetText(m_countryList->GetCountryCode());
        m_ctname->SetText(m_countryList->GetCountryName());
    }
    m_mobileEdit->SetText(number);
}

void CMobileLoginUI::SetUserData(const QString &id)
{
    m_mobileEdit->SetUserData(id);
}

QString CMobileLoginUI::GetUserData() const
{
    return m_mobileEdit ? m_mobileEdit->GetUserData() : QString();
}

QString CMobileLoginUI::GetMobileEditText() const
{
    return TrimmedNumber(m_mobileEdit->GetText());
}

std::string CMobileLoginUI::GetLoginMobile() const
{
    QString mobile = GetMobileEditText();
    if (m_countryCodeEnabled) {
        QString code = m_ctcode->GetText();
        if (code.size() > 1 && code.startsWith(QLatin1Char('+')))
            code.remove(0, 1);
        mobile = code + QLatin1Char('-') + mobile;
    }
    const std::string id = ToUtf8(GetUserData());
    if (const User *user = m_form ? m_form->RememberedUser(id) : nullptr) {
        if (user->user_typed_username.empty()) {
            qbase::LogPrintHooked(8, kSource, __LINE__,
                                  " a User record with empty userTypedUserName, get mobile number failed!");
        } else {
            qbase::LogPrintHooked(14, kSource, __LINE__,
                                  " mobile login use user mobile got by userid. [%s]", id.c_str());
            return user->user_typed_username;
        }
    }
    return ToUtf8(mobile);
}

QString CMobileLoginUI::GetFullMobile() const
{
    if (!m_countryCodeEnabled)
        return m_mobileEdit->GetText();
    return m_ctcode->GetText().mid(1) + QLatin1Char('-') + m_mobileEdit->GetText();
}

QString CMobileLoginUI::GetDisplayAccount() const
{
    const QString number = m_mobileEdit->GetText();
    const QString code = m_ctcode ? m_ctcode->GetText() : QString();
    if (!m_countryCodeEnabled || code == QLatin1String("+86"))
        return number;
    return code + QLatin1Char(' ') + number;
}

void CMobileLoginUI::FocusSendSms()
{
    if (m_sendSms)
        m_sendSms->SetFocus();
}

bool CMobileLoginUI::FocusPending()
{
    if (!m_pendingFocus)
        return false;
    m_pendingFocus = false;
    if (m_passwordMode)
        m_mobilePwd->SetFocus();
    else
        m_sendSms->SetFocus();
    return true;
}

void CMobileLoginUI::ShowCountryList(bool show)
{
    if (!m_countryList)
        return;
    if (show && !m_countryList->IsVisible())
        RecordClick("country");
    m_countryList->SetVisible(show);
    m_mobileEdit->SetVisible(!show);
    m_ctcodeDropdown->SetVisible(!show && m_countryCodeEnabled);
    m_ctcodeDropdown2->SetVisible(show);
    m_ctname->SetVisible(show);
}

CLabelUI *CMobileLoginUI::VisibleMessageLine() const
{
    switch (GetCurrentPage()) {
    case kPageInput: return m_loginMsg;
    case kPageSmsVerify: return m_loginMsg2;
    case kPageSetPassword: return m_loginMsg3;
    default: return nullptr;
    }
}

void CMobileLoginUI::ShowMessage(const QString &text)
{
    if (!m_model.NeedCode() && m_formMask && m_formMask->IsVisible() && !text.isEmpty()
        && m_alertWindow) {
        if (auto *notice = dynamic_cast<LoginNoticeForm *>(m_alertWindow.get()))
            notice->ShowLoadingMask(false);
        if (m_form)
            m_form->ShowToastOver(m_alertWindow->GetHWND(), text);
        return;
    }
    if (CLabelUI *line = VisibleMessageLine()) {
        line->SetText(text);
        line->SetToolTip(text);
    }
    if (m_form)
        m_form->ShowBusy(false);
}

void CMobileLoginUI::Clear()
{
    SetUserData(QString());
    SetUserName(QString());
    m_rememberUser->Selected(false, false);
    m_vcodeEdit->SetText(QString());
    m_mobilePwd->SetText(QString());
}

std::vector<CEditUI *> CMobileLoginUI::ProtectedEdits() const
{
    std::vector<CEditUI *> edits;
    for (CEditUI *edit : {m_mobileEdit, m_vcodeEdit, m_vcodeEdit2, m_mobilePwd, m_mobilePwd2}) {
        if (edit)
            edits.push_back(edit);
    }
    return edits;
}

void CMobileLoginUI::RecordClick(const std::string &button) const
{
    MCountImpl::GetInstance().RecordClick(SceneName(), button, false);
}

void CMobileLoginUI::SetSceneName(const std::string &name)
{
    SceneName() = name;
    if (m_form)
        m_form->SetPageName(name);
    MCountImpl::GetInstance().RecordPage(name, false);
}

// ---- Notifications and messages --------------------------------------------------------------

bool CMobileLoginUI::Notify(TNotifyUI &msg)
{
    if (!m_initialised)
        return false;
    if (m_countryList->IsVisible()) {
        m_countryList->OnNotify(msg);
        ShowCountryList(m_countryList->IsVisible());
        m_ctcode->SetText(m_countryList->GetCountryCode());
        m_ctname->SetText(m_countryList->GetCountryName());
    }
    CControlUI *sender = msg.pSender;
    const QString &type = msg.sType;
    if (type == QLatin1String("click")) {
        OnClick(sender);
        return false;
    }
    if (type == QLatin1String("editwndinit")) {
        if (sender == m_mobileEdit) {
            RecordClick("number");
            if (!GetUserData().isEmpty()) {
                qbase::LogPrintHooked(14, kSource, __LINE__,
                                      "clear Mobile edit content since it's clientusername[%s]",
                                      ToUtf8(GetFullMobile()).c_str());
                const QString id = GetUserData();
                m_mobileEdit->SetTipValue(QString());
                m_mobileEdit->SetText(QString());
                SetUserData(id);
            }
        } else if (sender == m_vcodeEdit) {
            RecordClick("sms");
        } else if (sender == m_mobilePwd) {
            RecordClick("password");
        }
    } else if (type == QLatin1String("editwnddestroy") && sender == m_mobileEdit) {
        if (m_mobileEdit->GetText().isEmpty())
            m_mobileEdit->SetTipValue(QStringLiteral("请输入手机号码"));
        const std::string id = ToUtf8(GetUserData());
        if (const User *user = m_form ? m_form->RememberedUser(id) : nullptr) {
            qbase::LogPrintHooked(14, kSource, __LINE__,
                                  "fill back Mobile edit content with clientusername[%s]",
                                  user->client_username.c_str());
            SetUserName(FromUtf8(user->client_username));
            SetUserData(FromUtf8(id));
        }
    } else if (type == QLatin1String("textchanged")) {
        if (sender == m_mobileEdit) {
            SetUserData(QString());
            m_vcodeEdit->SetText(QString());
            m_mobilePwd->SetText(QString());
        } else if (sender == m_mobilePwd2) {
            UpdatePasswordLevel();
        }
    } else if (type == QLatin1String("selectchanged") && sender
               && sender->GetName() == QLatin1String("countrycodeoption")) {
        SetUserData(QString());
        m_mobileEdit->SetText(QString());
        m_vcodeEdit->SetText(QString());
        m_mobilePwd->SetText(QString());
    }
    return false;
}

void CMobileLoginUI::OnClick(CControlUI *sender)
{
    if (!sender)
        return;
    const QString name = sender->GetName();
    auto is = [&name](const char *candidate) { return name == QLatin1String(candidate); };
    if (sender == m_ctcodeDropdown) {
        if (!m_countryList->IsVisible())
            ShowCountryList(true);
    } else if (sender == m_ctcodeDropdown2) {
        ShowCountryList(false);
    } else if (sender == m_sendSms) {
        RequestSms();
    } else if (sender == m_sendSms2) {
        RequestSms2();
    } else if (sender == m_loginBtn || sender == m_loginBtn2 || sender == m_loginBtn3) {
        RecordClick("login");
        DoLogin();
    } else if (sender == m_vcodePwdSwitch) {
        SwitchCodeAndPassword();
    } else if (sender == m_showLoginPwd) {
        TogglePassword(m_mobilePwd, m_showLoginPwd, m_loginPasswordVisible);
    } else if (sender == m_showPwd) {
        TogglePassword(m_mobilePwd2, m_showPwd, m_newPasswordVisible);
    } else if (sender == m_mobileProblem || sender == m_mobileProblem2) {
        RecordClick("question");
        if (m_form)
            m_form->OpenMobileHelp();
    } else if (sender == m_mobileSkip) {
        ReportVerifyStatus(m_model.GetVerifyStatus());
        FinishLogin(0, m_model.GetUser());
    } else if (is("register_and_login_btn")) {
        RecordClick("register_and_login");
        FinishWithTicket(m_pendingTicket, m_pendingRelationId, false, 0, true);
    } else if (is("repair_account_btn")) {
        RecordClick("repair_account");
        OpenUrl(m_accountHelpUrl);
    } else if (is("customer_service_btn") || is("cannot_repair_customer_btn")) {
        RecordClick("contact_customer");
        OpenUrl(m_customerServiceUrl);
    } else if (is("other_methods_login_btn")) {
        RecordClick("login_by_other_methods");
        if (m_form)
            m_form->ReturnToOtherMethods();
    }
}

// The addresses come in UTF-8 replies and are opened as they are.
void CMobileLoginUI::OpenUrl(const std::string &url) const
{
    const std::u16string address = Utf8ToWString(url);
    CTolvImp::GetInstance().PostToUiThread([address] { SafeOpenUrl(address, kShowNormal); });
}

bool CMobileLoginUI::HandleMessage(UINT message, WPARAM wparam, LPARAM lparam)
{
    bool handled = false;
    if (m_countryList && m_countryList->IsVisible())
        handled = m_countryList->OnMessage(message, wparam, lparam);
    if (message == WM_TIMER) {
        const bool ours = wparam == kSmsTimer || wparam == kSms2Timer;
        if (ours)
            OnTimer(UINT(wparam));
        return ours || handled;
    }
    if ((message == kAlertOkMessage || message == kAlertCloseMessage) && wparam == kUpSmsAlertId) {
        OnAlertButton(message == kAlertOkMessage);
        return true;
    }
    return handled;
}

void CMobileLoginUI::OnTimer(UINT id)
{
    CButtonUI *button = id == kSmsTimer ? m_sendSms : m_sendSms2;
    int &count = id == kSmsTimer ? m_countdown : m_countdown2;
    --count;
    if (count > 0) {
        button->SetText(CountdownText(count));
        return;
    }
    if (m_form)
        m_form->KillTimer(id);
    button->SetEnabled(true);
    button->SetText(QStringLiteral("发送验证码"));
    LastSmsTime() = Now100ns() - TolvConstants::kSmsResendInterval100ns;
}

void CMobileLoginUI::StartCountdown(CButtonUI *button, int &count, UINT timer)
{
    button->SetEnabled(false);
    count = kCountdownSeconds;
    button->SetText(CountdownText(count));
    LastSmsTime() = Now100ns();
    if (m_form)
        m_form->SetTimer(timer, kCountdownTickMs);
}

void CMobileLoginUI::ResumeCountdown()
{
    if (!m_limitSendSms || LastSmsTime() == 0)
        return;
    const std::int64_t passed = (Now100ns() - LastSmsTime()) / 10000000;
    if (passed < 0 || passed >= kCountdownSeconds)
        return;
    m_sendSms->SetEnabled(false);
    m_countdown = kCountdownSeconds - int(passed);
    m_sendSms->SetText(CountdownText(m_countdown));
    if (m_form)
        m_form->SetTimer(kSmsTimer, kCountdownTickMs);
}

void CMobileLoginUI::SwitchCodeAndPassword()
{
    const std::string oldScene = SceneName();
    m_passwordMode = !m_passwordMode;
    m_pwdContainer->SetVisible(m_passwordMode);
    m_vcodeContainer->SetVisible(!m_passwordMode);
    ShowCountryList(false);
    m_vcodePwdSwitch->SetText(m_passwordMode ? QStringLiteral("手机验证码登录")
                                             : QStringLiteral("手机密码登录"));
    m_loginMsg->SetText(QString());
    MCountImpl::GetInstance().RecordClick(oldScene, m_passwordMode ? "pwd" : "sms", false);
    SetSceneName(m_passwordMode     ? "mobile_pwd_login"
                 : m_otherMobileMode ? "other_mobile_sms"
                                     : "mobile_sms_login");
}

void CMobileLoginUI::TogglePassword(CEditUI *edit, CControlUI *eye, bool &visible)
{
    visible = !visible;
    edit->SetPasswordMode(!visible);
    eye->SetAttribute(QStringLiteral("normalimage"), visible ? QStringLiteral("img/eye_open_normal.png")
                                                             : QStringLiteral("img/eye_close_normal.png"));
}

void CMobileLoginUI::UpdatePasswordLevel()
{
    static const char *const kLevels[] = {"img/password_none.png", "img/password_weak.png",
                                          "img/password_medium.png", "img/password_strong.png"};
    const int level = RatePasswordStrength(m_mobilePwd2->GetText().toStdU16String());
    m_pwdLevel->SetBkImage(QString::fromLatin1(kLevels[level < 0 ? 0 : level > 3 ? 3 : level]));
}

// ---- Prompts ---------------------------------------------------------------------------------

CMobileLoginUI::Texts CMobileLoginUI::GetFrozenTexts() const
{
    return {FillPlaceholders(QStringLiteral("你的手机%s因长时间没有通过短信验证码登录，已被冻结，请先解冻。"),
                             {GetDisplayAccount()}),
            QStringLiteral("下次再说"), QStringLiteral("立即解冻")};
}

CMobileLoginUI::Texts CMobileLoginUI::GetLockedTexts() const
{
    return {FillPlaceholders(QStringLiteral("你的手机%s已被锁定，请先解锁。"), {GetDisplayAccount()}),
            QStringLiteral("下次再说"), QStringLiteral("立即解锁")};
}

CMobileLoginUI::Texts CMobileLoginUI::GetAccountIncompleteTexts() const
{
    return {FillPlaceholders(QStringLiteral("你的账号 %s 信息尚未完善，请尽快补充完整以保证账号安全。"),
                             {GetDisplayAccount()}),
            QStringLiteral("下次再说"), QStringLiteral("立刻设置")};
}

CMobileLoginUI::Texts CMobileLoginUI::GetSmsUpTexts(const QString &content, const QString &number)
{
    return {FillPlaceholders(QStringLiteral("免费验证码短信已用完，请用手机编辑短信%s到%s，即可获取验证码。\n\n"
                                            "短信费用由运营商收取，Orlimar公司不会收取额外费用。"),
                             {content, number}),
            QString(), QStringLiteral("确定")};
}

CMobileLoginUI::Texts CMobileLoginUI::GetNewSmsUpTexts(const QString &content, const QString &number)
{
    return {FillPlaceholders(QStringLiteral("免费验证码短信已用完，请编辑短信%s发送到%s，发送成功后点击\"已发送\""
                                            "完成验证即可登录。短信费用由运营商收取。"),
                             {content, number}),
            QString(), QStringLiteral("已发送")};
}

QString CMobileLoginUI::FillSmsUpTips(const QString &tips, const QString &content,
                                      const QString &number)
{
    QString text;
    int from = 0;
    int filled = 0;
    for (int at = tips.indexOf(QLatin1String("{}")); at >= 0 && filled < 2;
         at = tips.indexOf(QLatin1String("{}"), from)) {
        text += tips.mid(from, at - from);
        text += filled++ == 0 ? content : number;
        from = at + 2;
    }
    return text + tips.mid(from);
}

void CMobileLoginUI::ShowFrozenPrompt()
{
    const Texts texts = GetFrozenTexts();
    if (m_form)
        m_form->ShowMobilePrompt(texts.message, texts.cancel, texts.confirm);
}

void CMobileLoginUI::ShowLockedPrompt()
{
    const Texts texts = GetLockedTexts();
    if (m_form)
        m_form->ShowMobilePrompt(texts.message, texts.cancel, texts.confirm);
}

void CMobileLoginUI::ShowPrivacyPrompt(const QString &rejectText, const QString &agreeText,
                                       bool registered, std::function<void(bool)> answer)
{
    CTolvImp &core = CTolvImp::GetInstance();
    const QString links = kServiceLink + QStringLiteral("与")
                          + QStringLiteral("<a privacy><c 5><u>%1</u></c></a>")
                                .arg(m_form ? m_form->PrivacyName() : QString());
    const QString notice
        = QStringLiteral("\n\n<b>%1</b>")
              .arg(QString::fromStdU16String(core.TranslateText(u"privacy_information_security_alert")));
    QString message = QString::fromStdU16String(core.TranslateText(u"privacy_already_agree_alert"))
                      + links + notice;
    if (!registered) {
        message = QString::fromStdU16String(core.TranslateText(u"mobile_create_privacy_agree_alert"));
        message += m_form && m_form->IsAgreementAccepted() ? kServiceLink : links + notice;
    }
    message.replace(QLatin1String("<c 5>"), QLatin1String("<c 19>"));
    if (!m_form)
        return;
    m_form->RequireAgreement(QStringLiteral("用户协议及隐私保护"), rejectText, agreeText, message,
                             !registered, std::move(answer));
}

void CMobileLoginUI::ShowSmsUpAlert(int id, const QString &text, const QString &buttonText)
{
    CloseAlert();
    auto notice = std::make_unique<LoginNoticeForm>();
    notice->SetNotice(m_hwnd, id, text, buttonText);
    notice->SetFormFlags(std::uint32_t(m_windowStyleFlags));
    const bool child = (m_windowStyleFlags & BaseForm::kFlagChildWindow) != 0;
    const std::uint32_t style = child ? WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN
                                      : WS_VISIBLE | WS_OVERLAPPEDWINDOW;
    if (!notice->Create(m_hwnd, QStringLiteral("TOLV_PAY_NOTICE"), style, 0))
        return;
    notice->CenterWindow();
    notice->ShowWindow(true, true);
    m_alertWindow = std::move(notice);
    m_formMask->SetVisible(true);
}

void CMobileLoginUI::CloseAlert()
{
    if (!m_alertWindow)
        return;
    if (m_alertWindow->GetHWND())
        m_alertWindow->CloseForm(1);
    m_alertWindow.reset();
}

void CMobileLoginUI::OnAlertButton(bool ok)
{
    const std::string page = m_model.NeedCode() ? "sms_up_alert" : "new_sms_up_alert";
    if (ok && !m_model.NeedCode()) {
        MCountImpl::GetInstance().RecordClick(page, "send", false);
        if (auto *notice = dynamic_cast<LoginNoticeForm *>(m_alertWindow.get()))
            notice->ShowLoadingMask(true);
        DoLogin();
        return;
    }
    MCountImpl::GetInstance().RecordClick(page, ok ? "ok" : "close", false);
    CloseAlert();
    m_formMask->SetVisible(false);
}

// ---- Code requests ---------------------------------------------------------------------------

void CMobileLoginUI::RequestSms()
{
    RecordClick("get_sms");
    m_model.SetMobile(GetLoginMobile());
    std::string message;
    if (!m_model.CheckMobile(message)) {
        ShowMessage(FromUtf8(message));
        return;
    }
    m_sendSms->SetEnabled(false);
    m_model.GetUserInfo(Deliver<Model::TUserInfoRes>(&CMobileLoginUI::OnUserInfoResult));
}

void CMobileLoginUI::OnUserInfoResult(const Model::TUserInfoRes &result)
{
    if (result.code != 0)
        qbase::LogPrintHooked(6, kSource, __LINE__,
                              "mobile get user info failed, but continue, code=%d, msg=%s",
                              result.code, result.message.c_str());
    const bool registered = result.code == 0 && result.response.registered;
    ShowPrivacyPrompt(QStringLiteral("拒绝"), QStringLiteral("同意"), registered,
                      [alive = std::weak_ptr<bool>(m_alive), this](bool agreed) {
                          if (!alive.lock())
                              return;
                          if (agreed)
                              RequestSmsAfterConsent();
                          else
                              m_sendSms->SetEnabled(true);
                      });
}

void CMobileLoginUI::RequestSmsAfterConsent()
{
    ShowMessage(QString());
    m_sendSms->SetEnabled(false);
    m_vcodeEdit->SetFocus();
    m_model.GetSms(Deliver<Model::TGetSmsRes>(&CMobileLoginUI::OnGetSmsResult));
}

void CMobileLoginUI::RequestSms2()
{
    if (CLabelUI *line = VisibleMessageLine())
        line->SetText(QString());
    m_sendSms2->SetEnabled(false);
    m_vcodeEdit2->SetFocus();
    m_model.SetMobile(GetLoginMobile());
    if (!m_verifyWithUser && m_verifyBySmsLogin)
        m_model.GetSms(Deliver<Model::TGetSmsRes>(&CMobileLoginUI::OnGetSmsResult));
    else
        m_model.GetSms2(Deliver<Model::TGetSms2Res>(&CMobileLoginUI::OnGetSms2Result));
}

void CMobileLoginUI::OnGetSmsResult(const Model::TGetSmsRes &result)
{
    HandleCodeResult(result.code, result.message, result.response, false);
}

void CMobileLoginUI::OnGetSms2Result(const Model::TGetSms2Res &result)
{
    HandleCodeResult(result.code, result.message, result.response, true);
}

void CMobileLoginUI::HandleCodeResult(int code, const std::string &message,
                                      const MobileLoginGetSmsResponse &reply, bool secondKind)
{
    if (m_form)
        m_form->ShowBusy(false);
    m_model.SetNeedCode(true);
    auto enableButtons = [&] {
        m_sendSms2->SetEnabled(true);
        if (!secondKind)
            m_sendSms->SetEnabled(true);
    };
    if (code == 1373) {
        enableButtons();
        const ReplySms &sms = reply.reply_sms;
        m_model.SetNeedCode(sms.need_code);
        m_model.SetUpSms(sms.upsms_ticket, sms.content);
        if (!secondKind)
            MCountImpl::GetInstance().RecordPage(sms.need_code ? "sms_up_alert" : "new_sms_up_alert",
                                                 false);
        const QString content = FromUtf8(sms.content);
        const QString number = FromUtf8(sms.number);
        if (sms.need_code) {
            const Texts texts = GetSmsUpTexts(content, number);
            ShowSmsUpAlert(kUpSmsAlertId, texts.message, texts.confirm);
        } else {
            ShowSmsUpAlert(kUpSmsAlertId, FillSmsUpTips(FromUtf8(sms.tips), content, number),
                           QStringLiteral("已发送"));
        }
        return;
    }
    if (code == 1343) {
        ShowFrozenPrompt();
        return;
    }
    if (code == 1304) {
        ShowLockedPrompt();
        return;
    }
    if (code != 0) {
        enableButtons();
        ShowMessage(FromUtf8(message));
        return;
    }
    if (secondKind || m_verifyBySmsLogin)
        StartCountdown(m_sendSms2, m_countdown2, kSms2Timer);
    else
        StartCountdown(m_sendSms, m_countdown, kSmsTimer);
}

// ---- Sign-ins --------------------------------------------------------------------------------

void CMobileLoginUI::DoLogin()
{
    std::string message;
    auto refuse = [&] {
        ShowMessage(FromUtf8(message));
    };
    if (m_loginBtn->IsVisible() && GetCurrentPage() == kPageInput) {
        m_model.SetMobile(GetLoginMobile());
        if (!m_model.CheckMobile(message))
            return refuse();
        if (m_passwordMode) {
            m_model.SetPassword(ToUtf8(m_mobilePwd->GetText()));
            if (!m_model.CheckPassword(message))
                return refuse();
        } else if (m_model.NeedCode()) {
            m_model.SetSmsCode(ToUtf8(m_vcodeEdit->GetText()));
            if (!m_model.CheckSmsCode(message))
                return refuse();
        } else {
            m_model.SetSmsCode({});
        }
        ShowPrivacyPrompt(QStringLiteral("拒绝"), QStringLiteral("同意并登录"), true,
                          [alive = std::weak_ptr<bool>(m_alive), this](bool agreed) {
                              if (alive.lock() && agreed)
                                  LoginAfterConsent();
                          });
        return;
    }
    if (GetCurrentPage() == kPageSmsVerify) {
        if (m_model.NeedCode()) {
            m_model.SetSmsCode(ToUtf8(m_vcodeEdit2->GetText()));
            if (!m_model.CheckSmsCode(message))
                return refuse();
        } else {
            m_model.SetSmsCode({});
        }
        m_loginMsg2->SetText(QString());
        if (m_form)
            m_form->ShowBusy(true);
        if (!m_verifyWithUser && m_verifyBySmsLogin)
            m_model.SmsLogin(Deliver<Model::TSmsLoginRes>(&CMobileLoginUI::OnSmsLoginResult));
        else
            m_model.Sms2Verify(Deliver<Model::TSms2VerifyRes>(&CMobileLoginUI::OnSms2VerifyResult));
        return;
    }
    if (GetCurrentPage() == kPageSetPassword) {
        m_model.SetPassword(ToUtf8(m_mobilePwd2->GetText()));
        if (!m_model.CheckPassword(message))
            return refuse();
        m_loginMsg3->SetText(QString());
        if (m_form)
            m_form->ShowBusy(true);
        m_model.SetPwd(Deliver<Model::TSetPwdRes>(&CMobileLoginUI::OnSetPwdResult));
    }
}

void CMobileLoginUI::LoginAfterConsent()
{
    m_loginMsg->SetText(QString());
    if (m_form)
        m_form->ShowBusy(true);
    if (m_passwordMode)
        m_model.PwdLogin(Deliver<Model::TPwdLoginRes>(&CMobileLoginUI::OnPwdLoginResult));
    else if (m_otherMobileMode)
        m_model.SmsLogin(Deliver<Model::TSmsLoginRes>(&CMobileLoginUI::OnSmsLoginResult));
    else
        m_model.SmsRelatedLogin(
            Deliver<Model::TSmsRelatedLoginRes>(&CMobileLoginUI::OnSmsRelatedLoginResult));
}

void CMobileLoginUI::FinishWithTicket(const std::string &ticket, const std::string &relationId,
                                      bool isRelatedLogin, int relatedType, bool isFromConfirmPage)
{
    if (m_form)
        m_form->ShowBusy(true);
    Model::Completion<Model::TSmsLoginRes> deliver
        = Deliver<Model::TSmsLoginRes>(&CMobileLoginUI::OnSmsLoginResult);
    m_model.Finish(ticket, relationId, isFromConfirmPage, m_notRemindAgain->IsSelected(),
                   [deliver = std::move(deliver), isRelatedLogin, relatedType](Model::TSmsLoginRes record) {
                       record.isRelatedLogin = isRelatedLogin;
                       record.relatedType = relatedType;
                       deliver(std::move(record));
                   });
}

void CMobileLoginUI::OnPwdLoginResult(const Model::TPwdLoginRes &result)
{
    if (m_form)
        m_form->ShowBusy(false);
    const MobileLoginVerifyPwdResponse &reply = result.response;
    switch (result.code) {
    case 0:
        if (reply.verify_status.need_sms == 1) {
            ShowSmsVerifyPage(false);
            return;
        }
        ReportVerifyStatus(reply.verify_status);
        m_loginKind = 1;
        FinishLogin(0, reply.user);
        return;
    case 1304: ShowLockedPrompt(); return;
    case 1343: ShowFrozenPrompt(); return;
    case 1395: ShowVerifyPageWithMessage(FromUtf8(result.message)); return;
    case 1504: ShowOldOwnerPage(reply.gm_url, reply.account_help_url, true); return;
    default: ShowMessage(FromUtf8(result.message)); return;
    }
}

void CMobileLoginUI::OnSmsLoginResult(const Model::TSmsLoginRes &result)
{
    if (m_form)
        m_form->ShowBusy(false);
    const MobileLoginFinishResponse &reply = result.response;
    switch (result.code) {
    case 1343: ShowFrozenPrompt(); return;
    case 1304: ShowLockedPrompt(); return;
    case 1431:
        if (m_form)
            m_form->OnRelatedLoginRequired(result);
        return;
    case 1504: ShowNewOwnerPage(reply.gm_url); return;
    default: break;
    }
    m_pendingTicket.clear();
    m_pendingRelationId.clear();
    if (result.code != 0) {
        if (m_form && m_form->CurrentPage() == LoginForm::kPageRelatedAccount)
            m_form->ShowAlert(QStringLiteral("提示"), FromUtf8(result.message), QString(),
                              QStringLiteral("确定"), [](bool) {});
        else
            ShowMessage(FromUtf8(result.message));
        return;
    }
    if (reply.force_pwd) {
        ShowSetPasswordPage();
        return;
    }
    ReportVerifyStatus(reply.verify_status);
    m_loginKind = 2;
    User user = reply.user;
    user.is_related_mobile_number_login = result.isRelatedLogin;
    if (result.isRelatedLogin)
        user.user_typed_username.clear();
    if (!user.welcome_extra_msg.empty() && m_form) {
        m_form->ShowToastThen(FromUtf8(user.welcome_extra_msg), kWelcomeMs,
                              [alive = std::weak_ptr<bool>(m_alive), this, user] {
                                  if (alive.lock())
                                      FinishLogin(0, user);
                              });
        return;
    }
    FinishLogin(0, user);
}

void CMobileLoginUI::OnSmsRelatedLoginResult(const Model::TSmsRelatedLoginRes &result)
{
    if (m_form)
        m_form->ShowBusy(false);
    const MobileLoginVerifySmsResponse &reply = result.response;
    if (result.code == 1343)
        return ShowFrozenPrompt();
    if (result.code == 1304)
        return ShowLockedPrompt();
    if (result.code != 0)
        return ShowMessage(FromUtf8(result.message));
    m_loginKind = 2;
    if (reply.related_accounts.empty()) {
        m_pendingTicket = reply.ticket;
        m_pendingRelationId.clear();
        FinishWithTicket(reply.ticket, {}, false, 0, false);
        CloseAlert();
        m_formMask->SetVisible(false);
        return;
    }
    CloseAlert();
    if (m_form)
        m_form->ShowRelatedAccounts(reply);
}

void CMobileLoginUI::OnSms2VerifyResult(const Model::TSms2VerifyRes &result)
{
    if (result.code == 0) {
        User user = result.response.user;
        user.user_typed_username = m_model.Mobile();
        ReportVerifyStatus(result.response.verify_status);
        FinishLogin(0, user);
    } else if (result.code == 1343) {
        ShowFrozenPrompt();
    } else if (result.code == 1304) {
        ShowLockedPrompt();
    } else {
        ShowMessage(FromUtf8(result.message));
    }
}

void CMobileLoginUI::OnSetPwdResult(const Model::TSetPwdRes &result)
{
    if (result.code == 0)
        FinishLogin(0, m_model.GetUser());
    else if (result.code == 1343)
        ShowFrozenPrompt();
    else if (result.code == 1304)
        ShowLockedPrompt();
    else
        ShowMessage(FromUtf8(result.message));
}

void CMobileLoginUI::ReportVerifyStatus(const VerifyStatus &status)
{
    if (m_form)
        m_form->ReportVerifyStatus(status);
}

void CMobileLoginUI::FinishLogin(int result, User user)
{
    CloseAlert();
    const int method = user.is_related_mobile_number_login ? user.login_type
                       : m_otherMobileMode                  ? 14
                                                            : 7;
    user.user_login_method = method;
    if (result == 0) {
        if (m_rememberUser->IsSelected()) {
            User stored = user;
            const bool keepToken = m_rememberPwd->IsSelected() && !m_rememberPwdNeverKept;
            if (!keepToken)
                stored.token.clear();
            SaveRecentUser(stored, keepToken);
            if (keepToken)
                SaveNeedAutoTokenLogin(true);
            if (m_form)
                m_form->NoteUserRemembered();
        }
        SavePreviousLoginMethod(method);
    }
    if (m_form)
        m_form->FinishLogin(method, result, user, m_loginKind);
}

// ---- Pages -----------------------------------------------------------------------------------

void CMobileLoginUI::ShowSmsVerifyPage(bool mandatory)
{
    m_verifyBySmsLogin = mandatory;
    SelectPage(kPageSmsVerify);
    if (m_form)
        m_form->PrepareSecondaryPage();
    m_mobileSkip->SetVisible(!mandatory);
    if (mandatory) {
        if (CControlUI *placeholder = FindChild(this, QStringLiteral("_paddinghasproblembtn2"))) {
            QMargins padding = m_mobileProblem2->GetPadding();
            padding.setLeft(placeholder->GetPadding().left());
            m_mobileProblem2->SetPadding(padding);
        }
    }
    m_verifyHint->SetText(FillPlaceholders(QStringLiteral("请验证手机号 %s，确保账号正常使用。"),
                                           {GetDisplayAccount()}));
}

void CMobileLoginUI::ShowSetPasswordPage()
{
    SelectPage(kPageSetPassword);
    if (m_form)
        m_form->PrepareSecondaryPage();
    m_setPwdHint->SetText(FillPlaceholders(
        QStringLiteral("您的账号 %s 信息尚未完善，请尽快补充完整以保证账号安全。"), {GetDisplayAccount()}));
}

void CMobileLoginUI::ShowNewOwnerPage(const std::string &gmUrl)
{
    m_customerServiceUrl = gmUrl;
    SelectPage(kPageNewOwner);
    if (m_form) {
        m_form->PrepareSecondaryPage();
        m_form->SetReturnToMobile(true);
    }
    SetSceneName("mobile_conflict_new_owner");
}

void CMobileLoginUI::ShowOldOwnerPage(const std::string &gmUrl, const std::string &accountHelpUrl,
                                      bool backToMobile)
{
    m_customerServiceUrl = gmUrl;
    m_accountHelpUrl = accountHelpUrl;
    SelectPage(kPageOldOwner);
    if (m_form) {
        m_form->PrepareSecondaryPage();
        m_form->SetReturnToMobile(backToMobile);
    }
    SetSceneName("mobile_conflict_old_owner");
}

void CMobileLoginUI::VerifyAccountBySms(const User &user, const QString &message)
{
    m_verifyWithUser = true;
    m_model.SetUser(user);
    ShowSmsVerifyPage(true);
    if (!message.isEmpty())
        ShowMessage(message);
    m_rememberPwd->Selected(true, false);
}

void CMobileLoginUI::CompleteAccount(const User &user, const QString &message)
{
    m_model.SetUser(user);
    ShowSetPasswordPage();
    if (!message.isEmpty())
        ShowMessage(message);
    m_rememberPwd->Selected(true, false);
}

void CMobileLoginUI::VerifyMobile(const User &user, const VerifyStatus &status)
{
    m_model.SetUser(user);
    m_model.SetVerifyStatus(status);
    SetUserName(FromUtf8(user.client_username));
    SetUserData(FromUtf8(user.id));
    ShowSmsVerifyPage(false);
    m_rememberPwd->Selected(true, false);
}

void CMobileLoginUI::ShowVerifyPageWithMessage(const QString &message)
{
    ShowSmsVerifyPage(true);
    if (!message.isEmpty())
        ShowMessage(message);
}
