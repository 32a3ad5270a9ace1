/*
 * Lowers the local count at once, without waiting for the server; without a model it does nothing.
 */
#include "MarkNotificationRead.h"

#include "ModelProvider.h"
#include "NotificationsModel.h"

void markNotificationRead(int id, int type)
{
    const auto model = ModelProvider::getModel<NotificationsModel>();
    if (!model)
        return;
    model->decreaseUnreadCount(type);
    model->markRead(id, [](ModelResult result, MyNotifications::MarkNotificationStatusRead::Res) {
        // A refusal arrives as a good HTTP status with another code.
        if (!result.ok || result.code != 200)
            return;
        // Looked up afresh when the reply arrives, so the callback does not hold the model.
        if (const auto model = ModelProvider::getModel<NotificationsModel>())
            emit model->sigUpdateNotification();
    });
}
