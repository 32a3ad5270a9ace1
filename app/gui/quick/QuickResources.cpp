#include "QuickResources.h"

#include <QtGlobal>

// Outside any namespace, as Q_INIT_RESOURCE requires.
static void initQuickQrc()
{
    Q_INIT_RESOURCE(quick);
}

void initQuickResources()
{
    initQuickQrc();
}
