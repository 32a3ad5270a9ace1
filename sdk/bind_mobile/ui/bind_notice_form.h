// BindNoticeForm: the bind window's confirm. The caller keeps it on the stack and shows it
// modally: "left" closes it with 2, "right" with 6; 6 is the only confirmation.
#pragma once

#include "base_form.h"

// The fonts and colours of the bind-mobile windows.
inline constexpr char kBindValuesFile[] = "values/bind_values.xml";

class BindNoticeForm : public BaseForm
{
public:
    enum Result { kCancelled = 2, kConfirmed = 6 };

    QString GetWindowClassName() const override;
    QString GetLayoutFile() const override;
    void InitWindow() override;
    CControlUI *CreateLayout() override;
    void Notify(Tolv_DuiLib::TNotifyUI &msg) override;
    // The caller owns the object.
    void OnFinalMessage(Tolv_DuiLib::WindowHandle) override {}

    // Rich text.
    void SetMessage(const QString &message) { m_message = message; }

    // Creates the window over `owner`, centres it and runs it modally; the close code.
    int Run(Tolv_DuiLib::WindowHandle owner);

private:
    QString m_message;
};
