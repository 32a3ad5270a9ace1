#include "TitleDockResources.h"

#include <QtGlobal>

// Outside any namespace, as Q_INIT_RESOURCE requires.
static void initTitleDockQrc()
{
    Q_INIT_RESOURCE(dockwidget);
}

void initTitleDockResources()
{
    static const bool registered = [] {
        initTitleDockQrc();
        return true;
    }();
    Q_UNUSED(registered);
}
