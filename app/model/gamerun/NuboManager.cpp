#include "NuboManager.h"

#include "BehaviorModel.h"
#include "File.h"
#include "MiscModel.h"
#include "ModelProvider.h"
#include "MyGamesModel.h"
#include "ReplyParsing.h"
#include "RepositoryModel.h"
#include "Runner.h"
#include "RuvoApi.h"

#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>
#include <QUrl>

#include <spdlog/spdlog.h>

#include <algorithm>
#include <atomic>

namespace {

constexpr int kEmulatorGameId = 101;
constexpr int kPlayerReady = 3;
constexpr int kExpiredCode = -30104;
const char kProcessExisted[] = "process_existed";
const char kLaunchParams[] = "-s true";

void emitOnGames(const std::function<void(MyGamesModel &)> &emitter)
{
    if (const auto games = ModelProvider::getModel<MyGamesModel>())
        emitter(*games);
}

std::string gamePackageName(int gameId)
{
    const auto games = ModelProvider::getModel<MyGamesModel>();
    return games ? games->getNuboGamePkgName(gameId) : std::string();
}

bool listsPackage(const std::string &installedApps, const std::string &packageName)
{
    const QJsonArray apps = replyparsing::parseDocument(QByteArray::fromStdString(installedApps)).array();
    return std::any_of(apps.begin(), apps.end(), [&](const QJsonValue &app) {
        return app.toObject().value(QStringLiteral("packageName")).toString().toStdString()
               == packageName;
    });
}

bool hasQuoteOrLineBreak(const std::string &text)
{
    return text.find_first_of("\"\r\n") != std::string::npos;
}

std::string percentEncoded(const std::string &text)
{
    return QUrl::toPercentEncoding(QString::fromStdString(text)).toStdString();
}

} // namespace

NuboManager &NuboManager::getInstance()
{
    static NuboManager *manager = new NuboManager; // library threads call it until process exit
    return *manager;
}

NuboManager::NuboManager()
    : m_timer([](int ms, std::function<void()> then) { QTimer::singleShot(ms, std::move(then)); })
{
}

void NuboManager::setTimer(Timer timer)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_timer = std::move(timer);
}

void NuboManager::wait(int ms)
{
    Timer timer;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        timer = m_timer;
    }
    QEventLoop loop;
    auto done = std::make_shared<std::atomic<bool>>(false);
    timer(ms, [done, &loop] {
        done->store(true);
        loop.quit();
    });
    if (!done->load())
        loop.exec();
}

bool NuboManager::init()
{
    SPDLOG_INFO("NuboManager init");
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_nuboInited)
            return true;
    }
    const auto repository = ModelProvider::getModel<RepositoryModel>();
    const QString installFolder = repository ? repository->installPath(kEmulatorGameId) : QString();
    if (installFolder.isEmpty())
        return false;
    const std::string logPath =
        (Util::File::writeLocation(Util::File::kLogs) + QStringLiteral("/nubo_log.txt")).toStdString();
    const bool loaded = RuvoApi::instance().load(installFolder, logPath, true);
    if (loaded) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_nuboInited = true;
    }
    if (loaded)
        SPDLOG_INFO("NuboManager init success");
    else
        SPDLOG_INFO("run init nubo fail");
    return loaded;
}

bool NuboManager::ensureInited()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_nuboInited)
            return true;
    }
    if (init())
        return true;
    SPDLOG_INFO("NuboManager nubo init fail");
    return false;
}

std::shared_ptr<RuvoPlayer> NuboManager::getCurrent()
{
    SPDLOG_INFO("NuboManager getCurrent");
    if (!ensureInited())
        return nullptr;
    bool needPlayer;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        needPlayer = !m_playerInited || !m_player;
    }
    if (needPlayer)
        initPlayer(0);
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_player)
        SPDLOG_INFO("NuboManager player init fail");
    return m_player;
}

void NuboManager::initPlayer(int index)
{
    const auto player = RuvoApi::instance().getPlayer(index);
    if (!player) {
        SPDLOG_INFO("NuboManager launchPlayer crate fail");
        std::lock_guard<std::mutex> lock(m_mutex);
        m_playerInited = false;
        return;
    }
    player->getPlayerStatus();
    player->setRuntimeErrorHandler(
        [this](int code, const std::string &message) { onRuntimeError(code, message); });
    player->setPlayerHandlers({
        [](int progress) { SPDLOG_INFO("playerLaunchProgressCallback progress={}", progress); },
        [this](int code, const std::string &message) { onLaunchFinished(code, message); },
        [this] { onShutdown(); },
        [this](const std::string &action) { onCustomAction(action); },
        [this] { onCrash(); },
        [] { SPDLOG_INFO("playerHeadlessCrashCallback"); },
        [this](int status) { onStatusChanged(status); },
    });
    player->setAppHandlers({
        [this](const std::string &package) { onAppLaunch(package); },
        [this](const std::string &package) { onAppClose(package); },
        [this](const std::string &package) { onAppCrash(package); },
        [](const std::string &package, int progress) {
            SPDLOG_INFO("installAppProgressCallback packageName={}, progress={}", package, progress);
        },
        [this](const std::string &package, int code, const std::string &message) {
            SPDLOG_INFO("installAppFinishedCallback, packageName={}, errorCode={}, errorMsg={}",
                        package, code, message);
            std::lock_guard<std::mutex> lock(m_mutex);
            m_installGameId = 0;
        },
        [this](const std::string &package) { onUninstallFinished(package); },
    });
    player->setAppLaunchErrorHandler(
        [this](const std::string &package, int code, const std::string &message) {
            onAppLaunchError(package, code, message);
        });
    player->addPlayerCustomAction("close_window");
    player->addPlayerCustomAction("restart_window_notify");
    std::lock_guard<std::mutex> lock(m_mutex);
    m_player = player;
    m_playerInited = true;
}

bool NuboManager::isNuboInstalled()
{
    SPDLOG_INFO("NuboManager isNuboInstalled()");
    if (!ensureInited())
        return false;
    const bool installed = RuvoApi::instance().isInstalled();
    SPDLOG_INFO("NuboManager isInstalled={}", installed);
    if (installed)
        return true;
    if (RuvoApi::instance().isLoaded())
        RuvoApi::instance().unload();
    forgetPlayer();
    return false;
}

void NuboManager::forgetPlayer()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_nuboInited = false;
    m_playerInited = m_playerHasLaunch = m_playerLaunching = m_playerLaunchFinished = false;
    m_playerStatus = 0;
    m_runtimeErrorShown = m_gameRunning = m_appCrashed = false;
    m_mainLaunchedByClient = m_killingForAdminRelaunch = false;
    m_apkPath.clear();
    m_installGameId = 0;
    m_launchGameId = 0;
    m_launchPackageName.clear();
    m_ticket.clear();
    m_jfGameId.clear();
    m_uninstallGameId = 0;
    m_uninstallPackageName.clear();
}

int NuboManager::installNubo()
{
    SPDLOG_INFO("NuboManager installNubo");
    if (!ensureInited())
        return -1;
    const int result = RuvoApi::instance().runInstall();
    SPDLOG_INFO("NuboManager runInstallRet={}", result);
    return result;
}

int NuboManager::updateNubo(const std::string &text)
{
    SPDLOG_INFO("NuboManager updateNubo");
    if (!ensureInited())
        return -1;
    const int result = RuvoApi::instance().runUpdate(text);
    SPDLOG_INFO("NuboManager runInstallRet={}", result);
    return result;
}

int NuboManager::launchPlayerAsync()
{
    SPDLOG_INFO("NuboManager launchPlayerAsync");
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_playerLaunching) {
            SPDLOG_INFO("NuboManager player is launching,return");
            return -1;
        }
    }
    const auto player = getCurrent();
    if (!player)
        return -1;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_playerLaunching) { // another thread got there first
            SPDLOG_INFO("NuboManager player is launching,return");
            return -1;
        }
        m_playerLaunching = true;
    }
    int code = player->launchPlayer(kLaunchParams);
    SPDLOG_INFO("NuboManager launchPlayerAsync finish {}", code);
    if (code != 0) {
        SPDLOG_INFO("NuboManager launchPlayerAsync failed with {}, retrying once", code);
        code = player->launchPlayer(kLaunchParams);
        SPDLOG_INFO("NuboManager launchPlayerAsync retry result {}", code);
    }
    if (code != 0) {
        const std::vector<int> pending = takePendingGames(false);
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_playerHasLaunch = m_playerLaunching = m_gameRunning = false;
        }
        emitOnGames([&](MyGamesModel &games) {
            for (int gameId : pending)
                emit games.sigNuboLaunchPlayerError(gameId, code);
        });
    }
    return code;
}

void NuboManager::showPlayer()
{
    if (const auto player = getCurrent())
        SPDLOG_INFO("NuboManager showPlayerRet={}", player->showPlayerWindow());
}

void NuboManager::hidePlayer()
{
    if (const auto player = getCurrent())
        SPDLOG_INFO("NuboManager hidePlayerRet={}", player->hidePlayerWindow());
}

void NuboManager::closePlayer()
{
    bool inited;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        inited = m_nuboInited;
    }
    if (!inited) {
        SPDLOG_INFO("NuboManager nubo not init,do nothing");
        return;
    }
    SPDLOG_INFO("NuboManager player launched,close player");
    if (const auto player = getCurrent())
        SPDLOG_INFO("closePlayer shutdownPlayerRet={}", player->shutdownPlayer());
}

bool NuboManager::isPlayerLaunched() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_playerHasLaunch;
}

std::vector<int> NuboManager::takePendingGames(bool withLaunchGame)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<int> games;
    games.swap(m_pendingGameIds);
    if (withLaunchGame)
        games.push_back(m_launchGameId);
    return games;
}

void NuboManager::queueForPlayer(int gameId)
{
    SPDLOG_INFO("NuboManager player not launch,launch player first");
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (std::find(m_pendingGameIds.begin(), m_pendingGameIds.end(), gameId)
            == m_pendingGameIds.end())
            m_pendingGameIds.push_back(gameId);
    }
    launchPlayerAsync();
}

template <typename Record>
std::shared_ptr<RuvoPlayer> NuboManager::playerFor(int gameId, Record &&record)
{
    bool ready;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        record();
        ready = m_playerHasLaunch;
    }
    if (!ready) {
        queueForPlayer(gameId);
        return nullptr;
    }
    return getCurrent();
}

void NuboManager::onLaunchFinished(int code, const std::string &message)
{
    SPDLOG_INFO("playerLaunchFinishedCallback, errorCode={},errorMsg={}", code, message);
    if (code == 0 && message.empty()) {
        bool ready;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_playerLaunchFinished = true;
            ready = m_playerStatus == kPlayerReady;
        }
        if (ready)
            becomeReady();
        return;
    }
    if (code == kExpiredCode) {
        SPDLOG_INFO("playerLaunchFinishedCallback EMIT sigNuboPlayerRuntimeError");
        const std::vector<int> games = takePendingGames(true);
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_playerHasLaunch = m_playerLaunching = m_gameRunning = m_playerLaunchFinished = false;
            m_uninstallPackageName.clear();
            m_apkPath.clear();
        }
        emitOnGames([&](MyGamesModel &g) {
            for (int gameId : games)
                emit g.sigNuboPlayerRuntimeError(gameId);
        });
        showPlayer();
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_runtimeErrorShown = true;
        }
        if (const auto behavior = ModelProvider::getModel<BehaviorModel>())
            behavior->nuboExpireError(kExpiredCode);
        std::lock_guard<std::mutex> lock(m_mutex);
        m_playerStatus = 0;
        return;
    }
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_gameRunning = false;
    }
    const std::vector<int> pending = takePendingGames(false);
    emitOnGames([&](MyGamesModel &g) {
        for (int gameId : pending)
            emit g.sigNuboLaunchPlayerError(gameId, code);
    });
    std::lock_guard<std::mutex> lock(m_mutex);
    m_playerStatus = 0;
}

void NuboManager::onStatusChanged(int status)
{
    SPDLOG_INFO("playerStatusChangedCallback,status={}", status);
    bool ready;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_playerStatus = status;
        ready = status == kPlayerReady && m_playerLaunchFinished;
    }
    if (ready)
        becomeReady();
}

void NuboManager::becomeReady()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_playerHasLaunch = true;
        m_playerLaunching = false;
    }
    Runner::runInMainThread([this] {
        Timer timer;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            timer = m_timer;
        }
        timer(500, [this] {
            SPDLOG_INFO("getInstalledAppAsync");
            if (const auto player = getCurrent())
                player->getInstalledApps([this](const std::string &active, const std::string &apps) {
                    onAfterReadyReply(active, apps);
                });
        });
    });
}

void NuboManager::onAfterReadyReply(const std::string &activePackage,
                                    const std::string &installedApps)
{
    SPDLOG_INFO("installAppFinishedCallback, activePackage={}, installedApps={}", activePackage,
                installedApps);
    int uninstallGameId, launchGameId, installGameId;
    std::string uninstallPackage, launchPackage, ticket, jfGameId, apkPath;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        uninstallGameId = m_uninstallGameId;
        uninstallPackage = m_uninstallPackageName;
        launchGameId = m_launchGameId;
        launchPackage = m_launchPackageName;
        ticket = m_ticket;
        jfGameId = m_jfGameId;
        installGameId = m_installGameId;
        apkPath = m_apkPath;
    }
    if (!uninstallPackage.empty())
        uninstallAppAsync(uninstallGameId, uninstallPackage);
    if (!launchPackage.empty()) {
        if (activePackage.empty() || listsPackage(installedApps, launchPackage))
            launchAppAsync(launchGameId, launchPackage, ticket, jfGameId, false);
        else
            failNotInstalled(launchGameId);
    }
    if (!apkPath.empty())
        installAppAsync(installGameId, apkPath);
    std::lock_guard<std::mutex> lock(m_mutex);
    m_pendingGameIds.clear();
}

void NuboManager::onShutdown()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_killingForAdminRelaunch) {
            SPDLOG_INFO("playerShutdownCallback skipped: killing for admin relaunch");
            m_playerHasLaunch = m_playerLaunching = m_playerLaunchFinished = false;
            m_playerStatus = 0;
            return;
        }
    }
    const std::vector<int> games = takePendingGames(true);
    emitOnGames([&](MyGamesModel &g) {
        for (int gameId : games)
            emit g.sigNuboPlayerShutdown(gameId);
    });
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_playerHasLaunch = m_playerLaunching = m_gameRunning = false;
        m_playerLaunchFinished = m_runtimeErrorShown = false;
        m_playerStatus = 0;
        m_uninstallPackageName.clear();
        m_apkPath.clear();
    }
    SPDLOG_INFO("playerShutdownCallback");
}

void NuboManager::onCrash()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_playerHasLaunch = m_playerLaunching = m_runtimeErrorShown = false;
        m_playerStatus = 0;
    }
    SPDLOG_INFO("playerCrashCallback");
}

void NuboManager::onRuntimeError(int code, const std::string &message)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_runtimeErrorShown) {
            SPDLOG_INFO("has show runtime error");
            return;
        }
        m_gameRunning = false;
        // Marked at once, so that a second error arriving meanwhile only logs.
        m_runtimeErrorShown = true;
    }
    SPDLOG_INFO("playerRuntimeErrorCallback errorCode={}, errorMsg={}", code, message);
    const std::vector<int> games = takePendingGames(true);
    emitOnGames([&](MyGamesModel &g) {
        for (int gameId : games)
            emit g.sigNuboPlayerRuntimeError(gameId);
    });
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_playerHasLaunch = m_playerLaunching = m_playerLaunchFinished = false;
        m_uninstallPackageName.clear();
        m_apkPath.clear();
    }
    showPlayer();
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_playerStatus = 0;
    }
    if (const auto behavior = ModelProvider::getModel<BehaviorModel>())
        behavior->nuboExpireError(code);
    SPDLOG_INFO("playerRuntimeErrorCallback");
    if (code == 33333 || code == 33334) {
        SPDLOG_INFO("killNuboMain");
        const int result = RuvoApi::instance().killMain();
        if (result != 0) {
            SPDLOG_INFO("killNuboMain fail");
            reportKillFailure(result);
        }
    }
}

void NuboManager::reportKillFailure(int result)
{
    bool master;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        master = m_mainLaunchedByClient;
    }
    if (const auto behavior = ModelProvider::getModel<BehaviorModel>())
        behavior->nuboKillFail(result, master);
    if (const auto misc = ModelProvider::getModel<MiscModel>())
        emit misc->sigUploadNuboLog(5);
}

void NuboManager::onCustomAction(const std::string &action)
{
    SPDLOG_INFO("playerCustomActionCallback, action={}", action);
    int launchGameId;
    bool installing;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        launchGameId = m_launchGameId;
        installing = !m_apkPath.empty();
    }
    if (action == "close_window") {
        if (installing)
            closeAppAsync(gamePackageName(launchGameId));
        else
            closePlayer();
        return;
    }
    if (action != "restart_window_notify")
        return;
    SPDLOG_INFO("NuboManager received restart_window_notify event");
    if (launchGameId <= 0) {
        SPDLOG_INFO("NuboManager no game to restore: m_launchGameId={}", launchGameId);
        return;
    }
    SPDLOG_INFO("NuboManager attempting to restore game, gameId={}", launchGameId);
    const auto games = ModelProvider::getModel<MyGamesModel>();
    if (!games)
        return;
    const std::string packageName = games->getNuboGamePkgName(launchGameId);
    const std::string ticket = games->getStartTicket(launchGameId);
    const std::string jfGameId = games->getSavedAccountTicket(launchGameId);
    const bool admin = games->getNuboStartupAdminRequired(launchGameId);
    SPDLOG_INFO("NuboManager restore parameters: packageName={}, ticket length={}, jfGameId={}, "
                "adminRequired={}",
                packageName, ticket.size(), jfGameId, admin);
    if (packageName.empty()) {
        SPDLOG_INFO("NuboManager restore failed: packageName is empty");
        return;
    }
    launchAppAsync(launchGameId, packageName, ticket, jfGameId, admin);
    SPDLOG_INFO("NuboManager restore game launch initiated");
}

void NuboManager::installAppAsync(int gameId, const std::string &apkPath)
{
    SPDLOG_INFO("NuboManager installAppAsync apkPath={}", apkPath);
    const auto player = playerFor(gameId, [&] {
        m_installGameId = gameId;
        m_apkPath = apkPath;
    });
    if (!player)
        return;
    const int code = player->installApp(apkPath);
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_apkPath.clear();
        m_installGameId = 0;
    }
    if (code != 0) {
        SPDLOG_INFO("installAppAsync fail {}", code);
        emitOnGames([&](MyGamesModel &g) { emit g.sigNuboAppInstallError(gameId, code); });
    } else {
        emitOnGames([&](MyGamesModel &g) { emit g.sigNuboAppInstallFinished(gameId); });
    }
    player->getInstalledApps([](const std::string &active, const std::string &apps) {
        SPDLOG_INFO("installAppFinishedCallback, activePackage={}, installedApps={}", active, apps);
    });
}

void NuboManager::uninstallAppAsync(int gameId, const std::string &packageName)
{
    SPDLOG_INFO("NuboManager uninstallAppAsync packageName={}", packageName);
    const auto player = playerFor(gameId, [&] {
        m_uninstallGameId = gameId;
        m_uninstallPackageName = packageName;
    });
    if (!player)
        return;
    const int code = player->uninstallApp(packageName);
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_uninstallPackageName.clear();
        if (m_uninstallGameId == m_launchGameId)
            m_launchGameId = 0;
        if (m_uninstallGameId == m_downloadingGameId) {
            m_downloadingGameId = 0;
            m_gameDownloading = false;
        }
    }
    SPDLOG_INFO("uninstallAppAsync uninstallAppRet={}", code);
}

void NuboManager::onUninstallFinished(const std::string &packageName)
{
    SPDLOG_INFO("uninstallAppFinishedCallback,packageName={}", packageName);
    int gameId;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        gameId = m_uninstallGameId;
        m_uninstallGameId = 0;
    }
    emitOnGames([&](MyGamesModel &g) { emit g.sigNuboAppUninstallFinished(gameId); });
}

bool NuboManager::mainProcessExists(int *result, std::string *value)
{
    std::string state;
    const int code = RuvoApi::instance().getMainState(kProcessExisted, state);
    if (result)
        *result = code;
    if (value)
        *value = state;
    return code == 0 && state == "1";
}

void NuboManager::launchAppAsync(int gameId, const std::string &packageName,
                                 const std::string &ticket, const std::string &jfGameId, bool admin)
{
    bool relaunch;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (gameId == m_uninstallGameId)
            m_uninstallGameId = 0;
        relaunch = admin && !m_mainLaunchedByClient;
    }
    if (relaunch) {
        if (mainProcessExists()) {
            SPDLOG_INFO("NuboManager nubo process_existed, killMain");
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                m_killingForAdminRelaunch = true;
            }
            const int closed = RuvoApi::instance().closeMain();
            if (closed != 0) {
                SPDLOG_INFO("closeNuboMain fail");
                reportKillFailure(closed);
            }
            for (int attempt = 0; attempt < 20; ++attempt) {
                int result = 0;
                std::string value;
                const bool exists = mainProcessExists(&result, &value);
                const bool launched = isPlayerLaunched();
                if (!exists && !launched)
                    break;
                SPDLOG_INFO("NuboManager nubo existed, wait. ret={},value={},m_playerHasLaunch={}",
                            result, value, launched);
                wait(1000);
            }
            for (int attempt = 0; attempt < 3; ++attempt) {
                SPDLOG_INFO("NuboManager nubo existed, wait 3s");
                wait(1000);
            }
        }
        const int launched = RuvoApi::instance().launchMain("", true);
        if (launched != 0) {
            SPDLOG_INFO("launchMain fail ret={}", launched);
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                m_killingForAdminRelaunch = false;
            }
            emitOnGames([&](MyGamesModel &g) { emit g.sigNuboAppLaunchError(gameId, -1); });
            return;
        }
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_mainLaunchedByClient = true;
            m_killingForAdminRelaunch = false;
        }
        for (int attempt = 0; attempt < 10; ++attempt) {
            int result = 0;
            std::string value;
            const bool exists = mainProcessExists(&result, &value);
            SPDLOG_INFO("NuboManager nubo existed check. ret={},value={}", result, value);
            if (exists)
                break;
            wait(1000);
        }
    }
    SPDLOG_INFO("NuboManager launchAppAsync packageName={}", packageName);
    if (packageName.empty()) {
        SPDLOG_INFO("packageName is empty,launch error");
        emitOnGames([&](MyGamesModel &g) { emit g.sigNuboAppLaunchError(gameId, -1); });
        return;
    }
    const auto player = playerFor(gameId, [&] {
        m_launchGameId = gameId;
        m_launchPackageName = packageName;
        m_gameRunning = true;
        m_ticket = ticket;
        m_jfGameId = jfGameId;
    });
    if (!player)
        return;
    player->getInstalledApps(
        [this, gameId, player, packageName](const std::string &active, const std::string &apps) {
            onLaunchReply(gameId, player, packageName, active, apps);
        });
}

void NuboManager::onLaunchReply(int gameId, const std::shared_ptr<RuvoPlayer> &player,
                                const std::string &packageName, const std::string &activePackage,
                                const std::string &installedApps)
{
    SPDLOG_INFO("installAppFinishedCallback, activePackage={}, installedApps={}", activePackage,
                installedApps);
    std::string launchPackage, ticket, jfGameId;
    int launchGameId;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        launchPackage = m_launchPackageName;
        ticket = m_ticket;
        jfGameId = m_jfGameId;
        launchGameId = m_launchGameId;
    }
    if (launchPackage.empty())
        return;
    if (!activePackage.empty() && !listsPackage(installedApps, launchPackage)) {
        failNotInstalled(launchGameId);
        return;
    }
    int code;
    if (!ticket.empty() && !jfGameId.empty()) {
        code = sendLoginInfoToGame(ticket, jfGameId);
    } else {
        SPDLOG_INFO("launchAppAsync m_ticket={},m_jfGameId={}", ticket.size(), jfGameId);
        code = player->launchApp(packageName);
    }
    SPDLOG_INFO("launchAppAsync launchAppRet={}", code);
    if (code != 0) {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_gameRunning = false;
        }
        emitOnGames([&](MyGamesModel &g) { emit g.sigNuboAppLaunchError(gameId, code); });
    }
}

void NuboManager::failNotInstalled(int gameId)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_gameRunning = false;
        m_launchPackageName.clear();
    }
    emitOnGames([&](MyGamesModel &g) { emit g.sigNuboAppLaunchError(gameId, 404); });
}

int NuboManager::sendLoginInfoToGame(const std::string &ticket, const std::string &jfGameId)
{
    if (hasQuoteOrLineBreak(ticket) || hasQuoteOrLineBreak(jfGameId))
        return -1;
    // Both values are percent-encoded, so nothing in them is live inside the shell's double
    // quotes and the game's link parser gets them back intact.
    const auto commandWith = [&](const std::string &ticketText) {
        return "am start -W -a android.intent.action.VIEW -d \"orlimartolv://route/"
               + percentEncoded(jfGameId) + "/login/tolv_ticket?ticket=" + ticketText
               + "&source=b27\"";
    };
    const std::string command = commandWith(percentEncoded(ticket));
    const std::string logged = commandWith("***");
    SPDLOG_INFO("NuboManager sendLoginInfoToGame cmdStr={}", logged);
    const auto player = getCurrent();
    if (!player)
        return -1;
    const int code = player->runCmd(command);
    SPDLOG_INFO("NuboManager runCmdRet={}", code);
    return code;
}

void NuboManager::closeAppAsync(const std::string &packageName)
{
    if (!isPlayerLaunched())
        return;
    SPDLOG_INFO("NuboManager player launched,close app packageName={}", packageName);
    if (const auto player = getCurrent())
        SPDLOG_INFO("closeAppASync closeAppRet={}", player->closeApp(packageName));
}

void NuboManager::onAppLaunch(const std::string &packageName)
{
    SPDLOG_INFO("appLaunchCallback,packageName={}", packageName);
    int gameId;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (packageName != m_launchPackageName)
            return;
        gameId = m_launchGameId;
        m_launchPackageName.clear();
    }
    emitOnGames([&](MyGamesModel &g) { emit g.sigNuboAppLaunchFinished(gameId); });
}

void NuboManager::onAppClose(const std::string &packageName)
{
    SPDLOG_INFO("appCloseCallback,packageName={}", packageName);
    int gameId;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_gameRunning = false;
        gameId = m_launchGameId;
    }
    const std::string launchPackage = gamePackageName(gameId);
    if (launchPackage != packageName) {
        SPDLOG_INFO("packageName is not current launch packageName,packageName={},launchPackageName={}",
                    packageName, launchPackage);
        return;
    }
    bool crashed;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        crashed = m_appCrashed;
        m_appCrashed = false;
        m_launchPackageName.clear();
    }
    emitOnGames([&](MyGamesModel &g) {
        if (crashed)
            emit g.sigNuboAppCrash(gameId);
        else
            emit g.sigNuboAppClose(gameId);
    });
}

void NuboManager::onAppCrash(const std::string &packageName)
{
    SPDLOG_INFO("appCrashCallback,packageName={}", packageName);
    std::lock_guard<std::mutex> lock(m_mutex);
    m_gameRunning = false;
    m_appCrashed = true;
    m_launchPackageName.clear();
}

void NuboManager::onAppLaunchError(const std::string &packageName, int code,
                                   const std::string &message)
{
    SPDLOG_INFO("appLaunchErrorCallback,packageName={},errorCode={}, errorMsg={}", packageName,
                code, message);
    int gameId;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_gameRunning = false;
        gameId = m_launchGameId;
        m_launchPackageName.clear();
    }
    emitOnGames([&](MyGamesModel &g) { emit g.sigNuboAppLaunchError(gameId, code); });
}

void NuboManager::setGameDownloading(int gameId, bool downloading)
{
    SPDLOG_INFO("setGameDownloading gameId={},downloading={}", gameId, downloading);
    std::lock_guard<std::mutex> lock(m_mutex);
    m_downloadingGameId = gameId;
    m_gameDownloading = downloading;
}

void NuboManager::clearGameDownloading(int gameId)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (gameId != m_downloadingGameId)
        return;
    SPDLOG_INFO("clearGameDownloading gameId={}", gameId);
    m_downloadingGameId = 0;
}

bool NuboManager::isGameDownloading() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    SPDLOG_INFO("isGameDownloading {}", m_gameDownloading);
    return m_gameDownloading;
}

bool NuboManager::isGameDownloadingOrPending() const
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_uninstallPackageName.empty())
            return true;
    }
    return isGameDownloading();
}

int NuboManager::getDownloadingGameId() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_downloadingGameId;
}

int NuboManager::getLaunchGameId() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_launchGameId;
}

int NuboManager::getInstallGameId() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return std::max(m_installGameId, 0);
}

int NuboManager::getUninstallGameId() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return std::max(m_uninstallGameId, 0);
}

bool NuboManager::isGameRunning() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_gameRunning;
}
