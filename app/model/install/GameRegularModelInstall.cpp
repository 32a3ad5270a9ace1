// Install completion: the DirectX and runtime installers, the install script, the final
// bookkeeping of an installed build and the folders of the directories list.
#include "GameRegularModel.h"
#include "GameRegularModelInstallerTask.h"

#include "Directories.h"
#include "FileNames.h"
#include "InstallPaths.h"
#include "ModelProvider.h"
#include "MyGamesModel.h"
#include "ProgramRunner.h"
#include "Registry.h"
#include "RepositoryModel.h"
#include "Runner.h"
#include "RuntimeCheck.h"
#include "ShellLayer.h"
#include "WeakSelf.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutexLocker>
#include <QProcess>
#include <QRegularExpression>
#include <QtDebug>

#include <spdlog/spdlog.h>

#include <mutex>

static void registerInstallResources()
{
    Q_INIT_RESOURCE(install);
}

namespace {

// The resources of a static library are registered by hand, once.
void initInstallResources()
{
    static std::once_flag once;
    std::call_once(once, registerInstallResources);
}

QString quoted(const QString &path)
{
    return QLatin1Char('"') + path + QLatin1Char('"');
}

bool isOneOf(int gameId, std::initializer_list<int> ids)
{
    return std::find(ids.begin(), ids.end(), gameId) != ids.end();
}

// The installer of a prerequisite in the game's "zorva" folder, else in its "quaylight" folder:
// the first that exists, else the last one tried.
QString locateInstaller(const QString &installFolder, const QString &subFolder,
                        const QString &designName)
{
    QString candidate;
    for (const char *vendor : {"zorva", "quaylight"}) {
        candidate = installFolder + QLatin1Char('/') + QLatin1String(vendor) + subFolder
                    + QLatin1Char('/') + platform::programFileName(designName);
        if (QFileInfo::exists(candidate))
            break;
    }
    return candidate;
}

QString dxSetupPath(const QString &installFolder)
{
    return locateInstaller(installFolder, QStringLiteral("/dx"), QStringLiteral("DXSETUP.exe"));
}

// The registry key of an install script's "folder": a hive ("HKEY_CURRENT_USER"/"HKCU",
// "HKEY_LOCAL_MACHINE"/"HKLM") and a key path below it. Nothing for another hive, an empty key
// path or a ".." component.
std::optional<platform::RegistryKey> scriptRegistryKey(const std::string &folder)
{
    const QString text = QString::fromStdString(folder);
    const int separator = text.indexOf(QRegularExpression(QStringLiteral("[\\\\/]")));
    const QString hiveName = (separator < 0 ? text : text.left(separator)).toUpper();
    const QString keyPath = separator < 0 ? QString() : text.mid(separator + 1);
    platform::RegistryHive hive;
    if (hiveName == QLatin1String("HKEY_CURRENT_USER") || hiveName == QLatin1String("HKCU"))
        hive = platform::RegistryHive::CurrentUser;
    else if (hiveName == QLatin1String("HKEY_LOCAL_MACHINE") || hiveName == QLatin1String("HKLM"))
        hive = platform::RegistryHive::LocalMachine;
    else {
        SPDLOG_ERROR("install script registry folder {} names no known hive", folder);
        return std::nullopt;
    }
    const QStringList parts = keyPath.split(QRegularExpression(QStringLiteral("[\\\\/]")),
                                            Qt::SkipEmptyParts);
    if (parts.isEmpty() || parts.contains(QStringLiteral(".."))) {
        SPDLOG_ERROR("install script registry folder {} has no usable key path", folder);
        return std::nullopt;
    }
    return platform::RegistryKey(hive, parts.join(QLatin1Char('\\')));
}

// The value name of the install folder: the key field of the last key named "install".
QString installValueName(const InstallRegistryEntry &entry)
{
    QString name;
    for (const InstallRegistryKey &key : entry.keys)
        if (key.name == "install")
            name = QString::fromStdString(key.key);
    return name;
}

const InstallProcessEntry *lastNamed(const std::vector<InstallProcessEntry> &entries,
                                     const char *name)
{
    const InstallProcessEntry *found = nullptr;
    for (const InstallProcessEntry &entry : entries)
        if (entry.name == name)
            found = &entry;
    return found;
}

// The first code of `codes` that is not 0, else the last one; ~0 (-1) without codes.
quint32 childCodeOf(const QList<quint32> &codes)
{
    quint32 code = ProgramRunner::kUnreadableCode;
    for (const quint32 each : codes) {
        code = each;
        if (each != 0)
            break;
    }
    return code;
}

} // namespace

const GameRegularModel::InstallerTask GameRegularModel::kDxSetupTask{
    {QStringLiteral("/silent")}, {10000, 10001}, "dx",
    "dx install elevation of privilege dennied.", "dx install execution of file not found.",
    false};
const GameRegularModel::InstallerTask GameRegularModel::kVcRuntimeTask{
    {QStringLiteral("/install"), QStringLiteral("/quiet"), QStringLiteral("/norestart")},
    {10002, 10003}, "vc", "vc runtime elevation of privilege dennied.",
    "vc runtime execution of file not found.", true};
const GameRegularModel::InstallerTask GameRegularModel::kUpdateSetupTask{
    {QStringLiteral("/silent")}, {10004, 10005}, "dx",
    "update dx install elevation of privilege dennied.",
    "update dx install execution of file not found.", false};

void GameRegularModel::connectInstallCompletion()
{
    if (const auto games = library())
        connect(games.get(), &MyGamesModel::sigBeforeExit, this, [this] { m_scripts.stop(); });
    connect(this, &GameRegularModel::sigDxInstallFinish, this,
            &GameRegularModel::onPreReqInstallFinish);
    connect(this, &GameRegularModel::sigVCRuntimeDllInstallFinish, this,
            &GameRegularModel::onPreReqInstallFinish);
    connect(this, &GameRegularModel::sigAfterUpdateActionFinish, this,
            &GameRegularModel::onPreReqInstallFinish);
    connect(this, &GameRegularModel::sigProcessDirectXDone, this,
            &GameRegularModel::onProcessDirectXDone);
}

void GameRegularModel::setInstallerWaitMs(int ms)
{
    m_installerWaitMs = ms;
}

// ---- prerequisites ----

void GameRegularModel::installDx(int gameId, const QString &channel)
{
    const auto repo = repository();
    if (repo->updateFlag(gameId)) {
        afterUpdate(gameId);
        return;
    }
    if (QString::fromStdString(repo->channel()).startsWith(channel)) {
        onInstallSuccess(gameId);
        return;
    }
    m_preReqFinished[gameId] = 0;
    m_preReqPending[gameId] = repo->versionCode(gameId).isEmpty() ? 1 : 0;
    if (m_preReqPending[gameId] != 0)
        dxInstall(gameId);
    else
        onInstallSuccess(gameId);
}

void GameRegularModel::installDxAndVc(int gameId, const QString &channel)
{
    const auto repo = repository();
    if (QString::fromStdString(repo->channel()).startsWith(channel)) {
        onInstallSuccess(gameId);
        return;
    }
    const bool dxNeeded = repo->versionCode(gameId).isEmpty();
    const bool vcNeeded = !Util::checkVcRuntime();
    m_preReqFinished[gameId] = 0;
    m_preReqPending[gameId] = int(dxNeeded) + int(vcNeeded);
    if (m_preReqPending[gameId] == 0) {
        onInstallSuccess(gameId);
        return;
    }
    if (dxNeeded)
        dxInstall(gameId);
    if (vcNeeded)
        vcRuntimeDllInstall(gameId);
}

void GameRegularModel::dxInstall(int gameId)
{
    if (!isOneOf(gameId, {52, 61, 65, 68, 77, 79, 82, 84}))
        return;
    const QString setup = dxSetupPath(repository()->installPath(gameId));
    if (!QFileInfo::exists(setup)) {
        SPDLOG_INFO("will install dx, but file not exist {}", quoted(setup).toStdString());
        emit sigDxInstallFinish(gameId, kDxSetupTask.codes.notFound);
        return;
    }
    runInstaller(gameId, setup, kDxSetupTask, [](GameRegularModel &model, int id, quint32 code) {
        emit model.sigDxInstallFinish(id, code);
    });
}

void GameRegularModel::vcRuntimeDllInstall(int gameId)
{
    if (!isOneOf(gameId, {52, 79, 82, 84}))
        return;
    const QString installer = locateInstaller(repository()->installPath(gameId), QString(),
                                              QStringLiteral("VC_redist.x64.exe"));
    if (!QFileInfo::exists(installer)) {
        emit sigVCRuntimeDllInstallFinish(gameId, kVcRuntimeTask.codes.notFound);
        return;
    }
    runInstaller(gameId, installer, kVcRuntimeTask,
                 [](GameRegularModel &model, int id, quint32 code) {
                     SPDLOG_INFO("emit vc Installed finish with Exit Code{}", code);
                     emit model.sigVCRuntimeDllInstallFinish(id, code);
                 });
}

void GameRegularModel::runInstaller(int gameId, const QString &program, const InstallerTask &task,
                                    InstallerFinish finish)
{
    const std::weak_ptr<GameRegularModel> self = weakSelf(this);
    const QString folder = repository()->installPath(gameId);
    const std::vector<DownloadFileEntry> files = m_downloadData.value(gameId).files;
    const int waitMs = m_installerWaitMs;
    Runner::runInThreadPool([self, gameId, program, &task, folder, files, waitMs, finish] {
        quint32 code = task.codes.notFound;
        int started = platform::kErrorFileNotFound;
        if (ProgramRunner::checkProgram(program, folder, files))
            code = ProgramRunner(program, task.arguments).run(task.codes, waitMs, &started);
        if (started == platform::kErrorCancelled)
            SPDLOG_INFO("{}", task.refusedLine);
        else if (started == platform::kErrorFileNotFound && task.notFoundIsError)
            SPDLOG_ERROR("{}", task.notFoundLine);
        else if (started == platform::kErrorFileNotFound)
            SPDLOG_INFO("{}", task.notFoundLine);
        else
            SPDLOG_INFO("{} Installed with Exit Code{}", task.kind, code);
        Runner::runInMainThread([self, gameId, code, finish] {
            if (const auto model = self.lock())
                finish(*model, gameId, code);
        });
    });
}

void GameRegularModel::onPreReqInstallFinish(int gameId, quint32 code)
{
    QMutexLocker lock(&m_mutex);
    SPDLOG_INFO("onPreReqInstallFinish gameid {}, return code {}", gameId, code);
    m_preReqFinished[gameId] += 1;
    if (m_preReqFinished[gameId] < m_preReqPending[gameId])
        return;
    m_preReqFinished[gameId] = 0;
    m_preReqPending[gameId] = 0;
    SPDLOG_INFO("will invoke onInstallSuccess with gameid {}", gameId);
    onInstallSuccess(gameId);
}

// ---- DirectX check of other games ----

QStringList GameRegularModel::requiredDirectX(int gameId)
{
    const QString installFolder = repository()->installPath(gameId);
    QDir dxFolder(installFolder + QStringLiteral("/zorva/dx"));
    if (installFolder.isEmpty() || !dxFolder.exists()) {
        SPDLOG_WARN("meetDirectX: {0} - not exists.", dxFolder.path().toStdString());
        dxFolder.setPath(installFolder + QStringLiteral("/quaylight/dx"));
        if (installFolder.isEmpty() || !dxFolder.exists()) {
            SPDLOG_WARN("meetDirectX: {0} - not exists.", dxFolder.path().toStdString());
            return {};
        }
    }
    initInstallResources();
    QFile tableFile(QStringLiteral(":/config/config/platform/dx_cab_dll.json"));
    if (!tableFile.open(QIODevice::ReadOnly)) {
        SPDLOG_ERROR("dx_cab_dll: failed to open file.");
        return {};
    }
    QJsonParseError error;
    const QJsonDocument table = QJsonDocument::fromJson(tableFile.readAll(), &error);
    if (error.error != QJsonParseError::NoError || !table.isObject()) {
        SPDLOG_ERROR("dx_cab_dll: json parse error");
        return {};
    }
    QStringList names;
    const QStringList cabinets =
        dxFolder.entryList({QStringLiteral("*.cab")}, QDir::Files | QDir::Hidden);
    for (const QString &cabinet : cabinets)
        for (const QJsonValue &dll : table.object().value(cabinet).toArray())
            names.append(dll.toString());
    names.removeDuplicates();
    return names;
}

bool GameRegularModel::meetDirectX(int gameId)
{
    const QDir system(repository()->systemFolder());
    if (!system.exists())
        return false;
    const QStringList present =
        system.entryList({QStringLiteral("*.dll")}, QDir::Files | QDir::Hidden);
    for (const QString &name : requiredDirectX(gameId)) {
        if (!present.contains(name, Qt::CaseSensitive)) {
            SPDLOG_WARN("directx info: not contains {0}", name.toStdString());
            return false;
        }
        SPDLOG_INFO("directx info: contains {0}", name.toStdString());
    }
    return true;
}

void GameRegularModel::processDirectX(int gameId)
{
    const QString setup = dxSetupPath(repository()->installPath(gameId));
    if (!QFileInfo::exists(setup)) {
        SPDLOG_INFO("will install dx, but file not exist {}", quoted(setup).toStdString());
        emit sigProcessDirectXDone(gameId);
        return;
    }
    runInstaller(gameId, setup, kDxSetupTask, [](GameRegularModel &model, int id, quint32) {
        emit model.sigProcessDirectXDone(id);
    });
}

void GameRegularModel::onProcessDirectXDone(int gameId)
{
    if (repository()->updateFlag(gameId))
        afterUpdate(gameId);
    else
        onInstallSuccess(gameId);
}

// ---- install script ----

void GameRegularModel::processScriptInstall(int gameId)
{
    const QString installFolder = repository()->installPath(gameId);
    const InstallActions &script = m_downloadData[gameId].install_script;
    if (!script.registry.empty()) {
        const InstallRegistryEntry &entry = script.registry.front();
        const QString valueName = installValueName(entry);
        if (auto key = scriptRegistryKey(entry.folder);
            key && !valueName.isEmpty() && !key->contains(valueName))
            key->setString(valueName, installFolder);
    }

    const InstallProcessEntry *entry = lastNamed(script.run_process, "install");
    QString reason;
    m_scriptPath[gameId] = entry ? InstallPaths::confinedJoin(
                               installFolder, QString::fromStdString(entry->process), &reason)
                                 : QString();
    m_scriptArgs[gameId] =
        entry ? QProcess::splitCommand(QString::fromStdString(entry->command)) : QStringList();
    if (!entry) {
        SPDLOG_INFO("onScriptInstallFinished:dwExitCode{},dwExitCodeIIP{}");
        onScriptInstallFinished(gameId, true);
        return;
    }
    if (m_scriptPath[gameId].isEmpty())
        SPDLOG_ERROR("install script {} refused: {}", entry->process, reason.toStdString());

    const std::weak_ptr<GameRegularModel> self = weakSelf(this);
    const QString program = m_scriptPath[gameId];
    const std::vector<DownloadFileEntry> files = m_downloadData[gameId].files;
    auto check = [program, installFolder, files] {
        return !program.isEmpty() && ProgramRunner::checkProgram(program, installFolder, files);
    };
    m_scripts.run(gameId, program, m_scriptArgs[gameId], check,
                  [self, gameId](const ScriptThreads::Outcome &outcome) {
        quint32 scriptCode = ProgramRunner::kUnreadableCode;
        quint32 childCode = ProgramRunner::kUnreadableCode;
        if (outcome.started == platform::kErrorCancelled) {
            qDebug("elevation of privilege dennied.");
        } else if (outcome.started == platform::kErrorFileNotFound) {
            qDebug("execution of file not found.");
        } else if (outcome.started == platform::kStartedElevated) {
            scriptCode = outcome.scriptCode;
            SPDLOG_INFO("Script Install Game with Exit Code{}", scriptCode);
            qCritical().nospace() << "Script Install Game with Exit Code: " << scriptCode
                                  << ", with id: " << outcome.pid;
            childCode = childCodeOf(outcome.childCodes);
        }
        SPDLOG_INFO("onScriptInstallFinished:dwExitCode{},dwExitCodeIIP{}", scriptCode, childCode);
        const bool ok = scriptCode == 0 || childCode == 0;
        Runner::runInMainThread([self, gameId, ok] {
            if (const auto model = self.lock())
                model->onScriptInstallFinished(gameId, ok);
        });
    });
}

void GameRegularModel::onScriptInstallFinished(int gameId, bool ok)
{
    if (!ok) {
        emit sigDownloadProgress(gameId, QStringLiteral("0%"), QString(), QString(), QString(),
                                 QCoreApplication::translate("KIV", "game-downloading-status"));
        emit sigUpdateStatus(gameId, 10);
        emit sigInstallError(-1, gameId);
        return;
    }
    const auto repo = repository();
    const DownloadData &data = m_downloadData[gameId];
    const InstallActions &script = data.install_script;
    QString recorded;
    if (!script.registry.empty()) {
        const InstallRegistryEntry &entry = script.registry.front();
        if (const auto key = scriptRegistryKey(entry.folder))
            recorded = key->string(installValueName(entry));
        repo->setInstallPathEx(gameId, recorded);
        repo->setStartupPathEx(gameId, QString::fromStdString(data.startup_path));
    } else {
        recorded = repo->installPath(gameId);
    }
    if (const InstallProcessEntry *uninstaller = lastNamed(script.run_process_on_uninstall,
                                                           "uninstall")) {
        QString reason;
        const QString path = InstallPaths::confinedJoin(
            recorded, QString::fromStdString(uninstaller->process), &reason);
        if (path.isEmpty()) {
            SPDLOG_ERROR("uninstall program {} is not recorded: {}", uninstaller->process,
                         reason.toStdString());
        } else {
            repo->setUninstallPath(gameId, path);
            repo->setUninstParams(gameId, QString::fromStdString(uninstaller->command));
        }
    }
    repo->setInstallerFlag(gameId);
    repo->setDownloadTime(gameId, QDateTime::currentSecsSinceEpoch());
    onInstallSuccess(gameId);
}

// ---- final bookkeeping ----

void GameRegularModel::onInstallSuccess(int gameId)
{
    const auto repo = repository();
    const auto games = library();
    const bool update = repo->updateFlag(gameId);
    const QString installFolder = repo->installPath(gameId);
    if (update && games->isGroup132Game(gameId) && !installFolder.isEmpty()) {
        const QString bootConfig = installFolder + QStringLiteral("/boot.config");
        if (QFileInfo::exists(bootConfig) && !QFile::remove(bootConfig))
            SPDLOG_WARN("[y38] remove boot.config after update failed, path={}",
                        bootConfig.toStdString());
    }
    copyLocalIpcSettingIfNeeded(gameId);
    installProgress(gameId, 100);
    if (!update && gameId != 36 && gameId != 49)
        writeLocalFile(gameId);
    writeY38MarkerFileIfNeeded(gameId);

    repo->removeHalfDownloadFlags(gameId);
    repo->setLastDownloadType(gameId, m_downloadType.value(gameId));
    repo->removeUpdateVersionCode(gameId);
    repo->removeDownloadVersionCode(gameId);
    repo->removeTargetDlcs(gameId);

    const DownloadData &data = m_downloadData[gameId];
    if (!data.version_code.empty() && !games->isEmulatorApp(gameId) && gameId != 101) {
        const bool installed = games->matchesInstalledBuild(gameId);
        repo->setGrayScaleTags(gameId, installed ? games->getGameVersionGrayScaleTags(gameId)
                                                 : games->getGameLastBuildGrayScaleTags(gameId));
        repo->setDlcs(gameId, installed ? games->getGameVersionDlcs(gameId)
                                        : games->getGameLastBuildDlcs(gameId));
        repo->setVersionCode(gameId, QString::fromStdString(data.version_code));
    }
    if (!data.startup_path.empty())
        repo->setStartupPath(gameId, QString::fromStdString(data.startup_path));
    if (!data.working_directory.empty())
        repo->setWorkingDirectory(gameId, QString::fromStdString(data.working_directory));
    repo->setGreyStartupPath(gameId, QString::fromStdString(games->getGreyStartupPath(gameId)));
    repo->setGreyWorkingDirectory(gameId,
                                  QString::fromStdString(games->getGreyWorkingDirectory(gameId)));
    if (!isOneOf(gameId, {36, 37, 49}))
        repo->setDownloadTime(gameId, QDateTime::currentSecsSinceEpoch());

    removeDeletedFiles(gameId, [this, gameId] {
        if (repository()->updateFlag(gameId))
            checkAfterUpdateActions(gameId);
        emit sigUpdateStatus(gameId, 11);
        emit library()->sigGameDownloadComplete(gameId);
    });
}

// ---- housekeeping ----

void GameRegularModel::checkCreateNewDirectoies(int gameId)
{
    applyDirectoryEntries(gameId);
}

void GameRegularModel::deleteTempDir(int gameId)
{
    if (gameId != 38)
        return;
    SPDLOG_INFO("GameRegularModel start RemoveTempDir");
    const QString installFolder = repository()->installPath(38);
    const QString temp = installFolder + QStringLiteral("/temp");
    if (!installFolder.isEmpty() && QFileInfo::exists(temp) && !Util::removeTree(temp))
        SPDLOG_INFO("{} rmdir fail", temp.toStdString());
    SPDLOG_INFO("GameRegularModel end RemoveTempDir");
}

QString GameRegularModel::getLastDownloadSize(int gameId) const
{
    const auto progress = m_lastProgress.constFind(gameId);
    return progress == m_lastProgress.constEnd() ? QStringLiteral(" 0 MB") : progress->currentSize;
}
