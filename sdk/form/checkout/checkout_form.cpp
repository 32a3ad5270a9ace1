#include "checkout_form.h"

#include "checkout_source.h"
#include "form_tables.h"
#include "mcount_impl.h"
#include "method_grid.h"
#include "mpng_anim_ui.h"
#include "pages/checkout_result_page.h"
#include "pages/checkout_select_page.h"
#include "pages/checkout_verify_page.h"
#include "pay_support.h"
#include "qlog.h"
#include "tolv_imp.h"
#include "tolv_interface.h"
#include "tolv_request.h"

#include <QJsonObject>

#include <mutex>

using namespace Tolv_DuiLib;
using checkout_support::kCheckoutFormSource;

namespace {

enum MainTab { kWaitingTab = 0, kSelectTab = 1, kResultTab = 2 };

std::mutex g_pageNameLock;
std::string g_pageName = "order_checkstand_2"; // guarded by g_pageNameLock

std::string OrderMessage(const std::string &order_reason, const std::string &reply_reason)
{
    return order_reason.empty() ? reply_reason : order_reason;
}

} // namespace

const NotifyRow kCheckoutRows[]
    = {NotifyRowOf<CCheckoutForm>("click", "", &CCheckoutForm::OnClick), kNotifyEndRow};
const NotifyTable CCheckoutForm::kNotifyTable{&CNotifyPump::kNotifyTable, kCheckoutRows};

CCheckoutForm::CCheckoutForm(std::string order_id)
    : m_orderId(std::move(order_id))
{}

CCheckoutForm::~CCheckoutForm() = default;

QString CCheckoutForm::GetWindowClassName() const
{
    return FormClass::WindowClassName(FormClass::kCheckoutForm);
}

QString CCheckoutForm::GetLayoutFile() const
{
    return FormClass::LayoutFile(FormClass::kCheckoutForm);
}

QString CCheckoutForm::GetPayMethodIcon(const std::string &key)
{
    return GetPayMethodIconByName(key).value_or(QString());
}

std::string CCheckoutForm::GetPageName()
{
    std::lock_guard<std::mutex> lock(g_pageNameLock);
    return g_pageName;
}

void CCheckoutForm::SetPageName(const std::string &name)
{
    std::lock_guard<std::mutex> lock(g_pageNameLock);
    g_pageName = name;
}

bool CCheckoutForm::FindControls()
{
    const auto find = [this](const char *name) -> CControlUI * {
        CControlUI *control = m_pm.FindControl(QLatin1String(name));
        if (!control)
            qbase::LogPrintHooked(6, kCheckoutFormSource, __LINE__, "ctrl missed [%s]", name);
        return control;
    };
    m_mainTab = dynamic_cast<CTabLayoutUI *>(find("maintab"));
    m_toastWrapper = dynamic_cast<CContainerUI *>(find("toastwrapper"));
    m_toastText = find("toast");
    m_mouseBlocker = find("mouseblocker");
    m_formMask = find("formmask");
    m_mainLoading = dynamic_cast<CMpngAnimUI *>(find("mainloading"));
    m_selectPage = dynamic_cast<CCheckoutSelectPage *>(find("checkout_select_page"));
    m_resultPage = dynamic_cast<CCheckoutResultPage *>(find("checkout_result_page"));
    m_verifyPage = dynamic_cast<CCheckoutVerifyPage *>(find("checkout_verify_page"));
    return m_mainTab && m_toastWrapper && m_toastText && m_mouseBlocker && m_formMask
           && m_mainLoading && m_selectPage && m_resultPage && m_verifyPage;
}

void CCheckoutForm::InitWindow()
{
    if (!FindControls()) {
        m_model.resultCode = 1;
        CloseWithCode(1);
        return;
    }
    if (!m_model.Init(this, m_orderId))
        CloseWithCode(1);
    if (m_model.cashierV3)
        SetPageName("order_checkstand_3");
    MCountImpl::GetInstance().RecordPage(GetPageName(), false);
    AddVirtualWnd(QStringLiteral("page_checkout_select"), m_selectPage);
    AddVirtualWnd(QStringLiteral("page_checkout_result"), m_resultPage);
    AddVirtualWnd(QStringLiteral("page_checkout_verify"), m_verifyPage);
    m_selectPage->Init(this, &m_model);
    m_resultPage->Init(this, &m_model);
    m_verifyPage->Init(this, &m_model);
    m_toast.Bind(m_toastWrapper, m_toastText, m_mouseBlocker, kToastTimer);
    m_mainTab->SelectItem(kWaitingTab);
    StartOrderInit();
}

void CCheckoutForm::StartOrderInit()
{
    PostToNetThread([this] { m_model.RequestOrderInit(); });
}

LRESULT CCheckoutForm::HandleMessage(UINT message, WPARAM wparam, LPARAM lparam)
{
    if (message == kOrderInitMessage) {
        OnOrderInitReply();
        return 0;
    }
    return BaseForm::HandleMessage(message, wparam, lparam);
}

void CCheckoutForm::OnOrderInitReply()
{
    m_resultPage->SetOrderInfo();
    const OrderInitResponse &reply = m_model.orderInit;
    if (reply.code != 0) {
        ShowResultFailure({1, reply.reason},
                          reply.code == 1306 ? std::string("请重新登录游戏") : reply.reason);
        return;
    }
    RecordOrderEvent("order_start", false);
    if (reply.pay_methods.empty())
        ShowResultFailure({1, "pay method empty"}, "无有效支付方式");
    else if (reply.is_allow_one_step_payment == 1)
        OpenOneStepPayment();
    else
        ShowSelectPage();
}

void CCheckoutForm::RecordOrderEvent(const char *event, bool finished)
{
    const OrderInfo &order = m_model.orderInit.order;
    QJsonObject data{{QStringLiteral("order_id"), QString::fromStdString(order.id)},
                     {QStringLiteral("price"), QString::fromStdString(order.discount_price)},
                     {QStringLiteral("currency"), QString::fromStdString(order.currency)}};
    if (finished) {
        data.insert(QStringLiteral("pay_method"), QString::fromStdString(m_model.selectedKey));
        data.insert(QStringLiteral("result"),
                    m_model.resultCode != 0 ? QStringLiteral("fail") : QStringLiteral("success"));
    }
    pay_support::RecordPayEvent(event, data);
}

void CCheckoutForm::OpenOneStepPayment()
{
    m_formMask->SetVisible(true);
    if (!CCheckoutOneStepPaymentForm::Open(m_model.orderInit, this, GetFormFlags(), GetHWND()))
        OnOneStepPaymentResult(true, {}, {});
}

void CCheckoutForm::OnOneStepPaymentResult(bool declined, const std::string &amount,
                                           const std::string &message)
{
    m_formMask->SetVisible(false);
    if (declined) {
        if (!message.empty())
            ShowToast(message, 2000);
        ShowSelectPage();
        return;
    }
    StopPolling();
    m_model.resultCode = 0;
    m_resultPage->ShowSuccess(amount, "支付宝免密支付成功");
    m_mainTab->SelectItem(kResultTab);
}

void CCheckoutForm::ShowToast(const std::string &text, int duration_ms)
{
    m_toast.ShowFor(QString::fromStdString(text), duration_ms);
}

void CCheckoutForm::ShowBusy(bool show)
{
    m_mouseBlocker->SetVisible(show);
    m_mainLoading->SetVisible(show);
}

void CCheckoutForm::SetMaskAndLoading(bool show)
{
    m_formMask->SetVisible(show);
    m_mainLoading->SetVisible(show);
}

void CCheckoutForm::StopPolling()
{
    KillTimer(kPollTimer);
}

void CCheckoutForm::ShowResultLoading()
{
    m_resultPage->ShowLoading();
    m_mainTab->SelectItem(kResultTab);
}

void CCheckoutForm::ShowResultSuccess(const std::string &amount, const std::string &title)
{
    StopPolling();
    m_model.resultCode = 0;
    m_resultPage->ShowSuccess(amount, title);
    m_mainTab->SelectItem(kResultTab);
}

void CCheckoutForm::ShowResultFailure(const CheckoutResult &result, const std::string &text)
{
    StopPolling();
    m_model.resultCode = result.code;
    m_model.resultMessage = result.message;
    m_resultPage->ShowFailure(text);
    m_mainTab->SelectItem(kResultTab);
}

void CCheckoutForm::ShowVerifyPage()
{
    m_formMask->SetVisible(true);
    m_verifyPage->SetVisible(true);
    m_verifyPage->Refresh();
}

void CCheckoutForm::HideVerifyPage()
{
    m_formMask->SetVisible(false);
    m_verifyPage->SetVisible(false);
}

void CCheckoutForm::ShowSelectPage()
{
    m_selectPage->Refresh();
    m_mainTab->SelectItem(kSelectTab);
}

void CCheckoutForm::StartOrderPolling()
{
    if (m_pollArmed)
        return;
    m_pollArmed = true;
    SetTimer(kPollTimer, kPollIntervalMs);
}

void CCheckoutForm::ConfirmBrowserPay()
{
    SetMaskAndLoading(true);
    PostToNetThread([this] {
        m_model.QueryOrder([this](const QueryOrderResultResponse &reply) { OnConfirmReply(reply); });
    });
}

void CCheckoutForm::OnConfirmReply(const QueryOrderResultResponse &reply)
{
    SetMaskAndLoading(false);
    const int status = reply.order.status;
    const std::string message = OrderMessage(reply.order.reason, reply.reason);
    if (reply.code == 0 && status == 4)
        ShowResultSuccess(reply.order.amount_to_display, {});
    else if (reply.code == 0 && (status == 6 || status == 7))
        ShowResultFailure({status == 6 ? 4 : 7, message}, message);
    else
        ShowToast("未查询到支付结果", 2000);
}

void CCheckoutForm::PayOrder(const PayVerifyInfo &info)
{
    if (!BeginPayAction())
        return;
    m_resultPage->ShowLoading();
    m_mainTab->SelectItem(kResultTab);
    PostToNetThread([this, key = m_model.selectedKey, info] {
        m_model.PayWithVerification(key, info, [this](const ApplyEcardOrMcPointPayResponse2 &reply) {
            OnPayReply(reply);
        });
    });
}

void CCheckoutForm::OnPayReply(const ApplyEcardOrMcPointPayResponse2 &reply)
{
    EndPayAction();
    const std::string message = OrderMessage(reply.order.reason, reply.reason);
    const int status = reply.order.status;
    if (reply.code != 0)
        ReadBackOrder(message);
    else if (status == 4)
        ShowResultSuccess(reply.order.amount_to_display, {});
    else if (status == 6 || status == 7)
        ShowResultFailure({status == 6 ? 4 : 7, message}, message);
    else
        StartOrderPolling();
}

// A refused or lost payment may still have been charged (an earlier attempt, a reply that did
// not arrive): the order's own status decides before the player or the game sees a failure.
void CCheckoutForm::ReadBackOrder(const std::string &pay_message)
{
    PostToNetThread([this, pay_message] {
        m_model.QueryOrder([this, pay_message](const QueryOrderResultResponse &reply) {
            OnReadBackReply(reply, pay_message);
        });
    });
}

void CCheckoutForm::OnReadBackReply(const QueryOrderResultResponse &reply,
                                    const std::string &pay_message)
{
    const int status = reply.order.status;
    const std::string message = OrderMessage(reply.order.reason, pay_message);
    if (!pay_support::IsServiceAnswer(reply.code) || (reply.code == 0 && status == 5))
        StartOrderPolling(); // no answer, or still in process: the polls decide
    else if (reply.code == 0 && status == 4)
        ShowResultSuccess(reply.order.amount_to_display, {});
    else if (reply.code == 0 && (status == 6 || status == 7))
        ShowResultFailure({status == 6 ? 4 : 7, message}, message);
    else
        ShowResultFailure({1, pay_message}, pay_message);
}

bool CCheckoutForm::OnTimer(UINT id)
{
    if (id != kPollTimer)
        return BaseForm::OnTimer(id);
    PollOrder();
    return true;
}

void CCheckoutForm::PollOrder()
{
    if (m_queryInFlight)
        return;
    m_queryInFlight = true;
    PostToNetThread([this] {
        m_model.QueryOrder([this](const QueryOrderResultResponse &reply) { OnPollReply(reply); });
    });
}

void CCheckoutForm::OnPollReply(const QueryOrderResultResponse &reply)
{
    m_queryInFlight = false;
    if (reply.code != 0)
        return;
    const int status = reply.order.status;
    const std::string message = OrderMessage(reply.order.reason, reply.reason);
    if (status == 4)
        ShowResultSuccess(reply.order.amount_to_display, {});
    else if (status == 6 || status == 7)
        ShowResultFailure({status, message}, message);
}

void CCheckoutForm::Notify(TNotifyUI &msg)
{
    NotifyPump(msg);
}

void CCheckoutForm::OnClick(TNotifyUI &msg)
{
    if (!msg.pSender || msg.pSender->GetName() != QLatin1String("closebtn"))
        return;
    MCountImpl::GetInstance().RecordClick(GetPageName(), "close", false);
    CloseWithCode(m_model.resultCode);
}

void CCheckoutForm::OnFinalMessage(WindowHandle)
{
    CTolvImp &core = CTolvImp::GetInstance();
    if (Tolv::ApiCallBack *callback = core.GetCallback()) {
        qbase::LogPrintHooked(14, kCheckoutFormSource, __LINE__, "--- SDK call onPayFinish. code[%d]",
                              m_model.resultCode);
        callback->onPayFinish(m_model.resultCode, nullptr);
        const int last = LastServiceCode;
        if (last == 1306 || last == 1817) {
            qbase::LogPrintHooked(14, kCheckoutFormSource, __LINE__, "--- SDK call onLogout. uid[%s]",
                                  m_model.user.id.c_str());
            callback->onLogout(m_model.user.id.c_str());
        }
    }
    RecordOrderEvent("order_finish", true);
    core.ClearPendingLoginFlags();
    StopNetThreadsOnly();
}
