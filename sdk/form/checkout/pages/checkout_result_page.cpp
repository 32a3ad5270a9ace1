#include "checkout_result_page.h"

#include "checkout_form.h"
#include "mcount_impl.h"

using namespace Tolv_DuiLib;

const NotifyRow kResultPageRows[]
    = {NotifyRowOf<CCheckoutResultPage>("click", "", &CCheckoutResultPage::OnClick), kNotifyEndRow};
const NotifyTable CCheckoutResultPage::kNotifyTable{&CNotifyPump::kNotifyTable, kResultPageRows};

void CCheckoutResultPage::Init(CCheckoutForm *form, CheckoutModel *model)
{
    BuildPage(form, model, QStringLiteral("layout/checkout/checkout_result_page.xml"));
}

void CCheckoutResultPage::SetText(const char *name, const std::string &text)
{
    if (CControlUI *control = Find(name))
        control->SetText(QString::fromStdString(text));
}

void CCheckoutResultPage::SetOrderInfo()
{
    SetText("user_acount", m_model->GetUserAccountName());
    SetText("goods_name", m_model->GetGoodsName());
}

void CCheckoutResultPage::ShowLoading()
{
    SwitchState(kLoading);
}

void CCheckoutResultPage::ShowSuccess(const std::string &amount, const std::string &title)
{
    if (!title.empty())
        SetText("goods_success_title", title);
    SetText("goods_price", amount);
    SwitchState(kSuccess);
}

void CCheckoutResultPage::ShowFailure(const std::string &text)
{
    SetText("goods_fail_tips", text);
    SwitchState(kFailure);
}

void CCheckoutResultPage::SwitchState(State state)
{
    static const char *const kSuffixes[] = {"_pay_loading", "_pay_success", "_pay_fail"};
    if (auto *tab = Find<CTabLayoutUI>("result_tab"))
        tab->SelectItem(state);
    m_pageName = CCheckoutForm::GetPageName() + kSuffixes[state];
    CCheckoutForm::SetPageName(m_pageName);
    MCountImpl::GetInstance().RecordPage(m_pageName, false);
}

void CCheckoutResultPage::OnClick(TNotifyUI &msg)
{
    if (!msg.pSender || msg.pSender->GetName() != QLatin1String("btn_backto_game"))
        return;
    MCountImpl::GetInstance().RecordClick(m_pageName, "return", false);
    m_form->CloseWithCode(m_model->resultCode);
}
