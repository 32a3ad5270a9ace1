#include "DialogResources.h"

#include <QtGlobal>

// Outside any namespace, as Q_INIT_RESOURCE requires.
static void initDialogQrc()
{
    Q_INIT_RESOURCE(dialog);
    Q_INIT_RESOURCE(hiddengame);
}

void initDialogResources()
{
    initDialogQrc();
}
