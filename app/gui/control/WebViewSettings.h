// The web-view settings the client's panels share.
#pragma once

class QCefSetting;

// Frame rate 60 and a transparent background of the panels' dark grey (0x001F1F21).
void applyPanelWebViewSettings(QCefSetting &setting);
