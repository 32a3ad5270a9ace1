// The title pipeline's shared free functions: a folder copy that skips identical files, process
// search and termination by executable path, the graphics adapter's name, the compatibility entry
// of the game's executable, the progress-JSON parser, the rename list applied after an update,
// the remaining-time text and the engine update for the game's distribution channel. They keep no
// state; any thread. Folder arguments may end with a separator or not.
#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>

class QIODevice;

// Copies the tree `source` onto `target`, leaving out files whose target is identical. The first
// failure is logged and reported (index 80, "CopyDirectoryError") and ends the copy. A target
// folder comes into being only when a file is copied into it.
bool CheckCopyDirectory(int edition, const QString &source, const QString &target);
// True when `target` exists and both files read, with equal sizes and MD5 digests.
bool isSameFile(const QString &source, const QString &target);
// The MD5 of the next `length` bytes of the device (less at its end), as 32 lower-case hex digits.
QString fileMd5Hex(QIODevice &file, qint64 length);

// The first `maxCount` processes (id order) whose executable is exactly the file at
// `imagePath` (its canonical path, with regard to case).
QList<quint32> EnumProcessByImage(const QString &imagePath, int maxCount = 5);
// Whether the running process `pid` has exactly the file at `imagePath` as its executable.
bool isProcessOfImage(quint32 pid, const QString &imagePath);
// Ends the process: at once with `waitMs` 0, else after that wait; then waits up to 3 s for it.
void KillProcessByPid(quint32 pid, int waitMs);
// Whether the game's executable ("tarnfell.exe", else "Client.exe") under the folder runs.
bool isGameClientRunning(const QString &gameFolder);
// Ends up to 5 processes of each of the title launcher, "tarnfell.exe" and "Client.exe", never
// the calling process.
void killClientProcess(const QString &gameFolder, const QString &launcherFolder);
// Ends up to 5 processes running the executable `path`.
void killGameProcess(const QString &path);
// Ends the edition's own game process, then up to 5 processes running `path`.
void killProcessesByImage(int edition, const QString &path);

// The name of the graphics adapter with the most memory (the later one on a tie); the
// registry's answer when no adapter is known.
QString GetGPUName();
QString readGpuNameFromRegistry();
// Marks the executable as high-DPI aware in the compatibility layers of the registry layer
// ("~ HIGHDPIAWARE" in the tilde form). No write when the value is already there.
bool SetHiDPIAware(const QString &executablePath, bool tildeForm);

// Parses a progress text; false, with an error line, unless it is a JSON object.
bool parseJsonObj(const QString &text, QJsonObject &out);

// Applies the list folder's "rename.txt" to the game folder: each line "old|new name[|...]"
// renames the file `old` (relative to the game folder) to `new name` in its own folder,
// replacing a file there. A line whose old path would leave the game folder, or whose new name
// is empty, "." or ".." or holds a separator, is refused and logged. The list stays in place.
void renameFiles(const QString &gameFolder, const QString &listFolder);

// "hh:mm:ss" with the total hours below 172800 s (48 h), "--:--:--" from there; negative
// seconds count as 0.
QString formatRemainingTime(qint64 seconds);

// Copies the engine files of the game's distribution channel from the patch folder onto the game
// folder (3 attempts), unless the game marks its content as handled ("contentfootprint").
void updateEngine(int edition, const QString &gameFolder);
