/*
 * Lists package names only when the download folder is the install folder, then adds the
 * configured pak paths.
 */
#include "FirstDownloadFiles.h"

#include "LauncherConfig.h"
#include "worker/PackageFiles.h"

#include <QDir>
#include <QJsonArray>

namespace t8 {

QStringList firstDownloadFiles(const LauncherConfig &config)
{
    QStringList files;
    const QString install = QDir::cleanPath(config.getInstallPath(true));
    if (config.getInstallPath(true).isEmpty())
        return files;
    const QString version = config.getGameVersion(true);
    const QString downloads = QDir::cleanPath(config.getDownloadPath());
    // Both paths were cleaned, so "D:/g/" and "D:/g" compare equal. Each package gives two names:
    // 3 packages make 6 entries.
    if (downloads == install && !version.isEmpty()) {
        for (int i = 0; i < config.getPackageCount(); ++i) {
            files << PackageFiles::name(version, i, true) << PackageFiles::name(version, i, false);
        }
    }
    // Backslashes become slashes: "a\b.pak" turns into "a/b.pak".
    for (const QJsonValue &pak : config.getPaks())
        files << pak.toString().replace(QLatin1Char('\\'), QLatin1Char('/'));
    return files;
}

} // namespace t8
