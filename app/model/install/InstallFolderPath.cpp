#include "InstallFolderPath.h"

#include "ConfinedPath.h"

std::optional<QString> joinUnderFolder(const QString &folder, const QString &name, QString *reason)
{
    if (folder.isEmpty()) {
        if (reason)
            *reason = QStringLiteral("empty folder");
        return std::nullopt;
    }
    std::string why;
    const auto joined = Util::SafeJoin(folder.toStdString(), name.toStdString(), &why);
    if (!joined) {
        if (reason)
            *reason = QString::fromStdString(why);
        return std::nullopt;
    }
    return QString::fromStdString(*joined);
}
