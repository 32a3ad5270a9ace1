#include "checkout_verify_page.h"

#include "checkout_form.h"
#include "checkout_source.h"
#include "control_utils.h"
#include "input_check.h"
#include "method_grid.h"
#include "pay_support.h"
#include "rich_text.h"

using namespace Tolv_DuiLib;

namespace {

constexpr int kVerifyToastMs = 2000;
constexpr int kCountdownPeriodMs = 1000;
constexpr const char *kInputEdits[] = {"passprotect_payverifysmsedit", "passprotect_payverifycosedit",
                                       "passprotect_payverifyvornedit"};

std::string Utf8(const std::u16string &text)
{
    return QString::fromStdU16String(text).toStdString();
}

} // namespace

const NotifyRow kVerifyPageRows[] = {
    NotifyRowOf<CCheckoutVerifyPage>("click", "", &CCheckoutVerifyPage::OnClick),
    NotifyRowOf<CCheckoutVerifyPage>("link", "", &CCheckoutVerifyPage::OnLink),
    NotifyRowOf<CCheckoutVerifyPage>("selectchanged", "", &CCheckoutVerifyPage::OnSelectChanged),
    kNotifyEndRow};
const NotifyTable CCheckoutVerifyPage::kNotifyTable{&CNotifyPump::kNotifyTable, kVerifyPageRows};

void CCheckoutVerifyPage::Init(CCheckoutForm *form, CheckoutModel *model)
{
    BuildPage(form, model, QStringLiteral("layout/checkout/checkout_verify_page.xml"));
    OnEvent += [this](void *param) { return OnCountdownTimer(param); };
}

int CCheckoutVerifyPage::CurrentPage() const
{
    auto *tab = Find<CTabLayoutUI>("main_tab");
    return tab ? tab->GetCurSel() : -1;
}

std::string CCheckoutVerifyPage::EditText(const char *name) const
{
    CControlUI *edit = Find(name);
    return edit ? edit->GetText().toStdString() : std::string();
}

void CCheckoutVerifyPage::Refresh()
{
    const ApplyEcardOrMcPointPayResponse &reply = m_model->ecardApplyReply;
    auto *tab = Find<CTabLayoutUI>("main_tab");
    if (!tab)
        return;
    if (reply.need_to_verify && !reply.can_verify) {
        tab->SelectItem(kCannotVerify);
        if (auto *error = Find<CLabelUI>("payverifyerror"))
            ApplyRichText(error);
    } else if (reply.pwd_check) {
        if (CControlUI *edit = Find("password_pwdedit"))
            edit->SetText({});
        tab->SelectItem(kPassword);
    } else {
        ShowSecurityVerification();
    }
}

void CCheckoutVerifyPage::ShowSecurityVerification()
{
    if (auto *tab = Find<CTabLayoutUI>("main_tab"))
        tab->SelectItem(kSecurity);
    auto *grid = Find<CVerifyMethodGridUI>("passprotect_payverifymethodgrid");
    if (!grid)
        return;
    grid->RemoveAll();
    const EcardPassprotectInfo &info = m_model->ecardApplyReply.passprotect_info;
    bool first = true;
    const auto add = [&](int kind, const char *title) {
        VerifyMethodItem item;
        item.kind = kind;
        item.name = QString::fromUtf8(title);
        grid->AddMethod(item, first);
        if (first)
            SelectInput(kind);
        first = false;
        if (CControlUI *edit = Find(kInputEdits[kind]))
            edit->SetText({});
    };
    if (info.phone_enabled) {
        add(VerifyMethodItem::SecurityMobile, "安全手机验证");
        if (CControlUI *mobile = Find("passprotect_payverifymobile"))
            mobile->SetText(QStringLiteral("安全手机") + QString::fromStdString(info.phone_number));
    }
    if (info.card_enabled) {
        add(VerifyMethodItem::SecurityCard, "密保卡验证");
        if (info.card_cos.size() >= 3) {
            const char *labels[] = {"passprotect_payverifycos1", "passprotect_payverifycos2",
                                    "passprotect_payverifycos3"};
            for (int i = 0; i < 3; ++i) {
                if (CControlUI *label = Find(labels[i]))
                    label->SetText(QString::fromStdString(info.card_cos[i]));
            }
        }
    }
    if (info.token_enabled)
        add(VerifyMethodItem::OneTimeToken, "Tessiv验证");
}

void CCheckoutVerifyPage::SelectInput(int kind)
{
    if (auto *tab = Find<CTabLayoutUI>("passprotect_tab"))
        tab->SelectItem(kind);
}

void CCheckoutVerifyPage::OnSelectChanged(TNotifyUI &msg)
{
    auto *option = dynamic_cast<COptionUI *>(msg.pSender);
    if (!option || !option->IsSelected()
        || option->GetName() != QLatin1String("payverifymethodoption"))
        return;
    auto *grid = Find<CVerifyMethodGridUI>("passprotect_payverifymethodgrid");
    if (!grid)
        return;
    const int kind = grid->GetSelection().kind;
    if (kind < 0 || kind > 2)
        return;
    SelectInput(kind);
    if (CControlUI *edit = Find(kInputEdits[kind]))
        edit->SetFocus();
}

void CCheckoutVerifyPage::OnClick(TNotifyUI &msg)
{
    CControlUI *sender = msg.pSender;
    if (!sender)
        return;
    const QString name = sender->GetName();
    if (name == QLatin1String("close")) {
        if (CurrentPage() == kHelp) {
            if (auto *tab = Find<CTabLayoutUI>("main_tab"))
                tab->SelectItem(kSecurity);
        } else {
            m_form->HideVerifyPage();
        }
    } else if (name == QLatin1String("passprotect_payverifysendsms")) {
        SendSms();
    } else if (name == QLatin1String("passprotect_payverifyquestion")) {
        if (auto *tab = Find<CTabLayoutUI>("main_tab"))
            tab->SelectItem(kHelp);
    } else if (name == QLatin1String("confirm")) {
        Confirm();
    }
}

void CCheckoutVerifyPage::Confirm()
{
    const int page = CurrentPage();
    InputCheckResult check;
    if (page == kPassword) {
        const std::string password = EditText("password_pwdedit");
        CheckPasswordInput(check, QString::fromStdString(password).toStdU16String());
        if (check.status != 1) {
            if (CControlUI *error = Find("password_errormsg"))
                error->SetText(QString::fromStdU16String(check.message));
            return;
        }
        if (m_model->ecardApplyReply.need_to_verify) {
            ShowSecurityVerification();
            return;
        }
        PayVerifyInfo info;
        info.passwd = password;
        SubmitPayment(info);
        return;
    }
    if (page != kSecurity)
        return;
    PayVerifyInfo info;
    info.passwd = EditText("password_pwdedit");
    info.cos = m_model->ecardApplyReply.passprotect_info.card_cos;
    auto *tab = Find<CTabLayoutUI>("passprotect_tab");
    const int input = tab ? tab->GetCurSel() : -1;
    if (input < 0 || input > 2)
        return;
    const std::string code = EditText(kInputEdits[input]);
    const std::u16string wide = QString::fromStdString(code).toStdU16String();
    switch (input) {
    case 0:
        CheckSmsCodeInput(check, wide);
        info.pptype = "sms";
        info.smspwd = code;
        break;
    case 1:
        CheckSecurityCardInput(check, wide);
        info.pptype = "ppc";
        info.ppcpwd = code;
        break;
    default:
        CheckOtpInput(check, wide);
        info.pptype = "otp";
        info.otppwd = code;
        break;
    }
    if (check.status != 1) {
        m_form->ShowToast(Utf8(check.message), kVerifyToastMs);
        return;
    }
    SubmitPayment(info);
}

void CCheckoutVerifyPage::SubmitPayment(const PayVerifyInfo &info)
{
    if (!m_form->BeginPayAction())
        return;
    m_form->ShowBusy(true);
    CheckoutModel *model = m_model;
    m_form->PostToNetThread([this, model, key = m_model->selectedKey, info] {
        model->PayWithVerification(key, info, [this](const ApplyEcardOrMcPointPayResponse2 &reply) {
            OnVerifiedPayReply(reply);
        });
    });
}

void CCheckoutVerifyPage::OnVerifiedPayReply(const ApplyEcardOrMcPointPayResponse2 &reply)
{
    m_form->EndPayAction();
    m_form->ShowBusy(false);
    if (!pay_support::IsServiceAnswer(reply.code)) {
        m_form->HideVerifyPage();
        m_form->ShowResultLoading();
        m_form->ReadBackOrder(reply.reason);
        return;
    }
    if (reply.code != 0) {
        m_form->ShowToast(reply.reason, kVerifyToastMs);
        return;
    }
    const int status = reply.order.status;
    if (status == 4) {
        m_form->HideVerifyPage();
        m_form->ShowResultSuccess(reply.order.amount_to_display, {});
    } else if (status == 6 || status == 7) {
        m_form->ShowToast(reply.order.reason.empty() ? reply.reason : reply.order.reason, kVerifyToastMs);
    } else {
        m_form->StartOrderPolling();
        m_form->HideVerifyPage();
        m_form->ShowResultLoading();
    }
}

void CCheckoutVerifyPage::SendSms()
{
    if (CControlUI *button = Find("passprotect_payverifysendsms"))
        button->SetEnabled(false);
    CheckoutModel *model = m_model;
    m_form->PostToNetThread([this, model] {
        model->SendPaySms([this](const EmptyResponse &reply) { OnSendSmsReply(reply); });
    });
}

void CCheckoutVerifyPage::OnSendSmsReply(const EmptyResponse &reply)
{
    if (reply.code != 0) {
        m_form->ShowToast(reply.reason, kVerifyToastMs);
        if (CControlUI *button = Find("passprotect_payverifysendsms"))
            button->SetEnabled(true);
        return;
    }
    m_countdown = kCountdownSeconds;
    m_pManager->SetTimer(this, kCountdownTimer, kCountdownPeriodMs);
}

bool CCheckoutVerifyPage::OnCountdownTimer(void *param)
{
    const auto *event = static_cast<TEventUI *>(param);
    if (event->Type != UIEVENT_TIMER || event->wParam != kCountdownTimer)
        return true;
    CControlUI *button = Find("passprotect_payverifysendsms");
    if (--m_countdown > 0) {
        if (button)
            button->SetText(QStringLiteral("已发送 (%1)").arg(m_countdown));
        return false;
    }
    m_pManager->KillTimer(this, kCountdownTimer);
    m_countdown = kCountdownSeconds;
    if (button) {
        button->SetText(QStringLiteral("获取验证码"));
        button->SetEnabled(true);
    }
    return false;
}

void CCheckoutVerifyPage::OnLink(TNotifyUI &msg)
{
    if (!msg.pSender || msg.pSender->GetName() != QLatin1String("payverifyerror"))
        return;
    std::string link;
    std::string action;
    std::vector<std::string> args;
    if (BaseForm::OnLinkClicked(msg, link, action, args) && !link.empty())
        pay_support::OpenInBrowser(link);
}
