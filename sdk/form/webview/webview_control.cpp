/*
 * Scales the control's rectangle once and gives the kit and the browser the same result.
 */
#include "webview_control.h"

#include "hardware_info.h"
#include "webview_support.h"

QRect CWebviewControl::ScaleRect(const QRect &rc, float scale)
{
    const auto scaled = [scale](int value) {
        return int(float(value) * scale);
    };
    const int left = scaled(rc.left());
    const int top = scaled(rc.top());
    // Edges are scaled, not sizes, so neighbours still meet: left 3, width 5 at 1.5 gives edges 4
    // and 12, width 8, not 7.
    const int right = scaled(rc.left() + rc.width());
    const int bottom = scaled(rc.top() + rc.height());
    return QRect(left, top, right - left, bottom - top);
}

void CWebviewControl::SetPos(const QRect &rc)
{
    const QRect scaled = ScaleRect(rc, GetWindowMonitorScale(GetGameWindowHandle()->load()));
    CControlUI::SetPos(scaled);
    if (m_helper)
        m_helper->Resize(scaled);
}
