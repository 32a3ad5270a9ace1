#include "pay_authentication_form.h"

#include "config_model.h"
#include "container.h"
#include "controls.h"
#include "form_source.h"
#include "form_tables.h"
#include "pay_support.h"
#include "qlog.h"
#include "qrcode_model.h"
#include "request_builders.h"
#include "tolv_data_storage.h"
#include "tolv_interface.h"

using namespace Tolv_DuiLib;

namespace {

constexpr const char *kAuthSource = form_log::kPayAuthenticationForm;
const QString kBuyAgain = QStringLiteral("请返回游戏重新购买");

enum Page { kWaitingPage, kQrcodePage, kScannedPage, kSuccessPage, kErrorPage };

// The game page of the cached configuration; empty without one.
std::string GameUrl()
{
    GameConfig config;
    std::string error;
    if (!CTolvImp::GetInstance().GetGameConfig(config, error, false))
        return {};
    return config.game_url;
}

} // namespace

QString PayAuthenticationForm::GetWindowClassName() const
{
    return FormClass::WindowClassName(FormClass::kPayAuthenticationForm);
}

QString PayAuthenticationForm::GetLayoutFile() const
{
    return FormClass::LayoutFile(FormClass::kPayAuthenticationForm);
}

void PayAuthenticationForm::InitWindow()
{
    const struct
    {
        const char *name;
        CControlUI *&control;
    } controls[] = {
        {"gameiconimg", m_gameIcon},
        {"qrcodeimg", m_qrcodeImage},
        {"openurltip", m_openUrlTip},
    };
    for (const auto &row : controls) {
        row.control = m_pm.FindControl(QLatin1String(row.name));
        if (!row.control)
            qbase::LogPrintHooked(6, kAuthSource, __LINE__, "ctrl missed [%s]", row.name);
    }
    m_mainTab = dynamic_cast<CTabLayoutUI *>(m_pm.FindControl(QStringLiteral("maintab")));
    m_hintTab = dynamic_cast<CTabLayoutUI *>(m_pm.FindControl(QStringLiteral("hinttab")));
    AddVirtualWnd(QStringLiteral("qrcodepage"), &m_qrcodePage);
    AddVirtualWnd(QStringLiteral("scannedpage"), &m_scannedPage);
    AddVirtualWnd(QStringLiteral("successpage"), &m_successPage);
    AddVirtualWnd(QStringLiteral("errorpage"), &m_errorPage);
    if (m_mainTab)
        m_errorMsg = m_pm.FindSubControlByName(m_mainTab->GetItemAt(kErrorPage),
                                               QStringLiteral("errormsg"));
    if (m_hintTab)
        m_hintTab->SelectItem(GameUrl().empty() ? 1 : 0);
    pay_support::PlayWaitingAnimation(m_pm.FindControl(QStringLiteral("waitinganim")));
    if (m_mainTab)
        m_mainTab->SelectItem(kWaitingPage);
    PostToNetThread([this] { CreateConfirmEvent(); });
}

void PayAuthenticationForm::CreateConfirmEvent()
{
    Device device;
    std::string error;
    if (!CTolvImp::GetInstance().GetDeviceInfo(device, error, true)) {
        PostToUiThread([this, error] { ShowError(Utf8ToUiString(error)); });
        return;
    }
    User user;
    if (!GetCurrentUser(user)) {
        PostToUiThread([this] { ShowError(kBuyAgain); });
        return;
    }
    PayConfirmQrCodeResponse reply
        = RequestPaymentsPayConfirmQrcodeCreate(m_payArgs.order_id, device.id, user.token);
    PostToUiThread([this, device, user, reply = std::move(reply)] {
        m_device = device;
        m_user = user;
        OnConfirmEventCreated(reply);
    });
}

void PayAuthenticationForm::OnConfirmEventCreated(const PayConfirmQrCodeResponse &reply)
{
    if (reply.code != 0) {
        ShowError(Utf8ToUiString(reply.reason));
        return;
    }
    m_eventId = reply.event_id;
    if (reply.query_interval > 0)
        m_pollInterval = reply.query_interval;
    if (m_qrcodeImage)
        FetchNetImage(m_qrcodeImage, reply.qrcode_url, "pay_auth_qrcode");
    if (m_gameIcon)
        LoadNetImageCache(m_gameIcon, reply.icon_url, "pay_auth_icon");
}

void PayAuthenticationForm::OnNetImageLoaded(CControlUI *control, bool ok)
{
    if (!control || control != m_qrcodeImage)
        return;
    if (!ok) {
        ShowError(kBuyAgain);
        return;
    }
    control->SetBkImage(
        QStringLiteral("file='%1' interpolation='NearestNeighbor'").arg(control->GetBkImage()));
    if (m_mainTab)
        m_mainTab->SelectItem(kQrcodePage);
    SetTimer(kPollTimer, m_pollInterval * 1000);
}

bool PayAuthenticationForm::OnTimer(UINT id)
{
    if (id != kPollTimer)
        return BaseForm::OnTimer(id);
    if (m_pollBusy.exchange(true))
        return true;
    qbase::LogPrintHooked(16, kAuthSource, __LINE__, "[%s]polling once",
                          "PayAuthenticationForm::OnTimer");
    PostToPollThread([this, device_id = m_device.id, event_id = m_eventId, status = m_currStatus] {
        PayConfirmPollEventResponse reply
            = RequestPaymentsPayConfirmPollEvent(device_id, event_id, status);
        PostToUiThread([this, reply = std::move(reply)] { OnPollReply(reply); });
    });
    return true;
}

void PayAuthenticationForm::OnPollReply(const PayConfirmPollEventResponse &reply)
{
    m_pollBusy = false;
    // Without the service's answer the next tick asks again: the player may have confirmed on
    // the phone.
    if (!pay_support::IsServiceAnswer(reply.code))
        return;
    if (reply.code != 0) {
        KillTimer(kPollTimer);
        ShowError(Utf8ToUiString(reply.reason));
        return;
    }
    m_currStatus = reply.status;
    ApplyStatus(reply.status);
}

void PayAuthenticationForm::ApplyStatus(int status)
{
    m_resultStatus = status;
    switch (status) {
    case 1:
        KillTimer(kPollTimer);
        CloseForm(1);
        break;
    case 2:
        KillTimer(kPollTimer);
        if (m_mainTab)
            m_mainTab->SelectItem(kSuccessPage);
        break;
    case 3:
        KillTimer(kPollTimer);
        ShowError(kBuyAgain);
        break;
    case 4:
        if (m_mainTab)
            m_mainTab->SelectItem(kScannedPage);
        break;
    default:
        break;
    }
}

void PayAuthenticationForm::ShowError(const QString &text)
{
    if (m_errorMsg)
        m_errorMsg->SetText(text);
    if (m_mainTab)
        m_mainTab->SelectItem(kErrorPage);
}

void PayAuthenticationForm::OpenGamePage()
{
    const std::string url = GameUrl();
    if (!url.empty())
        pay_support::OpenInBrowser(url);
}

void PayAuthenticationForm::Notify(TNotifyUI &msg)
{
    NotifyPump(msg);
    if (!msg.pSender)
        return;
    const QString name = msg.pSender->GetName();
    if (msg.sType == QLatin1String("click")) {
        if (name == QLatin1String("closebtn"))
            CloseForm(0);
        else if (name == QLatin1String("gameiconimg"))
            OpenGamePage();
    } else if (msg.sType == QLatin1String("link")) {
        auto *text = dynamic_cast<CTextUI *>(msg.pSender);
        if (text && int(msg.wParam) >= 0 && int(msg.wParam) < text->GetLinkCount())
            OpenGamePage();
    } else if (name == QLatin1String("hinttext") && m_openUrlTip) {
        if (msg.sType == QLatin1String("mouseenter"))
            m_openUrlTip->SetVisible(true);
        else if (msg.sType == QLatin1String("mouseleave"))
            m_openUrlTip->SetVisible(false);
    }
}

void PayAuthenticationForm::OnFinalMessage(WindowHandle)
{
    CTolvImp &core = CTolvImp::GetInstance();
    core.ClearPendingLoginFlags();
    StopNetThreadsOnly();
    if (m_resultStatus == 1) {
        // The resumed pay deletes the earlier pay windows, this one included: it runs only after
        // this message has returned.
        core.PostToUiThread([arguments = m_payArgs] {
            CTolvImp::GetInstance().ResumePayAfterAuthentication(arguments);
        });
        return;
    }
    Tolv::ApiCallBack *callback = pay_support::GameCallback();
    const int code = m_resultStatus == 2 ? 0 : m_resultStatus == 3 ? 4 : 2;
    if (callback)
        callback->onPayFinish(code, nullptr);
    if (code == 2)
        core.CancelPayConfirmEvent(m_eventId);
}
