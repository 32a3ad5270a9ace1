// The identity under which the desktop groups the client's windows and relaunches it: the
// desktop-file name "Orlimar.ZorvaGames" (the application user model id on Windows), and its
// entry in the programs folder, which starts the launcher.
#pragma once

#include <QtGui/qwindowdefs.h>

namespace Util::AppIdentity {

// Sets the desktop-file name; valid before the application object exists. Logged.
void setProcessAppUserModelId();

// Writes, when absent or different, "Orlimar.ZorvaGames.desktop" in the programs folder:
// Name=ZorvaGames, Exec="<installation folder>/ZorvaGamesLauncher" %u. A null window does
// nothing; an unknown installation folder gives only a warning. Logged.
void applyRelaunchCommand(WId window);

} // namespace Util::AppIdentity
