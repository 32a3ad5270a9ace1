#include "checkout_page.h"

#include "checkout_form.h"
#include "dialog_builder.h"
#include "dialog_builder_callback_ex.h"
#include "qlog.h"

using namespace Tolv_DuiLib;

namespace {
constexpr char kCheckoutPageSource[] = "form\\checkout\\pages\\checkout_page";
}

void CCheckoutPage::BuildPage(CCheckoutForm *form, CheckoutModel *model, const QString &layout)
{
    m_form = form;
    m_model = model;
    CDialogBuilder builder;
    if (CControlUI *content = builder.Create(layout, &CDialogBuilderCallbackEx::Instance(),
                                             &form->GetPaintManager()))
        Add(content);
    else
        qbase::LogPrintHooked(6, kCheckoutPageSource, __LINE__, "layout missed [%s]",
                              layout.toUtf8().constData());
}

CControlUI *CCheckoutPage::FindLogged(const char *name) const
{
    CControlUI *control
        = m_pManager ? m_pManager->FindSubControlByName(const_cast<CCheckoutPage *>(this),
                                                        QLatin1String(name))
                     : nullptr;
    if (!control)
        qbase::LogPrintHooked(6, kCheckoutPageSource, __LINE__, "ctrl missed [%s]", name);
    return control;
}
