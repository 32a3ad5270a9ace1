#include "page_usercenter.h"

#include "controls.h"
#include "container.h"
#include "desktop.h"
#include "dialog_builder.h"
#include "dialog_builder_callback_ex.h"
#include "library_constants.h"
#include "mcount_impl.h"
#include "qlog.h"
#include "rich_text.h"
#include "text_convert.h"
#include "tolv_data_storage.h"
#include "tolv_imp.h"
#include "usercenter_form.h"
#include "usercenter_source.h"

#include <algorithm>
#include <iterator>

using namespace Tolv_DuiLib;
using TolvConstants::kMakerChannel;
using usercenter_log::kUserCenterSource;

namespace {

constexpr char kSwitchAccountKey[] = "_payload_switchaccount";
constexpr char kLogoutKey[] = "_payload_logout";
constexpr char kSwitchPlatformKey[] = "_payload_switchplatform";
constexpr char kBindMobileKey[] = "bind_mobile";
constexpr char kMobileMailKey[] = "pelv_mobile_mail";
constexpr int kQrCodeLogin = 17;
constexpr int kEntryHeight = 60;
constexpr int kToastMs = 2000;

constexpr const char *kNeverShownKeys[] = {"guest_bind", "feedback",       "forum",
                                           "mail",       "deposit",        "mobile_manager"};

struct EntryIcon
{
    const char *key;
    const char *image;
};
constexpr EntryIcon kEntryIcons[] = {
    {"mobile_manager2", "img/usercenter_manage.png"},
    {"privacy_agreement", "img/usercenter_privacy.png"},
    {"related_manage", "img/usercenter_related_manage.png"},
    {kSwitchAccountKey, "img/usercenter_switch.png"},
    {kSwitchPlatformKey, "img/usercenter_platform.png"},
    {kLogoutKey, "img/usercenter_exit.png"},
    {"binding_manage", "img/usercenter_binding_manage.png"},
    {"payment_manage", "img/usercenter_one_step_payment.png"},
    {kMobileMailKey, "img/usercenter_pelv_mobile_mail.png"},
};

UserCenterEntry BuiltinEntry(const char *key, const char *name, int status)
{
    UserCenterEntry entry;
    entry.key = key;
    entry.name = name;
    entry.status = status;
    return entry;
}

bool IsNeverShown(const std::string &key)
{
    return std::find(std::begin(kNeverShownKeys), std::end(kNeverShownKeys), key)
           != std::end(kNeverShownKeys);
}

QString Translate(const char16_t *id)
{
    return QString::fromStdU16String(CTolvImp::GetInstance().TranslateText(id));
}

} // namespace

const NotifyRow kPageUserCenterRows[]
    = {NotifyRowOf<CPageUserCenter>("click", "", &CPageUserCenter::OnClick), kNotifyEndRow};
const NotifyTable CPageUserCenter::kNotifyTable{&CNotifyPump::kNotifyTable, kPageUserCenterRows};

bool CountFifthClick(int &clicks)
{
    ++clicks;
    if (clicks == 5) {
        clicks = -5;
        return true;
    }
    return clicks == 0;
}

bool CPageUserCenter::InitPage(UserCenterForm *form, CControlUI *container)
{
    m_form = form;
    m_container = container;
    CPaintManagerUI &pm = form->GetPaintManager();
    const auto find = [&pm, container](const char *name) -> CControlUI * {
        CControlUI *control
            = container ? pm.FindSubControlByName(container, QLatin1String(name)) : nullptr;
        if (!control)
            qbase::LogPrintHooked(6, kUserCenterSource, __LINE__, "ctrl missed [%s]", name);
        return control;
    };
    m_avatar = find("usercenter_avatar");
    m_userName = dynamic_cast<CLabelUI *>(find("usercenter_clientusername"));
    m_nickName = dynamic_cast<CLabelUI *>(find("usercenter_nickname"));
    m_btnContainer = dynamic_cast<CContainerUI *>(find("usercenter_btn_container"));
    m_copyButton = find("usercenter_btn_copy_username");
    m_emptyTips = find("usercenter_empty_menus_tips");
    return m_avatar && m_userName && m_nickName && m_btnContainer && m_copyButton && m_emptyTips;
}

void CPageUserCenter::FillUserInfo()
{
    const User &user = m_form->GetUser();
    const bool ownChannel = user.login_channel == kMakerChannel;
    m_avatar->SetBkImage(
        QString::fromStdU16String(GetAccountTypeIcon(unsigned(user.login_type), ownChannel)));
    if (!user.avatar.empty())
        m_form->PostToNetThread([form = m_form, url = user.avatar] { form->LoadAvatar(url); });
    ShowUserName();
    const QString name = m_userName->GetText();
    const QString nickname = QString::fromStdString(user.nickname);
    if (nickname != name)
        m_nickName->SetText(nickname);
    if (user.login_type != 1 || name.contains(QLatin1Char('*'))) {
        if (auto *button = dynamic_cast<CButtonUI *>(m_copyButton))
            button->SetNormalImage(QString());
        m_copyButton->SetEnabled(false);
    }
}

void CPageUserCenter::ShowUserName()
{
    const User &user = m_form->GetUser();
    QString name = QString::fromStdString(user.client_username);
    if (name.isEmpty() && user.login_channel != kMakerChannel)
        name = QStringLiteral("渠道用户");
    m_userName->SetText(name);
    FitWidth(m_userName);
}

void CPageUserCenter::FitWidth(CControlUI *label)
{
    const auto *text = dynamic_cast<CLabelUI *>(label);
    label->SetFixedWidth(
        MeasureTextWidth(label->GetManager(), text ? text->GetFont() : -1, label->GetText(), false));
}

void CPageUserCenter::SetAvatarImage(const QString &name)
{
    m_avatar->SetBkImage(name);
}

std::vector<UserCenterEntry> CPageUserCenter::MakeBuiltinEntries()
{
    CTolvImp &core = CTolvImp::GetInstance();
    const User &user = m_form->GetUser();
    UserCenterEntry switchAccount = BuiltinEntry(kSwitchAccountKey, "切换账号", 1);
    UserCenterEntry logout = BuiltinEntry(kLogoutKey, "登出", 2);
    GameConfig config;
    std::string error;
    const bool haveConfig = core.GetGameConfig(config, error, false);
    if (haveConfig) {
        if (config.logout_style == 2) {
            switchAccount.status = 2;
            logout.status = 1;
        }
        if (config.logout_ban || core.GetIntOption("tolv_option_usercenter_logout_ban") == 1) {
            switchAccount.status = 2;
            logout.status = 2;
        }
    }
    std::vector<UserCenterEntry> entries{switchAccount, logout};

    LoginMethodsResponse methods;
    const bool haveMethods = core.GetLoginMethods(methods, error);
    if (!(haveConfig && config.switch_platform_ban)) {
        UserCenterEntry switchPlatform = BuiltinEntry(kSwitchPlatformKey, "切换平台", 2);
        const int method = user.user_login_method;
        const bool offered
            = haveMethods
              && ((methods.select_platform && method != kQrCodeLogin)
                  || (methods.qrcode_select_platform && method == kQrCodeLogin
                      && user.login_channel == kMakerChannel));
        const auto found = methods.configs.find(std::to_string(method));
        if (offered && found != methods.configs.end() && !found->second.select_platforms.empty())
            switchPlatform.status = 1;
        entries.push_back(switchPlatform);
    }
    m_form->SetRelatedLoginAllowed(haveConfig && config.allow_update_rl_status && haveMethods
                                   && methods.IsMobileRelatedLogin(user.login_type));
    return entries;
}

void CPageUserCenter::BuildEntries()
{
    std::vector<UserCenterEntry> list = MakeBuiltinEntries();
    list.insert(list.end(), m_entries.begin(), m_entries.end());
    int count = 0;
    for (const UserCenterEntry &entry : list) {
        if (IsNeverShown(entry.key) || entry.status != 1) {
            qbase::LogPrintHooked(14, kUserCenterSource, __LINE__, "usercent entry skip %s",
                                  entry.key.c_str());
            continue;
        }
        if (AddEntryItem(entry))
            ++count;
    }
    CControlUI *padding = m_form->GetPaintManager().FindSubControlByName(
        m_btnContainer, QStringLiteral("usercenter_btn_padding"));
    CControlUI *mask = m_form->GetPaintManager().FindSubControlByName(
        m_btnContainer, QStringLiteral("usercenter_btn_mask"));
    if (count == 0) {
        m_btnContainer->SetVisible(false);
        m_emptyTips->SetVisible(true);
    } else if (count <= 3) {
        if (padding)
            padding->SetVisible(false);
        if (mask)
            mask->SetVisible(false);
        CControlUI *first = m_btnContainer->GetItemAt(0);
        if (!first) {
            qbase::LogPrintHooked(6, kUserCenterSource, __LINE__, "missing switch account entry");
        } else {
            // The fixed height as the layout gives it, before the DPI scaling.
            const int scale = std::max(m_form->GetPaintManager().GetScale(), 1);
            int height = first->GetFixedHeight() * 100 / scale;
            if (height < 1)
                height = kEntryHeight;
            m_btnContainer->SetFixedHeight(count * height);
        }
    }
}

bool CPageUserCenter::AddEntryItem(const UserCenterEntry &entry)
{
    CPaintManagerUI &pm = m_form->GetPaintManager();
    CDialogBuilder builder;
    CControlUI *item = builder.Create(QStringLiteral("layout/usercenter_entry_item.xml"),
                                      &CDialogBuilderCallbackEx::Instance(), &pm);
    if (!item)
        return false;
    const auto part = [&pm, item](const char *name) {
        return pm.FindSubControlByName(item, QLatin1String(name));
    };
    if (CControlUI *name = part("usercenter_btn_name")) {
        name->SetText(QString::fromStdString(entry.name));
        FitWidth(name);
    }
    if (CControlUI *icon = part("usercenter_btn_icon")) {
        SetEntryIcon(icon, entry.key);
        if (!entry.icon_enabled.empty())
            m_form->LoadNetImageCache(icon, entry.icon_enabled, "userenter_entry_");
    }
    if (CControlUI *payload = part("usercenter_btn_payload"))
        payload->SetUserData(QString::fromStdString(entry.key));
    if (CControlUI *dot = part("usercenter_reddot")) {
        if (entry.updates.enabled) {
            const auto &seen = m_form->GetUser().user_center_clicked_entry;
            const auto record = std::find_if(seen.begin(), seen.end(), [&entry](const auto &s) {
                return s.key == entry.key;
            });
            if (record == seen.end() || record->version < entry.updates.version
                || entry.key == kMobileMailKey)
                dot->SetVisible(true);
        }
    }
    m_btnContainer->AddAt(item, m_btnContainer->GetCount() - 2);
    return true;
}

void CPageUserCenter::SetEntryIcon(CControlUI *icon, const std::string &key)
{
    for (const EntryIcon &row : kEntryIcons) {
        if (key == row.key) {
            icon->SetBkImage(QLatin1String(row.image));
            return;
        }
    }
}

void CPageUserCenter::OnClick(TNotifyUI &msg)
{
    CControlUI *sender = msg.pSender;
    if (sender->GetName() == QLatin1String("usercenter_btn_payload")) {
        const std::string key = sender->GetUserData().toStdString();
        if (!HandlePayload(key))
            OpenEntry(key, sender);
    } else if (sender == m_copyButton) {
        if (CopyTextToClipboard(m_form->GetHWND(), m_userName->GetText().toStdU16String()))
            m_form->ShowToast(Translate(u"copy_to_clipboard_success"), kToastMs);
    } else if (sender == m_userName) {
        OnNameClick();
    }
}

void CPageUserCenter::OnNameClick()
{
    if (!CountFifthClick(m_nameClicks))
        return;
    const QString id = QString::fromStdString(m_form->GetUser().id);
    if (m_userName->GetText() != id) {
        m_userName->SetText(id);
        if (CopyTextToClipboard(m_form->GetHWND(), id.toStdU16String()))
            m_form->ShowToast(Translate(u"save_to_clipboard_done"), kToastMs);
        FitWidth(m_userName);
    } else {
        ShowUserName();
    }
}

bool CPageUserCenter::HandlePayload(const std::string &key)
{
    MCountImpl &count = MCountImpl::GetInstance();
    if (key == kSwitchAccountKey) {
        count.RecordClick("user_center", "switch", false);
        m_form->CloseWith(UserCenterForm::kSwitchAccount,
                          [] { CTolvImp::GetInstance().SwitchAccount(); });
        return true;
    }
    if (key == kSwitchPlatformKey) {
        count.RecordClick("user_center", "switch_platform", false);
        m_form->SwitchPlatform();
        return true;
    }
    if (key == kLogoutKey) {
        count.RecordClick("user_center", "logout", false);
        CTolvImp::GetInstance().PostToUiThread([] { CTolvImp::GetInstance().Logout(true); });
        return true;
    }
    if (key == kBindMobileKey) {
        m_form->GetBindMobile().StartBind();
        return true;
    }
    return false;
}

void CPageUserCenter::OpenEntry(const std::string &key, CControlUI *sender)
{
    MCountImpl::GetInstance().RecordClick("user_center", key, false);
    m_form->OpenEntryUrl(key);
    for (const UserCenterEntry &entry : m_entries) {
        if (entry.key == key && entry.updates.enabled)
            ClearRedDot(entry, sender);
    }
}

void CPageUserCenter::ClearRedDot(const UserCenterEntry &entry, CControlUI *sender)
{
    CControlUI *parent = sender->GetParent();
    if (!dynamic_cast<CContainerUI *>(parent))
        return;
    CControlUI *dot = m_form->GetPaintManager().FindSubControlByName(
        parent, QStringLiteral("usercenter_reddot"));
    if (!dot || !dot->IsVisible())
        return;
    dot->SetVisible(false);
    if (entry.key == kMobileMailKey)
        return;
    User &user = m_form->GetUser();
    auto &seen = user.user_center_clicked_entry;
    const auto record = std::find_if(seen.begin(), seen.end(),
                                     [&entry](const auto &s) { return s.key == entry.key; });
    if (record != seen.end())
        record->version = entry.updates.version;
    else
        seen.push_back(entry.updates);
    SetCurrentUser(user);
    if (!LoadStoredUser(user.id).id.empty())
        SaveStoredUser(user);
}
