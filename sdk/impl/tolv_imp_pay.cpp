// The core's services to the payment windows: the cancel of a pay-confirm event and the resumed
// pay after a pay authentication.
#include "tolv_imp.h"

#include "qlog.h"
#include "request_builders.h"
#include "qrcode_model.h"

namespace {
constexpr char kTolvImpPaySource[] = "impl\\tolv_imp";
}

void CTolvImp::CancelPayConfirmEvent(const std::string &event_id)
{
    PostToNetThread([this, event_id] {
        Device device;
        std::string error;
        if (!GetDeviceInfo(device, error, true)) {
            qbase::LogPrintHooked(6, kTolvImpPaySource, __LINE__,
                                  "cancel pay confirm event: no device, %s", error.c_str());
            return;
        }
        RequestPaymentsPayConfirmCancelEvent(device.id, event_id);
    });
}

void CTolvImp::SetPayResumer(PayResumer resumer)
{
    m_resumePay = std::move(resumer);
}

void CTolvImp::ResumePayAfterAuthentication(const PayAuthRequest &request)
{
    if (m_resumePay) {
        m_resumePay(request);
        return;
    }
    qbase::LogPrintHooked(14, kTolvImpPaySource, __LINE__,
                          "resume pay after authentication, orderId=%s, paychannel=%s, "
                          "EnableParent=%d, style=%d, priodPay=%d",
                          request.order_id.c_str(), request.pay_channel.c_str(),
                          request.enable_parent ? 1 : 0, request.style,
                          request.period_pay ? 1 : 0);
}
