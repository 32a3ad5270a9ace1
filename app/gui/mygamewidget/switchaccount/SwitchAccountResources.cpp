#include "SwitchAccountResources.h"

#include <QtGlobal>

// Outside any namespace, as Q_INIT_RESOURCE requires.
static void initSwitchAccountQrc()
{
    Q_INIT_RESOURCE(switchaccount);
}

void initSwitchAccountResources()
{
    initSwitchAccountQrc();
}
