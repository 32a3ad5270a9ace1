// PayConfirmForm: stands over the pay window while the player pays an "alipay" or "epay" order in
// the browser. "支付完成" hands over to the pay window; "遇到问题" opens the method's help page, at
// most once in 2 seconds of the system clock.
#pragma once

#include "base_form.h"

#include <cstdint>
#include <string>

class PayForm;

class PayConfirmForm : public BaseForm
{
public:
    static constexpr std::int64_t kProblemDebounceSeconds = 2;

    explicit PayConfirmForm(PayForm &owner)
        : m_owner(owner)
    {}

    void SetPayMethodKey(std::string key) { m_key = std::move(key); }

    QString GetWindowClassName() const override;
    QString GetLayoutFile() const override;
    void Notify(Tolv_DuiLib::TNotifyUI &msg) override;

private:
    PayForm &m_owner;
    std::string m_key;
    std::int64_t m_lastProblemSeconds = 0;
};
