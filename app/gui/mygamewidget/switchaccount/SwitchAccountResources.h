// The QR-code sign-in's art, in a resource file of its own.
#pragma once

// Registers the art; call once before the first QR-code window is built.
void initSwitchAccountResources();
