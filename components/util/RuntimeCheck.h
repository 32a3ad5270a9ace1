// Whether the C++ runtime that the client and the games it starts rely on is installed. On
// Windows that is the Visual C++ runtime's registry entry and the version resources of its two
// libraries in the system folder, then along the library search order. Here the runtime is
// libstdc++ and libgcc_s: the folder is the one the dynamic loader took them from for this
// process, a library's version is the number behind ".so." in its real file name, and nothing is
// found or loaded along a search path.
#pragma once

#include <QString>

#include <functional>

namespace Util {

struct FileVersion
{
    int major = 0;
    int minor = 0;
    int build = 0;
    int revision = 0;
};

// Fills `version` from the real file (symbolic links followed) of `fileName` in `folder`: the one
// to four dotted numbers (0..65535) after ".so.", missing ones 0. False, with `version` unchanged,
// when there is no folder, the name is not a bare file name, the file is missing or its name
// carries no such number.
bool getFileVersion(const QString &folder, const QString &fileName, FileVersion &version);

// Loads the shared library `fileName` from `folder` and unloads it again; false when there is no
// folder, the name is not a bare file name or the load fails.
bool canLoadLibrary(const QString &folder, const QString &fileName);

// One library of the runtime check: its version is at least `required` and it loads.
bool checkRuntimeLibrary(const QString &folder, const QString &fileName,
                         const FileVersion &required);

// True when libstdc++ (at least 6.0.30, what the client is built against) and libgcc_s (at
// least 1) of this process pass checkRuntimeLibrary in the folder they were loaded from. Nothing
// is cached or logged. Answers through the installed answer instead when one is set.
bool checkVcRuntime();

// Replaces checkVcRuntime's answer for the whole process (tests report the runtime missing); an
// empty function restores the real check. Callable from any thread.
void setVcRuntimeAnswer(std::function<bool()> answer);

} // namespace Util
