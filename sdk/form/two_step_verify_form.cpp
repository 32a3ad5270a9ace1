/*
 * Opens the verification page in the browser and polls the service until it reports success.
 * Queries run off the UI thread and come back through PostToUiThread, so Notify and OnQueryReply
 * touch the two pending flags on the UI thread alone. A reply with code 0 is stored in
 * WebVerifyHandoff before the window closes, and OnFinalMessage then wakes the waiting request,
 * which finds the result in place.
 */
#include "two_step_verify_form.h"

#include "account_model.h"
#include "form_source.h"
#include "form_tables.h"
#include "mpng_anim_ui.h"
#include "qlog.h"
#include "request_builders.h"
#include "system_util.h"
#include "tolv_imp.h"
#include "web_verify_handoff.h"

using namespace Tolv_DuiLib;

namespace {

constexpr const char *kSource = form_log::kTwoStepVerifyForm;
constexpr int kShowNormal = 1;

} // namespace

TwoStepVerifyForm::TwoStepVerifyForm(std::u16string url, std::string ticket)
    : m_url(std::move(url))
    , m_ticket(std::move(ticket))
{}

TwoStepVerifyForm *TwoStepVerifyForm::CreateOver(WindowHandle parent, bool child,
                                                 std::u16string url, std::string ticket)
{
    auto *form = new TwoStepVerifyForm(std::move(url), std::move(ticket));
    const std::uint32_t style
        = child ? WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN : WS_OVERLAPPEDWINDOW;
    // A window that ends inside its creation has deleted the form already.
    if (!form->Create(parent, QString(), style, 0))
        return nullptr;
    form->CenterWindow();
    return form;
}

QString TwoStepVerifyForm::GetWindowClassName() const
{
    return FormClass::WindowClassName(FormClass::kTwoStepVerifyForm);
}

QString TwoStepVerifyForm::GetLayoutFile() const
{
    return FormClass::LayoutFile(FormClass::kTwoStepVerifyForm);
}

void TwoStepVerifyForm::InitWindow()
{
    // Each row refers to the member it fills, so one loop finds, stores and checks all three. The
    // first miss closes the form and returns before the browser opens or a query is queued.
    const struct
    {
        const char *name;
        CControlUI *&control;
    } controls[] = {
        {"loadingmask", m_loadingMask},
        {"toastwrapper", m_toastWrapper},
        {"mouseblocker", m_mouseBlocker},
    };
    for (const auto &row : controls) {
        row.control = m_pm.FindControl(QLatin1String(row.name));
        if (!row.control) {
            qbase::LogPrintHooked(6, kSource, __LINE__, "ctrl missed [%s]", row.name);
            CloseForm(1);
            return;
        }
    }
    AddWaitingFrames(m_pm.FindControl(QStringLiteral("maskwaitinganimation")));
    m_toast.Bind(m_toastWrapper, m_pm.FindSubControlByName(m_toastWrapper, QStringLiteral("toast")),
                 m_mouseBlocker, kToastTimer);
    SafeOpenUrl(m_url, kShowNormal);
    PostDelayedQuery();
}

void TwoStepVerifyForm::Notify(TNotifyUI &msg)
{
    if (msg.sType != QLatin1String("click") || !msg.pSender)
        return;
    const QString name = msg.pSender->GetName();
    if (name == QLatin1String("confirm_btn")) {
        // Marks that the player expects an answer. The flag is not tied to this one query: if a
        // failed poll reply arrives first, it shows the toast and clears the flag, and the
        // button's own failed reply then stays silent.
        m_confirmPending = true;
        m_loadingMask->SetVisible(true);
        PostToNetThread([this, ticket = m_ticket] { Query(ticket, false); });
    } else if (name == QLatin1String("closebtn")) {
        CloseForm(1);
    }
}

void TwoStepVerifyForm::OnFinalMessage(WindowHandle)
{
    // Also reached after the close button, when no result was set; the request must wake then too.
    WebVerifyHandoff::Instance().Notify();
    delete this;
}

void TwoStepVerifyForm::PostDelayedQuery()
{
    // Stays true from queuing until the reply is handled on the UI thread, which covers the time
    // the query itself takes.
    m_delayedQueryPending = true;
    PostDelayedToPollThread([this, ticket = m_ticket] { Query(ticket, true); }, kQueryDelayMs);
}

void TwoStepVerifyForm::Query(const std::string &ticket, bool delayed)
{
    // The stored device record only: a registration of the device may be the very request that
    // waits for this verification. Without one the query runs with an empty device id.
    Device device;
    std::string error;
    CTolvImp::GetInstance().GetDeviceInfo(device, error, false);
    TwoStepVerifyResponse reply = RequestReverifyMibaoResult(device.id, ticket);
    PostToUiThread([this, delayed, reply = std::move(reply)] { OnQueryReply(delayed, reply); });
}

void TwoStepVerifyForm::OnQueryReply(bool delayed, const TwoStepVerifyResponse &reply)
{
    if (delayed)
        m_delayedQueryPending = false;
    if (reply.code == 0) {
        WebVerifyHandoff::Instance().SetResult(reply.reply_text);
        CloseForm(1);
        return;
    }
    m_loadingMask->SetVisible(false);
    // Say a poll is due in 1 s when a button query fails: the flag is still true and nothing is
    // queued. When that poll fails, its own reply has cleared the flag above, and the next one
    // follows after 2000 ms.
    if (!m_delayedQueryPending)
        PostDelayedQuery();
    if (m_confirmPending) {
        m_confirmPending = false;
        ShowToast(QStringLiteral("您还未通过二步验证，请在浏览器里完成二步验证。"));
    }
}

void TwoStepVerifyForm::ShowToast(const QString &text)
{
    m_toast.ShowFor(text, kToastMs);
}

