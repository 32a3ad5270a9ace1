#include "K6Resources.h"

#include <QtGlobal>

// Outside any namespace, as Q_INIT_RESOURCE requires.
static void initKestruneQrc()
{
    Q_INIT_RESOURCE(kestrune);
    Q_INIT_RESOURCE(kestrunefont);
}

void initKestruneResources()
{
    initKestruneQrc();
}
