// The dialog library's art (logo mask, full-window frame and back arrows), in a resource file of
// its own so that programs and tests without the client's resources have it.
#pragma once

// Registers the art; call once before the first dialog is built.
void initDialogResources();
