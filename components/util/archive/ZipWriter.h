// Packs a file or a folder into a ZIP archive (deflate) with libarchive, in place of 7-Zip's
// encoder. Failures are thrown as BitException.
#pragma once

#include <QString>

// A file is stored under its own name; a folder as its content, with paths relative to it and
// links below it stored as links (never followed). A pipe or socket in the folder fails.
void packZip(const QString &source, const QString &archivePath);
