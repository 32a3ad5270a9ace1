#include "UpgradeManager.h"

#include "DistributionResp.h"
#include "FileNames.h"
#include "LogicRequest.h"
#include "MiscModel.h"
#include "ModelProvider.h"
#include "RepositoryModel.h"
#include "Runner.h"
#include "SilentUpgrade.h"
#include "UpgradeModel.h"
#include "UserSessionModel.h"
#include "utils.h"

#include "BitException.h"
#include "File.h"
#include "ZipWriter.h"

#include <spdlog/spdlog.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

// The folder of the client's own update packages.
QString downloadFolder()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
        .filePath(QStringLiteral("upgrade"));
}

bool isBareName(const QString &name)
{
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'))
           && name != QLatin1String(".") && name != QLatin1String("..");
}

QString logFolder()
{
    return Util::File::writeLocation(Util::File::kLogs);
}

// The log type of the uploads of every platform log.
constexpr int kAllLogsType = 0;

// Reports an upload's outcome and, when asked, acknowledges it with that outcome once the server
// has answered (or packing failed); on the GUI thread, where the session's requests run.
void finishLogUpload(int logType, bool acknowledge, bool success, std::string failReason,
                     std::string url)
{
    Runner::runInMainThread([=] {
        if (const auto session = ModelProvider::getModel<UserSessionModel>())
            session->uploadClientLog({logType, success ? 1 : 0, failReason, url});
        if (!acknowledge)
            return;
        if (const auto misc = ModelProvider::getModel<MiscModel>())
            emit misc->sigUpload2GameLogAck(success);
    });
}

} // namespace

UpgradeManager::UpgradeManager(QString programFolder)
    : m_programFolder(programFolder.isEmpty() ? QCoreApplication::applicationDirPath()
                                              : std::move(programFolder))
{
}

void UpgradeManager::connectSignals()
{
    const auto misc = ModelProvider::getModel<MiscModel>();
    const auto upgrade = ModelProvider::getModel<UpgradeModel>();
    if (misc) {
        connect(misc.get(), &MiscModel::sigCheckSilentUpgrade, this,
                &UpgradeManager::onCheckSilentVersion, Qt::QueuedConnection);
        connect(misc.get(), &MiscModel::sigSilentUpgrade, this, &UpgradeManager::onSilentUpgrade,
                Qt::QueuedConnection);
        connect(misc.get(), &MiscModel::sigUpgradeAck, this, &UpgradeManager::onBeforeRestart,
                Qt::QueuedConnection);
        connect(misc.get(), &MiscModel::sigBeforeExit, this, &UpgradeManager::onBeforeExit,
                Qt::QueuedConnection);
        connect(misc.get(), &MiscModel::sigBeforeRestart, this, &UpgradeManager::onBeforeExit,
                Qt::QueuedConnection);
        connect(misc.get(), &MiscModel::sigUploadLog, this, &UpgradeManager::onUploadLog,
                Qt::QueuedConnection);
        connect(misc.get(), &MiscModel::sigUploadNativeLog, this,
                &UpgradeManager::onUploadNativeLog, Qt::QueuedConnection);
        connect(misc.get(), &MiscModel::sigUpload2GameLogReq, this,
                &UpgradeManager::onUpload2GameLog, Qt::QueuedConnection);
        connect(misc.get(), &MiscModel::sigSilentUploadAllLog, this,
                &UpgradeManager::onSilentUploadAllLog, Qt::QueuedConnection);
        connect(misc.get(), &MiscModel::sigUploadNuboLog, this, &UpgradeManager::onUploadNuboLog,
                Qt::QueuedConnection);
    }
    if (upgrade) {
        connect(upgrade.get(), &UpgradeModel::sigPauseAll, this, &UpgradeManager::pauseAll,
                Qt::QueuedConnection);
        connect(upgrade.get(), &UpgradeModel::sigResumeAll, this, &UpgradeManager::resumeAll,
                Qt::QueuedConnection);
    }
}

QString UpgradeManager::root() const
{
    QDir folder(m_programFolder);
    if (!folder.cdUp()) {
        SPDLOG_INFO("current app workdir is {}, cdUp failed", m_programFolder.toStdString());
        return {};
    }
    return folder.absolutePath();
}

bool UpgradeManager::clientNeedsUpgrade(const CheckUpgradeData &info)
{
    return Util::compareVersion(QByteArray::fromStdString(info.windows.latest), Util::clientVersionTag())
               == Util::kFirstNewer
           && !info.windows.upgrade_url.empty();
}

bool UpgradeManager::launcherNeedsUpgrade(const CheckUpgradeData &info)
{
    const auto repo = ModelProvider::getModel<RepositoryModel>();
    const QByteArray installed = repo ? repo->upgradeLauncherVersion().toUtf8() : QByteArray();
    return Util::compareVersion(QByteArray::fromStdString(info.launcher.latest), installed)
               == Util::kFirstNewer
           && !info.launcher.upgrade_url.empty();
}

void UpgradeManager::onCheckSilentVersion()
{
    QPointer<UpgradeManager> self(this);
    LogicRequest().getDownloadClientUpgrade([self](CheckUpgradeResp response) {
        if (!(response.ok && response.code == 200)) {
            SPDLOG_WARN("silent upgrade check failed, code {}", response.code);
            return;
        }
        const auto upgrade = ModelProvider::getModel<UpgradeModel>();
        const auto misc = ModelProvider::getModel<MiscModel>();
        if (upgrade)
            upgrade->setUpgradeInfo(response.data);
        if (misc && (clientNeedsUpgrade(response.data) || launcherNeedsUpgrade(response.data)))
            emit misc->sigSilentUpgrade();
    });
}

void UpgradeManager::onSilentUpgrade()
{
    const auto upgrade = ModelProvider::getModel<UpgradeModel>();
    if (!upgrade || upgrade->isRunning()) {
        SPDLOG_INFO("silent upgrade already running, request ignored");
        return;
    }
    upgrade->setLastErrorCode(0);
    const CheckUpgradeData info = upgrade->upgradeInfo();
    if (clientNeedsUpgrade(info))
        upgradeInstaller();
    else if (launcherNeedsUpgrade(info))
        upgradeLauncher();
}

void UpgradeManager::startUpgrade(bool launcher)
{
    const auto upgrade = ModelProvider::getModel<UpgradeModel>();
    if (!upgrade)
        return;
    const CheckUpgradeData info = upgrade->upgradeInfo();
    const CheckUpgradeItem item = launcher ? info.launcher : info.windows;
    const QString rootFolder = root();
    QPointer<UpgradeManager> self(this);
    std::weak_ptr<UpgradeModel> weakModel = upgrade;
    const bool started = upgrade->startJob([self, weakModel, item, launcher, rootFolder] {
        int code = SilentUpgrade::kCheck;
        const auto model = weakModel.lock();
        const auto repo = ModelProvider::getModel<RepositoryModel>();
        if (model && repo) {
            SilentUpgrade job(item, launcher, rootFolder, downloadFolder(),
                              [model] { return model->mayContinue(); });
            code = job.run(*repo);
        }
        QMetaObject::invokeMethod(self, [self, launcher, code] {
            if (self)
                self->onUpgradeFinished(launcher, code);
        }, Qt::QueuedConnection);
    });
    if (!started)
        SPDLOG_INFO("silent upgrade not started: one runs or the client is exiting");
}

void UpgradeManager::onUpgradeFinished(bool launcher, int code)
{
    const auto upgrade = ModelProvider::getModel<UpgradeModel>();
    const auto misc = ModelProvider::getModel<MiscModel>();
    if (!upgrade || !misc)
        return;
    if (code == SilentUpgrade::kSuccess) {
        SPDLOG_INFO("silent upgrade of the {} prepared", launcher ? "launcher" : "client");
        upgrade->setUpgradeState(UpgradeModel::kReady);
        if (!launcher)
            misc->setUpgradeReady(true);
        emit misc->sigUpgradeResult(0);
        return;
    }
    SPDLOG_ERROR("silent upgrade of the {} failed with {}", launcher ? "launcher" : "client", code);
    upgrade->setLastErrorCode(code);
    upgrade->setUpgradeState(UpgradeModel::kFailed);
    emit misc->sigUpgradeResult(code);
}

void UpgradeManager::onBeforeRestart()
{
    const auto upgrade = ModelProvider::getModel<UpgradeModel>();
    const auto misc = ModelProvider::getModel<MiscModel>();
    const auto repo = ModelProvider::getModel<RepositoryModel>();
    if (!upgrade || !misc || !repo)
        return;
    const QString latest = SilentUpgrade::versionFolder(upgrade->upgradeInfo().windows.latest);
    const bool prepared = misc->isUpgradeReady() && !latest.isEmpty()
                          && repo->upgradeUnzippedSilentVersion() == latest;
    if (!prepared) {
        SPDLOG_WARN("restart for an upgrade asked, but no client version is prepared");
        return;
    }
    repo->setUpgradeInstallerPreviousVersion(QString::fromUtf8(Util::clientVersion()));
    repo->setUpgradeInstallerVersion(latest);
    repo->setAutoRunPath(latest);
    postUpdate();
    emit misc->sigRestart(QString(), 774);
}

void UpgradeManager::onBeforeExit()
{
    if (const auto upgrade = ModelProvider::getModel<UpgradeModel>())
        upgrade->cancelAll();
}

void UpgradeManager::pauseAll()
{
    if (const auto upgrade = ModelProvider::getModel<UpgradeModel>())
        upgrade->pauseAll();
}

void UpgradeManager::resumeAll()
{
    if (const auto upgrade = ModelProvider::getModel<UpgradeModel>())
        upgrade->resumeAll();
}

QString UpgradeManager::postUpdateProgram(const QString &root, const CheckUpgradeData &info)
{
    const QString latest = SilentUpgrade::versionFolder(info.windows.latest);
    const QString name = QString::fromStdString(info.hook.processname);
    if (root.isEmpty() || latest.isEmpty() || !isBareName(name))
        return {};
    const QFileInfo program(QDir(root).filePath(latest + QLatin1Char('/') + platform::programFileName(name)));
    if (!program.isFile() || !program.isExecutable() || program.isSymLink())
        return {};
    return program.absoluteFilePath();
}

void UpgradeManager::postUpdate()
{
    const auto upgrade = ModelProvider::getModel<UpgradeModel>();
    if (!upgrade)
        return;
    const CheckUpgradeData info = upgrade->upgradeInfo();
    if (info.hook.processname.empty())
        return;
    const QString rootFolder = root();
    Runner::runInThreadPool([rootFolder, info] {
        if (rootFolder.isEmpty())
            return;
        const QString program = postUpdateProgram(rootFolder, info);
        const QStringList args = QString::fromStdString(info.hook.args).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (program.isEmpty()) {
            SPDLOG_WARN("start post update failure, last error code: {}", 2);
            return;
        }
        QProcess process;
        process.setProgram(program);
        process.setArguments(args);
        process.setWorkingDirectory(QFileInfo(program).absolutePath());
        if (process.startDetached())
            SPDLOG_INFO("start post update succ, param: {}", info.hook.args);
        else
            SPDLOG_WARN("start post update failure, last error code: {}", int(process.error()));
    });
}

// ---- log uploads ----

void UpgradeManager::onUploadLog(int logType)
{
    uploadLogs(logFolder(), logType, false);
}

void UpgradeManager::onUploadNativeLog(int gameId, int gameContentId, int logType, bool isOldFile)
{
    const QString name = QStringLiteral("%1_%2.log%3")
                             .arg(gameId)
                             .arg(gameContentId)
                             .arg(isOldFile ? QStringLiteral(".old") : QString());
    uploadLogs(QDir(logFolder()).filePath(name), logType, false);
}

void UpgradeManager::onUpload2GameLog()
{
    SPDLOG_INFO("Before Upload 2Game File Tag.");
    onLog2GameZip(false);
}

void UpgradeManager::onLog2GameZip(bool silent)
{
    uploadLogs(logFolder(), kAllLogsType, !silent);
}

void UpgradeManager::onSilentUploadAllLog()
{
    onLog2GameZip(true);
}

void UpgradeManager::onUploadNuboLog(int logType)
{
    uploadLogs(QDir(logFolder()).filePath(QStringLiteral("nubo_log.txt")), logType, false);
}

void UpgradeManager::uploadLogs(const QString &source, int logType, bool acknowledge)
{
    Runner::runInThreadPool([source, logType, acknowledge] {
        QTemporaryDir folder;
        const QString archive = folder.filePath(QStringLiteral("logs.zip"));
        QByteArray bytes;
        try {
            if (!folder.isValid())
                throw BitException("no temporary folder for the log archive", BitException::kFailed);
            packZip(source, archive);
            QFile file(archive);
            if (!file.open(QIODevice::ReadOnly))
                throw BitException("log archive unreadable", BitException::kAccessDenied);
            bytes = file.readAll();
        } catch (const BitException &e) {
            SPDLOG_WARN("log upload: packing failed: {}", e.what());
            finishLogUpload(logType, acknowledge, false,
                            "compress file error, error code is: " + std::to_string(e.code()), {});
            return;
        }
        Runner::runInMainThread([bytes, logType, acknowledge] {
            const auto session = ModelProvider::getModel<UserSessionModel>();
            if (!session)
                return;
            session->uploadFPLog(bytes, [logType, acknowledge](ModelResult result, std::string url) {
                if (result.ok)
                    finishLogUpload(logType, acknowledge, true, {}, std::move(url));
                else
                    finishLogUpload(logType, acknowledge, false, "http request error", {});
            });
        });
    });
}
