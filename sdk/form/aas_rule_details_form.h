// AASRuleDetailsForm: the anti-addiction rules ("TOLV_AAS_RULE_DETAILS_FORM",
// "layout/aas_rule_details.xml"): the rules text with its links, the play time left counted down
// once a second, and a confirm button. Its end tells the game (slot 24 with 0), after the
// real-name refresh when the player followed the real-name link.
#pragma once

#include "base_form.h"

#include <cstdint>
#include <string>

class AASRuleDetailsForm : public BaseForm
{
public:
    static constexpr UINT kCountdownTimer = 1;

    // `text`: the rules with the library's markup; `seconds`: the play time left.
    AASRuleDetailsForm(std::u16string text, std::int32_t seconds);

    QString GetWindowClassName() const override;
    QString GetLayoutFile() const override;
    void InitWindow() override;
    void Notify(Tolv_DuiLib::TNotifyUI &msg) override;
    bool OnTimer(UINT id) override;
    bool OnKeyDown(WPARAM key, LPARAM lparam) override;
    void OnFinalMessage(WindowHandle hwnd) override;

private:
    void ShowLeftTime();

    std::u16string m_text;
    std::int32_t m_seconds;
    bool m_realname = false;
    CControlUI *m_rule = nullptr;
    CControlUI *m_leftTime = nullptr;
};
