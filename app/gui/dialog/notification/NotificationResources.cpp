#include "NotificationResources.h"

#include <QtGlobal>

// Outside any namespace, as Q_INIT_RESOURCE requires.
static void initNotificationQrc()
{
    Q_INIT_RESOURCE(notification);
}

void initNotificationResources()
{
    initNotificationQrc();
}
