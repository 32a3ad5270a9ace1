// The title dock's own art (the download animation, the tab underline, the account menu's icons).
#pragma once

// Registers the art once; later calls do nothing.
void initTitleDockResources();
