#include "ShellLayer.h"

#include "LayerSlot.h"

#include <QFileInfo>
#include <QProcess>

namespace platform {
namespace {

LayerSlot<ShellLayer, LinuxShellLayer> &slot()
{
    static LayerSlot<ShellLayer, LinuxShellLayer> instance;
    return instance;
}

} // namespace

std::shared_ptr<ShellLayer> ShellLayer::instance()
{
    return slot().get();
}

void ShellLayer::setInstance(std::shared_ptr<ShellLayer> layer)
{
    slot().set(std::move(layer));
}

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
