// The art of the notification cards and list.
#pragma once

// Registers the resources; safe to call more than once.
void initNotificationResources();
