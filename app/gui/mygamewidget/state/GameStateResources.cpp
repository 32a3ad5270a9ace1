#include "GameStateResources.h"

#include <QtGlobal>

// Outside any namespace, as Q_INIT_RESOURCE requires.
static void initGameStateQrc()
{
    Q_INIT_RESOURCE(gamestate);
}

void initGameStateResources()
{
    initGameStateQrc();
}
