// When the client was installed, from the uninstaller in the folder above the program folder.
#pragma once

#include <QDateTime>
#include <QString>

namespace Util {

// The creation time of `fileName` in the folder above the program's folder (its modification
// time where the file system keeps no birth time); the current time, logged, when the folder or
// the file is not there.
QDateTime getParentDirFileCreationTime(const QString &fileName);

// getParentDirFileCreationTime of the uninstaller.
QDateTime installTime();

} // namespace Util
