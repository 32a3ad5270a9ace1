// AASAlertForm: the anti-addiction alert ("TOLV_AAS_ALERT", "layout/aas_layout/aas_alert.xml"):
// a message the player confirms ("confirm" closes with 0), whose "pelv_realname" and
// "outlink::…::address" links go to the link callback. The object deletes itself when its
// window is gone.
#pragma once

#include "aas_window_base.h"

#include <functional>
#include <string>

namespace Tolv_DuiLib {
class CContainerUI;
}

namespace Tolv {
namespace AAS {

class AASAlertForm : public AASWindowBase
{
public:
    using LinkCallback = std::function<void(const std::string &action)>;

    explicit AASAlertForm(LinkCallback linkCallback);

    QString GetWindowClassName() const override;
    QString GetSkinFile() override;
    void InitWindow() override;
    void Notify(Tolv_DuiLib::TNotifyUI &msg) override;
    void OnFinalMessage(Tolv_DuiLib::WindowHandle hwnd) override;

    // Renders the text (library markup) with line fitting, names the page after the kind of
    // alert and fits the window's height to its visible parts.
    void SetContent(const std::u16string &text, bool isTimeout);
    void AdjustSize();

    const std::string &PageName() const { return m_pageName; }

private:
    LinkCallback m_linkCallback;
    std::string m_pageName;
    Tolv_DuiLib::CTextUI *m_content = nullptr;
    Tolv_DuiLib::CContainerUI *m_container = nullptr;
};

} // namespace AAS
} // namespace Tolv
