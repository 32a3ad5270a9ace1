/*
 * Makes the T8 art available to Qt through a function-local static, whose initialiser runs the
 * registration on the first call only.
 */
#include "TarnfellResources.h"

#include <QtGlobal>

// Outside any namespace, as Q_INIT_RESOURCE requires.
static void initTarnfellQrcs()
{
    Q_INIT_RESOURCE(tarnfell_background);
    Q_INIT_RESOURCE(tarnfell_dialog);
    Q_INIT_RESOURCE(tarnfell_page);
    Q_INIT_RESOURCE(tarnfell_progress);
    Q_INIT_RESOURCE(tarnfell_state);
    Q_INIT_RESOURCE(tarnfell_volume);
}

void initTarnfellResources()
{
    static const bool registered = (initTarnfellQrcs(), true);
    Q_UNUSED(registered);
}
