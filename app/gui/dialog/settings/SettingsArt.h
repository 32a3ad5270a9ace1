// The art of the settings library: the settings dialog's menu and section icons, and the
// resource manager's cards, tabs, buttons and question box (":/kestrune/icon/kestrune/setting/").
#pragma once

// Registers the art; safe to call more than once.
void initSettingsArt();
