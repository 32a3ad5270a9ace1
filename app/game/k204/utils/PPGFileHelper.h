// File helpers of the title's workers and utilities, on QFile and QDir. Paths are in native form
// ("/"); any length the file system takes is handled. Failures are a false result and one error
// log line with the system's error text; nothing throws.
#pragma once

#include <QString>

namespace PPGFileHelper {

// Copies the file `source` to `destination`, replacing a file there (also a read-only one)
// through a temporary file beside it, so that a failed copy leaves the old file whole and a link
// at the destination is replaced, never written through. The destination's folder is created
// when missing. A `source` that is a folder gives true and copies nothing.
bool CopyFileExW(const QString &source, const QString &destination);

// Creates the folder and every missing parent. True when it exists afterwards, also when the
// path already existed, and at once for "." and "..". A regular file where a folder must go
// makes it fail.
bool CreateDir(const QString &path);

// The path without its trailing "/" and "\", with exactly one "/" appended.
QString normalizeDir(const QString &path);

// Whether something (a file or a folder) exists at `path`.
bool exists(const QString &path);

} // namespace PPGFileHelper
