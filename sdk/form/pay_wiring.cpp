// Installs the payment windows into the core, which chooses and opens them: it makes a window of
// a kind with the payment's values, creates, shows and closes it through these operations.
#include "checkout_form.h"
#include "pay_authentication_form.h"
#include "pay_form.h"
#include "period_pay_form.h"
#include "qrcode_pay_form.h"
#include "subscription_pay_form.h"
#include "tolv_imp.h"

namespace {

using Tolv_DuiLib::CWindowWnd;

CWindowWnd *MakePayWindow(PayWindow window, const CTolvImp::PayAuthRequest &payment,
                          bool order_mode)
{
    switch (window) {
    case PayWindow::kQrcodePay: {
        auto *form = new QrcodePayForm;
        form->SetOrder(payment.order_id, order_mode);
        return form;
    }
    case PayWindow::kPayAuthentication: {
        auto *form = new PayAuthenticationForm;
        form->SetTextTranslator(CTolvImp::GetInstance().GetTranslator());
        form->SetPayArguments(payment);
        return form;
    }
    case PayWindow::kPeriodPay: {
        auto *form = new PeriodPayForm;
        form->SetOrderId(payment.order_id);
        return form;
    }
    case PayWindow::kCheckout:
        return new CCheckoutForm(payment.order_id);
    case PayWindow::kPay: {
        auto *form = new PayForm;
        form->SetOrderId(payment.order_id);
        return form;
    }
    case PayWindow::kSubscriptionPay:
    case PayWindow::kSubscriptionManage: {
        auto *form = new SubscriptionPayForm(window == PayWindow::kSubscriptionPay
                                                 ? SubscriptionPayForm::kPayment
                                                 : SubscriptionPayForm::kManagement);
        form->SetOrderId(payment.order_id);
        return form;
    }
    }
    return nullptr;
}

bool CreatePayWindow(CWindowWnd *window, std::uintptr_t parent, const std::string &name, int style)
{
    using namespace Tolv_DuiLib;
    auto &form = static_cast<BaseForm &>(*window);
    form.SetFormFlags(std::uint32_t(style));
    const bool child = (std::uint32_t(style) & BaseForm::kFlagChildWindow) != 0;
    const std::uint32_t windowStyle
        = child ? WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN : WS_OVERLAPPEDWINDOW;
    if (!form.Create(parent, QString::fromStdString(name), windowStyle, 0))
        return false;
    form.CenterWindow();
    return true;
}

void ShowPayWindow(CWindowWnd *window, bool enable_parent)
{
    static_cast<BaseForm *>(window)->ShowForm(enable_parent);
}

void ClosePayWindow(CWindowWnd *window, int code)
{
    static_cast<BaseForm *>(window)->CloseForm(code);
}

void WirePayWindows(CTolvImp &core)
{
    core.SetPayWindowOperations(
        {&MakePayWindow, &CreatePayWindow, &ShowPayWindow, &ClosePayWindow});
}

const bool kWired = [] {
    CTolvImp::SetUiWiring(&WirePayWindows);
    return true;
}();

} // namespace
