// The question the game library asks before a download when a game has no install folder: the
// install-path dialog over the main window. Installed into MyGamesModel by the application.
#pragma once

#include <QString>

// The folder the player chose and the dialog checked (created through the launcher when the
// client cannot write it); empty when the player cancelled or the folder could not be created.
QString askInstallPath(int gameId);
