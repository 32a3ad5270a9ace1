// Copying, moving and measuring folders, writability tests and checks of typed paths.
//
// Paths use "/" as their only separator; "\" is an ordinary file-name character here. Failures
// are results (false, 0, an empty text) and, for copies, the error record; nothing is logged.
#pragma once

#include <QFileDevice>
#include <QFileInfo>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <string>

namespace Util {

// Why a copy failed: the code and text of the file object that made the copies.
struct FileErrorInfo
{
    QFileDevice::FileError code = QFileDevice::NoError;
    QString text;
};

// Called after each copied file with its size and destination path; false stops the copy.
using CopyProgress = std::function<bool(qint64 size, const QString &destination)>;

// What stands at a place of a folder tree, looked at without following a link.
enum class EntryKind { Folder, File, Link, Other };

// One entry that walkTree finds.
struct TreeEntry
{
    QString relativePath; // below the walked folder, "/"-separated
    EntryKind kind;
    QFileInfo info;
    QString linkTarget; // a link's own text, as it was written
};

// Calls `visit` for every entry below the folder `root`, in name order, a folder before its
// content; hidden entries only when `hiddenToo`. A link is reported as a link and never entered
// (`root` itself is taken as named). Stops with false when `visit` returns false or a folder
// cannot be read.
bool walkTree(const QString &root, bool hiddenToo,
              const std::function<bool(const TreeEntry &)> &visit);

// Removes `path` with everything below it. A link, wherever it stands (`path` included), is
// removed itself and never followed, even when the tree changes meanwhile. Goes on past entries
// that cannot be removed; true when nothing is left (also when `path` did not exist). An empty
// `path` is refused (false), never taken as the current folder.
bool removeTree(const QString &path);

// Copies the folder `source` into `destination` (created with its parents); hidden entries only
// when `hiddenToo`. Files keep their permission bits. Links below the source are made again as links with the same text, never
// followed. An entry that exists at the destination, a link among them, makes the copy fail
// unless `overwrite` is set, in which case a file or link is replaced (a folder is merged into);
// a link there is never written through. An entry that is not a folder, file or link (a pipe, a
// socket) makes the copy fail. Stops at the first failure, filling `error` when given: a full
// disk (or quota) with ResourceError, any other failure with CopyError. False without touching
// `error` when the source is missing or the destination empty.
bool copyTree(const QString &source, const QString &destination, bool overwrite, bool hiddenToo,
              const CopyProgress &progress = {}, FileErrorInfo *error = nullptr);

// copyTree with hidden entries: a game's downloader state lives in its ".dlstorage" folder.
bool copyDirectory(const QString &source, const QString &destination, bool overwrite,
                   const CopyProgress &progress = {}, FileErrorInfo *error = nullptr);

// Moves the folder `source` to `destination`: a rename when the file system allows it (the
// callback is then never called), otherwise copyDirectory with overwrite followed by removeTree
// of the source. A failed copy leaves the source whole and the partial copy in place. A destination
// that is the source itself or lies inside it is refused (false, nothing touched).
bool moveDirectory(const QString &source, const QString &destination,
                   const CopyProgress &progress = {}, FileErrorInfo *error = nullptr);

// What a move that must never lose data adds to moveDirectory.
struct MoveCommit
{
    // Runs on the moving thread once the whole tree stands at the destination (renamed, or
    // copied without error), before anything of the source is removed. False fails the move:
    // the source stays whole and the destination goes back to what it was.
    std::function<bool()> step;
    // Receives the relative paths of the source entries left behind after the move: entries that
    // appeared during the copy and entries that could not be removed.
    QStringList *leftovers = nullptr;
    // Once set, the copy stops as when the progress callback returns false, also in the middle of
    // a large file (between blocks of 64 MiB at most); the file begun is not kept.
    const std::atomic<bool> *stop = nullptr;
};

// moveDirectory for a destination that is missing or an empty folder: a rename (which takes the
// place of an empty folder), else a copy that overwrites nothing. A failed or stopped copy leaves
// the source untouched and removes from the destination only what the copy made (files and links,
// then the folders that this emptied), so the destination is as it was: missing, or the empty
// folder. Once the copy is complete, `commit.step` runs; then the source entries that were copied
// are removed one by one, and whatever else is in the source stays there. A removal that fails
// leaves leftovers, never a failure: true means the tree stands at the destination. A step that
// fails undoes the rename or the copy and fails the move with UnspecifiedError.
bool moveDirectory(const QString &source, const QString &destination, const CopyProgress &progress,
                   FileErrorInfo *error, const MoveCommit &commit);

// Removes from `destination` what a copy of the folder `source` may have made there, for a copy
// that was cut off and left no record: the files and links whose relative path names an entry of
// the same kind in the source, then the folders of the source's names that this left empty,
// deepest first. Nothing else at the destination is touched, and no link is followed. True when
// nothing is left below `destination` (also when it is missing).
bool removeCopyOf(const QString &source, const QString &destination);

// True when one of the two paths, links resolved (a missing path through its nearest existing
// ancestor), is the other or lies inside it.
bool pathsOverlap(const QString &first, const QString &second);

// Writes the cached data of the file system that holds `path` to its device (syncfs).
bool syncFileSystem(const QString &path);

// Whether `path` (absolute) is or can be made a writable folder. A missing path is created for
// the test and the folders made for it are removed again.
bool checkDirWritable(const QString &path);

// Whether a file can be created in the folder `path`. "/" counts as writable without a test; a
// missing folder is created for the test and removed again (its created parents stay). Answers
// through the installed answer instead when one is set.
bool isDirWritable(const QString &path);

// Replaces isDirWritable's test for the whole process (tests: the user may write everywhere when
// running as root); an empty function restores the real test. Callable from any thread.
void setDirWritableAnswer(std::function<bool(const QString &path)> answer);

// True when the folder exists and lists at least one entry, hidden and system ones included.
bool hasEntries(const QString &dir);

// Total size in bytes of the regular files below the folder (links to files count, linked
// folders are not entered, entries that cannot be read are skipped). 0 for a missing path or one
// that is not a folder.
qint64 directorySize(const QString &path);

// The path without its last component: "/games/one" -> "/games", "/games/one/" -> "/games/one",
// "/games" -> "/", "/" -> "/".
QString parentPath(const QString &path);

// True when the whole path consists of ASCII letters, digits, "_", white space, ":", "/", "\".
bool isPathCharsValid(const QString &path);

// True when the path holds one of ? & * " < > | % # @ ^.
bool hasIllegalPathChars(const QString &path);

// False for a path without the leading "/" of the root; otherwise true when it has at most two
// characters or holds a separator.
bool isValidDrivePath(const QString &path);

// Strips blanks, tabs, CR and LF around each "/"-separated piece and drops a trailing "/"; a
// leading "/" (the root), also one behind blanks, is kept.
std::wstring trimPathComponents(const std::wstring &path);

// The text as the platform's wide string (UTF-32).
std::wstring toStdWString(const QString &text);

} // namespace Util
