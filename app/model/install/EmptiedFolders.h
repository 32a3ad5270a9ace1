// Removal of one file together with the folders it leaves empty, never above a root folder.
#pragma once

#include <QString>

namespace install {

// Removes `file` when it is a file or a link (the link itself), then the chain of folders that
// held nothing but it: its folder when that is now empty, and each parent whose only entry is the
// folder below, up to and including `root` (then logged as "root already"). Hidden entries count
// as entries. Paths are compared cleaned and absolute; a file that does not lie below `root`, an
// empty `root`, or a folder that leads out of `root` through a link removes nothing (logged).
// Runs on any thread.
void removeFileAndEmptyFolders(const QString &root, const QString &file);

} // namespace install
