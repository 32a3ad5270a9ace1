#include "qrcode_scanner_emphasizer.h"

#include "container.h"
#include "icon_controls.h"
#include "login_source.h"
#include "qlog.h"
#include "window.h"

using namespace Tolv_DuiLib;

QrcodeScannerEmphasizer::QrcodeScannerEmphasizer(CWindowWnd &owner, CContainerUI *icons,
                                                 CControlUI *tip, ShowTip showTip)
    : m_owner(owner)
    , m_icons(icons)
    , m_tip(tip)
    , m_showTip(std::move(showTip))
{}

void QrcodeScannerEmphasizer::Start()
{
    if (m_state != kIdle || !m_icons)
        return;
    for (int i = 0; i < m_icons->GetCount(); ++i) {
        auto *item = dynamic_cast<CScannerIconUI *>(m_icons->GetItemAt(i));
        if (!item || item->templateType != m_templateType)
            continue;
        // The kit cannot detach one delegate; the first call stands for the detach.
        auto attached = std::make_shared<bool>(true);
        item->OnSize += [this, item, attached](void *) {
            if (*attached) {
                *attached = false;
                OnItemEvent(item);
            }
            return true;
        };
        return;
    }
}

void QrcodeScannerEmphasizer::OnItemEvent(CControlUI *item)
{
    if (m_state != kIdle)
        return;
    m_owner.SetTimer(kTimer, m_delayMs);
    m_showTip(item);
    m_state = kTipShown;
}

void QrcodeScannerEmphasizer::OnEmphasizeTimer()
{
    qbase::LogPrintHooked(15, login_log::kLoginForm, __LINE__, "[%s]OnEmphasizeTimer",
                          "QrcodeScannerEmphasizer::OnEmphasizeTimer");
    m_owner.KillTimer(kTimer);
    if (m_state != kTipShown)
        return;
    qbase::LogPrintHooked(15, login_log::kLoginForm, __LINE__, "[%s]HideScannerTip",
                          "QrcodeScannerEmphasizer::OnEmphasizeTimer");
    m_state = kDone;
    if (m_tip)
        m_tip->SetVisible(false);
}

bool QrcodeScannerEmphasizer::CancelEmphasizeTimer()
{
    if (m_state != kTipShown)
        return false;
    qbase::LogPrintHooked(15, login_log::kLoginForm, __LINE__, "[%s]CancelEmphasizeTimer",
                          "QrcodeScannerEmphasizer::CancelEmphasizeTimer");
    m_state = kDone;
    if (m_tip)
        m_tip->SetVisible(false);
    return m_owner.KillTimer(kTimer);
}
