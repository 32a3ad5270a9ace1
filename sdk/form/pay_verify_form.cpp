#include "pay_verify_form.h"

#include "control_utils.h"
#include "form_source.h"
#include "form_tables.h"
#include "input_check.h"
#include "order_model.h"
#include "pay_form.h"
#include "qlog.h"
#include "request_builders.h"

#include <QWidget>

using namespace Tolv_DuiLib;

namespace {

constexpr const char *kPayVerifySource = form_log::kPayVerifyForm;
constexpr int kClosedStatus = 6;

std::string Joined(const std::vector<std::string> &parts)
{
    std::string text;
    for (const std::string &part : parts)
        text += (text.empty() ? "" : " ") + part;
    return text;
}

} // namespace

void PayVerifyForm::SetRequestData(std::string deviceId, std::string token, std::string orderId,
                                   std::string key)
{
    m_deviceId = std::move(deviceId);
    m_token = std::move(token);
    m_orderId = std::move(orderId);
    m_key = std::move(key);
}

void PayVerifyForm::SetMode(bool collect, bool password, bool card, bool token,
                            std::vector<std::string> coordinates)
{
    m_collect = collect;
    if (collect) {
        m_passwordWanted = true;
        m_cardWanted = false;
        m_tokenWanted = false;
        return;
    }
    m_passwordWanted = password;
    m_cardWanted = card;
    m_tokenWanted = token;
    m_coordinates = std::move(coordinates);
    m_coordinateText = Joined(m_coordinates);
}

QString PayVerifyForm::GetWindowClassName() const
{
    return FormClass::WindowClassName(FormClass::kPayVerifyForm);
}

QString PayVerifyForm::GetLayoutFile() const
{
    return FormClass::LayoutFile(FormClass::kPayVerifyForm);
}

QString PayVerifyForm::TextOf(const char *name) const
{
    CControlUI *control = const_cast<CPaintManagerUI &>(m_pm).FindControl(QLatin1String(name));
    return control ? control->GetText() : QString();
}

void PayVerifyForm::InitWindow()
{
    const char *names[] = {"content", "pincos", "pinedit", "vornedit", "pwdedit", "errormsg",
                           "confirm", "pincontainer"};
    for (const char *name : names) {
        if (!m_pm.FindControl(QLatin1String(name))) {
            qbase::LogPrintHooked(6, kPayVerifySource, __LINE__, "ctrl missed [%s]", name);
            CloseForm(1);
            return;
        }
    }
    m_pm.FindControl(QStringLiteral("confirm"))->SetFocus();
    if (m_cardWanted)
        m_pm.FindControl(QStringLiteral("pincos"))->SetText(Utf8ToUiString(m_coordinateText));
    else
        m_pm.FindControl(QStringLiteral("pincontainer"))->SetVisible(false);
    if (!m_tokenWanted)
        m_pm.FindControl(QStringLiteral("vornedit"))->SetVisible(false);
    if (!m_passwordWanted)
        m_pm.FindControl(QStringLiteral("pwdedit"))->SetVisible(false);
    FitToContent();
}

void PayVerifyForm::FitToContent()
{
    auto *content = dynamic_cast<CContainerUI *>(m_pm.FindControl(QStringLiteral("content")));
    if (!content || !GetWidget())
        return;
    const QMargins inset = content->GetInset();
    int height = inset.top() + inset.bottom();
    for (int i = 0; i < content->GetCount(); ++i) {
        CControlUI *item = content->GetItemAt(i);
        if (!item->IsVisible() || item->IsFloat())
            continue;
        const QMargins padding = item->GetPadding();
        height += item->GetFixedHeight() + padding.top() + padding.bottom();
    }
    ResizeClient(GetWidget()->width(), height);
    CControlUI *error = m_pm.FindControl(QStringLiteral("errormsg"));
    CControlUI *confirm = m_pm.FindControl(QStringLiteral("confirm"));
    const int top = height - inset.bottom() - confirm->GetFixedHeight() - error->GetFixedHeight();
    QRect pos = error->GetFloatPos();
    pos.moveTop(ToSkinUnits(&m_pm, top));
    error->SetFloatPos(pos);
}

void PayVerifyForm::Notify(TNotifyUI &msg)
{
    if (msg.sType != QLatin1String("click") || !msg.pSender)
        return;
    const QString name = msg.pSender->GetName();
    if (name == QLatin1String("close")) {
        m_result = {kClosedStatus, std::string()};
        m_owner.OnVerifyResult(m_result);
        CloseForm(kClosedStatus);
    } else if (name == QLatin1String("confirm")) {
        Confirm();
    }
}

void PayVerifyForm::ShowError(const QString &text, bool tooltip)
{
    CControlUI *error = m_pm.FindControl(QStringLiteral("errormsg"));
    error->SetText(text);
    if (tooltip)
        error->SetToolTip(text);
}

void PayVerifyForm::Confirm()
{
    InputCheckResult check;
    if (m_cardWanted) {
        const QString text = TextOf("pinedit");
        CheckSecurityCardInput(check, text.toStdU16String());
        if (check.status != 1) {
            ShowError(QString::fromStdU16String(check.message), true);
            return;
        }
        m_cardCode = text.toStdString();
    }
    if (m_tokenWanted) {
        const QString text = TextOf("vornedit");
        CheckOtpInput(check, text.toStdU16String());
        if (check.status != 1) {
            ShowError(QString::fromStdU16String(check.message), true);
            return;
        }
        m_tokenCode = text.toStdString();
    }
    if (m_passwordWanted) {
        const QString text = TextOf("pwdedit");
        CheckPasswordInput(check, text.toStdU16String());
        if (check.status != 1) {
            ShowError(QString::fromStdU16String(check.message), false);
            return;
        }
        m_password = text.toStdString();
    }
    if (m_collect) {
        CloseForm(0);
        m_owner.ContinueWithPassword();
        return;
    }
    SubmitPayment();
}

void PayVerifyForm::SetInputsEnabled(bool enabled)
{
    for (const char *name : {"pinedit", "vornedit", "pwdedit", "confirm"})
        m_pm.FindControl(QLatin1String(name))->SetEnabled(enabled);
}

void PayVerifyForm::SubmitPayment()
{
    ShowError(QString(), true);
    SetInputsEnabled(false);
    PayVerifyInfo info;
    if (m_passwordWanted)
        info.passwd = TextOf("pwdedit").toStdString();
    if (m_tokenWanted) {
        info.pptype = "otp";
        info.otppwd = TextOf("vornedit").toStdString();
    } else if (m_cardWanted) {
        info.pptype = "ppc";
        info.ppcpwd = TextOf("pinedit").toStdString();
    }
    info.cos = m_coordinates;
    PostToNetThread([this, info, deviceId = m_deviceId, token = m_token, orderId = m_orderId,
                     key = m_key] {
        ApplyEcardOrMcPointPayResponse2 reply;
        RequestPayment(reply, deviceId, token, orderId, info.passwd, info.pptype, info.otppwd,
                       info.ppcpwd, info.smspwd, info.cos, key);
        PostToUiThread([this, reply = std::move(reply)] { OnPayReply(reply); });
    });
}

void PayVerifyForm::OnPayReply(const ApplyEcardOrMcPointPayResponse2 &reply)
{
    SetInputsEnabled(true);
    if (!pay_support::IsServiceAnswer(reply.code)) {
        // The payment may have been made: the pay window's polls read the order, as for one in
        // process, instead of a second payment.
        m_result = {5, reply.reason};
        m_owner.OnVerifyResult(m_result);
        CloseForm(5);
        return;
    }
    if (reply.code != 0) {
        ShowError(Utf8ToUiString(reply.reason), true);
    } else if (reply.order.status >= 4 && reply.order.status <= 7) {
        m_result = {reply.order.status, reply.reason};
        m_owner.OnVerifyResult(m_result);
        CloseForm(reply.order.status);
        return;
    }
    // New coordinates replace both the text shown and the list sent with the next confirmation.
    const std::vector<std::string> &cos = reply.order.passprotect_info.card_cos;
    if (reply.order.has_passprotect_info && !cos.empty()) {
        m_coordinates = cos;
        m_coordinateText = Joined(cos);
        m_pm.FindControl(QStringLiteral("pincos"))->SetText(Utf8ToUiString(m_coordinateText));
    }
}

QString PayVerifyNoticeForm::GetWindowClassName() const
{
    return FormClass::WindowClassName(FormClass::kPayVerifyNoticeForm);
}

QString PayVerifyNoticeForm::GetLayoutFile() const
{
    return FormClass::LayoutFile(FormClass::kPayVerifyNoticeForm);
}

void PayVerifyNoticeForm::InitWindow()
{
    if (CControlUI *site = m_pm.FindControl(QStringLiteral("accountsite")))
        site->SetText(Utf8ToUiString(pay_support::AccountSiteUrl()));
}

void PayVerifyNoticeForm::Notify(TNotifyUI &msg)
{
    if (msg.sType == QLatin1String("click") && msg.pSender
        && msg.pSender->GetName() == QLatin1String("close"))
        m_owner.CloseVerifyNotice();
}
