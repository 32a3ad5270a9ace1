// The emulator's own installation and update: once its package (game 101) is downloaded, the
// package is checked against its listed checksum, unpacked, and handed to the emulator's installer
// or updater; then the game goes on with its own download or update.
#include "KivGameStateWidgetViewModel.h"

#include "FSM.h"
#include "NuboPaths.h"
#include "StateButtonTimings.h"

#include "Bit7zHelper.h"
#include "BehaviorModel.h"
#include "ControlStyle.h"
#include "Directories.h"
#include "GameStateModel.h"
#include "MiscModel.h"
#include "ModelProvider.h"
#include "MyGamesModel.h"
#include "NuboManager.h"
#include "RepairModel.h"
#include "RepositoryModel.h"
#include "Runner.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include <spdlog/spdlog.h>

#include <optional>

namespace {

constexpr int kNuboSetupTicks = 25;
const char kArchiveName[] = "nb.7z";
const char kStagingFolder[] = "decompress";
const char kPauseIcon[] = ":/svg/svg/download/ic_pause.svg";
const char kPauseText[] = ":/svg/svg/text/pause.svg";

// Games that never start by themselves after their download.
bool neverAutoLaunched(int gameId)
{
    return gameId == 36 || gameId == 49;
}

QString archivePath(const QString &folder)
{
    return folder + QLatin1Char('/') + QLatin1String(kArchiveName);
}

QString stagingPath(const QString &folder)
{
    return folder + QLatin1Char('/') + QLatin1String(kStagingFolder);
}

QString downloadStatePath(const QString &folder)
{
    return folder + QStringLiteral("/.dlstorage/downloading/%1_app.state").arg(nubo::kGameId);
}

void removeLogged(const QString &path, const char *failure)
{
    if (QFileInfo::exists(path) && !QFile::remove(path))
        SPDLOG_INFO("{}", failure);
}

void removeArchiveAndState(const QString &folder)
{
    removeLogged(archivePath(folder), "remove zip file fail");
    removeLogged(downloadStatePath(folder), "remove frRecord file fail");
}

// The archive's entry in the emulator's download information (the update's when `update`).
std::optional<DownloadFileEntry> listedArchive(bool update)
{
    const auto games = ModelProvider::getModel<MyGamesModel>();
    if (!games)
        return std::nullopt;
    for (const DownloadFileEntry &entry : games->getDownloadFiles(nubo::kGameId, update)) {
        if (entry.op != 3 && entry.path == kArchiveName)
            return entry;
    }
    return std::nullopt;
}

// Downloaded code is unpacked, loaded and run from here on, so the archive must be the one the
// download information lists: by XXH64, else by MD5. Runs on the pool.
bool archiveMatches(const QString &archive, const std::optional<DownloadFileEntry> &entry)
{
    if (!entry) {
        SPDLOG_ERROR("nubo package check: {} has no entry in the download information",
                     kArchiveName);
        return false;
    }
    const QString xxh = QString::fromStdString(entry->xxh).toLower();
    const QString md5 = QString::fromStdString(entry->md5);
    const bool matches = !xxh.isEmpty()   ? RepairModel::xxhChecksum(archive, xxh)
                         : !md5.isEmpty() ? RepairModel::checksum(archive, md5)
                                          : false;
    if (!matches)
        SPDLOG_ERROR("nubo package check: {} does not match its listed checksum",
                     archive.toStdString());
    return matches;
}

} // namespace

void KivGameStateWidgetViewModel::onGameDownloadComplete(int gameId)
{
    if (gameId == nubo::kGameId) {
        const int downloadingId = NuboManager::getInstance().getDownloadingGameId();
        if (downloadingId != 0 && downloadingId == m_gameId)
            decompressNuboPackage();
        return;
    }
    if (gameId != m_gameId)
        return;
    const auto games = ModelProvider::getModel<MyGamesModel>();
    const auto repository = ModelProvider::getModel<RepositoryModel>();
    if (!games || !repository || games->isNuboApp(gameId))
        return;
    if (!neverAutoLaunched(gameId) && games->getShowOptAutoLaunchAfterDl(gameId)) {
        const bool launch = repository->hasAutoRunAfterDownload(gameId)
                                ? repository->autoRunAfterDownload(gameId)
                                : games->getOptAutoLaunchAfterDlDefault(gameId);
        if (launch) {
            SPDLOG_INFO("animateClick");
            m_delegate->animateClick();
            return;
        }
    }
    SPDLOG_INFO("checkCommonBuild after download complete");
    requestLastBuilds();
}

void KivGameStateWidgetViewModel::decompressNuboPackage()
{
    SPDLOG_INFO("begin decompressNuboPackage");
    if (m_delegate)
        m_delegate->setStateIcon(QString::fromLatin1(nubo::kLoadingIcon),
                                 QString::fromLatin1(nubo::kInstallingText));
    const auto repository = ModelProvider::getModel<RepositoryModel>();
    const QString folder = repository ? repository->installPath(nubo::kGameId) : QString();
    const bool update = repository && repository->isNuboInstalled();
    const QString destination = update ? stagingPath(folder) : folder;
    const auto entry = listedArchive(update);
    const fsm::StateButtonTimings timings = fsm::StateButtonTimings::current();

    Runner::runInThreadPool([self = weakSelf(), folder, destination, entry, update, timings] {
        const QString archive = archivePath(folder);
        const auto cleanUp = [self, destination] {
            Runner::runInMainThread([self, destination] {
                if (const auto vm = self.lock())
                    vm->cleanUpNuboPackage(destination);
            });
        };
        if (!QDir::isAbsolutePath(folder) || !archiveMatches(archive, entry)) {
            SPDLOG_INFO("decompressNuboPackage fail code={0}", BitException::kFailed);
            cleanUp();
            return;
        }
        int errorCode = 0;
        uint64_t total = 0;
        bool finishReported = false;
        auto helper = std::make_shared<Bit7zHelper>();
        helper->setExceptionCallback([&errorCode](const BitException &error) {
            errorCode = error.code();
        });
        helper->setTotalCallback([&total](uint64_t size) {
            total = size;
            SPDLOG_INFO("zip nubo package totalsize {0}", size);
        });
        helper->setProgressCallback([&](uint64_t done) {
            if (done < total || finishReported) {
                if (total != 0) {
                    const int percent = static_cast<int>(done * 50 / total);
                    Runner::runInMainThread([self, percent] {
                        if (const auto vm = self.lock())
                            vm->reportNuboProgress(nubo::kGameId, percent,
                                                   QT_TRANSLATE_NOOP("KIV", "install_nubo_tip"));
                    });
                }
                return;
            }
            SPDLOG_INFO("zip nubo package decompress finish");
            finishReported = true;
            Runner::runInMainThread([self, folder, update, timings] {
                const auto vm = self.lock();
                if (!vm)
                    return;
                QTimer::singleShot(timings.nuboSetupDelayMs, vm.get(), [self, update] {
                    if (const auto later = self.lock())
                        update ? later->updateNubo() : later->installNubo();
                });
                QTimer::singleShot(timings.nuboArchiveRemovalMs, vm.get(),
                                   [folder] { removeArchiveAndState(folder); });
            });
        });
        helper->run(Bit7zHelper::kExtract, archive, destination, QString());
        SPDLOG_INFO("zip nubo package, code is {0}", errorCode);
        if (errorCode != 0) {
            SPDLOG_INFO("decompressNuboPackage fail code={0}", errorCode);
            cleanUp();
        }
    });
}

void KivGameStateWidgetViewModel::cleanUpNuboPackage(const QString &destination)
{
    const auto repository = ModelProvider::getModel<RepositoryModel>();
    const QString folder = repository ? repository->installPath(nubo::kGameId) : QString();
    // Only an absolute folder below the root: an empty path would name the working folder.
    const QFileInfo target(destination);
    if (target.isAbsolute() && !target.isRoot() && target.isDir()
        && !QDir(destination).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden
                                      | QDir::System))
        Util::removeTree(destination);
    if (QDir::isAbsolutePath(folder))
        removeArchiveAndState(folder);
    onError(2001, nubo::kGameId);
    clearNuboDownloading();
    m_fsm->Restore();
}

void KivGameStateWidgetViewModel::clearNuboDownloading()
{
    SPDLOG_INFO("set nubo game downloading false");
    NuboManager::getInstance().setGameDownloading(0, false);
}

void KivGameStateWidgetViewModel::installNubo()
{
    SPDLOG_INFO("begin installNubo");
    runNuboSetup(false);
}

void KivGameStateWidgetViewModel::updateNubo()
{
    SPDLOG_INFO("begin updateNubo");
    runNuboSetup(true);
}

void KivGameStateWidgetViewModel::runNuboSetup(bool update)
{
    if (!NuboManager::getInstance().init()) {
        SPDLOG_INFO("init nubo fail");
        onError(2001, nubo::kGameId);
        if (const auto misc = ModelProvider::getModel<MiscModel>())
            emit misc->sigUploadNuboLog(3);
        clearNuboDownloading();
        return;
    }
    const auto repository = ModelProvider::getModel<RepositoryModel>();
    const QString staging = stagingPath(repository ? repository->installPath(nubo::kGameId) : QString());

    Runner::runInThreadPool([self = weakSelf(), gameId = m_gameId, update, staging] {
        const auto behavior = ModelProvider::getModel<BehaviorModel>();
        const auto games = ModelProvider::getModel<MyGamesModel>();
        const auto repo = ModelProvider::getModel<RepositoryModel>();
        SPDLOG_INFO(update ? "begin run update nubo" : "begin run install nubo");
        if (behavior)
            behavior->nuboInstallStart(gameId);
        NuboManager &nubo = NuboManager::getInstance();
        const int code = update ? nubo.updateNubo(staging.toStdString()) : nubo.installNubo();
        if (code != 0) {
            if (behavior)
                behavior->nuboInstallFail(gameId, code);
            if (update)
                SPDLOG_INFO("run update nubo fail {0}", code);
            else
                SPDLOG_INFO("run install nubo fail {0}", code);
            Runner::runInMainThread([self] {
                const auto vm = self.lock();
                if (!vm)
                    return;
                vm->m_nuboWorkDone = true;
                vm->stopNuboInstallProgress();
                vm->onError(2001, nubo::kGameId);
                vm->clearNuboDownloading();
                if (const auto misc = ModelProvider::getModel<MiscModel>())
                    emit misc->sigUploadNuboLog(3);
            });
            return;
        }
        if (behavior)
            behavior->nuboInstallFinish(gameId);
        if (games && repo) {
            if (update) {
                SPDLOG_INFO("run update nubo success");
                const std::string version = games->getGameVersionCode(nubo::kGameId);
                SPDLOG_INFO("nubo version is {0}", version);
                repo->setGrayScaleTags(nubo::kGameId, games->getGameVersionGrayScaleTags(nubo::kGameId));
                repo->setVersionCode(nubo::kGameId, QString::fromStdString(version));
                Util::removeTree(staging);
            } else {
                SPDLOG_INFO("run install nubo success");
                repo->setNuboInstalled(true);
                repo->setGrayScaleTags(nubo::kGameId, games->getFullDownloadGrayScaleTags(nubo::kGameId));
                repo->setVersionCode(nubo::kGameId, QString::fromStdString(
                                                      games->getFullDownloadVersionCode(nubo::kGameId)));
            }
        }
        const bool installed = repo && !repo->versionCode(gameId).isEmpty();
        const bool hasUpdate = installed && games && games->isBuildUpdateAvailable(gameId);
        if (installed && hasUpdate)
            SPDLOG_INFO("nubo install finished,begin update game gameId={0}", gameId);
        else if (installed)
            SPDLOG_INFO("nubo install finished gameId={0}", gameId);
        else if (update)
            SPDLOG_INFO("aaaaaa updateNubo complete updateBtnState gameId={0}", gameId);
        else
            SPDLOG_INFO("updateNubo complete updateBtnState gameId={0}", gameId);
        Runner::runInMainThread([self, installed, hasUpdate] {
            const auto vm = self.lock();
            if (!vm)
                return;
            vm->m_nuboWorkDone = true;
            vm->stopNuboInstallProgress();
            vm->continueAfterNubo(installed, hasUpdate);
        });
    });

    SPDLOG_INFO("m_nuboInstallProgressTimer");
    stopNuboInstallProgress();
    m_nuboInstallProgressTimer = new QTimer(this);
    m_nuboInstallProgressTimer->setInterval(fsm::StateButtonTimings::current().nuboProgressTickMs);
    m_nuboInstallProgressCount = 0;
    connect(m_nuboInstallProgressTimer, &QTimer::timeout, this, [self = weakSelf()] {
        if (const auto vm = self.lock())
            vm->onNuboInstallTick();
    });
    m_nuboInstallProgressTimer->start();
}

void KivGameStateWidgetViewModel::onNuboInstallTick()
{
    SPDLOG_INFO("m_nuboInstallProgressTimer running");
    if (m_nuboInstallProgressCount <= kNuboSetupTicks) {
        reportNuboProgress(nubo::kGameId, m_nuboInstallProgressCount * 2 + 50,
                           QT_TRANSLATE_NOOP("KIV", "install_nubo_tip"));
        ++m_nuboInstallProgressCount;
    }
}

void KivGameStateWidgetViewModel::reportNuboProgress(int gameId, int percent, const char *tipKey)
{
    onReport(gameId, QStringLiteral("%1%").arg(percent), QString(), QString(), QString(),
             kivTr(tipKey));
}

void KivGameStateWidgetViewModel::stopNuboInstallProgress()
{
    if (!m_nuboInstallProgressTimer)
        return;
    m_nuboInstallProgressTimer->stop();
    m_nuboInstallProgressTimer->deleteLater();
    m_nuboInstallProgressTimer = nullptr;
}

void KivGameStateWidgetViewModel::continueAfterNubo(bool installed, bool hasUpdate)
{
    if (installed && !hasUpdate) {
        m_fsm->Advance(CGDownloadCode::DownloadComplete);
        NuboManager::getInstance().setGameDownloading(0, false);
        return;
    }
    if (installed)
        SPDLOG_INFO("aaaaaa updateNubo complete updateBtnState gameId={0}", m_gameId);
    if (m_delegate)
        m_delegate->setStateIcon(QString::fromLatin1(kPauseIcon), QString::fromLatin1(kPauseText));
    if (installed)
        updateGame(m_gameId);
    else if (const auto gameState = ModelProvider::getModel<GameStateModel>())
        gameState->prepareDownloadPackageInfo(m_gameId);
}
