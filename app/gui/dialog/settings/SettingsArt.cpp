/*
 * Registers three Qt resource collections; the function-local static makes the first call do it
 * and later calls nothing.
 */
#include "SettingsArt.h"

#include <QtGlobal>

// Outside any namespace, as Q_INIT_RESOURCE requires.
static void initSettingsQrc()
{
    Q_INIT_RESOURCE(settingsdialog);
    Q_INIT_RESOURCE(resourcemanager);
    Q_INIT_RESOURCE(networkcheck);
}

void initSettingsArt()
{
    static const bool registered = (initSettingsQrc(), true);
    Q_UNUSED(registered)
}
