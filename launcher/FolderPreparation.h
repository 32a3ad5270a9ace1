// The folder preparation the client asks for ("--rootPath=", "--reRootPath="): the player's
// game folder made writable for the player.
#pragma once

#include "CommandLine.h"

namespace launcher {

// Gives the player (the folder's owner) read, write and search rights on `folder`, leaving the
// group and other bits as they are: 1, or -1 for a symbolic link, a non-folder, a folder of
// another user or a failed change.
int setFolderWithFullPermissions(const QString &folder);

// The whole preparation: an absolute folder, created one level deep for Create, then its
// rights; 1 or -1.
int prepareFolder(const FolderRequest &request);

} // namespace launcher
