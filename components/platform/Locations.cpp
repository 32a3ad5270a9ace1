#include "Locations.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <sys/stat.h>

namespace platform {
namespace {

QString fromEnvironment(const char *name, const QString &fallback)
{
    const QString value = qEnvironmentVariable(name);
    return value.isEmpty() ? fallback : QDir::cleanPath(value);
}

} // namespace

bool makeFolder(const QString &path, int mode)
{
    if (!QDir().mkpath(path))
        return false;
    return ::chmod(QFile::encodeName(path).constData(), static_cast<mode_t>(mode)) == 0;
}

QString userConfigRoot()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
           + QStringLiteral("/ZorvaGames");
}

QString userDataRoot()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
           + QStringLiteral("/ZorvaGames");
}

QString machineRoot()
{
    const QString root
        = fromEnvironment("ZORVA_MACHINE_ROOT", userDataRoot() + QStringLiteral("/machine"));
    makeFolder(root, 0755);
    return root;
}

QString runtimeDir()
{
    const QString dir = fromEnvironment(
        "ZORVA_RUNTIME_DIR", QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation)
                                 + QStringLiteral("/zorvagames"));
    makeFolder(dir, 0700);
    return dir;
}

} // namespace platform
