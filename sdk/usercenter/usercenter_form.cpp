#include "usercenter_form.h"

#include "container.h"
#include "form_tables.h"
#include "host_config.h"
#include "library_constants.h"
#include "init_parameters.h"
#include "mcount_impl.h"
#include "mpng_anim_ui.h"
#include "notice_wnd.h"
#include "qlog.h"
#include "request_builders.h"
#include "system_util.h"
#include "tolv_data_storage.h"
#include "tolv_imp.h"
#include "tolv_request.h"
#include "user_center_model.h"
#include "usercenter_source.h"

#include <utility>

using namespace Tolv_DuiLib;
using TolvConstants::kMakerChannel;
using usercenter_log::kUserCenterSource;

namespace {

constexpr int kShowNormal = 1;
constexpr int kLoadingFrames = 15;

} // namespace

const NotifyRow kUserCenterRows[]
    = {NotifyRowOf<UserCenterForm>("click", "", &UserCenterForm::OnVersionTriggerClick),
       kNotifyEndRow};
const NotifyTable UserCenterForm::kNotifyTable{&CNotifyPump::kNotifyTable, kUserCenterRows};

UserCenterForm::UserCenterForm()
{
    AddVirtualWnd(QStringLiteral("usercenterpage"), &m_page);
}

UserCenterForm::~UserCenterForm() = default;

QString UserCenterForm::GetWindowClassName() const
{
    return FormClass::WindowClassName(FormClass::kUserCenterForm);
}

QString UserCenterForm::GetLayoutFile() const
{
    return FormClass::LayoutFile(FormClass::kUserCenterForm);
}

bool UserCenterForm::FindControls()
{
    const auto find = [this](const char *name) -> CControlUI * {
        CControlUI *control = m_pm.FindControl(QLatin1String(name));
        if (!control)
            qbase::LogPrintHooked(6, kUserCenterSource, __LINE__, "ctrl missed [%s]", name);
        return control;
    };
    m_mainTab = dynamic_cast<CTabLayoutUI *>(find("maintab"));
    m_formMask = find("formmask");
    m_toastWrapper = find("toastwrapper");
    m_mouseBlocker = find("mouseblocker");
    m_configVersionLabel = find("config_version_label");
    return m_mainTab && m_formMask && m_toastWrapper && m_mouseBlocker && m_configVersionLabel
           && m_page.InitPage(this, m_mainTab->GetItemAt(1));
}

void UserCenterForm::InitWindow()
{
    MCountImpl::GetInstance().RecordPage("user_center", false);
    if (!FindControls()) {
        CloseForm(1);
        return;
    }
    CTolvImp &core = CTolvImp::GetInstance();
    if (!GetCurrentUser(m_user)) {
        qbase::LogPrintHooked(6, kUserCenterSource, __LINE__, "no user login");
        m_closeCode = kLoginInvalid;
        CloseForm(0);
        return;
    }
    std::string error;
    if (!core.GetDeviceInfo(m_device, error, true)) {
        qbase::LogPrintHooked(6, kUserCenterSource, __LINE__, "get device fail");
        m_closeCode = kLoginInvalid;
        CloseForm(0);
        return;
    }
    m_bindMobile.Init(this);
    m_toast.Bind(m_toastWrapper, m_pm.FindSubControlByName(m_toastWrapper, QStringLiteral("toast")),
                 m_mouseBlocker, kToastTimer);
    if (m_user.login_channel == kMakerChannel) {
        StartLoadingAnimation();
        m_mainTab->SelectItem(0);
        PostToNetThread([this, device = m_device.id, id = m_user.id, token = m_user.token] {
            RequestUserCenterConfig(device, id, token);
        });
    } else {
        ShowUserPage();
    }
    GameConfig config;
    core.GetGameConfig(config, error, false);
    m_configVersionLabel->SetText(QString::asprintf(
        "%s(%d-%d)", HostConfig::GetInstance().GetClientVersion().c_str(),
        GetInitParameters().debug ? 1 : 0, config.version_id));
}

void UserCenterForm::StartLoadingAnimation()
{
    // One attribute per frame, which a layout file cannot repeat.
    auto *loading = dynamic_cast<CMpngAnimUI *>(
        m_pm.FindControl(QStringLiteral("usercenter_loading")));
    if (!loading)
        return;
    for (int frame = 0; frame < kLoadingFrames; ++frame)
        loading->SetAttribute(QStringLiteral("mpng"),
                              QStringLiteral("img/loading/loading_%1.png").arg(frame, 2, 10, QLatin1Char('0')));
    loading->Play();
}

void UserCenterForm::ShowUserPage()
{
    m_page.FillUserInfo();
    m_page.BuildEntries();
    m_mainTab->SelectItem(1);
}

void UserCenterForm::RequestUserCenterConfig(const std::string &device_id,
                                             const std::string &user_id, const std::string &token)
{
    const UserCenterConfigResponse reply
        = RequestGamesDevicesUsersUserCenter(device_id, user_id, token);
    PostToUiThread([this, reply] { OnUserCenterConfig(reply); });
}

void UserCenterForm::OnUserCenterConfig(const UserCenterConfigResponse &reply)
{
    if (reply.code == 0 || reply.code == 1314) {
        m_page.SetEntries(reply.user_center);
        ShowUserPage();
        return;
    }
    ShowMessage(QString::fromStdString(reply.reason), [this, code = reply.code] {
        if (code == 1306)
            CloseWith(kLoginInvalid, [] { CTolvImp::GetInstance().Logout(true); });
        else
            CloseForm(1);
    });
}

void UserCenterForm::OpenEntryUrl(const std::string &key)
{
    PostToNetThread([this, key, device = m_device.id, id = m_user.id, token = m_user.token] {
        DoOpenEntryUrl(key, device, id, token);
    });
}

void UserCenterForm::DoOpenEntryUrl(const std::string &key, const std::string &device_id,
                                    const std::string &user_id, const std::string &token)
{
    if (key.empty())
        return;
    qbase::LogPrintHooked(15, kUserCenterSource, __LINE__, "[%s]entry key: %s",
                          "UserCenterForm::DoOpenEntryUrl", key.c_str());
    OutgoingResponse reply;
    RequestOutgoings(reply, device_id, user_id, key, token);
    if (reply.code == 0 || reply.code == 1314) {
        SafeOpenUrl(QString::fromStdString(reply.outgoing.url).toStdU16String(), kShowNormal);
        return;
    }
    qbase::LogPrintHooked(6, kUserCenterSource, __LINE__, "get outgoing url fail");
    PostToUiThread([this, reply] { OnOutgoingFailed(reply); });
}

void UserCenterForm::OnOutgoingFailed(const OutgoingResponse &reply)
{
    if (reply.code != 1306) {
        ShowMessage(QString::fromStdString(reply.reason));
        return;
    }
    ShowMessage(QString::fromStdString(reply.reason), [this] {
        CloseWith(kLoginInvalid, [] { CTolvImp::GetInstance().Logout(true); });
    });
}

void UserCenterForm::LoadAvatar(const std::string &url)
{
    std::string body;
    if (!HttpGetWithRetry(url, body) || body.size() < 2)
        return;
    const QString name = MakeNetImageName(url, "avatar_");
    PostToUiThread([this, name, bytes = QByteArray::fromStdString(body)] {
        SetAvatarImage(name, bytes);
    });
}

void UserCenterForm::SetAvatarImage(const QString &name, const QByteArray &bytes)
{
    if (!AddImageToPm(name, bytes)) {
        qbase::LogPrintHooked(8, kUserCenterSource, __LINE__, "avatar load failed");
        return;
    }
    m_page.SetAvatarImage(name);
}

void UserCenterForm::ShowMessage(const QString &text, std::function<void()> closed)
{
    m_formMask->SetVisible(true);
    OpenFormNotice({QStringLiteral("提示"), text, QString(), QStringLiteral("确定")},
                   [this, closed = std::move(closed)](int) {
                       m_formMask->SetVisible(false);
                       if (closed)
                           closed();
                   });
}

void UserCenterForm::ShowToast(const QString &text, int duration_ms)
{
    m_toast.ShowFor(text, duration_ms);
}

void UserCenterForm::CloseWith(int code, std::function<void()> action)
{
    m_closeCode = code;
    CloseForm(1);
    CTolvImp::GetInstance().PostToUiThread(std::move(action));
}

void UserCenterForm::SwitchPlatform()
{
    const std::uint32_t flags = GetFormFlags();
    CloseWith(kSwitchPlatform, [enable = m_enableParent, flags] {
        CTolvImp::GetInstance().ReloginCurrentUser(enable, int(flags));
    });
}

void UserCenterForm::Notify(TNotifyUI &msg)
{
    if (msg.sType == QLatin1String("click") && msg.pSender
        && msg.pSender->GetName() == QLatin1String("closebtn")) {
        MCountImpl::GetInstance().RecordClick("user_center", "close", false);
        PostMessage(WM_CLOSE, 0, 0);
    }
    NotifyPump(msg);
}

void UserCenterForm::OnVersionTriggerClick(TNotifyUI &msg)
{
    if (msg.pSender->GetName() != QLatin1String("config_version_trigger_label"))
        return;
    if (CountFifthClick(m_versionClicks))
        m_configVersionLabel->SetVisible(!m_configVersionLabel->IsVisible());
}

void UserCenterForm::OnFinalMessage(WindowHandle)
{
    StopNetThreadsOnly();
    CTolvImp &core = CTolvImp::GetInstance();
    core.ClearPendingLoginFlags();
    core.PostAasRuleDetailsClosed();
    core.OnUserCenterClosed(m_closeCode);
}
