#include "AriaPaths.h"

#include "ConfinedPath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace AriaPaths {

std::optional<QString> join(const QString &base, const QByteArray &relative, QString *reason)
{
    std::string why;
    const std::optional<std::string> joined =
        Util::SafeJoin(base.toStdString(), relative.toStdString(), &why);
    if (!joined) {
        if (reason)
            *reason = QString::fromStdString(why);
        return std::nullopt;
    }
    return QString::fromStdString(*joined);
}

bool isInside(const QString &base, const QString &path)
{
    const QString root = QFileInfo(base).canonicalFilePath();
    const QString folder = QFileInfo(QFileInfo(path).absolutePath()).canonicalFilePath();
    if (root.isEmpty() || folder.isEmpty())
        return false;
    return folder == root || folder.startsWith(root == QLatin1String("/") ? root : root + '/');
}

bool removeFileInside(const QString &base, const QString &path)
{
    return isInside(base, path) && QFile::remove(path);
}

} // namespace AriaPaths
