// ToastForm: one line of text centred over its owner or parent for three seconds (timer 120);
// then it closes with code 0 and deletes itself. It never disables its owner and stays hidden
// while the owner is minimised or invisible. Opened with form flags 18; the opener keeps no
// pointer.
#pragma once

#include "base_form.h"

class ToastForm : public BaseForm
{
public:
    static constexpr UINT kCloseTimer = 120;
    static constexpr int kShowMs = 3000;

    QString GetWindowClassName() const override;
    QString GetLayoutFile() const override;
    void OnFinalMessage(WindowHandle hwnd) override;
    void InitWindow() override;
    bool OnTimer(UINT id) override;

    void ShowToast(const QString &text);

    // Opens a toast over `owner` with flags 18, as a child window when `child`.
    static ToastForm *Open(WindowHandle owner, bool child, const QString &text);

private:
    CControlUI *m_text = nullptr;
};
