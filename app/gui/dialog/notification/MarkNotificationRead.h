// Marks one notification read, shared by the message and push cards.
#pragma once

// The message type of the platform's own messages.
inline constexpr int kPlatformMessages = 1;

// Decrements the unread count of message type `type` (1: the platform messages) and asks the
// server to mark the notification read; a reply with code 200 emits
// NotificationsModel::sigUpdateNotification; a failed or refused one changes nothing.
void markNotificationRead(int id, int type);
