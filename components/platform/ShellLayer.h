// Stand-in for ShellExecuteEx with the "runas" verb: starting a program with elevated rights.
//
// A Linux desktop has no elevation prompt for a user's program, and nothing the platform starts
// this way needs more than the user's rights: the program starts detached, as the user, with an
// argument list (no command line to split, so each argument arrives as exactly one). The codes
// of the Windows call are kept: 0 started, 2 ERROR_FILE_NOT_FOUND, 5 ERROR_ACCESS_DENIED (not
// executable), 1223 ERROR_CANCELLED (the user refused), which only a fake gives.
#pragma once

#include "ProcessWideLayer.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace platform {

constexpr int kStartedElevated = 0;
constexpr int kErrorFileNotFound = 2;
constexpr int kErrorAccessDenied = 5;
constexpr int kErrorCancelled = 1223;

class LinuxShellLayer;

class ShellLayer : public ProcessWideLayer<ShellLayer, LinuxShellLayer>
{
public:
    virtual ~ShellLayer() = default;

    // Starts `program` with `arguments` in `workingFolder`, detached; one of the codes above.
    virtual int startElevated(const QString &program, const QStringList &arguments,
                              const QString &workingFolder)
        = 0;
};

class LinuxShellLayer : public ShellLayer
{
public:
    int startElevated(const QString &program, const QStringList &arguments,
                      const QString &workingFolder) override;
};

} // namespace platform
