/*
 * Decides whether a whole folder may be deleted by looking for a reason to refuse: mayRemove runs
 * isValidGameFolder first, then its own location checks, and the first match ends the decision.
 * Folders are compared both as written and with links resolved, through folderForms, so a link to
 * a guarded folder counts as that folder. The game-folder rule ignores case, while the later
 * checks respect it. Nothing on disk is changed here.
 */
#include "UninstallFolderGuard.h"

#include "DiskLayer.h"
#include "Locations.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace {

// The folder's absolute, cleaned form and, when it exists, the form with its links resolved.
QStringList folderForms(const QString &folder)
{
    // With "/games" a link to "/data/games", an existing "/games/x" gives "/games/x" and
    // "/data/games/x".
    QStringList forms{QDir::cleanPath(QFileInfo(folder).absoluteFilePath())};
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    if (!canonical.isEmpty() && canonical != forms.first())
        forms.append(canonical);
    return forms;
}

// "a/b/" form, lower-cased, as the game-folder rule compares.
QString gameFolderRuleForm(const QString &folder)
{
    // cleanPath drops a trailing slash, so one is put back: "/Opt" and "/opt//" both become
    // "/opt/", and the root stays "/".
    QString form = QDir::cleanPath(folder).toLower();
    if (!form.endsWith(QLatin1Char('/')))
        form += QLatin1Char('/');
    return form;
}

// Whether `path` is `folder` or lies below it, both compared as cleaned absolute paths.
bool isInsideOrSame(const QString &path, const QString &folder)
{
    const QString cleanPath = QDir::cleanPath(QDir(path).absolutePath());
    const QString cleanFolder = QDir::cleanPath(QDir(folder).absolutePath());
    // The slash keeps "/home/annex" from counting as below "/home/ann". The root already ends in
    // one, and a second would match no path.
    return cleanPath == cleanFolder
           || cleanPath.startsWith(cleanFolder.endsWith(QLatin1Char('/'))
                                       ? cleanFolder
                                       : cleanFolder + QLatin1Char('/'));
}

// True when `folder` equals or holds `of`, not when it lies below it. One matching pair of forms
// is enough.
bool isSameOrAncestorFolder(const QString &folder, const QString &of)
{
    for (const QString &candidate : folderForms(folder)) {
        for (const QString &target : folderForms(of)) {
            if (isInsideOrSame(target, candidate))
                return true;
        }
    }
    return false;
}

// "/etc", "/var", "/usr", "/home" and every other folder directly below the root.
bool isTopLevelFolder(const QString &folder)
{
    for (const QString &form : folderForms(folder)) {
        // The root is its own parent, so it is left out here; mayRemove has refused it earlier as
        // a drive root.
        if (form != QLatin1String("/") && QFileInfo(form).path() == QLatin1String("/"))
            return true;
    }
    return false;
}

// An empty `other` means no such folder is set and matches nothing.
bool isSameFolder(const QString &folder, const QString &other)
{
    if (other.isEmpty())
        return false;
    for (const QString &candidate : folderForms(folder)) {
        if (folderForms(other).contains(candidate))
            return true;
    }
    return false;
}

} // namespace

bool UninstallFolderGuard::isValidGameFolder(const QString &folder,
                                             const QStringList &protectedFolders, QString *reason,
                                             QString *protectedFolder)
{
    const auto fail = [reason](const QString &why) {
        if (reason)
            *reason = why;
        return false;
    };
    if (folder.trimmed().isEmpty())
        return fail(QStringLiteral("is empty"));
    QStringList roots{QStringLiteral("/")};
    for (const QString &drive : platform::DiskLayer::instance()->drives())
        roots.append(gameFolderRuleForm(drive));
    QStringList guarded{QStringLiteral("/opt/"), QStringLiteral("/usr/local/"),
                        QStringLiteral("/usr/")};
    for (const QString &entry : protectedFolders) {
        if (!entry.isEmpty())
            guarded.append(gameFolderRuleForm(entry));
    }
    for (const QString &form : folderForms(folder)) {
        const QString game = gameFolderRuleForm(form);
        if (roots.contains(game))
            return fail(QStringLiteral("is a drive root"));
        // Only the guarded folder itself matches, not what lies below: "/opt" is refused,
        // "/opt/game" passes. The caller gets the lower-cased form with its closing slash.
        if (guarded.contains(game)) {
            if (protectedFolder)
                *protectedFolder = game;
            return fail(QStringLiteral("is a protected folder"));
        }
    }
    return true;
}

bool UninstallFolderGuard::mayRemove(const QString &folder, const Protection &protection,
                                     QString *reason)
{
    const auto fail = [reason](const QString &why) {
        if (reason)
            *reason = why;
        return false;
    };
    // The callee has already filled in `reason`, so it is not set again.
    if (!isValidGameFolder(folder, protection.protectedFolders, reason))
        return false;
    if (isTopLevelFolder(folder))
        return fail(QStringLiteral("is a top-level folder of the file system"));
    if (isSameOrAncestorFolder(folder, QDir::homePath()))
        return fail(QStringLiteral("is the home folder or holds it"));
    if (isSameOrAncestorFolder(folder, QCoreApplication::applicationDirPath()))
        return fail(QStringLiteral("is the running program's folder or holds it"));
    if (isSameFolder(folder, protection.defaultGamePath))
        return fail(QStringLiteral("is the default game path"));
    if (isSameFolder(folder, platform::machineRoot()))
        return fail(QStringLiteral("is the machine root"));
    return true;
}
