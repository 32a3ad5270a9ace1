#include "worker/PackageFiles.h"

namespace PackageFiles {

QString name(const QString &version, int index, bool complete)
{
    return QStringLiteral("vorm_%1_%2.%3")
        .arg(version, QString::number(index),
             complete ? QStringLiteral("7z") : QStringLiteral("tmp"));
}

QString path(const QString &folder, const QString &version, int index, bool complete)
{
    return folder + QLatin1Char('/') + name(version, index, complete);
}

QString key(int index, const char *field)
{
    return QStringLiteral("download/file_%1/%2").arg(index).arg(QLatin1String(field));
}

} // namespace PackageFiles
