#include "QuickResources.h"

#include <QtGlobal>

// Outside any namespace, as Q_INIT_RESOURCE requires.
static void initQuickQrc()
{
    Q_INIT_RESOURCE(component);
    Q_INIT_RESOURCE(friends);
}

void initQuickResources()
{
    initQuickQrc();
}
