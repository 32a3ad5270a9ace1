#include "StartUpgradeManager.h"

#include "Directories.h"
#include "File.h"
#include "FileNames.h"
#include "RegTool.h"
#include "ServiceSettings.h"
#include "ShellLayer.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <spdlog/spdlog.h>

#include <unistd.h>

namespace StartUpgradeManager {
namespace {

QString updaterName()
{
    return platform::programFileName(QStringLiteral("ZorvaGamesUpdate.exe"));
}

bool replaceFile(const QString &source, const QString &target)
{
    if (QFileInfo::exists(target) && !QFile::remove(target))
        return false;
    return QFile::copy(source, target);
}

} // namespace

bool prepareUpgrade(const std::string &packageUrl)
{
    if (packageUrl.empty()) {
        SPDLOG_ERROR("packageUrl is empty, something must wrong");
        return false;
    }
    const QString installFolder = RegTool::getDaskInstalledPath();
    if (installFolder.isEmpty()) {
        SPDLOG_ERROR("zorvagamesinstall.exe path not found, something must wrong");
        return false;
    }
    QString source = installFolder;
    if (!QDir(source).exists(updaterName())) {
        source = QDir(installFolder).filePath(RegTool::getInstallerVersion());
        if (!QDir(source).exists(updaterName())) {
            SPDLOG_ERROR("ZorvaGamesUpdate.exe path not found, something must wrong");
            return false;
        }
    }
    if (!copyUpdaterFiles(source)) {
        SPDLOG_ERROR("ZorvaGamesUpdate.exe copy error, something must wrong");
        return false;
    }
    return true;
}

bool copyUpdaterFiles(const QString &sourceFolder)
{
    const QDir target(Util::File::writeLocation(Util::File::kUpdate));
    if (!target.exists())
        return false;
    const QDir source(sourceFolder);
    // The Windows set also holds 74 runtime libraries; here the programs link our code
    // statically and Qt, OpenSSL and the C++ runtime are system packages.
    for (const QString &name :
         {updaterName(), platform::programFileName(QStringLiteral("aria2c.exe"))}) {
        if (!replaceFile(source.filePath(name), target.filePath(name)))
            return false;
    }
    // The copy finds its service settings (the CA file, the update key) beside itself.
    const QString dataFile = ServiceSettings::dataFilePath();
    if (!replaceFile(dataFile, target.filePath(QFileInfo(dataFile).fileName())))
        return false;
    return copyFolderRecursively(source.filePath(QStringLiteral("platforms")),
                                 target.filePath(QStringLiteral("platforms")), true)
           && copyFolderRecursively(source.filePath(QStringLiteral("iconengines")),
                                    target.filePath(QStringLiteral("iconengines")), true);
}

bool copyFolderRecursively(const QString &source, const QString &target, bool overwrite)
{
    if (!QDir(target).exists() && !QDir().mkdir(target))
        return false;
    // A missing source has nothing to copy.
    return !QFileInfo(source).isDir() || Util::copyTree(source, target, overwrite, false);
}

bool startUpgradeApp(const std::string &latest, const std::string &upgradeTip,
                     const std::string &packageMd5, const std::string &upgradeUrl,
                     const std::string &fileName)
{
    const QString installFolder = RegTool::getDaskInstalledPath();
    if (installFolder.isEmpty())
        return false;
    SPDLOG_ERROR("tips;{}", upgradeTip);
    const QStringList arguments = {
        QString::fromStdString(latest),
        QString::fromLatin1(QByteArray::fromStdString(upgradeTip).toBase64()),
        QString::fromStdString(packageMd5),
        QString::fromStdString(upgradeUrl),
        QString::fromStdString(fileName),
    };
    const QString updater
        = QDir(Util::File::writeLocation(Util::File::kUpdate)).filePath(updaterName());
    switch (platform::ShellLayer::instance()->startElevated(updater, arguments, installFolder)) {
    case platform::kStartedElevated:
        SPDLOG_ERROR("zorvagamesinstall.exe exit");
        spdlog::default_logger()->flush();
        ::_exit(0);
    case platform::kErrorCancelled:
        SPDLOG_ERROR("elevation of privilege dennied.");
        return false;
    case platform::kErrorFileNotFound:
        SPDLOG_ERROR("execution of file not found.");
        return false;
    default:
        return false;
    }
}

} // namespace StartUpgradeManager
