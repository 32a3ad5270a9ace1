// CWebviewControl: the kit control that keeps the helper's browser on its place, in the physical
// pixels of the game window's monitor.
#pragma once

#include "control.h"

class WebViewHelper;

class CWebviewControl : public Tolv_DuiLib::CControlUI
{
public:
    QString GetClass() const override { return QStringLiteral("WebviewControlUI"); }
    void SetSupport(WebViewHelper *helper) { m_helper = helper; }
    // Places the control at `rc` scaled by the game monitor's scale (1 when that monitor is not
    // listed), truncated toward zero, and moves the browser there.
    void SetPos(const QRect &rc) override;

    // `rc` (left, top, right, bottom) each multiplied by `scale`, truncated toward zero.
    static QRect ScaleRect(const QRect &rc, float scale);

private:
    WebViewHelper *m_helper = nullptr;
};
