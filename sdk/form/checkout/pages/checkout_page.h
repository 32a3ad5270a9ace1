// The common part of the cashier's pages: a container made from the layout tag that builds its
// content from its own layout file, takes the notifications of its controls as a notify pump
// and finds its controls by name ("ctrl missed [%s]" when one is not there).
#pragma once

#include "container.h"
#include "notify_pump.h"

class CCheckoutForm;
class CheckoutModel;

class CCheckoutPage : public Tolv_DuiLib::CContainerUI, public Tolv_DuiLib::CNotifyPump
{
protected:
    // Keeps the window and the model and adds the content of `layout` to the page.
    void BuildPage(CCheckoutForm *form, CheckoutModel *model, const QString &layout);
    // The control `name` of the page, as T; null (logged) when missing.
    template<class T = Tolv_DuiLib::CControlUI>
    T *Find(const char *name) const
    {
        return dynamic_cast<T *>(FindLogged(name));
    }

    CCheckoutForm *m_form = nullptr;
    CheckoutModel *m_model = nullptr;

private:
    Tolv_DuiLib::CControlUI *FindLogged(const char *name) const;
};
