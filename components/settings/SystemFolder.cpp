/*
 * Hands back the configured folder as it is, neither checked nor created; the fallback below the
 * machine root is created on each call that reaches it.
 */
#include "SystemFolder.h"

#include "Locations.h"

#include <QDir>

namespace settings {

QString systemFolder(const SettingsStore &store)
{
    const QString folder = store.value(QStringLiteral("install/systemFolder")).toString();
    if (!folder.isEmpty())
        return folder;
    const QString standard = platform::machineRoot() + QStringLiteral("/System32");
    QDir().mkpath(standard);
    return standard;
}

} // namespace settings
