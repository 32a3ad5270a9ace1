#include "ShellLayer.h"

#include <QFileInfo>
#include <QProcess>

namespace platform {

int LinuxShellLayer::startElevated(const QString &program, const QStringList &arguments,
                                   const QString &workingFolder)
{
    const QFileInfo file(program);
    if (!file.isFile())
        return kErrorFileNotFound;
    if (!file.isExecutable())
        return kErrorAccessDenied;
    return QProcess::startDetached(program, arguments, workingFolder) ? kStartedElevated
                                                                      : kErrorAccessDenied;
}

} // namespace platform
