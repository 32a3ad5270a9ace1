#include "Diagnosis.h"

#include "ChildStarter.h"
#include "FileNames.h"
#include "Registry.h"
#include "RuntimeCheck.h"
#include "SettingsStore.h"
#include "ShellLayer.h"
#include "SystemFolder.h"

#include <QFile>

#include <spdlog/spdlog.h>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <system_error>

namespace diagnosis {

namespace {

const Util::FileVersion kNeededVersion{14, 38, 33135, 0};
const QString kRuntimeKey = QStringLiteral("SOFTWARE\\Microsoft\\VisualStudio\\14.0\\VC\\Runtimes\\x64");
constexpr std::uint32_t kStillActive = 259;
constexpr std::uint32_t kUnreadableExitCode = 4294967295u;

bool atLeastNeeded(const Util::FileVersion &version)
{
    return version.major > 14 || (version.major == 14 && version.minor > 38)
           || (version.major == 14 && version.minor == 38 && version.build >= 33135);
}

bool bothLibrariesPass(const QString &folder)
{
    for (const char *library : {"msvcp140_2.dll", "vcruntime140_1.dll"}) {
        if (!Util::checkRuntimeLibrary(folder, platform::libraryFileName(QString::fromLatin1(library)),
                                       kNeededVersion))
            return false;
    }
    return true;
}

} // namespace

struct Installer
{
    QString relativePath;
    QStringList arguments;
    const char *absentLine;
    const char *refusedLine;
    const char *notFoundLine;
    spdlog::level::level_enum notFoundLevel;
    const char *exitLine;
    void (Diagnosis::*exec)(const QString &) const;
};

namespace {

const Installer &vcInstaller()
{
    static const Installer installer{
        QStringLiteral("diagnosis/") + platform::programFileName(QStringLiteral("VC_redist.x64.exe")),
        {QStringLiteral("/install"), QStringLiteral("/quiet"), QStringLiteral("/norestart")},
        "will install vc runtime, but file not exist",
        "vc runtime elevation of privilege dennied.",
        "vc runtime execution of file not found.",
        spdlog::level::err,
        "vc Installed with Exit Code{}",
        &Diagnosis::execVc};
    return installer;
}

const Installer &dxInstaller()
{
    static const Installer installer{
        QStringLiteral("diagnosis/dx/") + platform::programFileName(QStringLiteral("DXSETUP.exe")),
        {QStringLiteral("/silent")},
        "will install dx, but file not exist",
        "dx install elevation of privilege dennied.",
        "dx install execution of file not found.",
        spdlog::level::info,
        "dx Installed with Exit Code{}",
        &Diagnosis::execDx};
    return installer;
}

} // namespace

Diagnosis::Diagnosis(QString moduleDir, int waitMs) : m_moduleDir(std::move(moduleDir)), m_waitMs(waitMs)
{
}

bool Diagnosis::isInstallVCRedist() const
{
    SPDLOG_INFO("needed vc version: {}.{}.{}.{}", kNeededVersion.major, kNeededVersion.minor,
                kNeededVersion.build, kNeededVersion.revision);
    const platform::RegistryKey key(platform::RegistryHive::LocalMachine, kRuntimeKey);
    if (!key.exists())
        return false;
    const Util::FileVersion registered{int(key.dword(QStringLiteral("Major"))),
                                       int(key.dword(QStringLiteral("Minor"))),
                                       int(key.dword(QStringLiteral("Bld"))),
                                       int(key.dword(QStringLiteral("Rbld")))};
    bool result = false;
    if (atLeastNeeded(registered)) {
        // The bare names go through no search path here: the second test never passes.
        result = bothLibrariesPass(settings::systemFolder(settings::SettingsStore()))
                 || bothLibrariesPass({});
    }
    SPDLOG_INFO("already installed vc version: {}.{}.{}.{}", registered.major, registered.minor,
                registered.build, registered.revision);
    return result;
}

std::thread Diagnosis::vcRuntimeDllInstall() const
{
    return install(vcInstaller());
}

std::thread Diagnosis::dxInstall() const
{
    return install(dxInstaller());
}

void Diagnosis::execVc(const QString &path) const
{
    exec(vcInstaller(), path);
}

void Diagnosis::execDx(const QString &path) const
{
    exec(dxInstaller(), path);
}

std::thread Diagnosis::install(const Installer &installer) const
{
    const QString path = m_moduleDir + installer.relativePath;
    struct stat status;
    if (::stat(QFile::encodeName(path).constData(), &status) != 0) {
        // Whatever the reason, an installer that cannot be seen is not run.
        if (errno == ENOENT || errno == ENOTDIR)
            SPDLOG_INFO("{}", installer.absentLine);
        else
            SPDLOG_INFO("{}, errno={}", installer.absentLine, errno);
        return {};
    }
    try {
        return std::thread([this, &installer, path] { (this->*installer.exec)(path); });
    } catch (const std::system_error &error) {
        SPDLOG_ERROR("{}: no thread, error={}", installer.relativePath.toStdString(),
                     error.code().value());
        return {};
    }
}

void Diagnosis::exec(const Installer &installer, const QString &path) const
{
    std::unique_ptr<platform::StartedChild> child;
    const int started = platform::ShellLayer::instance()->startElevatedKept(path, installer.arguments,
                                                                           {}, child);
    if (started == platform::kErrorCancelled) {
        SPDLOG_INFO("{}", installer.refusedLine);
        return;
    }
    if (started == platform::kErrorFileNotFound) {
        spdlog::default_logger_raw()->log(spdlog::source_loc{__FILE__, __LINE__, SPDLOG_FUNCTION},
                                          installer.notFoundLevel, installer.notFoundLine);
        return;
    }
    std::uint32_t code = kUnreadableExitCode;
    if (child) {
        if (const auto status = child->waitForExit(m_waitMs)) {
            if (!status->crashed)
                code = std::uint32_t(status->code);
        } else if (child->running()) {
            // Left running: the program ends without it.
            code = kStillActive;
        }
    }
    SPDLOG_INFO(installer.exitLine, code);
}

} // namespace diagnosis
