#include "LinkConfinement.h"

#include <QFile>
#include <QStringList>

#include <sys/stat.h>

LinkConfinement::LinkConfinement(QString root)
    : m_root(std::move(root))
{}

bool LinkConfinement::isSymLinkOnDisk(const QString &path) const
{
    struct stat status;
    const QByteArray native = QFile::encodeName(m_root + QLatin1Char('/') + path);
    return ::lstat(native.constData(), &status) == 0 && S_ISLNK(status.st_mode);
}

bool LinkConfinement::admitSymLink(const QString &linkPath, const QString &target)
{
    if (target.isEmpty() || target.startsWith(QLatin1Char('/')) || m_traversed.contains(linkPath))
        return false;
    QStringList position = linkPath.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    position.removeLast();

    const QStringList steps = target.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QSet<QString> traversed;
    for (int i = 0; i < steps.size(); ++i) {
        if (steps[i] == QLatin1String("..")) {
            if (position.isEmpty())
                return false;
            position.removeLast();
        } else if (steps[i] != QLatin1String(".")) {
            position << steps[i];
        }
        // The place reached is only passed through when more steps follow.
        const QString place = position.join(QLatin1Char('/'));
        if (i + 1 < steps.size() && !place.isEmpty()) {
            if (place == linkPath || isSymLinkOnDisk(place))
                return false;
            traversed.insert(place);
        }
    }
    m_traversed.unite(traversed);
    return true;
}

bool LinkConfinement::admitHardLink(const QString &targetPath) const
{
    return !isSymLinkOnDisk(targetPath);
}
