// The desktop shortcut of a game and the shell refreshes that follow shortcut changes.
#pragma once

#include <QString>

namespace Util {

// Writes the desktop entry "<name>.desktop" (executable, as desktops require of launchers) that
// opens the game's page through the platform's link ("zorvagames://mygame/?gameId=<id>") with the
// icon `iconFile`, replacing an entry of that name on the desktop in one step (it stays as it was
// when the write fails), and copies it to the programs folder unless one is there already;
// `startMenuPath` receives the copy's path. Characters a file name cannot hold (\ / : * ? " < >
// | and control characters) are removed from the name. Both folders are created when missing.
// Returns the desktop entry's path, or empty when it could not be written (no temporary file is
// left behind).
QString createInternetLinkToDesktop(int gameId, const QString &iconFile, const QString &name,
                                    QString &startMenuPath);

// The shell refreshes that Windows needs. Linux desktops watch their folders themselves, and tray
// hosts drop the icons of ended processes, so these do nothing.
void refreshDesktopListView();
void refreshDesktop();
void refreshNotificationArea();

} // namespace Util
