// The views' requests to the notifications model. Each function wraps the view's callback (which
// may be empty) in one of the model's form, starts the request and returns at once; replies come
// on the GUI thread.
#pragma once

#include "NotificationsModel.h"

#include <functional>
#include <vector>

namespace MyNotifications {

using ListCallback = std::function<void(bool ok, std::vector<CommonDataType::Notification>)>;
using StatusCallback = std::function<void(bool ok, NotificationStatus::Res)>;

// One page (from 1) of notifications. Without a callback the reply is announced with
// NotificationsModel::sigUpdateNotification.
void requestNotificationList(int page, int size, ListCallback callback);
// Page 1 with 10 notifications.
void requestDefaultNotificationList(ListCallback callback);
// Page 1 of the reservation messages with `size` entries.
void requestReservationList(int size, ListCallback callback);
// The unread status. Without a callback a successful reply fetches the default page.
void requestNotificationStatus(StatusCallback callback);

} // namespace MyNotifications

// Counts one message of `type` (1: platform messages) as read and tells the server; a successful
// reply announces NotificationsModel::sigUpdateNotification.
void markNotificationRead(int id, int type);
