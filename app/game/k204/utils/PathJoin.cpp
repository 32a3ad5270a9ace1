#include "PathJoin.h"

#include "ConfinedPath.h"

QString nativeRelativePath(const QString &relative)
{
    QString path = relative;
    return path.replace(QLatin1Char('\\'), QLatin1Char('/'));
}

QString joinPath(const QString &folder, const QString &relative)
{
    if (folder.isEmpty())
        return {};
    QString base = nativeRelativePath(folder);
    while (base.size() > 1 && base.endsWith(QLatin1Char('/')))
        base.chop(1);
    QString rest = nativeRelativePath(relative);
    while (rest.startsWith(QLatin1Char('/')))
        rest.remove(0, 1);
    if (rest.isEmpty())
        return base;
    return base.endsWith(QLatin1Char('/')) ? base + rest : base + QLatin1Char('/') + rest;
}

bool isConfinedRelativePath(const QString &relative)
{
    return Util::ValidateName(relative.toStdString());
}
