/*
 * Composes one line about the machine from Qt, /proc/cpuinfo and the tools findmnt and lsblk. A
 * source that fails does not stop the others: a tool that is absent, fails or needs more than ten
 * seconds yields an empty string, and a placeholder takes the value's place in the line.
 */
#include "Machine.h"

#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QThread>

namespace {

QString output(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    // waitForFinished is also false for a program that could not be started.
    if (!process.waitForFinished(10000) || process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

QString cpuModel()
{
    QFile cpuinfo(QStringLiteral("/proc/cpuinfo"));
    if (!cpuinfo.open(QIODevice::ReadOnly))
        return QStringLiteral("unknown CPU");
    // Files under /proc report size 0: read them whole.
    const QStringList lines = QString::fromUtf8(cpuinfo.readAll()).split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        // The line repeats for each logical processor; the first is enough.
        if (line.startsWith(QLatin1String("model name")))
            return line.section(QLatin1Char(':'), 1).trimmed();
    }
    return QStringLiteral("unknown CPU");
}

} // namespace

QString describeMachine(const QString &workFolder)
{
    const QStringList mount = output(QStringLiteral("findmnt"),
                                     {QStringLiteral("-n"), QStringLiteral("-o"),
                                      QStringLiteral("FSTYPE,SOURCE"), QStringLiteral("-T"),
                                      workFolder})
                                  .section(QLatin1Char('\n'), 0, 0) // a folder mounted twice: the first
                                  .split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const QString fileSystem = mount.value(0, QStringLiteral("unknown"));
    // For a tmpfs, findmnt prints "tmpfs tmpfs": the source is no device path, and the flag keeps
    // its "n/a" text.
    const QString source = mount.value(1);
    QString rotational = QStringLiteral("n/a (no block device)");
    if (source.startsWith(QLatin1String("/dev/"))) {
        const QString flag = output(QStringLiteral("lsblk"), {QStringLiteral("-dno"),
                                                              QStringLiteral("ROTA"), source});
        rotational = flag.isEmpty() ? QStringLiteral("unknown") : flag;
    }
    // The strings go in through one arg() call, which replaces in a single pass, so a "%4" within
    // the folder's name is not taken for a placeholder.
    return QStringLiteral("%1 cores (%2); %3 on %4 (%5), rotational %6")
        .arg(QThread::idealThreadCount())
        .arg(cpuModel(), workFolder, fileSystem, source.isEmpty() ? QStringLiteral("?") : source,
             rotational);
}
