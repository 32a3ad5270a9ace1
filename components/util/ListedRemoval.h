// Removing a game's files by the lists of its installed version: the version list (every file of
// the version) and the patch list (the paths the game owns besides). The client's uninstall and
// the post-update program's removal share these steps; each tells its own log through
// ListedRemovalLog.
//
// Names from a list never leave the install folder: an entry that is absolute, holds "." or ".."
// or whose parent resolves outside the folder is skipped and reported, a listed link is removed
// as a link, and the walks never descend into a linked folder. Dot-names are ordinary entries.
#pragma once

#include <QString>

namespace Util {

class ListedRemovalLog
{
public:
    enum class Line {
        MissingFolder,          // the walk's folder does not exist
        MissingFolderOnCleanup, // the empty-folder step's folder does not exist
        FileName,               // a file the walk looks at, by name
        FullPath,               // the same file, by its absolute path, after the decision
        RemovedFolder,          // an empty folder removed
        FailedFolder,           // an empty folder that could not be removed
    };

    virtual ~ListedRemovalLog() = default;
    virtual void line(Line line, const QString &path) = 0;
    enum class List { Version, Patch };
    // A list entry that names something outside the install folder, with the reason.
    virtual void skipped(List list, const QString &entry, const QString &reason) = 0;
};

namespace ListedRemoval {

// The patch list at `listPath`: read up to its first empty line; each entry below `install` is
// removed (a folder with everything in it, a file or link by itself). The list is deleted
// afterwards. Nothing happens when the list is missing or `install` is shorter than three
// characters (the list then stays).
void removePatchListEntries(const QString &install, const QString &listPath, ListedRemovalLog &log);

// The version list at `listPath`: every file below `install` whose path the list names
// (compared lower-cased) is deleted, then the downloader's ".dlstorage" folder, then every
// folder left empty, the install folder included. The list is deleted afterwards. Nothing
// happens when the list is missing or `install` is shorter than three characters.
void removeVersionListFiles(const QString &install, const QString &listPath, ListedRemovalLog &log);

// Deletes, below `folder`, every file whose key ("," + lower-cased absolute path + ",") the
// text `list` holds.
void removeListedFiles(const QString &folder, const QString &list, ListedRemovalLog &log);

// Removes the empty folders below `folder` bottom-up, then `folder` itself when it is empty;
// true when `folder` was removed.
bool removeEmptyFolders(const QString &folder, ListedRemovalLog &log);

} // namespace ListedRemoval
} // namespace Util
