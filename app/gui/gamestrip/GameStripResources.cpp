#include "GameStripResources.h"

#include <QtGlobal>

// Outside any namespace, as Q_INIT_RESOURCE requires.
static void initGameStripQrc()
{
    Q_INIT_RESOURCE(gamestrip);
}

void initGameStripResources()
{
    initGameStripQrc();
}
