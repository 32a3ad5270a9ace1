#include "MyNotifications.h"

#include "ModelProvider.h"

#include <QDebug>

namespace MyNotifications {

namespace {

std::shared_ptr<NotificationsModel> notifications()
{
    return ModelProvider::getModel<NotificationsModel>();
}

// Hands a list reply to the view's callback; `announce` runs when there is none.
NotificationsModel::ListCallback listWrapper(ListCallback callback, std::function<void()> announce)
{
    return [callback = std::move(callback), announce = std::move(announce)](
               ModelResult result, NotificationList::Res list) {
        if (!result.ok)
            qDebug() << "can't get notifications list";
        if (callback)
            callback(result.ok, std::move(list));
        else if (announce)
            announce();
    };
}

} // namespace

void requestNotificationList(int page, int size, ListCallback callback)
{
    const auto model = notifications();
    if (!model)
        return;
    model->getNotificationList(page, size,
                               listWrapper(std::move(callback), [weak = std::weak_ptr(model)] {
                                   if (const auto self = weak.lock())
                                       emit self->sigUpdateNotification();
                               }));
}

void requestDefaultNotificationList(ListCallback callback)
{
    requestNotificationList(1, 10, std::move(callback));
}

void requestReservationList(int size, ListCallback callback)
{
    if (const auto model = notifications())
        model->getReservationList(1, size, listWrapper(std::move(callback), {}));
}

void requestNotificationStatus(StatusCallback callback)
{
    const auto model = notifications();
    if (!model)
        return;
    model->getUnreadRequest(
        [callback = std::move(callback)](ModelResult result, NotificationStatus::Res status) {
            if (!result.ok) {
                if (callback)
                    callback(false, NotificationStatus::Res());
                qDebug() << "can't get notification status";
            } else if (callback) {
                callback(true, std::move(status));
            } else {
                requestDefaultNotificationList({});
            }
        });
}

} // namespace MyNotifications

void markNotificationRead(int id, int type)
{
    const auto model = MyNotifications::notifications();
    if (!model)
        return;
    model->decreaseUnreadCount(type);
    model->markRead(id, [weak = std::weak_ptr(model)](ModelResult result,
                                                      MyNotifications::MarkNotificationStatusRead::Res) {
        if (const auto self = weak.lock(); self && result.ok && result.code == 200)
            emit self->sigUpdateNotification();
    });
}
