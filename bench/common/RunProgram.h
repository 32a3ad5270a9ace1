// Runs a reference tool of a benchmark (md5sum, curl, …) found on PATH, its output discarded.
#pragma once

#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

namespace bench {

// True when the tool was found, ran and exited with 0.
inline bool runProgram(const QString &name, const QStringList &arguments)
{
    const QString path = QStandardPaths::findExecutable(name);
    if (path.isEmpty())
        return false;
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    process.start(path, arguments);
    return process.waitForFinished(-1) && process.exitCode() == 0;
}

} // namespace bench
