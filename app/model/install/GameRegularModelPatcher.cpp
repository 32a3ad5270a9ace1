// The game model's runs of a game's own patcher (games 36, 37 and 49): update checks, updates,
// forced patches and disk compaction, and the reports of those runs.
#include "GameRegularModel.h"

#include "AbstractDownloader.h"
#include "BehaviorModel.h"
#include "DownloadStatus.h"
#include "ModelProvider.h"
#include "MyGamesModel.h"
#include "RepositoryModel.h"

#include <spdlog/spdlog.h>

#include <QDateTime>
#include <QPointer>

namespace {

constexpr int kPatcherR418Game = 36;
constexpr int kPatcherT559Game = 37;
constexpr int kPatcherP731Game = 49;
constexpr int kPatcherQb806Game = 61;

} // namespace

// ---- set-up of a run ----

AbstractDownloader *GameRegularModel::createPatcher(int gameId, DownloaderFactory::PatcherMode mode)
{
    m_downloadType[gameId] = 3;
    removeGameDownloader(gameId);
    const DownloaderFactory *factory = DownloaderFactory::installed();
    if (!factory) {
        spdlog::error("no downloader factory, patcher run of game {} not started", gameId);
        return nullptr;
    }
    const auto repo = repository();
    DownloaderFactory::PatcherJob job;
    job.gameId = gameId;
    job.gameContentId = m_downloadData[gameId].app_content_id;
    job.path = repo ? repo->installPath(gameId) : QString();
    job.mode = mode;
    return factory->createPatcherDownloader(job, nullptr);
}

void GameRegularModel::startPatcher(int gameId, AbstractDownloader *engine)
{
    // A start that fails reports its exit from inside the call; onUpdateExit reads this mark.
    m_startingPatchers.insert(gameId);
    DownloaderFactory::installed()->start(engine);
    m_startingPatchers.remove(gameId);
    registerEngine(gameId, 0, engine);
    m_needSpaceSize.remove(gameId);
}

void GameRegularModel::connectPatcherRun(int gameId, AbstractDownloader *engine, bool withPackages)
{
    using Engine = AbstractDownloader;
    connect(engine, &Engine::started, this, [this, gameId] { updateStart(gameId); });
    connect(engine,
            QOverload<int, int, QString, QString, QString, QString>::of(&Engine::downloadProgress),
            this, &GameRegularModel::downloadProgress);
    connect(engine, &Engine::sigDownloadProgress, this,
            &GameRegularModel::downloadProgressVersion2);
    connect(engine, &Engine::sigPaused, this,
            [this, gameId](bool ok) { downloadPause(gameId, ok); });
    connect(engine, &Engine::sigResume, this,
            [this, gameId](bool ok) { downloadResume(gameId, ok); });
    connect(engine, &Engine::sigT559Compact, this, &GameRegularModel::downloadCompact);
    connect(engine, &Engine::sigT559Cleanup, this, &GameRegularModel::downloadCleanup);
    connect(engine, &Engine::sigExit, this, &GameRegularModel::onUpdateExit);
    connect(engine, &Engine::sigTimeout, this, &GameRegularModel::onTimeout);
    connect(engine, &Engine::sigDownloadAlert, this, &GameRegularModel::onAlert);
    connect(engine, &Engine::sigP731DownloadError, this, &GameRegularModel::onExit);
    connect(engine, &Engine::sigCheckComplete, this, &GameRegularModel::onCheckComplete);
    if (!withPackages)
        return;
    connect(engine, &Engine::sigRequiredResourcesComplete, this,
            &GameRegularModel::downloadRequiredComplete);
    connect(engine, &Engine::sigSyncFenbaoState, this, &GameRegularModel::sigSyncFenbaoState);
}

void GameRegularModel::runPatcherCheck(int gameId, const QString &pkgIndex, CheckTarget target)
{
    AbstractDownloader *engine = createPatcher(gameId, DownloaderFactory::PatcherMode::OnlyCheck);
    if (!engine)
        return;
    // The exit's own arguments do not matter: a check that ends without a report found nothing.
    connect(engine, &AbstractDownloader::sigExit, this,
            [this, target, gameId, pkgIndex] { (this->*target)(gameId, pkgIndex, false); });
    connect(
        engine, &AbstractDownloader::sigCheckComplete, this,
        [this, target, pkgIndex](int id, bool update) { (this->*target)(id, pkgIndex, update); });
    startPatcher(gameId, engine);
}

// ---- operations ----

void GameRegularModel::checkUpdate(int gameId, const QString &pkgIndex)
{
    if (postToModelThread([this, gameId, pkgIndex] { checkUpdate(gameId, pkgIndex); }))
        return;
    spdlog::info("checkUpdate(30s): gameid {}, pkgIndex {}", gameId, pkgIndex.toStdString());
    runPatcherCheck(gameId, pkgIndex, &GameRegularModel::checkUpdateComplete);
}

void GameRegularModel::checkPatchAndUpdate(int gameId, const QString &pkgIndex)
{
    if (postToModelThread([this, gameId, pkgIndex] { checkPatchAndUpdate(gameId, pkgIndex); }))
        return;
    spdlog::info("checkUpdateAndUpdate: gameid {}, pkgIndex {}", gameId, pkgIndex.toStdString());
    runPatcherCheck(gameId, pkgIndex, &GameRegularModel::checkAutoUpdateComplete);
}

void GameRegularModel::checkPatch(int gameId, const QString &pkgIndex)
{
    if (postToModelThread([this, gameId, pkgIndex] { checkPatch(gameId, pkgIndex); }))
        return;
    spdlog::info("checkPatch: gameid {}, pkgIndex {}", gameId, pkgIndex.toStdString());
    commonUpdate(gameId, 0, true);
}

void GameRegularModel::forcePatch(int gameId, const QString &pkgIndex)
{
    if (postToModelThread([this, gameId, pkgIndex] { forcePatch(gameId, pkgIndex); }))
        return;
    spdlog::info("forcePatch: gameid {}, pkgIndex {}", gameId, pkgIndex.toStdString());
    if (const auto behavior = events())
        behavior->krStartPatch();
    commonUpdate(gameId, 0, false);
}

void GameRegularModel::commonUpdate(int gameId, int type, bool checkOnly)
{
    if (postToModelThread(
            [this, gameId, type, checkOnly] { commonUpdate(gameId, type, checkOnly); }))
        return;
    spdlog::info("commonUpdate: gameid {}, type {}, checkonly {}", gameId, type, checkOnly);
    AbstractDownloader *engine
        = createPatcher(gameId, checkOnly ? DownloaderFactory::PatcherMode::Check
                                          : DownloaderFactory::PatcherMode::Update);
    if (!engine)
        return;
    connectPatcherRun(gameId, engine, true);
    if (type == 1) {
        connect(engine, &AbstractDownloader::downloadComplete, this,
                &GameRegularModel::commonDownloadComplete);
        if (gameId == kPatcherR418Game)
            writeR418StartParam(gameId);
    } else {
        connect(engine, &AbstractDownloader::downloadComplete, this,
                &GameRegularModel::commonDownloadCompleteVersion2);
    }
    startPatcher(gameId, engine);
    if (gameId == kPatcherP731Game && !checkOnly) {
        if (const auto behavior = events())
            behavior->p731Update();
    }
}

void GameRegularModel::diskCompact(int gameId, const QString &pkgIndex)
{
    if (postToModelThread([this, gameId, pkgIndex] { diskCompact(gameId, pkgIndex); }))
        return;
    spdlog::info("diskCompact: gameid {}", gameId);
    AbstractDownloader *engine = createPatcher(gameId, DownloaderFactory::PatcherMode::Compact);
    if (!engine)
        return;
    connectPatcherRun(gameId, engine, false);
    connect(engine, &AbstractDownloader::downloadComplete, this,
            &GameRegularModel::commonDownloadCompleteVersion2);
    startPatcher(gameId, engine);
}

void GameRegularModel::cancelCompact(int gameId)
{
    if (postToModelThread([this, gameId] { cancelCompact(gameId); }))
        return;
    if (AbstractDownloader *engine = engineOf(gameId))
        engine->sendMessageToGame();
}

bool GameRegularModel::checkUpdateStatus(int gameId)
{
    bool registered = false;
    bool checking = false;
    QPointer<AbstractDownloader> check;
    readEngine(gameId, [&](AbstractDownloader *engine) {
        registered = engine != nullptr;
        checking = registered && engine->isCheckRun();
        if (checking)
            check = engine;
    });
    if (!registered)
        return false;
    if (!checking)
        return true;
    // The engine belongs to the model's thread; it may be gone by the time the cancel runs.
    const auto cancel = [check] {
        if (check)
            check->cancel();
    };
    if (!postToModelThread(cancel))
        cancel();
    spdlog::warn("Check Update status: about to cancel last checking operation with {}", gameId);
    return false;
}

// ---- check results ----

void GameRegularModel::checkUpdateComplete(int gameId, QString pkgIndex, bool update)
{
    removeGameDownloader(gameId);
    if (const auto games = library())
        emit games->sigSyncMultiPkgUpdate(gameId, pkgIndex, update);
}

void GameRegularModel::checkAutoUpdateComplete(int gameId, QString pkgIndex, bool update)
{
    removeGameDownloader(gameId);
    if (!update) {
        spdlog::info("[checkAutoUpdateComplete]: no need to update.");
        return;
    }
    spdlog::info("[checkAutoUpdateComplete]: about to update.");
    forcePatch(gameId, pkgIndex);
}

// ---- reports of a run ----

void GameRegularModel::updateStart(int gameId)
{
    emit sigUpdateStatus(gameId, CGDownloadCode::Start);
    if (gameId == kPatcherT559Game || recordDownloadStart(gameId) == 0)
        return;
    if (gameId != kPatcherQb806Game)
        return;
    if (const auto behavior = events())
        behavior->qb806Update();
}

void GameRegularModel::downloadCompact(int gameId)
{
    emit sigUpdateStatus(gameId, CGDownloadCode::DownloadCompact);
}

void GameRegularModel::downloadCleanup(int gameId)
{
    emit sigUpdateStatus(gameId, CGDownloadCode::DownloadCleanup);
}

void GameRegularModel::onAlert(int gameId, QString title, QString content, int type)
{
    emit sigDownloadAlert(gameId, title, content, type);
}

void GameRegularModel::onCheckComplete(int gameId)
{
    spdlog::info("onCheckComplete: about to leave.");
    removeGameDownloader(gameId);
}

void GameRegularModel::onUpdateExit(int errorCode, QStringList collect, int gameId,
                                    int gameContentId)
{
    Q_UNUSED(collect)
    emitExitProgress(gameId);
    removeGameDownloader(gameId);
    // A patcher that could not be started is a failure, whatever code its engine reports.
    const bool notStarted = m_startingPatchers.contains(gameId);
    if (notStarted)
        spdlog::error("patcher of game {} could not be started", gameId);
    if (errorCode != 0 || gameId == kPatcherT559Game || notStarted) {
        emit sigUpdateStatus(gameId, CGDownloadCode::DownloadError);
        emit sigError(errorCode, gameId, gameContentId);
    } else {
        emit sigUpdateStatus(gameId, CGDownloadCode::DownloadComplete);
    }
    if (m_downloadType.value(gameId) == 2)
        uploadLogs(gameId, gameContentId, 2);
}

// ---- completion of a run ----

void GameRegularModel::commonDownloadComplete(int gameId)
{
    spdlog::info("commonDownloadComplete");
    const auto repo = repository();
    if (repo)
        repo->setUpdateFlag(gameId, true);
    removeGameDownloader(gameId);
    emit sigUpdateStatus(gameId, CGDownloadCode::DownloadComplete);
    if (const auto games = library())
        emit games->sigGameDownloadComplete(gameId);
    copyLocalIpcSettingIfNeeded(gameId);
    recordPatcherCompletion(gameId);
}

void GameRegularModel::commonDownloadCompleteVersion2(int gameId)
{
    spdlog::info("commonDownloadCompleteVersion2");
    if (gameId == kPatcherT559Game)
        sendT559PatchFinishEvents();
    removeGameDownloader(gameId);
    onInstallSuccess(gameId);
    recordPatcherCompletion(gameId);
}

void GameRegularModel::sendT559PatchFinishEvents()
{
    const auto repo = repository();
    const auto behavior = events();
    if (!repo || !behavior)
        return;
    if (!repo->versionCode(kPatcherT559Game).isEmpty()) {
        behavior->krPatchFinish();
        return;
    }
    behavior->krStartDownloadGameFinish(getGameChannel(kPatcherT559Game).toStdString());
    if (repo->firstPurchaseMarker(kPatcherT559Game))
        behavior->orvelK6StartDownloadGameFinish();
}

void GameRegularModel::recordPatcherCompletion(int gameId)
{
    if (const auto repo = repository()) {
        repo->setUpdateOnceFlag(gameId);
        repo->setDownloadTime(gameId, QDateTime::currentSecsSinceEpoch());
    }
}
