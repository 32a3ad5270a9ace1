#include "RegTool.h"

#include "FileNames.h"
#include "ProcFiles.h"
#include "SettingsStore.h"

#include <QDir>
#include <QFileInfo>

#include <spdlog/spdlog.h>

#include <cerrno>

namespace RegTool {
namespace {

constexpr int kMaxValueLength = 255;

QString limited(const QString &value)
{
    return value.size() > kMaxValueLength ? QString() : value;
}

QString upgradeValue(const QString &name)
{
    return limited(settings::SettingsStore().value(QStringLiteral("upgrade/") + name).toString());
}

bool holdsPortableInstallation(const QString &folder)
{
    const QDir dir(folder);
    return dir.exists(platform::programFileName(QStringLiteral("PortableInit.exe")))
           && dir.exists(platform::programFileName(QStringLiteral("ZorvaGamesLauncher.exe")));
}

} // namespace

const QString kUninstallKey = QStringLiteral(
    "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\" ZG_INSTALLER_APP_ID "_is1");

QString getDaskInstalledPath()
{
    const QString location = getInstallLocation(false, kUninstallKey);
    if (!location.isEmpty())
        return location;
    const QString program = platform::procfs::readLink(QStringLiteral("/proc/self/exe"));
    if (program.isEmpty()) {
        SPDLOG_WARN("getDaskInstalledPath: GetModuleFileNameW failed, error={}", errno);
        return {};
    }
    return findPortableInstallation(QFileInfo(program).absolutePath());
}

QString findPortableInstallation(const QString &programFolder)
{
    const QString folder = QDir::cleanPath(programFolder);
    if (holdsPortableInstallation(folder)) {
        SPDLOG_INFO("getDaskInstalledPath: portable fallback matched current dir");
        return folder == QLatin1String("/") ? folder : folder + QLatin1Char('/');
    }
    const QString parent = QFileInfo(folder).absolutePath();
    if (parent != folder && holdsPortableInstallation(parent)) {
        SPDLOG_INFO("getDaskInstalledPath: portable fallback matched parent dir");
        return parent == QLatin1String("/") ? parent : parent + QLatin1Char('/');
    }
    return {};
}

QString getInstallLocation(bool view32, const QString &key)
{
    const QString name = QStringLiteral("InstallLocation");
    if (!platform::RegistryKey(platform::RegistryHive::LocalMachine, key).contains(name))
        return {};
    return readRegString(platform::RegistryHive::LocalMachine, name, key, view32);
}

QString getInstallerVersion()
{
    return upgradeValue(QStringLiteral("installerVersion"));
}

QString getInstallerPreviousVersion()
{
    return upgradeValue(QStringLiteral("installerPreviousVersion"));
}

QString readRegString(platform::RegistryHive root, const QString &valueName, const QString &key,
                      bool)
{
    return limited(platform::RegistryKey(root, key).string(valueName));
}

} // namespace RegTool
