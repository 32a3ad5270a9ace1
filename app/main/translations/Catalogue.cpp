#include "Catalogue.h"

#include <QtGlobal>

void initCatalogueResources()
{
    Q_INIT_RESOURCE(translations);
}
