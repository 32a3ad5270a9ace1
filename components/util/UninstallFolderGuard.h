// Which install folders a program of the platform may remove as a whole when it removes a game:
// the client's uninstall and the post-update program's removal share this one rule.
#pragma once

#include <QString>
#include <QStringList>

class UninstallFolderGuard
{
public:
    // What the caller's settings add to the rule.
    struct Protection
    {
        // The client configuration's protected_install_paths (empty entries are ignored).
        QStringList protectedFolders;
        // The store's default game path; empty for none.
        QString defaultGamePath;
    };

    // False, with the reason ("is a drive root" ...), when the folder fails the rule of a game
    // folder (a drive root, "/opt/", "/usr/local/", "/usr/" or a protected folder), is a folder
    // directly below the root ("/etc", "/var", ...), is the home folder, the running program's
    // folder or an ancestor of either, or is the default game path or the machine root itself.
    static bool mayRemove(const QString &folder, const Protection &protection, QString *reason);

    // The rule of a game folder: not empty, not "/" or a drive's designation, and, compared
    // lower-cased, none of the protected folders (the one it matched in `protectedFolder`).
    static bool isValidGameFolder(const QString &folder, const QStringList &protectedFolders,
                                  QString *reason = nullptr, QString *protectedFolder = nullptr);
};
