// RealnameAlertForm: the real-name reminder for players of another channel
// ("TOLV_AAS_REALNAME_ALERT", "layout/realname_alert.xml"): the text with the note that the
// registration is made in the game's mobile client, and a confirm button. A forced alert logs the
// player out when it goes.
#pragma once

#include "base_form.h"

#include <string>

class RealnameAlertForm : public BaseForm
{
public:
    // `kind` non-zero: forced.
    explicit RealnameAlertForm(int kind)
        : m_kind(kind)
    {}

    QString GetWindowClassName() const override;
    QString GetLayoutFile() const override;
    void InitWindow() override;
    void Notify(Tolv_DuiLib::TNotifyUI &msg) override;
    void OnFinalMessage(WindowHandle hwnd) override;

    // The alert text (UTF-8 with the library's markup).
    void SetContent(const std::string &text);

private:
    int m_kind;
    CControlUI *m_content = nullptr;
};
