#include "InstallTime.h"

#include "FileNames.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <spdlog/spdlog.h>

namespace Util {

QDateTime getParentDirFileCreationTime(const QString &fileName)
{
    QDir folder(QCoreApplication::applicationDirPath());
    if (!folder.cdUp()) {
        SPDLOG_ERROR("[rule] Failed to get parent directory {}",
                     folder.absolutePath().toStdString());
        return QDateTime::currentDateTime();
    }
    const QFileInfo file(folder.filePath(fileName));
    if (!file.exists()) {
        SPDLOG_ERROR("[rule] File does not exist: {}", file.filePath().toStdString());
        return QDateTime::currentDateTime();
    }
    const QDateTime born = file.birthTime();
    return born.isValid() ? born : file.lastModified();
}

QDateTime installTime()
{
    return getParentDirFileCreationTime(platform::programFileName(QStringLiteral("uninstall.exe")));
}

} // namespace Util
