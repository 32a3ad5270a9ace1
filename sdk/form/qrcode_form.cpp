#include "qrcode_form.h"

#include "form_source.h"
#include "form_tables.h"
#include "mcount_impl.h"
#include "order_model.h"
#include "pay_form.h"
#include "qlog.h"
#include "qrcode_model.h"
#include "request_builders.h"

#include <QWidget>

using namespace Tolv_DuiLib;

namespace {

constexpr const char *kQrcodeSource = form_log::kQrcodeForm;
constexpr char kPageName[] = "qrcodepay";

} // namespace

void QrcodeForm::SetPayData(std::string deviceId, std::string token, std::string orderId,
                            std::string key, std::string priceText, std::string name,
                            std::string iconUrl)
{
    m_deviceId = std::move(deviceId);
    m_token = std::move(token);
    m_orderId = std::move(orderId);
    m_key = std::move(key);
    m_priceText = std::move(priceText);
    m_name = std::move(name);
    m_iconUrl = std::move(iconUrl);
}

QString QrcodeForm::GetWindowClassName() const
{
    return FormClass::WindowClassName(FormClass::kQrcodeForm);
}

QString QrcodeForm::GetLayoutFile() const
{
    return FormClass::LayoutFile(FormClass::kQrcodeForm);
}

void QrcodeForm::InitWindow()
{
    MCountImpl::GetInstance().RecordPage(kPageName, false);
    m_qrcode = m_pm.FindControl(QStringLiteral("qrcode"));
    m_logo = m_pm.FindControl(QStringLiteral("logo"));
    if (!m_qrcode || !m_logo) {
        qbase::LogPrintHooked(6, kQrcodeSource, __LINE__, "ctrl missed [%s]", "qrcode");
        CloseForm(1);
        return;
    }
    if (CControlUI *price = m_pm.FindControl(QStringLiteral("price")))
        price->SetText(Utf8ToUiString(m_priceText));
    if (CControlUI *title = m_pm.FindControl(QStringLiteral("title")))
        title->SetText(Utf8ToUiString(m_name));
    ShowLogo();
    PostToNetThread([this] { RequestQrCode(); });
}

void QrcodeForm::ShowLogo()
{
    static const struct
    {
        const char *key;
        const char *image;
    } logos[] = {
        {"alipayqr", "img/icon_qrcode_alipay.png"},
        {"weixinpayqr", "img/icon_qrcode_wechatPay.png"},
        {"tenpayqr", "img/icon_qrcode_qqPay.png"},
        {"douyinpayqr", "img/icon_douyinpayqr.png"},
        {"epayqr", "img/icon_OrlimarScan.png"},
    };
    for (const auto &row : logos) {
        if (m_key == row.key)
            m_logo->SetBkImage(QString::fromUtf8(row.image));
    }
    LoadNetImageCache(m_logo, m_iconUrl, "pay_qrcode_logo");
}

void QrcodeForm::RequestQrCode()
{
    ApplyQrCodePayResponse reply;
    RequestPaymentQuery(reply, m_deviceId, m_token, m_orderId, m_key);
    PostToUiThread([this, reply = std::move(reply)] { OnQrCodeReply(reply); });
}

void QrcodeForm::OnQrCodeReply(const ApplyQrCodePayResponse &reply)
{
    if (reply.code != 0) {
        m_result = {1, reply.reason};
        if (m_owner)
            m_owner->ShowPayStatus(m_result);
        CloseForm(1);
        return;
    }
    FetchNetImage(m_qrcode, reply.order.qrcode_img_url, "pay_qrcode");
    m_pollInFlight = false;
    SetTimer(kPollTimer, kPollMs);
}

void QrcodeForm::OnNetImageLoaded(CControlUI *control, bool ok)
{
    if (control != m_qrcode || !ok)
        return;
    if (CControlUI *loading = m_pm.FindControl(QStringLiteral("loadinganim")))
        loading->SetVisible(false);
}

bool QrcodeForm::OnTimer(UINT id)
{
    if (id != kPollTimer)
        return BaseForm::OnTimer(id);
    // Set before the post, so that no later tick queues a second query.
    if (!m_pollInFlight.exchange(true)) {
        PostToPollThread([this, deviceId = m_deviceId, token = m_token, orderId = m_orderId] {
            PollOrder(deviceId, token, orderId);
        });
    }
    return true;
}

void QrcodeForm::PollOrder(const std::string &deviceId, const std::string &token,
                           const std::string &orderId)
{
    QueryOrderResultResponse reply;
    RequestOrderJson(reply, deviceId, token, orderId);
    PostToUiThread([this, reply = std::move(reply)] { OnPollReply(reply); });
}

void QrcodeForm::OnPollReply(const QueryOrderResultResponse &reply)
{
    m_pollInFlight = false;
    const int status = reply.order.status;
    if (reply.code == 0) {
        if (reply.order.id == m_orderId && (status == 4 || status == 6 || status == 7))
            End({status == 4 ? 0 : status == 6 ? 4 : 1, reply.reason}, false);
    } else if (reply.code == 1306 || reply.code == 1311) {
        End({2, reply.reason}, true);
    } else if (--m_failedPollsLeft <= 0) {
        KillTimer(kPollTimer);
    }
}

void QrcodeForm::End(const PayStatus &result, bool relogin)
{
    KillTimer(kPollTimer);
    m_result = result;
    if (m_owner) {
        if (relogin)
            m_owner->MarkReloginNeeded();
        m_owner->ShowPayStatus(m_result);
    }
    CloseForm(m_result.code);
}

void QrcodeForm::Notify(TNotifyUI &msg)
{
    if (msg.sType != QLatin1String("click") || !msg.pSender
        || msg.pSender->GetName() != QLatin1String("close"))
        return;
    MCountImpl::GetInstance().RecordClick(kPageName, "close", false);
    m_result.code = 4;
    if (m_owner)
        m_owner->ShowPayStatus(m_result);
    CloseForm(4);
}
