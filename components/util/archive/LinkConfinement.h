// Keeps the links of one extraction inside its destination.
//
// A symbolic link's target is walked from the link's folder one component at a time, as the
// kernel resolves it. It must be relative, must never climb above the destination, and must not
// pass through a link: neither one on disk nor one made earlier by the same archive. A link is
// also refused where an earlier link's walk passes, since that walk would then lead through it.
// So every admitted link resolves along its walk and stays inside, in whatever order the
// entries come. A hard link may not name a symbolic link, which it would copy to a folder where
// the same target text means another place.
#pragma once

#include <QSet>
#include <QString>

class LinkConfinement
{
public:
    // `root` is the destination: absolute and free of links.
    explicit LinkConfinement(QString root);

    // True, and remembered, when a symbolic link at the confined path `linkPath` may point at
    // `target`.
    bool admitSymLink(const QString &linkPath, const QString &target);
    // True when a hard link may be made to the confined path `targetPath`.
    bool admitHardLink(const QString &targetPath) const;

private:
    bool isSymLinkOnDisk(const QString &path) const;

    QString m_root;
    // Every place that an admitted link's walk passes through, short of its end.
    QSet<QString> m_traversed;
};
