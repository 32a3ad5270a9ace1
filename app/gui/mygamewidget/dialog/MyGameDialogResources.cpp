#include "MyGameDialogResources.h"

#include <QtGlobal>

// Outside any namespace, as Q_INIT_RESOURCE requires.
static void initMyGameDialogQrc()
{
    Q_INIT_RESOURCE(mygamedialog);
}

void initMyGameDialogResources()
{
    initMyGameDialogQrc();
}
