// Copying, moving and measuring folders, writability tests and checks of typed paths.
//
// Paths use "/" as their only separator; "\" is an ordinary file-name character here. Failures
// are results (false, 0, an empty text) and, for copies, the error record; nothing is logged.
#pragma once

#include <QFileDevice>
#include <QString>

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

// Copies the folder `source` into `destination` (created with its parents), hidden entries
// included. A file that exists at the destination makes the copy fail unless `overwrite` is set,
// in which case it is replaced. Stops at the first failure, filling `error` when given. False
// without touching `error` when the source is missing or the destination empty.
bool copyDirectory(const QString &source, const QString &destination, bool overwrite,
                   const CopyProgress &progress = {}, FileErrorInfo *error = nullptr);

// Moves the folder `source` to `destination`: a rename when the file system allows it (the
// callback is then never called), otherwise a copy with overwrite followed by the removal of the
// source. A failed copy leaves the source whole and the partial copy in place. A destination
// that is the source itself or lies inside it is refused (false, nothing touched).
bool moveDirectory(const QString &source, const QString &destination,
                   const CopyProgress &progress = {}, FileErrorInfo *error = nullptr);

// Whether `path` (absolute) is or can be made a writable folder. A missing path is created for
// the test and the folders made for it are removed again.
bool checkDirWritable(const QString &path);

// Whether a file can be created in the folder `path`. "/" counts as writable without a test; a
// missing folder is created for the test and removed again (its created parents stay).
bool isDirWritable(const QString &path);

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
// leading "/" (the root) is kept.
std::wstring trimPathComponents(const std::wstring &path);

// The text as the platform's wide string (UTF-32).
std::wstring toStdWString(const QString &text);

} // namespace Util
