#pragma once

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>

// The start of a test process. The client's models open the window-message channels' windows on
// the message bus; a test process gets a bus folder of its own (mode 0700), so that tests running
// side by side, and a client the user runs, never meet there. A folder a test names itself in
// ZORVA_RUNTIME_DIR is kept.
inline void beginTestRun()
{
    if (qEnvironmentVariableIsSet("ZORVA_RUNTIME_DIR"))
        return;
    static QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/zg-bus-XXXXXX"));
    if (folder.isValid())
        qputenv("ZORVA_RUNTIME_DIR", QFile::encodeName(folder.path()));
}
