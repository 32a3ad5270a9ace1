// The client's single bridge to the Android emulator: loads its interface library, starts its
// player (index 0), installs, launches, closes and uninstalls the Android games inside it, and
// answers through the game library model's signals. One instance for the process.
//
// One mutex guards the fields; it is released before any call into the library, another
// operation or a signal, since the library may call back on the calling thread.
#pragma once

#include <QString>

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class RuvoPlayer;

class NuboManager
{
public:
    // Calls `then` once after `ms` milliseconds, on the thread that asked (which runs an event
    // loop). The default is a single-shot timer; tests install a fake.
    using Timer = std::function<void(int ms, std::function<void()> then)>;

    static NuboManager &getInstance();

    // Loads the binding from game 101's install folder; false (and nothing loaded) without one.
    bool init();
    bool isNuboInstalled();
    int installNubo();
    int updateNubo(const std::string &text);
    // 0 when the player launch was accepted, the library's code otherwise, -1 when a launch is
    // already under way or no player is available.
    int launchPlayerAsync();
    void showPlayer();
    void hidePlayer();
    void closePlayer();
    bool isPlayerLaunched() const;

    void installAppAsync(int gameId, const std::string &apkPath);
    void uninstallAppAsync(int gameId, const std::string &packageName);
    void launchAppAsync(int gameId, const std::string &packageName, const std::string &ticket,
                        const std::string &jfGameId, bool admin);
    // Opens the game's sign-in link inside the emulator, both values percent-encoded; -1 without
    // running anything when either holds a double quote or a line break, or there is no player.
    int sendLoginInfoToGame(const std::string &ticket, const std::string &jfGameId);
    void closeAppAsync(const std::string &packageName);

    void setGameDownloading(int gameId, bool downloading);
    void clearGameDownloading(int gameId);
    bool isGameDownloading() const;
    bool isGameDownloadingOrPending() const;
    int getDownloadingGameId() const;

    int getLaunchGameId() const;
    int getInstallGameId() const;
    int getUninstallGameId() const;
    bool isGameRunning() const;

    void setTimer(Timer timer);

private:
    NuboManager();

    // The binding is loaded, by init when needed; logs the failure.
    bool ensureInited();
    // The emulator is gone, and with it the player and every app operation it held: nothing of
    // them is reported as under way any more. The client's download marks and the games waiting
    // for a player stay.
    void forgetPlayer();
    std::shared_ptr<RuvoPlayer> getCurrent();
    void initPlayer(int index);
    // Waits `ms` in a local event loop on the calling thread.
    void wait(int ms);
    // The main process's "process_existed" reads "1".
    bool mainProcessExists(int *result = nullptr, std::string *value = nullptr);
    // Takes the pending games (emptying the list) and adds the launched game when asked.
    std::vector<int> takePendingGames(bool withLaunchGame);
    void queueForPlayer(int gameId);
    // Records an operation's fields under the lock (`record`), then gives the player to run it
    // on; while the player is not up, queues the game for its start and gives null.
    template <typename Record>
    std::shared_ptr<RuvoPlayer> playerFor(int gameId, Record &&record);

    void onLaunchFinished(int code, const std::string &message);
    void onStatusChanged(int status);
    void becomeReady();
    void onAfterReadyReply(const std::string &activePackage, const std::string &installedApps);
    void onLaunchReply(int gameId, const std::shared_ptr<RuvoPlayer> &player,
                       const std::string &packageName, const std::string &activePackage,
                       const std::string &installedApps);
    // The game to launch is not among the emulator's apps: 404.
    void failNotInstalled(int gameId);
    void onShutdown();
    void onCrash();
    void onRuntimeError(int code, const std::string &message);
    void onCustomAction(const std::string &action);
    void onAppLaunch(const std::string &packageName);
    void onAppClose(const std::string &packageName);
    void onAppCrash(const std::string &packageName);
    void onAppLaunchError(const std::string &packageName, int code, const std::string &message);
    void onUninstallFinished(const std::string &packageName);
    void reportKillFailure(int result);

    mutable std::mutex m_mutex;
    Timer m_timer;
    bool m_nuboInited = false;
    bool m_playerInited = false;
    std::shared_ptr<RuvoPlayer> m_player;
    bool m_playerHasLaunch = false;
    bool m_playerLaunching = false;
    bool m_playerLaunchFinished = false;
    int m_playerStatus = 0;
    bool m_runtimeErrorShown = false;
    bool m_gameRunning = false;
    std::string m_apkPath;
    int m_installGameId = 0;
    int m_launchGameId = 0;
    std::string m_launchPackageName;
    std::string m_ticket;
    std::string m_jfGameId;
    int m_uninstallGameId = 0;
    std::string m_uninstallPackageName;
    bool m_gameDownloading = false;
    int m_downloadingGameId = 0;
    bool m_appCrashed = false;
    bool m_mainLaunchedByClient = false;
    bool m_killingForAdminRelaunch = false;
    std::vector<int> m_pendingGameIds;
};
