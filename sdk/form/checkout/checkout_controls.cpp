#include "checkout_controls.h"

#include "dialog_builder_callback_ex.h"
#include "tolv_imp.h"

namespace {

template<class T>
Tolv_DuiLib::CControlUI *Make()
{
    return new T;
}

void WireCheckout(CTolvImp &)
{
    AddCheckoutControlTags();
}

const bool kWired = [] {
    CTolvImp::SetUiWiring(&WireCheckout);
    return true;
}();

} // namespace

void AddCheckoutControlTags()
{
    CDialogBuilderCallbackEx::AddControlFactory(QStringLiteral("CheckoutMethodGrid"),
                                                &Make<CCheckoutMethodGridUI>);
    CDialogBuilderCallbackEx::AddControlFactory(QStringLiteral("CheckoutSelectPage"),
                                                &Make<CCheckoutSelectPage>);
    CDialogBuilderCallbackEx::AddControlFactory(QStringLiteral("CheckoutResultPage"),
                                                &Make<CCheckoutResultPage>);
    CDialogBuilderCallbackEx::AddControlFactory(QStringLiteral("CheckoutVerifyPage"),
                                                &Make<CCheckoutVerifyPage>);
}
