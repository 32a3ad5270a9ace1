// Names of the package files in the download folder and of their keys in the download records:
// package i of version V is "vorm_V_i.tmp" while written and "vorm_V_i.7z" when complete, V
// being the game version without dots; its records live under "download/file_i/".
#pragma once

#include <QString>

namespace PackageFiles {

// "vorm_<version>_<index>.7z", or ".tmp" while not complete.
QString name(const QString &version, int index, bool complete);
// `folder` + "/" + name.
QString path(const QString &folder, const QString &version, int index, bool complete);
// "download/file_<index>/<field>".
QString key(int index, const char *field);

} // namespace PackageFiles
