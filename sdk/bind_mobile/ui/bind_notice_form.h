// BindNoticeForm: the bind window's confirm, shown modally without a nested loop: "left" closes
// it with 2, "right" with 6; 6 is the only confirmation.
#pragma once

#include "base_form.h"

#include <functional>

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
    // Creates the confirm with the rich text `message` over `owner`, centres it and shows it
    // with the owner disabled; `closed` gets the close code when it ends, -1 at once when it
    // cannot be made.
    static void Open(Tolv_DuiLib::WindowHandle owner, const QString &message,
                     std::function<void(int code)> closed);

private:
    QString m_message;
};
