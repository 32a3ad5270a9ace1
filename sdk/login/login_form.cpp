#include "login_form.h"

#include "account_verify_success_form.h"
#include "age_tips_form.h"
#include "auto_complete_list.h"
#include "container.h"
#include "control_utils.h"
#include "controls.h"
#include "edit.h"
#include "form_tables.h"
#include "host_config.h"
#include "library_constants.h"
#include "loading_form.h"
#include "login_links.h"
#include "login_pages.h"
#include "mobile_login_ui.h"
#include "login_source.h"
#include "login_tip_form.h"
#include "mcount_impl.h"
#include "notice_wnd.h"
#include "page_recent_users.h"
#include "recent_user_page.h"
#include "related_account_pages.h"
#include "paint_manager.h"
#include "popup_list.h"
#include "qlog.h"
#include "qrcode_scanner_emphasizer.h"
#include "request_builders.h"
#include "system_util.h"
#include "time_util.h"
#include "tolv_data_storage.h"
#include "tolv_imp.h"
#include "text_convert.h"
#include "thirdparty_webview_login_form.h"
#include "toast_form.h"
#include "tolv_request.h"
#include "ui_defs.h"

#include <QLineEdit>
#include <QWidget>

#include <algorithm>

using namespace Tolv_DuiLib;
using Tolv::Login::Pelv::Model;

namespace {

constexpr const char *kSource = login_log::kLoginForm;
constexpr int kVersionClickWindowMs = 3000;
constexpr int kVersionClicks = 5;
constexpr int kShowNormal = 1;

// The analytics page name of the window, shared by the pages.
std::string &PageName()
{
    static std::string name = "pelv_login";
    return name;
}

// The version label's click count and the start of its window (process-wide).
struct VersionClicks
{
    int count = 0;
    std::uint32_t start = 0;
};
VersionClicks &VersionClickState()
{
    static VersionClicks state;
    return state;
}

QString FromUtf8(const std::string &text)
{
    return QString::fromStdString(text);
}

std::string ToUtf8(const QString &text)
{
    return text.toStdString();
}

// "switch" page names that are recorded as page views.
const char *RecordedPageName(int page)
{
    switch (page) {
    case LoginForm::kPageQrCode: return "qrcode_login";
    case LoginForm::kPageTokenLogin:
    case LoginForm::kPageRecentUser: return "token_login";
    case LoginForm::kPageSelectPlatform: return "select_platform";
    case LoginForm::kPageRelatedAccount: return "relate_login_select";
    default: return nullptr;
    }
}

// The translated warning, or its built-in text without a translation.
QString RememberPasswordWarning()
{
    const std::u16string text = CTolvImp::GetInstance().TranslateText(u"remember_password_warn");
    return text.empty() || text == u"remember_password_warn"
               ? QStringLiteral("请不要在网吧或者公共电脑上勾选此选项")
               : QString::fromStdU16String(text);
}

std::string LoginTypeNameOf(int method)
{
    return LoginTypeName(method);
}

} // namespace

std::atomic<LoginForm *> LoginForm::s_current{nullptr};

const NotifyRow kLoginRows[] = {kNotifyEndRow};
const NotifyTable LoginForm::kNotifyTable{&CNotifyPump::kNotifyTable, kLoginRows};

LoginForm::LoginForm()
    : m_keyboardHook([this] { return ProtectedEdits(); }, &LoginForm::InsertHookedChar)
{
    m_pelvModel.SetExecutor([this](Model::Task task) { PostToNetThread(std::move(task)); });
}

LoginForm::~LoginForm()
{
    if (m_ageTipsForm && m_ageTipsForm->GetHWND())
        m_ageTipsForm->CloseForm(1);
    m_ageTipsForm.reset();
    if (m_loadingForm && m_loadingForm->GetHWND())
        m_loadingForm->CloseForm(1);
    m_loadingForm.reset();
    if (m_pelvSwitchTipForm && m_pelvSwitchTipForm->GetHWND())
        m_pelvSwitchTipForm->CloseForm(1);
    m_pelvSwitchTipForm.reset();
    if (m_policyTipForm && m_policyTipForm->GetHWND())
        m_policyTipForm->CloseForm(1);
    m_policyTipForm.reset();
    LoginForm *self = this;
    s_current.compare_exchange_strong(self, nullptr);
    m_keyboardHook.Set(false);
    StopNetThreadsOnly();
}

QString LoginForm::GetWindowClassName() const
{
    return FormClass::WindowClassName(FormClass::kLoginForm);
}

QString LoginForm::GetLayoutFile() const
{
    return FormClass::LayoutFile(FormClass::kLoginForm);
}

void LoginForm::AdjustOffset(int &x, int &y)
{
    const CTolvImp::LoginFormOffset offset = CTolvImp::GetInstance().GetLoginFormOffset();
    x += offset.left;
    y += offset.top;
}

void LoginForm::OnLoginFinished(const Tolv::Login::Mobile::Model &model, int kind,
                                const QString &text1, const QString &text2, ResultCallback callback)
{
    m_pendingCoreTask = PendingCoreTask{model, kind, text1, text2, std::move(callback)};
}

void LoginForm::SetReloginUser(const User &user)
{
    m_pendingTokenUser = user;
    m_hasPendingTokenUser = true;
}

void LoginForm::SetPendingPlatformRequest(const User &user, PlatformCallback callback)
{
    m_pendingPlatformUser = user;
    m_platformCallback = std::move(callback);
    m_hasPendingPlatformRequest = true;
}

void LoginForm::SetTokenLoginUserId(const std::string &id)
{
    m_tokenLoginUserId = id;
    m_tokenLoginRequested = true;
}

// ---- Start-up -------------------------------------------------------------------------------

bool LoginForm::BindControls()
{
    struct Binding
    {
        const char *name;
        std::function<bool(CControlUI *)> bind; // false when the kind does not match
    };
    const auto any = [](CControlUI *&slot) {
        return [&slot](CControlUI *c) { return (slot = c) != nullptr; };
    };
    const auto kind = [](auto *&slot) {
        return [&slot](CControlUI *c) {
            slot = dynamic_cast<std::remove_reference_t<decltype(slot)>>(c);
            return slot != nullptr;
        };
    };
    const Binding table[] = {
        {"container", any(m_container)},
        {"pelv_and_mobile_container", kind(m_pelvAndMobile)},
        {"mobile_login_container", kind(m_mobilePanel)},
        {"pelvinputblock", any(m_pelvInputBlock)},
        {"pelv_mobile_switch", kind(m_pelvMobileSwitch)},
        {"pelvedit", kind(m_pelvEdit)},
        {"pwdedit", kind(m_pwdEdit)},
        {"showpelvpwd", any(m_showPelvPwd)},
        {"pelvlist", kind(m_pelvList)},
        {"switch", kind(m_switch)},
        {"switchtipqrcode", kind(m_switchTipQrCode)},
        {"switchtippelv", kind(m_switchTipPelv)},
        {"switchbtn", kind(m_switchBtn)},
        {"loginmsg", kind(m_loginMsg)},
        {"remember_user", kind(m_rememberUser)},
        {"remember_pwd", kind(m_rememberPwd)},
        {"forgetpwdbtn", kind(m_forgetPwdBtn)},
        {"loginbtn", kind(m_loginBtn)},
        {"qrcode", any(m_qrCode)},
        {"qrcode_icon", any(m_qrCodeIcon)},
        {"loadinganim", any(m_loadingAnim)},
        {"qrcode_scanners_container", any(m_qrScannersContainer)},
        {"qrcode_icons_container", kind(m_qrIconsContainer)},
        {"qrcode_hint_label", kind(m_qrHintLabel)},
        {"scanner_icon_tip", kind(m_scannerIconTip)},
        {"closebtn", kind(m_closeBtn)},
        {"backbtn", kind(m_backBtn)},
        {"pelvdropdown", kind(m_pelvDropdown)},
        {"pelvdropdownback", kind(m_pelvDropdownBack)},
        {"pelv_history_list", kind(m_pelvHistoryList)},
        {"mobile_history_list", kind(m_mobileHistoryList)},
        {"mobile_history_dropdown", kind(m_mobileHistoryDropdown)},
        {"mobile_history_dropdownback", kind(m_mobileHistoryDropdownBack)},
        {"thirdparty_login_entries", kind(m_thirdPartyEntries)},
        {"userpolicybg", any(m_userPolicyBg)},
        {"agreeuserpolicy", kind(m_agreeUserPolicy)},
        {"service_privacy_container", kind(m_servicePrivacyContainer)},
        {"service_privacy_box", kind(m_servicePrivacyBox)},
        {"pelv_privacy", kind(m_pelvPrivacy)},
        {"mobile_service_privacy", kind(m_mobileServicePrivacy)},
        {"platform_selection_hbox", kind(m_platformHbox)},
        {"platform_selection_btn_ios", any(m_platformIos)},
        {"platform_selection_btn_android", any(m_platformAndroid)},
        {"platform_selection_btn_harmony", any(m_platformHarmony)},
        {"otpcodeedit", kind(m_otpCodeEdit)},
        {"otploginmsg", kind(m_otpLoginMsg)},
        {"otploginbtn", kind(m_otpLoginBtn)},
        {"qrcode_download_guide_placeholder", any(m_qrGuidePlaceholder)},
        {"qrcode_download_guide_text", kind(m_qrGuideText)},
        {"qrcode_download_guide_link", kind(m_qrGuideLink)},
        {"recent_user_page", kind(m_recentUserPage)},
        {"related_account_page", kind(m_relatedAccountPage)},
        {"related_account_verify_email_page", kind(m_relatedVerifyEmailPage)},
        {"loginformmask", kind(m_mask)},
        {"toastwrapper", kind(m_toastWrapper)},
        {"mouseblocker", any(m_mouseBlocker)},
    };
    for (const Binding &row : table) {
        if (!row.bind(m_pm.FindControl(QLatin1String(row.name)))) {
            qbase::LogPrintHooked(6, kSource, __LINE__, "ctrl missed [%s]", row.name);
            return false;
        }
    }
    return true;
}

void LoginForm::InitWindow()
{
    MCountImpl::GetInstance().RecordSimpleEvent("login_start", false);
    PageName() = "pelv_login";
    if (!BindControls()) {
        CloseForm(1);
        return;
    }
    m_toast.Bind(m_toastWrapper, m_pm.FindSubControlByName(m_toastWrapper, QStringLiteral("toast")),
                 m_mouseBlocker, kToastTimer);

    CTolvImp &core = CTolvImp::GetInstance();
    GameConfig config;
    std::string error;
    const bool haveConfig = core.GetGameConfig(config, error, false);
    m_mobilePanel->Init(GetHWND(), this, int(GetFormFlags()), false,
                        haveConfig && config.limit_device_send_sms_enabled);
    m_mobilePanel->SetPosters([this](std::function<void()> task) { PostToNetThread(std::move(task)); },
                              [this](std::function<void()> task) { PostToUiThread(std::move(task)); });

    m_pwdEdit->SetPasswordMode(true);
    const int remember = core.GetIntOption("tolv_option_remember_account_in_login");
    m_rememberUser->Selected(remember == 1 || remember == 2, false);
    m_rememberPwd->Selected(remember == 2, false);
    m_closeBtn->SetVisible(core.GetIntOption("tolv_option_hide_close_in_login") == 0);
    m_rememberUser->SetVisible(!AccountOptionHidden());
    m_rememberPwd->SetVisible(!PasswordOptionHidden());
    m_agreeUserPolicy->Selected(haveConfig && config.privacy_default, false);

    LoadRememberedUsers();

    AddVirtualWnd(QStringLiteral("page_recent_user"), m_recentUserPage);
    AddVirtualWnd(QStringLiteral("page_related_account"), m_relatedAccountPage);
    AddVirtualWnd(QStringLiteral("page_related_account_verfiy_email"), m_relatedVerifyEmailPage);
    m_recentUserPage->Init(this);
    m_relatedAccountPage->Init(this, m_mobilePanel);
    m_relatedVerifyEmailPage->Init(this);
    InitRememberedUsers();

    const bool contextMenu = core.GetIntOption("tolv_option_disable_edit_contextmenu") == 0;
    const bool copyPaste = core.GetIntOption("tolv_option_enable_edit_copy_paste_cut") != 0;
    for (CEditUI *edit : ProtectedEdits()) {
        edit->SetEnableContextMenu(contextMenu);
        edit->SetEnableCopy(copyPaste);
        edit->SetEnablePaste(copyPaste);
        edit->SetEnableCut(copyPaste);
    }

    s_current = this;
    SetKeyboardHook(true);
    PostToNetThread([this] { GetLoginMethod(); });
    PostToUiThread([this] { ShowLoadingForm(); });
}

// "remember_pwd" hidden and not pre-selected: accounts are remembered without their tokens.
bool LoginForm::AccountOnlyMode() const
{
    return PasswordOptionHidden()
        && CTolvImp::GetInstance().GetIntOption("tolv_option_remember_account_in_login") != 2;
}

bool LoginForm::PasswordOptionHidden() const
{
    const int save = CTolvImp::GetInstance().GetIntOption("tolv_option_save_account_in_login");
    return save == 0 || save == 1;
}

bool LoginForm::AccountOptionHidden() const
{
    const int save = CTolvImp::GetInstance().GetIntOption("tolv_option_save_account_in_login");
    return save == 0 || save == 3;
}

void LoginForm::LoadRememberedUsers()
{
    LoadRecentUsers(m_rememberedUsers);
    std::reverse(m_rememberedUsers.begin(), m_rememberedUsers.end());
    if (!AccountOnlyMode())
        return;
    const auto kept = [](const User &user) {
        const int kind = user.user_login_method;
        return kind == 1 || kind == 7 || kind == 17 || kind == 14;
    };
    for (User &user : m_rememberedUsers) {
        if (!kept(user)) {
            DeleteStoredUser(user.id);
        } else if (!user.token.empty()) {
            user.token.clear();
            SaveStoredUser(user);
        }
    }
    m_rememberedUsers.erase(
        std::remove_if(m_rememberedUsers.begin(), m_rememberedUsers.end(),
                       [&](const User &user) { return !kept(user); }),
        m_rememberedUsers.end());
}

// ---- Pages ----------------------------------------------------------------------------------

int LoginForm::CurrentPage() const
{
    return m_switch ? m_switch->GetCurSel() : -1;
}

bool LoginForm::HasRememberedUserOfKind(std::initializer_list<int> kinds) const
{
    return std::any_of(m_rememberedUsers.begin(), m_rememberedUsers.end(), [&](const User &u) {
        return std::find(kinds.begin(), kinds.end(), u.user_login_method) != kinds.end();
    });
}

void LoginForm::ShowTab(int page, bool resize)
{
    if (const char *name = RecordedPageName(page)) {
        PageName() = name;
        MCountImpl::GetInstance().RecordPage(name, false);
    }
    m_switch->SelectItem(page);
    if (resize)
        FitDialogSize(page);
    if (m_emphasizer)
        m_emphasizer->CancelEmphasizeTimer();
    PostPolicyTipUpdate(false);

    CTolvImp &core = CTolvImp::GetInstance();
    const int remember = core.GetIntOption("tolv_option_remember_account_in_login");
    UpdateBackButton(!m_rememberedUsers.empty() && (remember != 0 || !PasswordOptionHidden()));

    if (page == kPageAccount) {
        UpdateHistoryDropdowns();
        UpdateAgreementRow(m_pelvAndMobile->GetCurSel());
    }

    const bool computer = page == kPageQrCode || page == kPageResult;
    m_switchBtn->SetNormalImage(computer ? QStringLiteral("img/computer_normal.png")
                                         : QStringLiteral("img/qrcode_normal.png"));
    m_switchBtn->SetHotImage(computer ? QStringLiteral("img/computer_hover.png")
                                      : QStringLiteral("img/qrcode_hover.png"));
    m_switchBtn->SetPushedImage(computer ? QStringLiteral("img/computer_pressed.png")
                                         : QStringLiteral("img/qrcode_pressed.png"));

    const int tipStyle = core.GetIntOption("tolv_option_switch_login_method_tip_style");
    if (tipStyle != 1) {
        m_switchTipPelv->SetVisible(false);
        m_switchTipQrCode->SetVisible(false);
        if (m_pelvSwitchTipForm && m_pelvSwitchTipForm->GetHWND())
            m_pelvSwitchTipForm->HideTip();
    } else if (page == kPageQrCode) {
        UpdateSwitchTip(1);
    } else if (page == kPageAccount) {
        if (m_switchBtn->IsVisible()) {
            m_switchTipPelv->SetVisible(false);
            m_switchTipQrCode->SetVisible(true);
        }
        if (m_userPolicyBg->IsVisible())
            m_switchTipQrCode->SetVisible(false);
    }

    ApplyPageBackground(page);
    if (page == kPageResult) {
        if (CControlUI *refresh = m_pm.FindControl(QStringLiteral("errorrefresh")))
            refresh->SetVisible(true);
    }
}

void LoginForm::SelectPelvTab()
{
    ShowTab(kPageAccount, true);
    m_pelvAndMobile->SelectItem(0);
    UpdateAgreementRow(0);
    if (auto *option = dynamic_cast<COptionUI *>(m_pm.FindControl(QStringLiteral("pelvmobileoption1"))))
        option->Selected(true, false);
    m_loginBtn->SetFocus();
}

void LoginForm::SelectMobileTab()
{
    ShowTab(kPageAccount, true);
    UpdateAgreementRow(1);
    m_pelvAndMobile->SelectItem(1);
    if (auto *option = dynamic_cast<COptionUI *>(m_pm.FindControl(QStringLiteral("pelvmobileoption2"))))
        option->Selected(true, false);
    m_mobilePanel->SetFocus();
}

void LoginForm::UpdateAgreementRow(int tab)
{
    const QMargins padding = m_servicePrivacyContainer->GetPadding();
    m_servicePrivacyContainer->SelectItem(tab);
    CTextUI *text = tab == 1 ? m_mobileServicePrivacy : m_pelvPrivacy;
    if (tab == 1) {
        PageName() = m_mobilePanel->GetScene();
        MCountImpl::GetInstance().RecordPage(PageName(), false);
        m_agreeUserPolicy->SetVisible(true);
    } else {
        if (PageName() != "pelv_login") {
            PageName() = "pelv_login";
            MCountImpl::GetInstance().RecordPage(PageName(), false);
        }
    }
    const int width = m_servicePrivacyContainer->GetFixedWidth() > 0
                          ? m_servicePrivacyContainer->GetFixedWidth()
                          : m_servicePrivacyContainer->GetPos().width();
    const QSize size = text->EstimateSize(QSize(std::max(width, 1), 9999));
    const QMargins checkPadding = m_agreeUserPolicy->GetPadding();
    m_userPolicyBg->SetFixedWidth(size.width() + m_agreeUserPolicy->GetFixedWidth()
                                  + checkPadding.left() + padding.left() + padding.right());
    m_userPolicyBg->SetFixedHeight(size.height() + padding.top() + padding.bottom());
    m_agreementTextHeight = size.height();
    PostPolicyTipUpdate(false);
}

void LoginForm::UpdateBackButton(bool wanted)
{
    if (!m_backBtn)
        return;
    const int page = CurrentPage();
    bool show = false;
    if (page == kPageQrCode) {
        show = wanted;
    } else if (page == kPageAccount) {
        const int state = m_mobilePanel->GetCurrentPage();
        show = wanted
               && (m_pelvAndMobile->GetCurSel() == 0 || state == 0 || state == 3 || state == 4);
    }
    m_backBtn->SetVisible(show);
}

void LoginForm::ApplyPageBackground(int page)
{
    switch (page) {
    case kPageAccount:
    case kPageQrCode:
    case kPageSelectPlatform:
        m_container->SetBkImage(QStringLiteral("img/pic_bg.png"));
        break;
    case kPageResult:
    case kPageLoading:
        m_container->SetBkImage(QStringLiteral("img/pic_bg_none.png"));
        break;
    case kPageTokenLogin:
    case kPageRecentUser:
        m_container->SetBkImage(QStringLiteral("img/pic_bg_userlist.png"));
        break;
    default:
        break;
    }
}

void LoginForm::FitDialogSize(int page)
{
    const bool recent = page == kPageTokenLogin || page == kPageRecentUser;
    CControlUI *size = m_pm.FindControl(recent ? QStringLiteral("_dialog_size_for_recentuser")
                                               : QStringLiteral("_dialog_size_for_not_recentuser"));
    if (!size)
        return;
    const QMargins wanted = size->GetPadding();
    const QSize client(wanted.right(), wanted.bottom());
    if (GetWidget() && GetWidget()->size() != client)
        ResizeClient(client.width(), client.height());
}

void LoginForm::SetResultPage(const QString &title, const QString &message, bool success)
{
    if (!success)
        m_qrReady = false;
    if (CControlUI *icon = m_pm.FindControl(QStringLiteral("erroricon"))) {
        icon->SetBkImage(success ? QStringLiteral("img/pic_login_success.png")
                                 : QStringLiteral("img/pic_login_advise.png"));
    }
    if (CControlUI *t = m_pm.FindControl(QStringLiteral("errortitle")))
        t->SetText(title);
    if (CControlUI *m = m_pm.FindControl(QStringLiteral("errormsg")))
        m->SetText(message);
}

void LoginForm::ShowResultPage(const QString &title, const QString &message, bool success)
{
    ShowTab(kPageResult, true);
    SetResultPage(title, message, success);
}

void LoginForm::ShowErrorPage(const QString &title, const QString &message)
{
    ShowResultPage(title, message, false);
}

// ---- Shared operations ----------------------------------------------------------------------

void LoginForm::ShowMask(bool show, bool animate)
{
    if (!m_mask)
        return;
    if (!show) {
        m_mask->SetVisible(false);
        return;
    }
    if (GetWidget())
        m_mask->SetFloatPos(QRect(QPoint(0, 0), m_pm.GetInitSize()));
    m_mask->SetVisible(true);
    if (CControlUI *anim = m_pm.FindControl(QStringLiteral("maskwaitinganimation")))
        anim->SetVisible(animate);
}

void LoginForm::ShowToast(const QString &text)
{
    m_toast.Show(text);
}

void LoginForm::ShowToastFor(const QString &text, int ms)
{
    m_toast.ShowFor(text, ms);
}

void LoginForm::ShowToastThen(const QString &text, int ms, std::function<void()> done)
{
    m_toast.ShowThen(text, ms, std::move(done));
}

void LoginForm::UpdateSwitchTip(int state)
{
    if (state == 0) {
        m_switchTipPelv->SetVisible(false);
        m_switchTipQrCode->SetVisible(false);
        return;
    }
    const int tipStyle
        = CTolvImp::GetInstance().GetIntOption("tolv_option_switch_login_method_tip_style");
    if (!m_switchBtn->IsVisible() || tipStyle == 2)
        return;
    m_switchTipQrCode->SetVisible(false);
    if (!m_qrGuideText->GetText().isEmpty() || !m_qrGuideLink->GetText().isEmpty()) {
        if (!IsChildWindow()) {
            ShowPelvSwitchTipForm();
            if (m_pelvSwitchTipForm) {
                m_pelvSwitchTipForm->SetTipText(m_switchTipPelv->GetText());
                m_pelvSwitchTipForm->ShowTip();
            }
        }
        m_switchTipPelv->SetVisible(false);
        return;
    }
    m_switchTipPelv->SetVisible(true);
}

// Made once, hidden until UpdateSwitchTip shows it.
void LoginForm::ShowPelvSwitchTipForm()
{
    if (m_pelvSwitchTipForm)
        return;
    auto tip = std::make_unique<PelvSwitchtipForm>(*this);
    if (!tip->CreateTip(QStringLiteral("TOLV_PELV_SWiTCHTIP"))) {
        qbase::LogPrintHooked(6, kSource, __LINE__, "create pelv switch tip form fail");
        return;
    }
    tip->HideTip();
    m_pelvSwitchTipForm = std::move(tip);
}

void LoginForm::SetSwitchTipText(CLabelUI *label, const QString &text)
{
    if (!label || text.isEmpty())
        return;
    label->SetText(text);
    const int textWidth = MeasureText(label->GetFont(), text);
    const QRect old = label->GetPos();
    const int left = old.left() + old.width() - (textWidth + 20);
    if (left <= 0)
        return;
    QRect pos = old;
    pos.setLeft(left);
    pos.setWidth(textWidth + 20);
    label->SetPos(pos);
    label->SetFixedWidth(ToSkinUnits(&m_pm, textWidth + 20));
}

void LoginForm::SetKeyboardHook(bool install)
{
    m_keyboardHook.Set(install);
}

std::vector<CEditUI *> LoginForm::ProtectedEdits() const
{
    std::vector<CEditUI *> edits{m_pwdEdit, m_pelvEdit};
    if (m_mobilePanel && m_mobilePanel->IsVisible()) {
        for (CEditUI *edit : m_mobilePanel->ProtectedEdits())
            edits.push_back(edit);
    }
    return edits;
}

void LoginForm::InsertHookedChar(CEditUI *edit, QChar character)
{
    QLineEdit *line = edit->GetEditWindow();
    if (!line)
        return;
    const QString text = line->text();
    const int start = line->hasSelectedText() ? line->selectionStart() : line->cursorPosition();
    const int end = line->hasSelectedText() ? start + line->selectedText().size() : start;
    const QString changed = text.left(start) + character + text.mid(end);
    if (line->maxLength() < changed.size())
        return;
    edit->SetText(changed);
    line->setText(changed);
    line->setCursorPosition(start + 1);
    // A typed character changes the text as any edit does: the window hears of it.
    if (CPaintManagerUI *manager = edit->GetManager())
        manager->SendNotify(edit, QStringLiteral("textchanged"));
}

void LoginForm::OnVersionClick()
{
    CControlUI *label = m_pm.FindControl(QStringLiteral("versionlabel"));
    if (!label || label->IsVisible())
        return;
    VersionClicks &clicks = VersionClickState();
    const std::uint32_t now = qbase::CurrentClock().TickCount();
    if (clicks.count == 0 || now - clicks.start > std::uint32_t(kVersionClickWindowMs)) {
        clicks.count = 1;
        clicks.start = now;
        return;
    }
    if (++clicks.count < kVersionClicks)
        return;
    clicks.count = 0;
    label->SetVisible(true);
    QColor colour = Qt::black;
    if (QWidget *widget = GetWidget()) {
        const QPoint centre = label->GetPos().center();
        const QImage pixel = widget->grab(QRect(centre, QSize(1, 1))).toImage();
        if (!pixel.isNull())
            colour = pixel.pixelColor(0, 0);
    }
    const auto flip = [](int v) { return v <= 80 ? v + 80 : v - 80; };
    if (auto *text = dynamic_cast<CLabelUI *>(label))
        text->SetTextColor(qRgb(flip(colour.red()), flip(colour.green()), flip(colour.blue()))
                           | 0xFF000000u);
    label->SetText(FromUtf8(HostConfig::GetInstance().GetClientVersion()));
}

bool LoginForm::InitDevice(Device &device)
{
    std::string error;
    if (CTolvImp::GetInstance().GetDeviceInfo(device, error, true))
        return true;
    qbase::LogPrintHooked(8, kSource, __LINE__, "init device failed");
    PostToUiThread([this, error] { ShowLoginMessage(FromUtf8(error)); });
    return false;
}

// ---- Loading window -------------------------------------------------------------------------

void LoginForm::ShowLoadingForm()
{
    if (IsChildWindow()) {
        qbase::LogPrintHooked(14, kSource, __LINE__,
                              "LoginForm is child window, not show loading form");
        return;
    }
    qbase::LogPrintHooked(8, kSource, __LINE__, "Show LoadingForm");
    CloseLoadingForm();
    auto loading = std::make_unique<LoadingForm>();
    if (!loading->CreateOver(CTolvImp::GetInstance().FindGameMainWindow()))
        return;
    m_loadingForm = std::move(loading);
}

void LoginForm::CloseLoadingForm()
{
    qbase::LogPrintHooked(8, kSource, __LINE__, "Close LoadingForm");
    if (!m_loadingForm)
        return;
    if (m_loadingForm->GetHWND())
        m_loadingForm->CloseForm(1);
    m_loadingForm.reset();
}

// ---- Window ---------------------------------------------------------------------------------

LRESULT LoginForm::HandleMessage(UINT message, WPARAM wparam, LPARAM lparam)
{
    if (m_mobilePanel && m_mobilePanel->IsVisible()
        && m_mobilePanel->HandleMessage(message, wparam, lparam))
        return 0;
    if (m_pelvList && m_pelvList->IsVisible())
        m_pelvList->OnMessage(message, wparam, lparam);
    switch (message) {
    case WM_DESTROY:
        if (IsChildWindow() && m_pelvSwitchTipForm && m_pelvSwitchTipForm->GetHWND())
            m_pelvSwitchTipForm->CloseForm(1);
        break;
    case WM_SHOWWINDOW:
        if (wparam == 0) {
            qbase::LogPrintHooked(8, kSource, __LINE__,
                                  "LoginForm WM_SHOWWINDOW, wParam: %x, lParam: %x",
                                  unsigned(wparam), unsigned(lparam));
            if (!m_hideAllowed) {
                PostToUiThread([this] { ShowWindowBack(); });
                return 0;
            }
        }
        break;
    case WM_LBUTTONDOWN:
        CloseListsOutside(PointFromParam(lparam));
        if (CurrentPage() == kPageTokenLogin)
            m_recentUsersPage->OnMouseDown(PointFromParam(lparam));
        break;
    default:
        break;
    }
    return BaseForm::HandleMessage(message, wparam, lparam);
}

void LoginForm::ShowWindowBack()
{
    qbase::LogPrintHooked(8, kSource, __LINE__, "LoginForm block hide, hwnd: %x",
                          unsigned(GetHWND()));
    if (!m_hideAllowed)
        ShowWindow(true, true);
}

void LoginForm::CloseListsOutside(QPoint point)
{
    for (CPopupListUI *list : {static_cast<CPopupListUI *>(m_pelvHistoryList),
                               static_cast<CPopupListUI *>(m_mobileHistoryList)}) {
        if (list && list->IsVisible() && !list->GetPos().contains(point))
            list->Hide();
    }
}

void LoginForm::OnWinEvent(UINT event)
{
    qbase::LogPrintHooked(8, kSource, __LINE__, "LoginForm OnWinEvent: %x, hwnd: %x, parent_hwnd: %x",
                          event, unsigned(GetHWND()), unsigned(GetParentHandle()));
    if (event == kEventMinimizeStart || event == kEventHide) {
        m_hideAllowed = true;
        ShowWindow(false, false);
    } else if (event == kEventMinimizeEnd || event == kEventShow) {
        m_hideAllowed = false;
        ShowWindow(true, true);
    }
    BaseForm::OnWinEvent(event);
}

void LoginForm::ShowForm(bool modeless)
{
    m_showMode = modeless;
    const char *shown = m_holdShow ? "false" : "true";
    qbase::LogPrintHooked(8, kSource, __LINE__, "LoginForm show: %s", shown);
    if (!m_holdShow) {
        CloseLoadingForm();
        if (CTolvImp::GetInstance().IsDirectChannelMode()) {
            qbase::LogPrintHooked(14, kSource, __LINE__, "not show login form");
            m_hideAllowed = true;
            ShowWindow(false, false);
        } else {
            CenterWindow();
            BaseForm::ShowForm(modeless);
        }
        PostPolicyTipUpdate(false);
    }
    const QRect rect = GetWidget() ? GetWidget()->geometry() : QRect();
    qbase::LogPrintHooked(8, kSource, __LINE__,
                          "LoginForm hwnd: %x, rect: %d,%d,%d,%d, show: %s, WS_VISIBLE: %x",
                          unsigned(GetHWND()), rect.left(), rect.top(), rect.width(),
                          rect.height(), shown, unsigned(GetStyle() & WS_VISIBLE));
}

bool LoginForm::OnTimer(UINT id)
{
    if (id == kQrPollTimer && !m_qrPollInFlight.exchange(true)) {
        PostToPollThread(
            [this, uuid = m_qrUuid, status = m_qrLastStatus] { PollQrCode(uuid, status); });
        return true;
    }
    if (id == kEmphasisTimer && m_emphasizer) {
        m_emphasizer->OnEmphasizeTimer();
        return true;
    }
    return BaseForm::OnTimer(id);
}

bool LoginForm::OnKeyDown(WPARAM key, LPARAM)
{
    const int page = CurrentPage();
    const bool mobileTab = m_pelvAndMobile && m_pelvAndMobile->GetCurSel() == 1;
    if (key == VK_TAB) {
        if (page == kPageAccount && !mobileTab && m_pickedFromHistory) {
            m_pickedFromHistory = false;
            m_pwdEdit->SetFocus();
        } else if (!(page == kPageAccount && mobileTab && m_mobilePanel->FocusPending())) {
            m_pm.SetNextTabControl(true);
        }
        return true;
    }
    if (key != VK_RETURN)
        return false;
    if (page == kPageAccount) {
        if (!mobileTab) {
            if (!m_pelvHistoryList->IsVisible())
                StartAccountLogin();
        } else if (m_mobilePanel->IsInitialized() && !m_mobileHistoryList->IsVisible()) {
            m_mobilePanel->DoLogin();
        }
        MCountImpl::GetInstance().RecordClick(mobileTab ? "mobile_login" : "pelv_login", "login",
                                              false);
        return true;
    }
    if (page == kPageTokenLogin) {
        m_recentUsersPage->OnReturnKey();
        MCountImpl::GetInstance().RecordClick("token_login", "login", false);
        return true;
    }
    return false;
}

void LoginForm::OnFinalMessage(WindowHandle hwnd)
{
    // The window deletes itself below: the core's slot lets it go before anyone is told.
    CTolvImp::GetInstance().ForgetFormSlots(this);
    LoginCallbackParams result;
    result.code = m_resultCode;
    result.user = m_resultUser;
    result.platform_selected = m_platform;
    result.login_mode = m_loginMode;
    result.second_value = m_secondValue;
    if (m_pendingCoreTask && m_pendingCoreTask->callback) {
        m_pendingCoreTask->callback(result);
    } else if (m_hasPendingPlatformRequest && m_platformCallback) {
        m_platformCallback(result, m_resultCode != 0 ? "select platform cancel" : "");
    } else {
        CTolvImp::GetInstance().DeliverLoginResult(result);
    }
    m_keyboardHook.Set(false);
    LoginForm *self = this;
    s_current.compare_exchange_strong(self, nullptr);
    StopNetThreadsOnly();
    CTolvImp::GetInstance().ClearPendingLoginFlags();
    if (m_ageTipsForm && m_ageTipsForm->GetHWND())
        m_ageTipsForm->CloseForm(1);
    if (m_channelLoginForm) {
        m_channelLoginForm->SetResultCallback({});
        m_channelLoginForm->CloseForm(1);
    }
    CloseLoadingForm();
    BaseForm::OnFinalMessage(hwnd);
    delete this;
}

// ---- Notifications --------------------------------------------------------------------------

void LoginForm::RecordClick(const std::string &button) const
{
    MCountImpl::GetInstance().RecordClick(PageName(), button, false);
}

void LoginForm::SetPageName(const std::string &name)
{
    PageName() = name;
}

void LoginForm::Notify(TNotifyUI &msg)
{
    if (NotifyPump(msg))
        return;
    if (m_mobilePanel && m_mobilePanel->Notify(msg))
        return;
    CControlUI *sender = msg.pSender;
    const QString name = sender ? sender->GetName() : QString();
    const QString &type = msg.sType;
    if (name == QLatin1String("qrcode_scanner_item"))
        OnScannerItemEvent(msg);
    if (type == QLatin1String("link")) {
        OnLinkNotify(msg);
    } else if (type == QLatin1String("click")) {
        OnClick(sender);
    } else if (type == QLatin1String("textchanged")) {
        OnTextChanged(sender);
    } else if (type == QLatin1String("selectchanged")) {
        OnSelectChanged(sender);
    } else if (type == QLatin1String("mouseenter") && sender == m_switchBtn) {
        if (CurrentPage() != kPageAccount) {
            UpdateSwitchTip(1);
        } else if (m_switchBtn->IsVisible()
                   && CTolvImp::GetInstance().GetIntOption(
                          "tolv_option_switch_login_method_tip_style")
                          != 2) {
            m_switchTipPelv->SetVisible(false);
            m_switchTipQrCode->SetVisible(true);
        }
    } else if (type == QLatin1String("mouseleave") && sender == m_switchBtn
               && CTolvImp::GetInstance().GetIntOption("tolv_option_switch_login_method_tip_style")
                      != 1) {
        UpdateSwitchTip(0);
        if (m_pelvSwitchTipForm && m_pelvSwitchTipForm->GetHWND())
            m_pelvSwitchTipForm->HideTip();
    } else if (type == QLatin1String("setfocus") && sender == m_pwdEdit) {
        m_pelvList->SetVisible(false);
    } else if (type == QLatin1String("select_item") && sender == m_pelvList) {
        m_pelvList->SetVisible(false);
        m_pelvEdit->SetText(m_pelvList->GetSelectedText());
        m_pwdEdit->SetText(QString());
        m_pelvEdit->SetUserData(QString());
    } else if (type == QLatin1String("return")) {
        OnReturn();
    } else if ((type == QLatin1String("vkdown") || type == QLatin1String("vkup"))
               && sender == m_pelvEdit && m_pelvList->IsVisible()) {
        m_pelvList->MoveSelection(type == QLatin1String("vkdown"));
    } else if (type == QLatin1String("editwndinit") && sender == m_pelvEdit) {
        RecordClick("email");
        if (!m_pelvEdit->GetUserData().isEmpty()) {
            qbase::LogPrintHooked(14, kSource, __LINE__,
                                  "clear Pelv edit content since it's clientusername[%s]",
                                  ToUtf8(m_pelvEdit->GetText()).c_str());
            m_pelvEdit->SetTipValue(QString());
            const QString id = m_pelvEdit->GetUserData();
            m_pelvEdit->SetText(QString());
            m_pelvEdit->SetUserData(id);
        }
    } else if (type == QLatin1String("editwndinit") && sender == m_pwdEdit) {
        RecordClick("password");
    } else if (type == QLatin1String("editwnddestroy") && sender == m_pelvEdit) {
        if (m_pelvEdit->GetText().isEmpty())
            m_pelvEdit->SetTipValue(QStringLiteral("请输入邮箱"));
        const std::string id = ToUtf8(m_pelvEdit->GetUserData());
        const User *user = RememberedUser(id);
        if (!user && m_backupUser && !id.empty() && m_backupUser->id == id)
            user = m_backupUser.get();
        if (user && m_pelvEdit->GetText().isEmpty()) {
            qbase::LogPrintHooked(14, kSource, __LINE__,
                                  "fill back Pelv edit content with clientusername[%s]",
                                  user->client_username.c_str());
            m_pelvEdit->SetText(FromUtf8(user->client_username));
            m_pelvEdit->SetUserData(FromUtf8(id));
        }
    } else if (type == QLatin1String("editwndwmpaste")) {
        CTolvImp::GetInstance().CountPaste();
    }
}

void LoginForm::OnReturn()
{
    if (m_pelvList->IsVisible()) {
        m_pelvEdit->SetText(m_pelvList->GetSelectedText());
        m_pelvList->SetVisible(false);
        return;
    }
    if (m_loginBtn->IsVisible() && CurrentPage() == kPageAccount
        && m_pelvAndMobile->GetCurSel() == 0) {
        StartAccountLogin();
    } else if (m_otpLoginBtn->IsVisible() && CurrentPage() == kPageOtpCode) {
        SubmitOtpCode();
    } else if (CurrentPage() == kPageAccount && m_pelvAndMobile->GetCurSel() == 1
               && m_mobilePanel->IsInitialized() && !m_mobileHistoryList->IsVisible()) {
        m_mobilePanel->DoLogin();
    }
}

// "otploginbtn": the code belongs to the waiting remembered user in token-login mode, else to the
// account sign-in.
void LoginForm::SubmitOtpCode()
{
    if (m_tokenLoginMode)
        StartOtpTokenLogin();
    else
        StartAccountLogin();
}

void LoginForm::OnClick(CControlUI *sender)
{
    const QString name = sender ? sender->GetName() : QString();
    const auto is = [&](const char *n) { return name == QLatin1String(n); };
    if (is("loginbtn")) {
        RecordClick("login");
        StartAccountLogin();
    } else if (is("otploginbtn")) {
        SubmitOtpCode();
    } else if (is("switchbtn")) {
        m_pelvList->SetVisible(false);
        const int page = CurrentPage();
        if (page == kPageQrCode || page == kPageResult) {
            RecordClick("account_login");
            ShowTab(kPageAccount, true);
        } else {
            RecordClick("qrcode_login");
            StartQrCodeLogin();
        }
    } else if (is("errorrefresh")) {
        RetryFromResultPage();
    } else if (is("closebtn")) {
        RecordClick("close");
        FinishLogin(-1, 1, User(), kModeClosed);
    } else if (is("helpbtn")) {
        SafeOpenUrl(FromUtf8(LoginLinks::HelpUrl()).toStdU16String(), kShowNormal);
    } else if (is("registerbtn")) {
        RecordClick("register");
        m_pelvList->SetVisible(false);
        PostToNetThread([this] {
            Device device;
            const std::u16string url = InitDevice(device)
                                           ? RequestRegister2(device.id)
                                           : FromUtf8(TolvConstants::RegisterUrl()).toStdU16String();
            SafeOpenUrl(url, kShowNormal);
        });
    } else if (is("forgetpwdbtn")) {
        RecordClick("forget_pwd");
        SafeOpenUrl(FromUtf8(TolvConstants::FindPasswordUrl()).toStdU16String(), kShowNormal);
        m_pelvList->SetVisible(false);
    } else if (is("pelvautocompleteoption")) {
        m_pelvList->SetVisible(false);
        m_pelvEdit->SetText(sender->GetText());
        m_pwdEdit->SetText(QString());
        m_pelvEdit->SetUserData(QString());
    } else if (is("gameboxbtn")) {
        SafeOpenUrl(FromUtf8(LoginLinks::GameBoxUrl()).toStdU16String(), kShowNormal);
    } else if (is("versionbtn")) {
        m_pelvList->SetVisible(false);
        OnVersionClick();
    } else if (sender == m_pelvAndMobile) {
        m_pelvList->SetVisible(false);
    } else if (is("backbtn")) {
        RecordClick("return");
        if (m_returnToMobile) {
            m_returnToMobile = false;
            m_mobilePanel->SelectPage(CMobileLoginUI::kPageInput);
            SelectMobileTab();
        } else {
            ShowRecentUsersPage();
        }
    } else if (is("recentuser_othermethodbtn")) {
        RecordClick("other");
        ShowDefaultPage();
    } else if (is("pelvdropdown") || is("mobile_history_dropdown")) {
        OpenHistoryList(is("mobile_history_dropdown"));
    } else if (is("pelvdropdownback")) {
        m_pelvHistoryList->Hide();
    } else if (is("mobile_history_dropdownback")) {
        m_mobileHistoryList->Hide();
    } else if (is("third_party_wechat_login") || is("third_party_qq_login")
               || is("third_party_weibo_login") || is("third_party_corvanet_login")) {
        const int channel = is("third_party_wechat_login") ? 9
                            : is("third_party_qq_login")   ? 10
                            : is("third_party_weibo_login") ? 3
                                                            : 18;
        MCountImpl::GetInstance().RecordClick("more_login", std::to_string(channel), false);
        StartChannelLogin(channel);
    } else if (is("platform_selection_btn_ios")) {
        RecordClick("ios");
        SelectPlatform("ios");
    } else if (is("platform_selection_btn_android")) {
        RecordClick("android");
        SelectPlatform("ad");
    } else if (is("platform_selection_btn_harmony")) {
        RecordClick("harmony");
        SelectPlatform("hm");
    } else if (is("showpelvpwd")) {
        const bool hidden = m_pwdEdit->IsPasswordMode();
        m_pwdEdit->SetPasswordMode(!hidden);
        m_showPelvPwd->SetBkImage(hidden ? QStringLiteral("img/eye_open_normal.png")
                                         : QStringLiteral("img/eye_close_normal.png"));
    }
}

void LoginForm::OnTextChanged(CControlUI *sender)
{
    if (sender != m_pelvEdit)
        return;
    m_pelvList->Build();
    const QString text = m_pelvEdit->GetText();
    if (text.isEmpty()) {
        m_pelvList->SetVisible(false);
    } else if (m_pelvEdit->GetEditWindow() && m_pelvEdit->GetEditWindow()->hasFocus()) {
        m_pelvList->Filter(text);
        // An empty list would stay over the password box and take its clicks.
        if (!m_pelvList->OffersAny()) {
            m_pelvList->SetVisible(false);
        } else if (!m_pelvList->IsVisible()) {
            m_pelvList->ClearSelection();
            m_pelvList->SetVisible(true);
        }
    } else {
        m_pelvList->SetVisible(false);
    }
    m_pwdEdit->SetText(QString());
    m_pelvEdit->SetUserData(QString());
}

void LoginForm::OnCaptionMouseDown()
{
    if (m_pelvList && m_pelvList->IsVisible())
        m_pelvList->SetVisible(false);
    if (m_mobilePanel && m_mobilePanel->IsInitialized())
        m_mobilePanel->ShowCountryList(false);
}

LoginForm::RememberBoxes LoginForm::AccountRememberBoxes()
{
    return {m_rememberUser, m_rememberPwd, m_pelvEdit->GetUserData(),
            [this](const QString &text) { ShowLoginMessage(text); }};
}

LoginForm::RememberBoxes LoginForm::MobileRememberBoxes()
{
    return {m_mobilePanel->RememberUserOption(), m_mobilePanel->RememberPwdOption(),
            m_mobilePanel->GetUserData(), [this](const QString &text) { m_mobilePanel->ShowMessage(text); }};
}

void LoginForm::OnRememberPwdChanged(const RememberBoxes &boxes)
{
    CTolvImp &core = CTolvImp::GetInstance();
    const bool warn = core.GetIntOption("tolv_option_enable_remember_password_warn") != 0;
    if (boxes.pwd->IsSelected()) {
        RecordClick("remember_token");
        boxes.user->Selected(true, false);
        if (warn)
            boxes.showMessage(RememberPasswordWarning());
        return;
    }
    RecordClick("unremember_token");
    if (AccountOptionHidden() && core.GetIntOption("tolv_option_remember_account_in_login") == 0)
        boxes.user->Selected(false, false);
    if (warn)
        boxes.showMessage(QString());
}

void LoginForm::OnRememberUserChanged(const RememberBoxes &boxes)
{
    RecordClick(boxes.user->IsSelected() ? "remember_account" : "unremember_account");
    if (!boxes.user->IsSelected())
        ForgetShownAccount(boxes);
}

void LoginForm::OnSelectChanged(CControlUI *sender)
{
    const QString name = sender ? sender->GetName() : QString();
    if (name == QLatin1String("pelvmobileoption1")) {
        SelectPelvTab();
    } else if (name == QLatin1String("pelvmobileoption2")) {
        SelectMobileTab();
    } else if (sender == m_rememberPwd) {
        OnRememberPwdChanged(AccountRememberBoxes());
    } else if (sender == m_rememberUser) {
        OnRememberUserChanged(AccountRememberBoxes());
    } else if (m_mobilePanel && sender == m_mobilePanel->RememberPwdOption()) {
        OnRememberPwdChanged(MobileRememberBoxes());
    } else if (m_mobilePanel && sender == m_mobilePanel->RememberUserOption()) {
        OnRememberUserChanged(MobileRememberBoxes());
    } else if (sender == m_agreeUserPolicy) {
        PostPolicyTipUpdate(false);
        RecordClick(m_agreeUserPolicy->IsSelected() ? "agree" : "disagree");
    }
}

// ---- Account sign-in ------------------------------------------------------------------------

const User *LoginForm::RememberedUser(const std::string &id) const
{
    if (id.empty())
        return nullptr;
    for (const User &user : m_rememberedUsers) {
        if (user.id == id)
            return &user;
    }
    return nullptr;
}

QString LoginForm::GetPelvName() const
{
    QString name = m_pelvEdit->GetText();
    const std::string id = ToUtf8(m_pelvEdit->GetUserData());
    if (id.empty())
        return name;
    if (const User *user = RememberedUser(id)) {
        if (user->user_typed_username.empty()) {
            qbase::LogPrintHooked(8, kSource, __LINE__,
                                  " a User record with empty userTypedUserName, get Pelv name failed!");
            return name;
        }
        qbase::LogPrintHooked(14, kSource, __LINE__, " get Pelv name [%s] from userid [%s]",
                              user->user_typed_username.c_str(), id.c_str());
        return FromUtf8(user->user_typed_username);
    }
    if (m_backupUser && m_backupUser->id == id) {
        qbase::LogPrintHooked(14, kSource, __LINE__, " get Pelv name [%s] from backup Pelv name",
                              m_backupUser->user_typed_username.c_str());
        return FromUtf8(m_backupUser->user_typed_username);
    }
    return name;
}

void LoginForm::ShowAlert(const QString &title, const QString &text, const QString &cancel,
                          const QString &confirm, AlertCallback callback)
{
    ShowMask(true, false);
    OpenFormNotice(
        {title, text, cancel, confirm},
        [this, callback = std::move(callback)](int result) {
            ShowMask(false, false);
            if (callback)
                callback(result == CNoticeWnd::kOk);
        },
        NoticeHold::KeepParentEnabled, [this](TNotifyUI &msg) { OnLinkNotify(msg); });
}

void LoginForm::SetLoginButtonState(int state)
{
    static const char *const kTexts[] = {TolvConstants::kLoginTitle, TolvConstants::kLoggingIn,
                                         TolvConstants::kLoginDone};
    if (state < 0 || state > 2)
        return;
    m_loginBtn->SetText(QString::fromUtf8(kTexts[state]));
    ShowBusy(state == 1);
}

void LoginForm::ShowBusy(bool busy)
{
    m_mouseBlocker->SetVisible(busy);
    ShowMask(busy, busy);
}

void LoginForm::ShowLoginMessage(const QString &text)
{
    const int page = CurrentPage();
    if (page == kPageOtpCode) {
        m_otpLoginMsg->SetText(text);
        m_otpLoginMsg->SetToolTip(text);
    } else if (page == kPageRelatedVerifyEmail) {
        m_relatedVerifyEmailPage->ShowMessage(text);
    } else {
        m_loginMsg->SetText(text);
        m_loginMsg->SetToolTip(text);
    }
    SetLoginButtonState(0);
    ShowMask(false, false);
}

void LoginForm::StartAccountLogin()
{
    SetLoginButtonState(1);
    m_pelvModel.SetAccount(ToUtf8(GetPelvName()));
    std::string message;
    if (!m_pelvModel.CheckAccount(message)) {
        ShowLoginMessage(FromUtf8(message));
        return;
    }
    m_pelvModel.SetPassword(ToUtf8(m_pwdEdit->GetText()));
    if (!m_pelvModel.CheckPassword(message)) {
        ShowLoginMessage(FromUtf8(message));
        return;
    }
    SaveUserPolicyState(m_agreeUserPolicy->IsSelected());
    AskAgreement(QStringLiteral("拒绝"), QStringLiteral("同意并登录"), [this](bool agreed) {
        if (!agreed)
            return;
        SetLoginButtonState(1);
        DoPelvLogin();
    });
}

void LoginForm::DoPelvLogin()
{
    m_pelvModel.SetOtpCode(CurrentPage() == kPageOtpCode ? ToUtf8(m_otpCodeEdit->GetText())
                                                         : std::string());
    MCountImpl::GetInstance().RecordEvent("login_spec_type_start", "orlimar", "0", "", "", "");
    m_pelvModel.Login([this](Model::TPelvLoginRes result) {
        PostToUiThread([this, result = std::move(result)] { OnPelvLoginResult(result); });
    });
}

void LoginForm::OnPelvLoginResult(const Model::TPelvLoginRes &result)
{
    m_mouseBlocker->SetVisible(false);
    m_mask->SetVisible(false);
    MCountImpl &count = MCountImpl::GetInstance();
    if (result.code == 1412) {
        count.RecordEvent("login_spec_type_done", "orlimar", "0", "1", "1412", "10");
        m_tokenLoginMode = false;
        m_tokenLoginUserId.clear();
        ShowTab(kPageOtpCode, true);
        m_otpCodeEdit->SetTipValue(QStringLiteral("请输入Tessiv动态密码"));
        ShowLoginMessage(FromUtf8(result.message));
        return;
    }
    if (result.code == 0) {
        count.RecordEvent("login_spec_type_done", "orlimar", "0", "0", "0", "0");
        User user = result.user;
        user.user_login_method = 1;
        user.user_typed_username = m_pelvModel.Account();
        RememberSignedInUser(user);
        SavePreviousLoginMethod(1);
        FinishLogin(1, 0, user, kModeAccount);
        return;
    }
    count.RecordEvent("login_spec_type_done", "orlimar", "0", "1", std::to_string(result.code),
                      "10");
    HandleServiceCode(result.code);
    ShowLoginMessage(FromUtf8(result.message));
}

// An account sign-in is remembered only when "remember_user" is chosen, and keeps its token only
// when "免密登录" ("remember_pwd") is chosen too, outside account-only mode.
void LoginForm::RememberSignedInUser(const User &user)
{
    if (!m_rememberUser->IsSelected())
        return;
    User copy = user;
    const bool keepToken = !AccountOnlyMode() && m_rememberPwd->IsSelected();
    if (keepToken)
        SaveNeedAutoTokenLogin(true);
    else
        copy.token.clear();
    SaveRecentUser(copy, false);
    m_savedAsRemembered = true;
}

// A web or Corvanet sign-in is remembered with its token whatever the check boxes say, and not at
// all in account-only mode.
void LoginForm::RememberWebSignedInUser(User &user)
{
    if (AccountOnlyMode())
        return;
    SaveRecentUser(user, false);
    m_savedAsRemembered = true;
    SaveNeedAutoTokenLogin(true);
}

void LoginForm::StartChannelLogin(int channel)
{
    if (!IsAgreementAccepted() && !m_relatedVerifyMode) {
        const QString hint = QStringLiteral("请先阅读并勾选同意相关条款");
        if (m_pelvAndMobile->GetCurSel() == 1)
            m_mobilePanel->ShowMessage(hint);
        else
            ShowLoginMessage(hint);
        HighlightAgreement();
        return;
    }
    ShowMask(true, true);
    if (channel == 18 && !CTolvImp::GetInstance().GetTextOption("tolv_option_corvanet_sso_token").empty()) {
        StartCorvanetLogin();
        return;
    }
    PostToNetThread([this, channel] {
        Device device;
        if (!InitDevice(device))
            return;
        const std::u16string url = RequestUsersLoginPcOauth(device.id, channel);
        PostToUiThread([this, channel, url] {
            MCountImpl::GetInstance().RecordEvent("login_spec_type_start", LoginTypeNameOf(channel),
                                                  "1", "", "", "");
            ShowMask(true, true);
            ShowChannelLoginWindow(channel, url);
        });
    });
}

// ---- Completion -----------------------------------------------------------------------------

int LoginForm::PlatformNumber(const std::string &platform)
{
    if (platform == "ios")
        return 2;
    if (platform == "ad")
        return 1;
    if (platform == "hm")
        return 8;
    return 0;
}

std::string LoginForm::PlatformText(int number)
{
    switch (number) {
    case 2: return "ios";
    case 1: return "ad";
    case 8: return "hm";
    default: return {};
    }
}

void LoginForm::FinishLogin(int method, int code, const User &user, int mode)
{
    m_mouseBlocker->SetVisible(false);
    m_mask->SetVisible(false);
    qbase::LogPrintHooked(14, kSource, __LINE__, "finish login, method:%d, mode:%d", method, mode);
    m_loginMethod = method;
    m_loginMode = mode;
    if (CheckPlatform(method, code, user) && method != 18) {
        qbase::LogPrintHooked(14, kSource, __LINE__, "login finish, need select platform");
        return;
    }
    ClearStoredPlatforms(method, user);
    if (method == 18 && !m_platform.empty())
        return; // the remembered platform has completed the sign-in
    ReleaseRiskThenComplete(code, user);
}

// True when the platform page is shown or a remembered platform has continued the sign-in.
bool LoginForm::CheckPlatform(int method, int code, const User &user)
{
    if (code != 0)
        return false;
    const bool qr = method == 17;
    const bool applies = (m_loginMethods.select_platform && !qr)
                         || (m_loginMethods.qrcode_select_platform && qr
                             && user.login_channel == "orlimar");
    if (!applies)
        return false;
    const auto config = m_loginMethods.configs.find(std::to_string(method));
    const std::vector<std::int32_t> offered = config == m_loginMethods.configs.end()
                                                  ? std::vector<std::int32_t>()
                                                  : config->second.select_platforms;
    const int remembered = PlatformNumber(user.platform_selected);
    if (remembered != 0
        && std::find(offered.begin(), offered.end(), remembered) != offered.end()) {
        m_resultUser = user;
        m_pendingPlatformCode = 0;
        SelectPlatform(user.platform_selected);
        return true;
    }
    if (offered.empty())
        return false;
    m_holdShow = false;
    ShowForm(m_showMode);
    const auto has = [&](int n) { return std::find(offered.begin(), offered.end(), n) != offered.end(); };
    m_platformAndroid->SetVisible(has(1));
    m_platformIos->SetVisible(has(2));
    m_platformHarmony->SetVisible(has(8));
    m_switchBtn->SetVisible(false);
    if (offered.size() >= 3)
        m_platformHbox->SetChildPadding(20);
    m_resultUser = user;
    m_pendingPlatformCode = 0;
    m_platformPending = true;
    ShowTab(kPageSelectPlatform, true);
    return true;
}

void LoginForm::ClearStoredPlatforms(int method, const User &user)
{
    const bool qr = method == 17;
    const bool clear = (!qr && !m_loginMethods.select_platform)
                       || (qr && !m_loginMethods.qrcode_select_platform
                           && user.login_channel == "orlimar");
    if (!clear)
        return;
    User stored = LoadStoredUser(user.id);
    if (stored.id.empty() || stored.platform_selected.empty())
        return;
    stored.platform_selected.clear();
    stored.platform_selected_second.clear();
    stored.platform_selected_third.clear();
    SaveStoredUser(stored);
}

void LoginForm::SelectPlatform(const std::string &platform)
{
    m_platform = platform;
    User::SetClientType(m_resultUser, PlatformNumber(platform));
    if (m_savedAsRemembered) {
        User stored = LoadStoredUser(m_resultUser.id);
        if (!stored.id.empty() && stored.id != kQrPlaceholderId) {
            stored.platform_selected = platform;
            SaveStoredUser(stored);
        }
    }
    ReleaseRiskThenComplete(m_pendingPlatformCode, m_resultUser);
}

void LoginForm::CompleteLogin(int code, const User &user)
{
    if (code == 1) {
        const int transport = LastTransportCode.load();
        if (transport == 12 || transport == 28)
            code = 26;
        else if (transport != 0)
            code = 24;
    }
    PostToUiThread([this] { SetLoginButtonState(2); });
    m_resultCode = code;
    m_resultUser = user;
    CloseForm(1);
}

void LoginForm::StartCorvanetLogin()
{
    QString text = QStringLiteral("即将登录您的{account}Corvanet 通行证，如需切换其他Corvanet "
                                  "通行证，请返回Corvanet 平台切换账号登录。");
    text.replace(QStringLiteral("{account}"), m_corvanetAccountName.empty()
                                                  ? QStringLiteral("当前")
                                                  : FromUtf8(m_corvanetAccountName));
    ShowAlert(QStringLiteral("提示"), text, QStringLiteral("取消"), QStringLiteral("继续登录"),
              [this](bool confirmed) {
                  if (!confirmed) {
                      ShowMask(false, false);
                      return;
                  }
                  ShowMask(true, true);
                  const std::string token
                      = CTolvImp::GetInstance().GetTextOption("tolv_option_corvanet_sso_token");
                  if (token.empty()) {
                      ShowMask(false, false);
                      const QString message = QStringLiteral("无法获取Corvanet 登录信息！");
                      if (m_pelvAndMobile->GetCurSel() == 1)
                          m_mobilePanel->ShowMessage(message);
                      else
                          ShowLoginMessage(message);
                      return;
                  }
                  SetLoginButtonState(1);
                  m_pelvModel.SetSsoToken(token);
                  MCountImpl::GetInstance().RecordEvent("login_spec_type_start", "corvanet", "0",
                                                        "", "", "");
                  m_pelvModel.CorvanetLogin([this](Model::TCorvanetLoginRes result) {
                      PostToUiThread(
                          [this, result = std::move(result)] { OnCorvanetLoginResult(result); });
                  });
              });
}

void LoginForm::OnCorvanetLoginResult(const Model::TCorvanetLoginRes &result)
{
    ShowMask(false, false);
    MCountImpl &count = MCountImpl::GetInstance();
    if (result.code != 0) {
        count.RecordEvent("login_spec_type_done", "corvanet", "0", "1",
                          std::to_string(result.code), "10");
        HandleServiceCode(result.code);
        if (m_pelvAndMobile->GetCurSel() == 1)
            m_mobilePanel->ShowMessage(FromUtf8(result.message));
        else
            ShowLoginMessage(FromUtf8(result.message));
        return;
    }
    count.RecordEvent("login_spec_type_done", "corvanet", "0", "0", "0", "0");
    User user = result.user;
    user.user_login_method = 18;
    RememberWebSignedInUser(user);
    FinishLogin(18, 0, user, kModeWeb);
}

// The page hands over the JSON text of a sign-in reply; an empty text (the window closed first),
// any other text and a reply without a user are a failed sign-in.
void LoginForm::OnChannelLoginResult(int channel, const std::string &reply)
{
    ShowMask(false, false);
    UserResponse parsed;
    parsed.parseFromJson(reply);
    const std::string type = LoginTypeNameOf(channel);
    if (parsed.code == 0 && !parsed.user.id.empty()) {
        MCountImpl::GetInstance().RecordEvent("login_spec_type_done", type, "0", "0", "0", "0");
        User user = parsed.user;
        user.user_login_method = channel;
        RememberWebSignedInUser(user);
        FinishLogin(channel, 0, user, kModeWeb);
        return;
    }
    MCountImpl::GetInstance().RecordEvent("login_spec_type_done", type, "0", "1", "0", "10");
    if (m_relatedVerifyMode)
        LeaveRelatedVerify(QStringLiteral("登录失败"));
    else if (CTolvImp::GetInstance().IsDirectChannelMode())
        CloseForm(1); // the hidden window has nothing to show: its end tells the game
}

// Owned by the game's window when the login window stays hidden for its channel.
void LoginForm::ShowChannelLoginWindow(int channel, const std::u16string &url)
{
    CTolvImp &core = CTolvImp::GetInstance();
    auto *form = new ThirdPartyWebLoginForm(url);
    form->SetResultCallback([this, channel](const std::string &userText) {
        m_channelLoginForm = nullptr;
        OnChannelLoginResult(channel, userText);
    });
    const WindowHandle owner = core.IsDirectChannelMode() ? core.FindGameMainWindow() : GetHWND();
    if (!form->Create(owner, QString(), Tolv_DuiLib::WS_OVERLAPPEDWINDOW, 0))
        return; // the form ended inside its creation and handed an empty text over
    m_channelLoginForm = form;
    form->CenterWindow();
    form->ClearBrowserDataIfWebView();
    form->ShowForm(false);
}

// ---- What the mobile panel calls back -------------------------------------------------------

void LoginForm::ShowMobilePrompt(const QString &message, const QString &cancel,
                                 const QString &confirm)
{
    ShowBusy(false);
    ShowAlert(QStringLiteral("提示"), message, cancel, confirm, [this](bool confirmed) {
        if (confirmed)
            OpenMobileHelp();
    });
}

void LoginForm::OpenMobileHelp()
{
    PostToNetThread([this] {
        Device device;
        if (!InitDevice(device))
            return;
        OutgoingResponse reply;
        RequestGamesDevicesOutgoingsMobileWeb(reply, device.id);
        if (reply.code != 0 || reply.outgoing.url.empty()) {
            qbase::LogPrintHooked(8, kSource, __LINE__, "mobile help page failed, code=%d",
                                  reply.code);
            return;
        }
        const std::u16string address = Utf8ToWString(reply.outgoing.url);
        PostToUiThread([address] { SafeOpenUrl(address, 1); });
    });
}

void LoginForm::ShowToastOver(WindowHandle window, const QString &text)
{
    ToastForm::Open(window ? window : GetHWND(), IsChildWindow(), text);
}

// The prompt of an incomplete account would close with this window at once, since the sign-in
// completes right after; it is logged for the core.
void LoginForm::ReportVerifyStatus(const VerifyStatus &status)
{
    if (status.need_email == 1 || status.need_passwd == 1 || status.need_real_name == 1)
        qbase::LogPrintHooked(14, kSource, __LINE__,
                              "account incomplete, need_email:%d, need_passwd:%d, need_real_name:%d",
                              status.need_email, status.need_passwd, status.need_real_name);
}

void LoginForm::PrepareSecondaryPage()
{
    ShowTab(kPageAccount, false);
    m_pelvAndMobile->SelectItem(1);
    UpdateBackButton(true);
    SetPageName(m_mobilePanel->GetScene());
}

void LoginForm::ReturnToOtherMethods()
{
    m_returnToMobile = false;
    m_mobilePanel->SelectPage(CMobileLoginUI::kPageInput);
    SelectPelvTab();
    UpdateBackButton(false);
}

void LoginForm::ShowRelatedAccounts(const MobileLoginVerifySmsResponse &reply)
{
    m_relatedAccountPage->SetData(reply);
    ShowTab(kPageRelatedAccount, true);
}

void LoginForm::OnRelatedLoginRequired(const Tolv::Login::Mobile::Model::TSmsLoginRes &result)
{
    const std::string ticket = result.response.rl_verify_ticket;
    const int method = result.relatedType;
    ShowAlert(QStringLiteral("温馨提示"),
              QStringLiteral("由于该手机号长久未在游戏内活跃，需要进行安全验证后才能继续使用该手机号登录账号。"),
              QString(), QStringLiteral("去验证"), [this, ticket, method](bool confirmed) {
                  if (!confirmed) {
                      SelectMobileTab();
                      return;
                  }
                  m_relatedVerifyMode = true;
                  m_relatedVerifyTicket = ticket;
                  if (method == 1) {
                      m_rememberUser->Selected(m_mobilePanel->IsRememberUserSelected(), false);
                      m_rememberPwd->Selected(m_mobilePanel->IsRememberPwdSelected(), false);
                      ShowTab(kPageRelatedVerifyEmail, true);
                  } else if (method == 3 || method == 9 || method == 10) {
                      StartChannelLogin(method);
                  } else {
                      ShowAlert(QStringLiteral("提示"), QStringLiteral("无效登录方式"), QString(),
                                QStringLiteral("确定"), [this](bool) {
                                    LeaveRelatedVerify(QStringLiteral("无效登录方式"));
                                });
                  }
              });
}

void LoginForm::LeaveRelatedVerify(const QString &message)
{
    m_relatedVerifyMode = false;
    m_relatedVerifyTicket.clear();
    ShowTab(kPageAccount, true);
    SelectMobileTab();
    m_mobilePanel->SelectPage(CMobileLoginUI::kPageInput);
    m_mobilePanel->ShowMessage(message);
}

// A successful sign-in that verifies a risk-locked number releases the number with its token
// before it completes; any other sign-in completes at once.
void LoginForm::ReleaseRiskThenComplete(int code, const User &user)
{
    if (!m_relatedVerifyMode || code != 0) {
        CompleteLogin(code, user);
        return;
    }
    ShowMask(true, true);
    m_pelvModel.ReleaseRisk(user.token, m_relatedVerifyTicket,
                            [this, code, user](Model::TMobileReleaseRiskRes result) {
                                PostToUiThread([this, code, user, result = std::move(result)] {
                                    ShowMask(false, false);
                                    if (result.code != 0 || !result.success) {
                                        LeaveRelatedVerify(FromUtf8(result.message));
                                        return;
                                    }
                                    qbase::LogPrintHooked(14, kSource, __LINE__,
                                                          "related mobile verified");
                                    AccountVerifySuccessForm::ShowOver(
                                        CTolvImp::GetInstance().FindGameMainWindow(), IsChildWindow(),
                                        QStringLiteral("校验通过！后续您可继续使用")
                                            + FromUtf8(user.mask_related_mobile)
                                            + QStringLiteral("登录该账号。"));
                                    CompleteLogin(code, user);
                                });
                            });
}
