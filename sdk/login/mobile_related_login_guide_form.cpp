#include "mobile_related_login_guide_form.h"

#include "form_tables.h"
#include "mcount_impl.h"
#include "mobile_login_model.h"
#include "mpng_anim_ui.h"
#include "paint_manager.h"
#include "qlog.h"
#include "request_builders.h"
#include "tolv_data_storage.h"
#include "tolv_imp.h"

using namespace Tolv_DuiLib;

namespace {

constexpr char kGuideSource[] = "form\\login\\mobile_related_login_guide_form";
constexpr char kGuidePage[] = "login_bm_switch";

} // namespace

const NotifyRow kGuideRows[] = {
    NotifyRowOf<MobileRelatedLoginGuideForm>("click", "", &MobileRelatedLoginGuideForm::OnClick),
    NotifyRowOf<MobileRelatedLoginGuideForm>("timer", "", &MobileRelatedLoginGuideForm::OnTimerNotify),
    kNotifyEndRow,
};
const NotifyTable MobileRelatedLoginGuideForm::kNotifyTable{&CNotifyPump::kNotifyTable, kGuideRows};

QString MobileRelatedLoginGuideForm::GetWindowClassName() const
{
    return FormClass::WindowClassName(FormClass::kMobileRelatedLoginGuideForm);
}

QString MobileRelatedLoginGuideForm::GetLayoutFile() const
{
    return FormClass::LayoutFile(FormClass::kMobileRelatedLoginGuideForm);
}

void MobileRelatedLoginGuideForm::InitWindow()
{
    MCountImpl::GetInstance().RecordPage(kGuidePage, false);
    m_guideText = m_pm.FindControl(QStringLiteral("mobile_guide_text"));
    m_mobileNumber = m_pm.FindControl(QStringLiteral("mobile_number"));
    m_enableBtn = m_pm.FindControl(QStringLiteral("related_login_enable_btn"));
    m_skipBtn = m_pm.FindControl(QStringLiteral("related_login_skip_btn"));
    m_throbber = m_pm.FindControl(QStringLiteral("throbber"));
    m_toastContainer = m_pm.FindControl(QStringLiteral("toastcontainer"));
    m_toastText = m_pm.FindControl(QStringLiteral("toasttext"));
    m_mouseBlocker = m_pm.FindControl(QStringLiteral("mouseblocker"));
    AddWaitingFrames(m_throbber);
}

void MobileRelatedLoginGuideForm::SetTexts(const std::string &mobile, const std::string &guideText)
{
    if (m_mobileNumber)
        m_mobileNumber->SetText(QString::fromStdString(mobile));
    if (m_guideText && !guideText.empty())
        m_guideText->SetText(QString::fromStdString(guideText));
}

void MobileRelatedLoginGuideForm::Notify(TNotifyUI &msg)
{
    NotifyPump(msg);
}

void MobileRelatedLoginGuideForm::OnClick(TNotifyUI &msg)
{
    if (msg.pSender == m_enableBtn && m_enableBtn) {
        MCountImpl::GetInstance().RecordClick(kGuidePage, "on", false);
        EnableRelatedLogin();
    } else if (msg.pSender == m_skipBtn && m_skipBtn) {
        MCountImpl::GetInstance().RecordClick(kGuidePage, "off", false);
        CloseForm(1);
    }
}

void MobileRelatedLoginGuideForm::OnTimerNotify(TNotifyUI &msg)
{
    if (msg.pSender != m_toastContainer || !m_toastContainer)
        return;
    m_toastContainer->SetVisible(false);
    m_pm.KillTimer(m_toastContainer, kToastTimer);
}

void MobileRelatedLoginGuideForm::ShowBusy(bool busy)
{
    if (m_throbber)
        m_throbber->SetVisible(busy);
    if (m_mouseBlocker)
        m_mouseBlocker->SetVisible(busy);
}

void MobileRelatedLoginGuideForm::EnableRelatedLogin()
{
    ShowBusy(true);
    PostToNetThread([this] {
        User user;
        GetCurrentUser(user);
        Device device;
        std::string error;
        CTolvImp::GetInstance().GetDeviceInfo(device, error, true);
        MobileUpdateRelatedStatusResponse reply;
        RequestUsersLoginMobileUpdateRlStatus(reply, device.id, user.token, "login_guide", 1);
        PostToUiThread([this, reply] { OnEnableReply(reply); });
    });
}

void MobileRelatedLoginGuideForm::OnEnableReply(const MobileUpdateRelatedStatusResponse &reply)
{
    ShowBusy(false);
    if (reply.code != 0) {
        ShowToast(QString::fromStdString(reply.reason));
        return;
    }
    if (reply.rl_status == 1) {
        UpdateCurrentUserRlStatus(1);
        qbase::LogPrintHooked(14, kGuideSource, __LINE__, "current user enable related login success");
    } else {
        qbase::LogPrintHooked(8, kGuideSource, __LINE__,
                              "current user enable related login, but rl_status=%d", reply.rl_status);
    }
    CloseForm(1);
}

void MobileRelatedLoginGuideForm::ShowToast(const QString &text)
{
    if (!m_toastContainer || !m_toastText)
        return;
    m_toastText->SetText(text);
    m_toastContainer->SetVisible(true);
    m_pm.SetTimer(m_toastContainer, kToastTimer, kToastMs);
}

void MobileRelatedLoginGuideForm::OnFinalMessage(WindowHandle)
{
    if (m_closedCallback)
        m_closedCallback();
}
