// The client's persistent key/value store: every setting, upgrade mark, window size, sign-in
// record and per-game or per-package state that survives a restart.
//
// Each value has its typed accessors; nobody else builds keys. Keys are slash-separated; a
// per-game key is "game/<id>/<name>", a per-package key "game/<id>/<package>/<name>", used only
// for the T559 title when its library record declares several packages. Absent keys give the
// defaults of the key tables. Accessors may be called from any thread: the store serialises its
// use of the settings object (settings::SettingsStore) and asks the game library and the T559
// models, at the moment of use, without holding its lock.
//
// Besides its own file the store reads and writes the places that the design keeps elsewhere:
// the log-on autostart entry, the account SDK's fingerprint key, the machine's device ids, the
// installer's uninstall entry, the product name of the machine and the games' graphics
// preference.
#pragma once

#include "GameEntryData.h"
#include "Model.h"
#include "ModelProvider.h"
#include "SettingsStore.h"
#include "SocialData.h"
#include "UserData.h"

#include <QList>
#include <QObject>
#include <QSize>
#include <QString>
#include <QVariant>

#include <mutex>
#include <string>
#include <vector>

class RepositoryModel : public QObject, public Model
{
    Q_OBJECT

public:
    static constexpr int kModelId = 1;

    // `programFilePath` is the running program, whose path the autostart entry starts.
    explicit RepositoryModel(QString programFilePath = {});

    void init() override {}
    // Writes every pending change to the file.
    void uninit() override;
    // Writes every pending change to the file now; false when the file could not be written.
    bool sync();

    // ---- setting/ ----
    bool autoLogin() const;
    void setAutoLogin(bool on);
    // Whether the autostart entry is in effect; mirrored into "setting/autoRun".
    bool autoRun();
    // Writes "setting/autoRun" and creates (on) or removes (off) the autostart entry, which
    // starts this program with "--auto".
    void setAutoRun(bool on);
    // While auto-start is on, points the entry at "<folder above the program's folder>/<version>/
    // ZorvaGamesInstaller". Only a four-part decimal version is accepted; anything else changes
    // nothing and is logged.
    void setAutoRunPath(const QString &version);
    bool isChannelReleased() const;
    void setChannelRelease();
    bool hasChannelTips() const;
    void setChannelTips();
    std::string channelGameId() const;
    // The distribution channel; "platform" when absent.
    std::string channel() const;
    // The text after the first ":" of the channel; empty without one.
    std::string subChannel() const;
    bool hasChannelStartGame() const;
    void setChannelStartgame();
    bool channelInnerUsage() const;
    bool hasVskI18n() const;
    void setVskI18n(const QString &code);
    bool hasVarskI18n() const;
    void setVarskI18n(const QString &code);
    void setI18n(const QString &code);
    // False, `seconds` untouched, when absent; otherwise whether the value converted.
    bool behaviorDownloadContinueForBehavior(int gameId, qint64 &seconds) const;
    void setBehaviorDownloadContinueForBehavior(int gameId, qint64 seconds);
    void removeBehaviorDownloadContinueForBehavior(int gameId);
    int downloadPkgIndexForBehavior(int gameId) const;
    void setBehaviorDownloadPkgIndexForBehavior(int gameId, int index);
    bool hasBehaviorDownloadStartForBehavior(int gameId) const;
    void setBehaviorDownloadStartForBehavior(int gameId, qint64 seconds);
    int currentScene() const;
    void setCurrentScene(int scene);
    std::string debugAllGameToNative() const;
    std::string debugWebViewDomain() const;
    QString defaultGamePath() const;
    void setDefaultGamePath(const QString &path);
    // Makes the parent of `installFolder`, a folder the player chose, the base offered for the
    // next install (logged "setDefaultGamePath {}").
    void setDefaultGamePathFromInstall(const QString &installFolder);
    // The system folder whose libraries the DirectX check looks at ("install/systemFolder"); the
    // default "<machine root>/System32" is created, empty, when it is missing.
    QString systemFolder() const;
    bool limitDownloadSpeed() const;
    // Writes and signals only on a change.
    void setLimitDownloadSpeed(bool on);
    int limitDownloadSpeedValue() const;
    // Writes only on a change; signals always.
    void setLimitDownloadSpeedValue(int rate);
    bool closeSetting() const;
    void setCloseSetting(bool quit);
    void setFriendentry(bool folded);
    bool showPush() const;
    void setShowPush(bool on);
    bool storeShortcutCreated() const;
    void setStoreShortcutCreated(bool created);
    // True when the stored value is 1.
    bool subChannelHideFunction() const;
    // The stored value; -1 when absent.
    int subChannelHideFunctionValue() const;
    void setSubChannelHideFunction(int value);

    // ---- data/ ----
    UserInfo tokenInfo() const;
    void setTokenInfo(const UserInfo &user);
    bool hasToken() const;
    void removeToken();
    QString sdkuid() const;
    void setSdkuid(const QString &uid);
    void removeSdkuid();
    SettingSocialData settingSocial() const;
    void setSetingSocial(const SettingSocialData &social);
    bool needUpgrade() const;
    void removeNeedUpgrade();

    // ---- upgrade/ (shared with the launcher, values are texts) ----
    // "2" to installerStatus and "0" to installerErrorCount.
    void setUpgradeInstallerStatus();
    QString upgradeInstallerVersion() const;
    void setUpgradeInstallerVersion(const QString &version);
    QString upgradeInstallerPreviousVersion() const;
    void setUpgradeInstallerPreviousVersion(const QString &version);
    QString upgradeLauncherVersion() const;
    void setUpgradeLauncherVersion(const QString &version);
    QString upgradeUnzippedSilentVersion() const;
    void setUpgradeUnzippedSilentVersion(const QString &version);

    // ---- window/ ----
    QSize windowDefaultSize() const;
    void setWindowDefaultSize(const QSize &size);
    QSize windowSizeChanged() const;
    void setWindowSizeChanged(const QSize &size);
    QSize windowViewerWindowSize() const;
    void setWindowViewerWindowSize(const QSize &size);

    // ---- thirdpartyaccount/<game>/ ----
    bool loginUseOtherAccount(int gameId) const;
    void setLoginUseOtherAccount(int gameId, bool on);
    bool isQrCodeQuestionWindowDisplayed(int gameId) const;
    void setQrCodeQuestionWindowDisplayed(int gameId);
    bool needSwitchAccountTips(int gameId) const;
    void setSwitchAccountTipsClosed(int gameId);

    // ---- dlc/<game>/<dlc>/ ----
    QString dlcInstallPath(int gameId, int dlcId) const;
    void setDlcInstallPath(int gameId, int dlcId, const QString &path);
    QString dlcVersionCode(int gameId, int dlcId) const;
    void setDlcVersionCode(int gameId, int dlcId, const QString &version);
    void removeDlc(int gameId, int dlcId);

    // ---- without a key ----
    // The interface language of this run: the player's choice ("setting/i18n") as the store held
    // it when first asked, when the client ships its catalogue; else "zh_Hans". A choice made
    // later takes effect at the next start.
    QString language() const;
    QString locale() const;
    QSize defaultWindowSize() const;
    // A random upper-case UUID, made once per process / anew on every call.
    std::string processUuid() const;
    std::string newUuid() const;

    // ---- places outside the store ----
    bool hasVarskBillcode() const;
    // Stores the channel as the account SDK's bill code, once.
    void setVarskBillcode();
    std::string varskDevice() const;
    void setVarskDevice(const std::string &device);
    QString guid() const;
    QString udid() const;
    QString installDate() const;
    QString systemProductName() const;
    void setGpuPreference(const QString &executablePath, const QString &value);
    void removeGpuPreference(const QString &executablePath);

    // ---- game/<id>/: install location, version and identity ----
    // An empty package means the current package; the package is used only in the per-package
    // form (see pkgIndex).
    QString installPath(int gameId, const QString &package = {});
    // Stores the path with blanks around its pieces and a trailing "/" removed, and the path as
    // given under LastInstallPath.
    void setInstallPath(int gameId, const QString &path, const QString &package = {});
    void clearInstallPath(int gameId);
    // After the game's folder moved from `from` to `to`: every text value under the game's keys
    // (package groups included) and its DLCs' keys that is `from` or a path inside it (compared by
    // path components) is pointed at the same place below `to`, in one step under the store's
    // lock. Returns the number of values rewritten.
    int relocateGamePaths(int gameId, const QString &from, const QString &to);
    QString installPathEx(int gameId) const;
    void setInstallPathEx(int gameId, const QString &path);
    bool hasInstallerFlag(int gameId) const;
    void setInstallerFlag(int gameId);
    QString lastInstallPath(int gameId) const;
    void setLastInstallPath(int gameId, const QString &path);
    // The installed version; for games other than 1, 28, 36, 37 and 46 checked against the
    // install folder (checkedVersionCode).
    QString versionCode(int gameId, const std::string &package = {});
    QString gameVersionCode(int gameId, const std::string &package = {});
    // The current package's version, or "" when the install folder is missing or empty. The
    // version keys are then cleared, but only when the folder's parent exists and holds
    // entries, so that an absent drive does not lose the install. The look at the folder and
    // the clearing happen under the store's lock, as setVersionCode's write does.
    QString checkedVersionCode(int gameId);
    bool hasVersionCode(int gameId) const;
    void setVersionCode(int gameId, const QString &version);
    QString downloadVersionCode(int gameId) const;
    void setDownloadVersionCode(int gameId, const QString &version);
    void removeDownloadVersionCode(int gameId);
    QString updateVersionCode(int gameId) const;
    void setUpdateVersionCode(int gameId, const QString &version);
    void removeUpdateVersionCode(int gameId);
    QString originVersion(int gameId) const;
    void setOriginVersion(int gameId, const QString &version);
    QString jointDesc(int gameId) const;
    void setJointDesc(int gameId, const QString &description);
    int appContentId(int gameId) const;
    void setAppContentId(int gameId, int contentId);
    // The game's current package: the stored one, else the T559 title's recommended package or
    // the recommended entry of the game's package list (both stored), else the first entry.
    QString pkgIndex(int gameId);
    void setPkgIndex(int gameId, const QString &package);
    std::string grayScaleTags(int gameId) const;
    void setGrayScaleTags(int gameId, const std::string &tags);
    QString gameInfo(int gameId) const;
    void setGameInfo(int gameId, const QString &record);
    bool hasGameInfo(int gameId) const;
    void removeGameInfo(int gameId);
    void setDisplayName(int gameId, const QString &name);
    void removeDisplayName(int gameId);
    QString uninstallPath(int gameId) const;
    void setUninstallPath(int gameId, const QString &path);
    QString uninstParams(int gameId) const;
    void setUninstParams(int gameId, const QString &params);
    void setUninstallProcessName(int gameId, const QString &name);
    QString shortcutPath(int gameId) const;
    void setShortcutPath(int gameId, const QString &path);
    QString startMenuPath(int gameId) const;
    void setStartMenuPath(int gameId, const QString &path);

    // ---- game/<id>/: download, update and repair state ----
    bool hasHalfDownloadFlag(int gameId, const QString &package = {});
    void setHalfDownloadFlag(int gameId, int engine);
    bool hasHalfDownloadVerifyFlag(int gameId, const QString &package = {});
    void setHalfDownloadVerifyFlag(int gameId, int value);
    void removeHalfDownloadFlags(int gameId);
    bool hasHalfRepairFlag(int gameId, const QString &package = {});
    void setHalfRepairFlag(int gameId, int value);
    void removeHalfRepairFlag(int gameId);
    int lastDownloadProgress(int gameId);
    void setLastDownloadProgress(int gameId, int percent);
    QString lastDownloadProgressDesc(int gameId);
    void setLastDownloadProgressDesc(int gameId, const QString &text);
    void setLastDownloadType(int gameId, int engine);
    qint64 downloadTime(int gameId);
    void setDownloadTime(int gameId, qint64 seconds);
    bool updateFlag(int gameId);
    void setUpdateFlag(int gameId, bool on);
    bool updateOnceFlag(int gameId);
    void setUpdateOnceFlag(int gameId);
    bool forceAria2cDownloadType(int gameId) const;
    // Switching off never creates the key.
    void setForceAria2cDownloadType(int gameId, bool on);
    bool uninstallFlag(int gameId) const;
    void setUninstallFlag(int gameId);
    void removeUninstallFlag(int gameId);
    int gameCrashRepairState(int gameId) const;
    void setGameCrashRepairState(int gameId, int state);
    bool hasGameCrashRepairState(int gameId) const;
    void removeGameCrashRepairState(int gameId);
    void removeCrashFlag(int gameId, const std::string &package);

    // ---- game/<id>/: start-up and running processes ----
    QString startupPath(int gameId) const;
    void setStartupPath(int gameId, const QString &path);
    QString startupPathEx(int gameId) const;
    void setStartupPathEx(int gameId, const QString &path);
    QString startupParams(int gameId) const;
    void setStartupParams(int gameId, const QString &params);
    QString workingDirectory(int gameId) const;
    void setWorkingDirectory(int gameId, const QString &path);
    bool hasWorkingDirectory(int gameId) const;
    QString greyStartupPath(int gameId) const;
    void setGreyStartupPath(int gameId, const QString &path);
    QString greyWorkingDirectory(int gameId) const;
    void setGreyWorkingDirectory(int gameId, const QString &path);
    bool optionStartupParam(int gameId) const;
    void setOptionStartupParam(int gameId, bool on);
    int dxType(int gameId) const;
    void setDxType(int gameId, int type);
    bool useDx11(int gameId) const;
    void setUseDx11(int gameId, bool on);
    bool useDlss(int gameId) const;
    void setUseDlss(int gameId, bool on);
    QString runningProcessName(int gameId) const;
    void setRunningProcessName(int gameId, const QString &name);
    QString runningProcessPaths(int gameId) const;
    void setRunningProcessPaths(int gameId, const QString &names);
    QString runningPids(int gameId) const;
    void setRunningPids(int gameId, const QString &pids);
    void removeRunningPids(int gameId);
    bool firstStart(int gameId) const;
    void setFirstStart(int gameId);
    void setGameRunCrashedCount(int gameId);
    // True while fewer than three runs crashed.
    bool isGameRunCrashedCountBelowLimit(int gameId) const;
    bool autoRunAfterDownload(int gameId) const;
    void setAutoRunAfterDownload(int gameId, bool on);
    bool hasAutoRunAfterDownload(int gameId) const;
    QString launchChannel(int gameId) const;
    void setLaunchChannel(int gameId, const QString &channel);
    bool hasLaunchChannel(int gameId) const;
    void removeLaunchChannel(int gameId);

    // ---- game/<id>/: DLCs ----
    std::string dlcs(int gameId) const;
    void setDlcs(int gameId, const std::string &dlcs);
    void removeDlcs(int gameId);
    std::string targetDlcs(int gameId) const;
    void setTargetDlcs(int gameId, const std::string &dlcs);
    void removeTargetDlcs(int gameId);
    QString dlcOptionId(int gameId) const;
    void setDlcOptionId(int gameId, const QString &optionId);
    std::vector<std::string> menuDlcOptionIds(int gameId) const;
    // An empty list leaves the stored value; otherwise the ids joined with ",".
    void setMenuDlcOptionIds(int gameId, const std::vector<std::string> &ids);
    bool hasShowDlcOption(int gameId) const;
    void setHasShowDlcOption(int gameId, bool shown);

    // ---- game/<id>/: tips, player choices and page state ----
    bool audioMute(int gameId) const;
    void setAudioMute(int gameId, bool mute);
    bool hasDownloadTips(int gameId) const;
    void setDownloadTips(int gameId);
    bool hasGameNoCPUWarning(int gameId) const;
    void setGameNoCPUWarning(int gameId);
    void removeGameNoCPUWarning(int gameId);
    // False the first time (and marks the game), true afterwards.
    bool setParticularFlag(int gameId);
    bool tfUpgradeNoMoreTips(int gameId) const;
    void setT8UpgradeNoMoreTips(int gameId);
    QString lastRemindTipsShow(int gameId) const;
    void setLastRemindTipsShow(int gameId, const QString &reminder);
    qint64 lastTimestamp(int gameId) const;
    void setLastTimestamp(int gameId, qint64 seconds);
    bool firstPurchaseMarker(int gameId) const;
    void setFirstPurchaseMarker(int gameId);
    QString implementedRules(int gameId) const;
    // Appends "<rule>|".
    void setImplementedRules(int ruleId, int gameId);
    QuickAccessList quickAccess(int gameId) const;
    void setQuickAccess(int gameId, const QuickAccessList &list);
    QuickAccessTip quickAccessTip(int gameId) const;
    void setQuickAccessTip(int gameId, const QuickAccessTip &tip);

    // ---- emulator games ----
    bool isNuboGame(int gameId) const;
    void setIsNuboGame(int gameId);
    bool isNuboInstalled() const;
    void setNuboInstalled(bool installed);
    void setNuboPkgName(int gameId, const QString &name);

    // ---- global game keys ----
    int lastGameId() const;
    // The V63 title's volumes (ids 1 and 81) are stored as 1.
    void setLastGameId(int gameId);
    bool needLaunchChannelCheck() const;
    void setNeedLaunchChannelCheck(bool due);
    int v63CurrentVolume() const;
    void setV63CurrentVolume(int volume);
    int groupLastGameId() const;
    void setGroupLastGameId(int gameId);

    // ---- store-wide game operations ----
    // Removes every game's per-game UninstallFlag; per-package flags stay.
    void clearUninstallFlags();
    // The installed games, ascending.
    QList<int> gameIds();
    // Games whose group holds a launchChannel value, in listing order.
    QList<int> launchChannelGameIds() const;
    // True for 37 and 69, and for the id under which the T559 title downloads.
    bool isT559Game(int gameId) const;
    // Removes the current package's group (per-package form) or the game's whole group except
    // LastInstallPath. An empty (or "/") current package removes nothing and is logged.
    void removeGame(int gameId);
    // Removes the game's whole group but keeps game/<id>/InstallPath when it is set.
    void resetGameKeepInstallPath(int gameId);

signals:
    void sigLimitDownloadSpeedChanged();

private:
    QString packageKey(int gameId, const QString &name, const QString &package = {});
    bool usesPackageForm(int gameId) const;
    void writeAutostartEntry(const QString &program);

    template<class T>
    T get(const QString &key, const T &defaultValue) const;
    template<class T>
    T guarded(const QString &key, const T &defaultValue) const;
    bool has(const QString &key) const;
    void set(const QString &key, const QVariant &value);
    void markOnce(const QString &key);
    void erase(const QString &key);

    QString m_programFilePath;
    settings::SettingsStore m_store;
    mutable std::once_flag m_languageRead;
    mutable QString m_language;
};

// The current registry's repository model, or an empty pointer once the registry is closed.
inline std::shared_ptr<RepositoryModel> repository()
{
    return ModelProvider::getModel<RepositoryModel>();
}
