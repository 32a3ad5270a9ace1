// What the notification views ask of the notifications model: each function wraps the view's
// callback (a plain success flag and the data; it may be empty) in a callback of the model's form,
// starts the request and returns at once. Replies arrive on the GUI thread.
#pragma once

#include "MessageData.h"
#include "NotificationsModel.h"

#include <functional>
#include <vector>

namespace MyNotifications {

using ListCallback = std::function<void(bool ok, std::vector<CommonDataType::Notification>)>;
using StatusCallback = std::function<void(bool ok, NotificationStatus::Res)>;

// One page (counted from 1) of `size` notifications. Without a callback the reply ends in
// NotificationsModel::sigUpdateNotification.
void requestNotificationList(int page, int size, ListCallback callback);
// Page 1 of 10 notifications.
void requestDefaultNotificationList(ListCallback callback);
// Page 1 of `size` reservation messages.
void requestReservationList(int size, ListCallback callback);
// The unread status. Without a callback a successful reply fetches the default first page
// without a callback.
void requestNotificationStatus(StatusCallback callback);

} // namespace MyNotifications
