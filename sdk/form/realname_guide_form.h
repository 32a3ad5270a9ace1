// RealnameGuideForm: the reminder ("TOLV_AAS_REALNAME_GUIDE", "layout/realname_hint.xml") that
// asks a player without a real-name registration to register: skip, or open the registration
// window unforced with the same text. Skipping reports "not registered" to the core.
#pragma once

#include "base_form.h"

#include <string>

class RealnameGuideForm : public BaseForm
{
public:
    QString GetWindowClassName() const override;
    QString GetLayoutFile() const override;
    void InitWindow() override;
    void Notify(Tolv_DuiLib::TNotifyUI &msg) override;
    void OnFinalMessage(WindowHandle hwnd) override;
    void AdjustOffset(int &x, int &y) override { AddLoginFormOffset(x, y); }

    // The guide text (UTF-8 with the library's markup).
    void SetContentText(const std::string &text);

private:
    std::string m_text;
    bool m_registerClicked = false;
    CControlUI *m_content = nullptr;
};
