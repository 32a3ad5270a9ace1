#include "SearchResources.h"

#include <QtGlobal>

// Outside any namespace, as Q_INIT_RESOURCE requires.
static void initSearchQrc()
{
    Q_INIT_RESOURCE(search);
}

void initSearchResources()
{
    initSearchQrc();
}
