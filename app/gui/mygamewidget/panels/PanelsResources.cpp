#include "PanelsResources.h"

#include <QtGlobal>

// Outside any namespace, as Q_INIT_RESOURCE requires.
static void initPanelsQrc()
{
    Q_INIT_RESOURCE(panels);
}

void initPanelsResources()
{
    initPanelsQrc();
}
