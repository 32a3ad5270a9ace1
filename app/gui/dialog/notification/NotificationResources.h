// The art of the notification cards and the push pop-up, in a resource file of its own.
#pragma once

// Registers the art; call once before the first card is built.
void initNotificationResources();
