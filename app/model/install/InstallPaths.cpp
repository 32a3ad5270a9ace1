#include "InstallPaths.h"

#include "ConfinedPath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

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

QString confinedJoinWithin(const QString &folder, const QString &name, QString *reason)
{
    const QString joined = confinedJoin(folder, name, reason);
    if (joined.isEmpty())
        return {};
    // The nearest folder on the way that exists, with its links resolved.
    QString probe = QFileInfo(joined).absolutePath();
    while (!QFileInfo::exists(probe) && probe != QFileInfo(probe).absolutePath())
        probe = QFileInfo(probe).absolutePath();
    const QString realFolder = QFileInfo(folder).canonicalFilePath();
    const QString realParent = QFileInfo(probe).canonicalFilePath();
    if (realFolder.isEmpty() || realParent.isEmpty()
        || (realParent != realFolder && !realParent.startsWith(realFolder + QLatin1Char('/')))) {
        if (reason)
            *reason = QStringLiteral("outside the folder");
        return {};
    }
    return joined;
}

QString fileWithin(const QString &path, const QString &folder, QString *reason)
{
    const QFileInfo file(path);
    const QString canonical = file.canonicalFilePath();
    if (!file.isFile() || canonical.isEmpty()) {
        if (reason)
            *reason = QStringLiteral("not a file");
        return {};
    }
    const QString canonicalFolder = folder.isEmpty() ? QString() : QFileInfo(folder).canonicalFilePath();
    if (canonicalFolder.isEmpty() || !canonical.startsWith(canonicalFolder + QLatin1Char('/'))) {
        if (reason)
            *reason = QStringLiteral("outside the folder");
        return {};
    }
    return canonical;
}

bool addOwnerExecute(const QString &path, QString *reason)
{
    QFile file(path);
    const QFileDevice::Permissions mode = file.permissions();
    if (mode.testFlag(QFileDevice::ExeOwner) || file.setPermissions(mode | QFileDevice::ExeOwner))
        return true;
    if (reason)
        *reason = file.errorString();
    return false;
}

QString withoutLeadingSeparators(const QString &name)
{
    int start = 0;
    while (start < name.size()
           && (name.at(start) == QLatin1Char('/') || name.at(start) == QLatin1Char('\\')))
        ++start;
    return name.mid(start);
}

} // namespace InstallPaths
