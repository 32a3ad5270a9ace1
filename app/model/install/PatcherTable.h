// The launcher programs of the games that update themselves (games 36, 37 and 49): the patcher
// engine runs them, and the aria2 engine ends them before it fetches such a game's files.
#pragma once

#include <QString>

namespace PatcherTable {

// The program's path relative to the game folder, as the design names it; empty for a game
// without one.
QString tablePath(int gameId);
// The program's executable below `gameFolder`, under this platform's file name; empty for a game
// without one.
QString executable(const QString &gameFolder, int gameId);

} // namespace PatcherTable
