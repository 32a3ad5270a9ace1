// What a failed first download leaves in the install folder, removed without touching anything
// else the folder holds: the folder may be one the player chose, with files of their own.
#pragma once

#include <QString>
#include <QStringList>

namespace install {

// Removes, on the thread pool, what the download wrote below `installPath`: the downloader's
// ".dlstorage" folder, then each of `files` (the download's relative names, leading separators
// dropped and confined to the folder; a refused name is logged and skipped) with the engine's
// ".aria2" side file and the folders that this leaves empty, and last the folder itself when
// nothing else is left in it. Nothing for an empty, relative or root path ("... left alone" is
// logged). `gameId` names the game in the log. GUI thread.
void removeFirstDownloadFiles(const QString &installPath, const QStringList &files, int gameId);

} // namespace install
