#include "PatcherTable.h"

#include "FileNames.h"

#include <QDir>

namespace PatcherTable {

QString tablePath(int gameId)
{
    switch (gameId) {
    case 36:
        return QStringLiteral("Launcher/Win64/launcher.exe");
    case 37:
        return QStringLiteral("deploy/krvale_launcher.exe");
    case 49:
        return QStringLiteral("Launcher/Win64/Pathrun_launcher.exe");
    default:
        return {};
    }
}

QString executable(const QString &gameFolder, int gameId)
{
    const QString relative = tablePath(gameId);
    if (relative.isEmpty())
        return {};
    return QDir::cleanPath(gameFolder + QLatin1Char('/') + platform::programFileName(relative));
}

} // namespace PatcherTable
