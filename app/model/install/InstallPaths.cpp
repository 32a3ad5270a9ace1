#include "InstallPaths.h"

#include "ConfinedPath.h"

#include <QDir>
#include <QFile>

#include <string>

namespace InstallPaths {

QString confinedJoin(const QString &folder, const QString &name, QString *reason)
{
    if (folder.isEmpty()) {
        if (reason)
            *reason = QStringLiteral("empty folder");
        return {};
    }
    std::string why;
    const auto joined = Util::SafeJoin(QFile::encodeName(folder).toStdString(),
                                       QFile::encodeName(name).toStdString(), &why);
    if (!joined) {
        if (reason)
            *reason = QString::fromStdString(why);
        return {};
    }
    return QFile::decodeName(QByteArray::fromStdString(*joined));
}

QString withoutLeadingSeparators(const QString &name)
{
    int start = 0;
    while (start < name.size()
           && (name.at(start) == QLatin1Char('/') || name.at(start) == QLatin1Char('\\')))
        ++start;
    return name.mid(start);
}

bool isInsideOrSame(const QString &path, const QString &folder)
{
    const QString cleanPath = QDir::cleanPath(QDir(path).absolutePath());
    const QString cleanFolder = QDir::cleanPath(QDir(folder).absolutePath());
    return cleanPath == cleanFolder
           || cleanPath.startsWith(cleanFolder.endsWith(QLatin1Char('/'))
                                       ? cleanFolder
                                       : cleanFolder + QLatin1Char('/'));
}

} // namespace InstallPaths
