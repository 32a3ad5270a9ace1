// The client's own folders and the small file helpers every part of it shares.
//
// Every file the client writes for itself lies under the per-user data folder
// (QStandardPaths::AppDataLocation: $XDG_DATA_HOME/ZorvaGames/ZorvaGamesInstaller once the
// application names are set), in a subfolder chosen by a location kind. Paths use "/" unless a
// function says otherwise. All functions are callable from any thread.
#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>

namespace Util::File {

// The subfolder of the per-user data folder. Any other value gives the data folder itself.
enum LocationType : int {
    kLogs = 0,           // "logs"
    kDownload = 1,       // "download"
    kImages = 2,         // "images"
    kCache = 3,          // "cache"
    kSql = 4,            // "sql"
    kVarsk = 5,          // "varsk"
    kUpdate = 6,         // "update"
    kK204 = 7,           // "game/k204"
    kGame = 8,           // "game"
    kK204PTR = 9,        // "game/k204PTR"
    kIcon = 10,          // "icon"
    kK204Oct = 11,       // "game/k204Oct"
    kK204Two = 12,       // "game/k204Two"
    kDriftwing = 13,     // "game/driftwing"
    kSystemDownload = 14 // the user's Downloads folder, not under the data folder
};

// The absolute folder of `kind`. Kinds 0 to 13 are created with their parents on the way; the
// path comes back whether that worked or not. kSystemDownload is returned as it is (not created)
// and logged; any other value gives the data folder, not created.
QString writeLocation(LocationType kind);

// The kind of a K204 edition: 1 kK204PTR, 2 kK204Oct, 3 kK204Two, anything else kK204.
LocationType standardLocationOf(int edition);

// Creates and returns <data>/mygames/<gameId>, or its "background" subfolder when `folderOnly`
// is false.
QString imageLocation(bool folderOnly, int gameId);

// The URL's last path segment, fully percent-decoded, without \ / : * ? " < > |.
QString urlFileName(const QByteArray &url);

// prefix + "_" + the URL's file name (last path segment, fully percent-decoded, without
// \ / : * ? " < > |); empty for an empty URL.
QByteArray cacheFileName(const QByteArray &url, const QByteArray &prefix);

// Writes `content` to the URL's file name (decoded and cleaned as above) in the kCache folder,
// unless `overwrite` is false and the file exists, and returns its path. A name that is empty
// or made only of dots ("." or "..") names no file: nothing is written and the path is empty.
// A write failure is silent.
QString cacheFilePath(const QByteArray &url, const QByteArray &content, bool overwrite);

// Replaces the file at `path` with `content` as a whole: a new file beside it, renamed over it
// once every byte is written, so that a failure or a crash leaves the old file. False when it
// could not be written.
bool writeAtomically(const QString &path, const QByteArray &content);

// The folder that stands in for a Windows shell special folder, by CSIDL number:
// 0 (desktop) and 25 (common desktop) the desktop, 2 (programs) the applications folder,
// 28 (local application data) the generic data folder, 35 (common application data) the
// machine root. Empty for any other number.
QString specialFolderPath(int csidl);

// The drop folder that the service scans: <machine root>/ZorvaGamesService/games/ in native
// separators, ending with a separator. Created when missing; a failure to create is silent.
QString serviceGamesFolder();

// The file as text (UTF-8), its lines joined without their line ends. Empty, with a warning,
// when the file cannot be opened.
QString readFromFile(const QString &path);

// The whole file; empty when it cannot be opened.
QByteArray readBytes(const QString &path);

// The table of the newest "*.csv" file in `folder` (the client passes its config folder): one
// "key,value" pair per line, other lines skipped, a later key replacing an earlier one. Read once,
// on the first call that finds something, and kept for the rest of the process; until then every
// call looks again.
QMap<QByteArray, QByteArray> readCsvMap(const QString &folder);

// Removes the folder `path` without making the caller wait: it is renamed to
// "<name>_tobedelete_<seconds since 1970>" beside itself, so that its name is free at once, and
// the renamed folder is deleted on the thread pool. When the rename fails it is deleted here
// under its own name. Returns true when the folder is gone or being deleted, false (logged)
// when it could not be removed completely or `path` is empty or a root. Never changes the
// process's current folder.
bool removeDirDeferred(const QString &path);

// The rendering marker "QtRender.txt" in the folder above the program's folder, where start-up
// looks for it. `setQtRenderFolder` points the three functions at another folder (tests); an
// empty folder restores the one above the program's folder.
void setQtRenderFolder(const QString &folder);
// True when an entry of any type is there.
bool qtRenderFileExists();
// Creates the marker empty (or truncates it); a failure is logged.
void createQtRenderFile();
// True only when the marker was there and has been removed.
bool removeQtRenderFile();

} // namespace Util::File
