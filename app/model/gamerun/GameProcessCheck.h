// The check made before the client ends a process it recorded for a game: a recorded id may
// date from an earlier run and by now name an unrelated program.
#pragma once

#include <QString>
#include <QStringList>

// True when `pid` runs now, its executable's file name is one of `names` (without regard to
// case), and, when `installDir` is not empty, its executable lies inside that folder. Otherwise
// logs why the process is spared and answers false.
bool isRecordedGameProcess(int gameId, quint32 pid, const QStringList &names,
                           const QString &installDir);
