// An emulator game's downloaded package goes into the emulator: the hand-over on the pool, the
// simulated progress meanwhile, and the record of the installed build when the emulator answers.
#include "KivGameStateWidgetViewModel.h"

#include "FSM.h"
#include "NuboPaths.h"
#include "StateButtonTimings.h"

#include "BehaviorModel.h"
#include "GameRegularModel.h"
#include "ModelProvider.h"
#include "MyGamesModel.h"
#include "NuboManager.h"
#include "RepositoryModel.h"
#include "Runner.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include <spdlog/spdlog.h>

namespace {

constexpr int kApkInstallTicks = 25;

// The package files directly in the folder (sub-folders are not entered), any letter case. An
// empty or relative path names no install folder.
void removePackages(const QString &folder)
{
    const QDir dir(folder);
    if (!QDir::isAbsolutePath(folder) || !dir.exists())
        return;
    for (const QFileInfo &file : dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (file.suffix().toLower() == QLatin1String("apk"))
            QFile::remove(file.absoluteFilePath());
    }
}

} // namespace

void KivGameStateWidgetViewModel::installNuboGame()
{
    NuboManager &nubo = NuboManager::getInstance();
    if (!nubo.init()) {
        SPDLOG_INFO("init nubo fail");
        onError(2002, nubo::kGameId);
        clearNuboDownloading();
        return;
    }
    const auto repository = ModelProvider::getModel<RepositoryModel>();
    if (!repository || !repository->isNuboInstalled())
        return;

    Runner::runInThreadPool([gameId = m_gameId] {
        const auto games = ModelProvider::getModel<MyGamesModel>();
        const auto repo = ModelProvider::getModel<RepositoryModel>();
        if (!games || !repo)
            return;
        const bool forUpdate = games->isBuildUpdateAvailable(gameId);
        const QString path = repo->installPath(gameId) + QLatin1Char('/')
                             + QString::fromStdString(games->getFirstDownloadFileName(gameId, forUpdate));
        SPDLOG_INFO("begin install app,apkPath={0}", path.toStdString());
        if (const auto behavior = ModelProvider::getModel<BehaviorModel>())
            behavior->nuboGameInstallStart(gameId);
        NuboManager::getInstance().installAppAsync(gameId, path.toStdString());
    });

    SPDLOG_INFO("m_apkInstallProgressTimer");
    stopApkInstallProgress();
    m_apkInstallProgressTimer = new QTimer(this);
    m_apkInstallProgressTimer->setInterval(fsm::StateButtonTimings::current().nuboProgressTickMs);
    m_apkInstallProgressCount = 0;
    m_apkInstallProgressTimer->start();
    reportNuboProgress(m_gameId, 0, QT_TRANSLATE_NOOP("KIV", "install_apk_tip"));
    if (m_delegate) {
        m_delegate->setStateIcon(QString::fromLatin1(nubo::kLoadingIcon),
                                 QString::fromLatin1(nubo::kInstallingText));
        m_nuboWorkDone = false;
    }
    connect(m_apkInstallProgressTimer, &QTimer::timeout, this, [self = weakSelf()] {
        if (const auto vm = self.lock())
            vm->onApkInstallTick();
    });
}

void KivGameStateWidgetViewModel::onApkInstallTick()
{
    SPDLOG_INFO("m_apkInstallProgressTimer running");
    if (m_apkInstallProgressCount > kApkInstallTicks) {
        m_apkInstallProgressTimer->stop();
        return;
    }
    reportNuboProgress(nubo::kGameId, m_apkInstallProgressCount * 4,
                       QT_TRANSLATE_NOOP("KIV", "install_apk_tip"));
    ++m_apkInstallProgressCount;
}

void KivGameStateWidgetViewModel::stopApkInstallProgress()
{
    if (!m_apkInstallProgressTimer)
        return;
    m_apkInstallProgressTimer->stop();
    m_apkInstallProgressTimer->deleteLater();
    m_apkInstallProgressTimer = nullptr;
}

void KivGameStateWidgetViewModel::onNuboAppInstallFinished(int gameId)
{
    if (gameId != m_gameId)
        return;
    stopApkInstallProgress();
    m_fsm->Advance(CGDownloadCode::DownloadComplete);
    if (const auto regular = ModelProvider::getModel<GameRegularModel>())
        regular->createDesktopShortcut(gameId, true);

    const auto games = ModelProvider::getModel<MyGamesModel>();
    const auto repository = ModelProvider::getModel<RepositoryModel>();
    if (games && repository) {
        // Each value comes from the update information while the game still has an update: an
        // update that only changes DLCs is current once its DLC list is written.
        repository->setGrayScaleTags(gameId, games->isBuildUpdateAvailable(gameId)
                                                 ? games->getGameVersionGrayScaleTags(gameId)
                                                 : games->getFullDownloadGrayScaleTags(gameId));
        repository->setDlcs(gameId, games->isBuildUpdateAvailable(gameId)
                                        ? games->getGameVersionDlcs(gameId)
                                        : games->getFullDownloadDlcs(gameId));
        repository->setVersionCode(gameId, QString::fromStdString(
                                               games->isBuildUpdateAvailable(gameId)
                                                   ? games->getGameVersionCode(gameId)
                                                   : games->getFullDownloadVersionCode(gameId)));
        repository->setIsNuboGame(gameId);
        repository->setNuboPkgName(gameId, QString::fromStdString(games->getNuboGamePkgName(gameId)));
    }
    SPDLOG_INFO("onNuboAppInstallFinished gameId={0}", gameId);
    clearNuboDownloading();
    SPDLOG_INFO("remove install dir");
    if (repository)
        removePackages(repository->installPath(gameId));
    m_nuboWorkDone = true;
    if (const auto behavior = ModelProvider::getModel<BehaviorModel>())
        behavior->nuboGameInstallFinish(gameId);
}

void KivGameStateWidgetViewModel::onNuboAppInstallError(int gameId, int errorCode)
{
    if (gameId != m_gameId)
        return;
    SPDLOG_INFO("onNuboAppInstallError gameId={0},errorCode={1}", gameId, errorCode);
    stopApkInstallProgress();
    onError(2002, nubo::kGameId);
    clearNuboDownloading();
    m_fsm->Reset();
    m_nuboWorkDone = true;
    if (const auto behavior = ModelProvider::getModel<BehaviorModel>())
        behavior->nuboGameInstallFail(gameId, errorCode);
}
