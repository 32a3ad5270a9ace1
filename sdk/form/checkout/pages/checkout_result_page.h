// CCheckoutResultPage: the cashier's outcome page ("layout/checkout/checkout_result_page.xml"):
// waiting, success or failure, with the buying account and the goods, and the button back to
// the game. Each state appends its suffix to the cashier's page name and records the view.
#pragma once

#include "checkout_page.h"

#include <string>

class CCheckoutResultPage : public CCheckoutPage
{
public:
    enum State { kLoading = 0, kSuccess = 1, kFailure = 2 };

    QString GetClass() const override { return QStringLiteral("CheckoutResultPageUI"); }

    void Init(CCheckoutForm *form, CheckoutModel *model);
    void SetOrderInfo();
    void ShowLoading();
    // An empty title keeps the one shown.
    void ShowSuccess(const std::string &amount, const std::string &title);
    void ShowFailure(const std::string &text);

    void OnClick(Tolv_DuiLib::TNotifyUI &msg);
    static const Tolv_DuiLib::NotifyTable kNotifyTable;

protected:
    const Tolv_DuiLib::NotifyTable *GetNotifyTable() const override { return &kNotifyTable; }

private:
    void SwitchState(State state);
    void SetText(const char *name, const std::string &text);

    std::string m_pageName;
};
