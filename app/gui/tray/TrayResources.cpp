#include "TrayResources.h"

#include <QtGlobal>

// Outside any namespace, as Q_INIT_RESOURCE requires.
static void initTrayQrc()
{
    Q_INIT_RESOURCE(tray);
}

void initTrayResources()
{
    initTrayQrc();
}
