#include "AriaPaths.h"

#include "ConfinedPath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace AriaPaths {

std::optional<QString> join(const QString &base, const QByteArray &relative, QString *reason)
{
    std::string why;
    const std::optional<std::string> joined
        = Util::SafeJoin(base.toStdString(), relative.toStdString(), &why);
    if (!joined) {
        if (reason)
            *reason = QString::fromStdString(why);
        return std::nullopt;
    }
    return QString::fromStdString(*joined);
}

bool isInside(const QString &base, const QString &path)
{
    const QString root = QDir::cleanPath(base);
    QString folder = QDir::cleanPath(QFileInfo(path).absolutePath());
    const auto below = [](const QString &candidate, const QString &top) {
        return candidate == top
               || candidate.startsWith(top == QLatin1String("/") ? top : top + QLatin1Char('/'));
    };
    if (!below(folder, root))
        return false;
    const QString realRoot = QFileInfo(root).canonicalFilePath();
    if (realRoot.isEmpty())
        return true; // no base folder yet: nothing below it can be a link
    // The deepest folder that exists decides: a link on the way resolves elsewhere.
    while (folder != root && !QFileInfo::exists(folder))
        folder = QFileInfo(folder).path();
    const QString realFolder = QFileInfo(folder).canonicalFilePath();
    return !realFolder.isEmpty() && below(realFolder, realRoot);
}

bool removeFileInside(const QString &base, const QString &path)
{
    return isInside(base, path) && QFile::remove(path);
}

} // namespace AriaPaths
