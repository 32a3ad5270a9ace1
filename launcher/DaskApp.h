// Starting the client, or the repair program when the start-failure guard trips, or opening the
// client's download page when the client is not installed.
#pragma once

#include <QString>
#include <QStringList>

namespace launcher {

// A decimal number as strtol reads it: leading blanks and a sign, up to the first non-digit;
// 0 without a leading number; saturated to 32 bits.
int readNumber(const QString &text);

// Writes one value of the client's settings store and syncs it; false when it was not written.
bool writeUserRegistryText(const QString &key, const QString &text);
// The client's program: the install folder, the "installerVersion" folder when one is recorded,
// the program's file name.
QString clientProgram(const QString &installFolder);

// The client's arguments: "-g" and the game id, then "-w" and the web parameter when there is one.
QStringList clientArguments(const QString &gameId, const QString &webParameter);

int readInstallerStatus();
int readInstallerErrorCount();
bool writeInstallerStatus(int status);
bool writeInstallerErrorCount(int count);

// The client's command line as the log shows it: the program, the game id and the web
// parameter each in double quotes, with quotes and the backslashes before them escaped as the
// system's argument rules read them.
QString quotedCommandLine(const QString &program, const QString &gameId,
                          const QString &webParameter);

// True when the client or the repair program was started: the caller then ends at once.
bool openDaskApp(const QString &gameId, const QString &webParameter);

} // namespace launcher
