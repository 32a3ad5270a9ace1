// Emphasises one scanner app of the QR-code page: once per window, when the first item of the
// emphasised template type is laid out, its tip shows for the delay (window timer 1); hovering
// any scanner cancels it for good. The state only moves forward: idle, tip shown, done.
#pragma once

#include "control.h"

#include <functional>
#include <string>

namespace Tolv_DuiLib {
class CContainerUI;
class CWindowWnd;
} // namespace Tolv_DuiLib

class QrcodeScannerEmphasizer
{
public:
    enum State { kIdle = 0, kTipShown = 1, kDone = 2 };
    static constexpr unsigned kTimer = 1;
    using ShowTip = std::function<void(Tolv_DuiLib::CControlUI *item)>;

    QrcodeScannerEmphasizer(Tolv_DuiLib::CWindowWnd &owner, Tolv_DuiLib::CContainerUI *icons,
                            Tolv_DuiLib::CControlUI *tip, ShowTip showTip);

    // Idle only: waits for the first layout of the first item of the emphasised type.
    void Start();
    void OnEmphasizeTimer();
    // Tip shown only: hides it for good; whether the timer was stopped.
    bool CancelEmphasizeTimer();
    State GetState() const { return m_state; }

private:
    void OnItemEvent(Tolv_DuiLib::CControlUI *item);

    const std::string m_templateType = "Velkyn";
    const int m_delayMs = 5000;
    Tolv_DuiLib::CWindowWnd &m_owner;
    Tolv_DuiLib::CContainerUI *m_icons;
    Tolv_DuiLib::CControlUI *m_tip;
    State m_state = kIdle;
    ShowTip m_showTip;
};
