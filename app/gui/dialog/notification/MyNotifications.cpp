/*
 * Adapts the views' simple callbacks to the model's replies. Both list requests go through
 * wrapList(), which decides between calling the callback and emitting the update signal. Without a
 * model a request is dropped and its callback is not called.
 */
#include "MyNotifications.h"

#include "ModelProvider.h"

#include <QDebug>

namespace MyNotifications {

namespace {

enum class ListKind { Notifications, Reservations };

NotificationsModel::ListCallback wrapList(ListKind kind, ListCallback callback)
{
    return [kind, callback = std::move(callback)](ModelResult result, NotificationList::Res list) {
        if (!result.ok)
            qDebug() << "can't get notifications list";
        if (callback) {
            // A failed reply reaches the callback too, with ok set to false.
            callback(result.ok, list);
            return;
        }
        // Reached without a callback only. The signal goes out after a failed reply as well; a
        // reservation reply ends silently.
        if (kind == ListKind::Notifications) {
            if (const auto model = ModelProvider::getModel<NotificationsModel>())
                emit model->sigUpdateNotification();
        }
    };
}

} // namespace

void requestNotificationList(int page, int size, ListCallback callback)
{
    if (const auto model = ModelProvider::getModel<NotificationsModel>())
        model->getNotificationList(page, size,
                                   wrapList(ListKind::Notifications, std::move(callback)));
}

void requestDefaultNotificationList(ListCallback callback)
{
    requestNotificationList(1, 10, std::move(callback));
}

void requestReservationList(int size, ListCallback callback)
{
    if (const auto model = ModelProvider::getModel<NotificationsModel>())
        model->getReservationList(1, size, wrapList(ListKind::Reservations, std::move(callback)));
}

void requestNotificationStatus(StatusCallback callback)
{
    const auto model = ModelProvider::getModel<NotificationsModel>();
    if (!model)
        return;
    model->getUnreadRequest([callback = std::move(callback)](ModelResult result,
                                                             NotificationStatus::Res status) {
        // Without a callback a failure stops here, so no list is requested and no update is
        // signalled.
        if (!result.ok) {
            if (callback)
                callback(false, NotificationStatus::Res());
            qDebug() << "can't get notification status";
            return;
        }
        if (callback)
            callback(true, status);
        else
            requestDefaultNotificationList({});
    });
}

} // namespace MyNotifications
