// The game model's engine registry: the engine choice, the three start routines and the control
// operations.
#include "GameRegularModel.h"
#include "InstallPaths.h"

#include "AbstractDownloader.h"
#include "ConfinedPath.h"
#include "DownloadStatus.h"
#include "DownloaderFactory.h"
#include "BehaviorModel.h"
#include "IpcModel.h"
#include "MiscModel.h"
#include "ModelProvider.h"
#include "MyGamesModel.h"
#include "ProcessUtil.h"
#include "RepositoryModel.h"
#include "utils/K204Editions.h"

#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>

#include <QDir>

namespace {

// The first loopback port tried for a game's aria2 engine.
constexpr int kAriaPortBase = 20000;

// The DLC list as the downloader program reads it: a JSON array of {app_content_id,
// version_code}, one member per line, non-ASCII escaped.
QString dlcListText(const std::vector<DlcVersion> &dlcs)
{
    nlohmann::json list = nlohmann::json::array();
    for (const DlcVersion &dlc : dlcs)
        list.push_back({{"app_content_id", dlc.app_content_id}, {"version_code", dlc.version_code}});
    return QString::fromStdString(list.dump(0, ' ', true));
}

// A non-numeric text never matches a game id.
bool isGameIdText(const std::string &text, int gameId)
{
    bool ok = false;
    const int value = QString::fromStdString(text).toInt(&ok);
    return ok && value == gameId;
}

} // namespace

void GameRegularModel::startDownloader(int gameId)
{
    if (postToModelThread([this, gameId] { startDownloader(gameId); }))
        return;
    spdlog::info("startDownloader");
    if (isK204EditionId(gameId))
        return;
    if (AbstractDownloader *engine = engineOf(gameId)) {
        if (engine->isStarted() && !engine->isStopped() && !engine->isError()) {
            spdlog::warn("startDownloader: game {} already has a running engine, start ignored",
                         gameId);
            return;
        }
        removeGameDownloader(gameId);
    }
    const auto repo = repository();
    const auto games = library();
    if (!repo || !games)
        return;

    getDownloadData(gameId);
    keepVersionBookkeeping(gameId);
    // An update of a build older than the latest carries the flag its download request stored.
    const bool isUpdate = games->matchesInstalledBuild(gameId) || repo->updateFlag(gameId);
    const bool useProgram = repo->forceAria2cDownloadType(gameId)
                                ? !games->getDownloadFallbackClassic(gameId)
                                : m_downloadData[gameId].download_mode == 2;
    checkCreateNewDirectoies(gameId);
    m_downloadType[gameId] = useProgram ? 2 : 1;
    if (!useProgram) {
        startAriaDownloader(gameId);
    } else if (const auto misc = ModelProvider::getModel<MiscModel>(); misc && misc->isZmqInited()) {
        if (isUpdate)
            startB27Downloader(gameId);
        else
            startB27FirstPackageDownloader(gameId);
    } else if (misc) {
        // The messaging plug-in's manager starts the channel and calls startDownloader again for
        // each game that asked, in order, once the ports arrive.
        emit misc->sigInitZmqReq(gameId);
    }
    m_needSpaceSize.remove(gameId);
}

void GameRegularModel::getDownloadData(int gameId)
{
    const auto games = library();
    if (!games)
        return;
    spdlog::warn("AriaDownloader: about to download game({}) with version {}", gameId,
                 m_downloadData[gameId].version_code);
    m_downloadData[gameId] = games->getDownloadData(gameId);
    m_noVerifyMd5SizeLimit[gameId] = games->getGameVersionInfo(gameId).no_verify_md5_file_size_gt;
}

void GameRegularModel::keepVersionBookkeeping(int gameId)
{
    const auto repo = repository();
    const auto games = library();
    if (repo->hasVersionCode(gameId)) {
        const std::string version = games->getGameVersionCode(gameId);
        if (!version.empty())
            repo->setUpdateVersionCode(gameId, QString::fromStdString(version));
        const std::string dlcs = games->getGameVersionDlcs(gameId);
        if (!dlcs.empty())
            repo->setTargetDlcs(gameId, dlcs);
        return;
    }
    const std::string lastBuild = games->getGameLastBuildVersionCode(gameId);
    if (!lastBuild.empty() && repo->downloadVersionCode(gameId).isEmpty())
        repo->setDownloadVersionCode(gameId, QString::fromStdString(lastBuild));
}

void GameRegularModel::startB27Downloader(int gameId)
{
    spdlog::info("startB27Downloader: {}", gameId);
    const auto repo = repository();
    const DownloadData &data = m_downloadData[gameId];
    DownloaderFactory::FRJob job;
    job.gameId = gameId;
    job.gameContentId = data.app_content_id;
    job.path = repo->installPath(gameId);
    job.targetVersion = QString::fromStdString(data.version_code);
    job.targetDlcs = dlcListText(data.v2_dlcs);
    if (gameId != 101) {
        job.originVersion = repo->versionCode(gameId);
        job.originDlcs = QString::fromStdString(repo->dlcs(gameId));
    }
    launchFRDownloader(gameId, DownloaderFactory::FRVariant::Update, job);
}

void GameRegularModel::startB27FirstPackageDownloader(int gameId)
{
    const auto repo = repository();
    DownloaderFactory::FRJob job;
    job.gameId = gameId;
    job.gameContentId = m_downloadData[gameId].app_content_id;
    job.path = firstInstallPath(gameId);
    job.targetVersion = repo->downloadVersionCode(gameId);
    if (job.targetVersion.isEmpty()) {
        job.targetVersion = QString::fromStdString(m_downloadData[gameId].version_code);
        repo->setDownloadVersionCode(gameId, job.targetVersion);
    }
    const std::string dlcs = library()->getGameLastBuildDlcs(gameId);
    if (!dlcs.empty())
        repo->setDlcs(gameId, dlcs);
    job.targetDlcs = QString::fromStdString(dlcs);
    launchFRDownloader(gameId, DownloaderFactory::FRVariant::FirstPackage, job);
}

QString GameRegularModel::firstInstallPath(int gameId)
{
    const auto repo = repository();
    QString installPath = repo->installPath(gameId);
    if (!installPath.isEmpty())
        return installPath;
    spdlog::error("[fr] game {}, install path is empty, something maybe wrong, will use default "
                  "game path & set default game path to game path",
                  gameId);
    const QString defaultPath = repo->defaultGamePath();
    if (defaultPath.isEmpty()) {
        spdlog::error("[fr] default game path is empty, something must be wrong");
        return installPath;
    }
    spdlog::info("[fr] game {}, will construct install game path with default game path {}",
                 gameId, defaultPath.toStdString());
    std::string name = library()->getInstallDirForGame(gameId);
    std::optional<std::string> joined;
    if (!name.empty()) {
        spdlog::info("[fr] game {} name is {}, will use game name as relative path", gameId, name);
        std::string reason;
        joined = Util::SafeJoin(defaultPath.toStdString(), name, &reason);
        if (!joined)
            spdlog::error("[fr] game {} name {} refused as a folder name: {}", gameId, name, reason);
    } else {
        spdlog::error("[fr] game {} name is empty, something may be wrong, will use game id as "
                      "relative path",
                      gameId);
    }
    if (!joined)
        joined = Util::SafeJoin(defaultPath.toStdString(), std::to_string(gameId));
    installPath = QDir::toNativeSeparators(QDir::cleanPath(QString::fromStdString(*joined)));
    spdlog::info("[fr] game {} new game install path will be {}", gameId, installPath.toStdString());
    repo->setInstallPath(gameId, installPath);
    if (repo->installPath(gameId).isEmpty())
        spdlog::error("[fr] game {} set new game install path {}, but read empty", gameId,
                      installPath.toStdString());
    return installPath;
}

void GameRegularModel::launchFRDownloader(int gameId, DownloaderFactory::FRVariant variant,
                                          const DownloaderFactory::FRJob &job)
{
    const DownloaderFactory *factory = DownloaderFactory::installed();
    if (!factory) {
        spdlog::error("startDownloader: no download engines installed, game {} not started",
                      gameId);
        return;
    }
    AbstractDownloader *engine = factory->createFRDownloader(variant, job, nullptr);
    connectEngine(gameId, engine);
    connect(engine, &AbstractDownloader::sigBuildProgress, this, &GameRegularModel::buildProgress);
    connect(engine, &AbstractDownloader::sigDownloadVerifyProgress, this,
            &GameRegularModel::sigDownloadVerifyProgress);
    connect(engine, &AbstractDownloader::sigDownloadHeadProgress, this,
            &GameRegularModel::downloadHeadProgress);
    connect(engine, &AbstractDownloader::sigDownloadProgressLag, this,
            &GameRegularModel::onDownloadProgressLag);
    // Registered before the start: the start reports synchronously, and its reports look the
    // engine up.
    registerEngine(gameId, 0, engine);
    factory->start(engine);
}

void GameRegularModel::startAriaDownloader(int gameId)
{
    spdlog::info("startAriaDownloader: {}", gameId);
    const QMap<QString, AriaFileTask> tasks = buildAriaTasks(gameId);
    if (tasks.isEmpty()) {
        spdlog::debug("no file need to download, quiting.");
        downloadStart(gameId);
        downloadComplete(gameId);
        return;
    }
    const DownloaderFactory *factory = DownloaderFactory::installed();
    if (!factory) {
        spdlog::error("startDownloader: no download engines installed, game {} not started",
                      gameId);
        return;
    }
    spdlog::info("RegularModel: {} files need to download", tasks.size());
    const auto repo = repository();
    DownloaderFactory::AriaJob job;
    job.gameId = gameId;
    job.gameContentId = m_downloadData[gameId].app_content_id;
    job.path = repo->installPath(gameId);
    job.downloadLinks = tasks;
    job.totalSize = m_downloadData[gameId].size;
    job.alwaysChecksum = library()->matchesInstalledBuild(gameId) || repo->updateFlag(gameId)
                         || repo->lastDownloadProgress(gameId) < 0;
    if (launchAriaDownloader(*factory, job, kAriaPortBase))
        repo->setHalfDownloadFlag(gameId, m_downloadType[gameId]);
}

// ---- control ----

void GameRegularModel::suspendDownload(int gameId)
{
    if (AbstractDownloader *engine = engineOf(gameId))
        engine->suspend();
    else
        spdlog::warn("[GameRegularModel] suspendDownload: no downloader for gameId={}", gameId);
}

void GameRegularModel::resumeFromSuspendDownload(int gameId)
{
    if (AbstractDownloader *engine = engineOf(gameId))
        engine->resumeFromSuspend();
    else
        spdlog::warn("[GameRegularModel] resumeFromSuspendDownload: no downloader for gameId={}",
                     gameId);
}

bool GameRegularModel::isDownloadSuspended(int gameId)
{
    AbstractDownloader *engine = engineOf(gameId);
    return engine && engine->isSuspended();
}

void GameRegularModel::cancelDownload(int gameId)
{
    // A download whose install script runs has no engine left to report the cancel.
    if (m_scripts.cancel(gameId) && !engineOf(gameId))
        emit sigUpdateStatus(gameId, CGDownloadCode::DownloadCancel);
    cancelEngine(gameId);
}

void GameRegularModel::stopDownloader(int gameId)
{
    if (postToModelThread([this, gameId] { stopDownloader(gameId); }))
        return;
    AbstractDownloader *engine = engineOf(gameId);
    if (!engine || !engine->isCheckRun())
        return;
    engine->cancel();
    removeGameDownloader(gameId);
}

void GameRegularModel::killGameDownloader(int gameId)
{
    AbstractDownloader *engine = engineOf(gameId);
    if (!engine)
        return;
    engine->killDownloadProcess();
    removeGameDownloader(gameId);
}

void GameRegularModel::alertGame(int gameId, int action)
{
    spdlog::info("alertGame");
    AbstractDownloader *engine = engineOf(gameId);
    if (engine && engine->isStarted())
        engine->sendMessageToGame(action);
}

bool GameRegularModel::hasDownloader() const
{
    return !m_gameDownloader.isEmpty();
}

QString GameRegularModel::currentPackage(int gameId)
{
    AbstractDownloader *engine = engineOf(gameId);
    return engine ? engine->currentPackageName() : QString();
}

// ---- sizes, channel, processes ----

qint64 GameRegularModel::gameSize(int gameId)
{
    const auto need = m_needSpaceSize.constFind(gameId);
    if (need != m_needSpaceSize.constEnd()) {
        spdlog::info("gameid {} need space size {}", gameId, *need);
        return *need;
    }
    spdlog::info("not contain game id in m_needSpaceSize");
    const auto games = library();
    return games ? games->getDownloadData(gameId).size : 0;
}

qint64 GameRegularModel::remainingGameSize(int gameId)
{
    const qint64 size = gameSize(gameId);
    const int percent = m_lastProgress.value(gameId).percent;
    return (100 - percent) * size / 100;
}

QString GameRegularModel::getGameChannel(int gameId)
{
    const auto repo = repository();
    const auto games = library();
    if (!repo || !games)
        return {};
    const std::string channel = repo->channel();
    if (repo->hasLaunchChannel(gameId)) {
        const auto ipc = ModelProvider::getModel<IpcModel>();
        const std::string code = ipc ? ipc->getGameProjectCode(gameId, 0) : std::string();
        const std::string prefix = "mkt-" + code + "-";
        if (code.empty() || channel.compare(0, prefix.size(), prefix) != 0)
            return repo->launchChannel(gameId);
    }
    if (isGameIdText(repo->channelGameId(), gameId) && channel != "platform") {
        const auto colon = channel.find(':');
        return colon == std::string::npos ? QString()
                                          : QString::fromStdString(channel.substr(colon + 1));
    }
    if (channel.size() > 7 && channel.compare(0, 8, "mkt-v63-") == 0 && (gameId == 1 || gameId == 81)) {
        spdlog::info("V63 channel exclusion: skip game_appchannel for V63 family game, "
                     "ChannelChannel={}, gameId={}",
                     channel, gameId);
        return {};
    }
    return QString::fromStdString(games->getGameAppChannel(gameId));
}

bool GameRegularModel::killRunningGameProcesses(int gameId)
{
    const auto repo = repository();
    const auto games = library();
    if (!repo || !games)
        return false;
    if (games->getNeedAdminPermission(gameId))
        return true;
    QString names = repo->runningProcessPaths(gameId);
    names.replace(QLatin1Char(';'), QLatin1Char(','));
    const QString folder = gameId == 1 ? repo->installPathEx(gameId) : repo->installPath(gameId);
    for (const QString &name : names.split(QLatin1Char(','))) {
        if (name.isEmpty())
            continue;
        QString reason;
        if (InstallPaths::confinedJoinWithin(folder, name, &reason).isEmpty()) {
            spdlog::error("running process path \"{}\" of game {} refused: {}", name.toStdString(),
                          gameId, reason.toStdString());
            continue;
        }
        for (const quint32 pid : Util::getPidList(name, folder))
            Util::waitProcessExit(pid, 0, 0);
    }
    return false;
}

bool GameRegularModel::needsGameInfoForUninstall(int gameId)
{
    switch (gameId) {
    case 36:
    case 37:
    case 49:
    case 51:
    case 69:
    case 101:
        return false;
    default:
        break;
    }
    const auto repo = repository();
    const auto games = library();
    if (repo && repo->isNuboGame(gameId))
        return false;
    return !(games && games->getAppGroupMainAppId(gameId) != 0);
}
