// RechargeConfirmForm: the dialog over the pay window while the player recharges points in the
// browser. "充值完成" answers 0 while the dialog still exists, "遇到问题" answers 1 after its close
// was requested. It reports nothing to the game.
#pragma once

#include "base_form.h"

class PayForm;

class RechargeConfirmForm : public BaseForm
{
public:
    explicit RechargeConfirmForm(PayForm &owner)
        : m_owner(owner)
    {}

    QString GetWindowClassName() const override;
    QString GetLayoutFile() const override;
    void Notify(Tolv_DuiLib::TNotifyUI &msg) override;

private:
    PayForm &m_owner;
};
