/*
 * Writes the shared frame rate and background into the caller's settings.
 */
#include "WebViewSettings.h"

#include "QCefSetting.h"

void applyPanelWebViewSettings(QCefSetting &setting)
{
    setting.setWindowlessFrameRate(60);
    setting.setBackgroundColor(QColor::fromRgba(0x001F1F21));
}
