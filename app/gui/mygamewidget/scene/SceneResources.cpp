#include "SceneResources.h"

#include "GameStripResources.h"

#include <QtGlobal>

// Outside any namespace, as Q_INIT_RESOURCE requires.
static void initSceneQrc()
{
    Q_INIT_RESOURCE(scene);
}

void initSceneResources()
{
    initSceneQrc();
    initGameStripResources();
}
