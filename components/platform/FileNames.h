// Turns the Windows file names the code uses ("ZorvaGamesInstaller.exe", "IpcRelay.dll")
// into this platform's names ("ZorvaGamesInstaller", "libIpcRelay.so").
#pragma once

#include <QString>

namespace platform {

// A program's file name: the base name without a trailing ".exe" (any case).
QString programFileName(const QString &name);

// A shared library's file name: "lib" + base name + ".so", without a trailing ".dll" (any case).
QString libraryFileName(const QString &name);

} // namespace platform
