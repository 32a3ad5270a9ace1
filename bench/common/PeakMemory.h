// The peak resident memory of the benchmark's own process.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QIODevice>
#include <QList>

namespace bench {

// VmHWM of this process in MiB; 0 when it cannot be read.
inline double ownPeakMiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return 0;
}

// Resets the peak resident size, so that each measurement stands on its own.
inline void resetOwnPeak()
{
    QFile clearRefs(QStringLiteral("/proc/self/clear_refs"));
    if (clearRefs.open(QIODevice::WriteOnly))
        clearRefs.write("5");
}

} // namespace bench
