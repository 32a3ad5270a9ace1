// The prerequisite installer's checks and installs: the runtime registration and its two
// libraries in the system library folder, then the runtime and DirectX installers of the
// "diagnosis" folder beside the program, each on a thread of its own.
#pragma once

#include <QString>
#include <QStringList>

#include <thread>

namespace diagnosis {

struct Installer;

class Diagnosis
{
public:
    // `moduleDir`: the program's folder; `waitMs`: how long each installer is waited for.
    explicit Diagnosis(QString moduleDir, int waitMs = 60000);

    // True when the runtime needs no install.
    bool isInstallVCRedist() const;
    // The installer's thread, or an empty one when the installer is absent.
    std::thread vcRuntimeDllInstall() const;
    std::thread dxInstall() const;
    void execVc(const QString &path) const;
    void execDx(const QString &path) const;

private:
    std::thread install(const Installer &installer) const;
    void exec(const Installer &installer, const QString &path) const;

    const QString m_moduleDir;
    const int m_waitMs;
};

} // namespace diagnosis
