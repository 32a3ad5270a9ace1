#include "DownloadMenuResources.h"

#include "NotificationResources.h"

#include <QtGlobal>

// Outside any namespace, as Q_INIT_RESOURCE requires.
static void initDownloadMenuQrc()
{
    Q_INIT_RESOURCE(downloadmenu);
}

void initDownloadMenuResources()
{
    initDownloadMenuQrc();
    initNotificationResources();
}
