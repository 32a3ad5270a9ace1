// Which install folders the client may remove as a whole when it uninstalls a game.
#pragma once

#include <QString>

class UninstallFolderGuard
{
public:
    // False, with the reason ("is a drive root" ...), when the folder fails the rule of a game
    // folder (a drive root, "/opt/", "/usr/local/", "/usr/" or an entry of the client
    // configuration's protected_install_paths), is a folder directly below the root ("/etc",
    // "/var", ...), is the home folder, the client's program folder or an ancestor of either, or
    // is the default game path or the machine root itself.
    static bool mayRemove(const QString &folder, QString *reason);

    // The rule of a game folder: not empty, not "/" or a drive's designation, and, compared
    // lower-cased, none of the protected folders (the one it matched in `protectedFolder`).
    static bool isValidGameFolder(const QString &folder, QString *reason = nullptr,
                                  QString *protectedFolder = nullptr);
};
