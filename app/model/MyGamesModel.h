// The game library model: the player's and the store's games, their details, builds, ownership
// and servers, the web requests about them, and the signal bus of the game pages.
//
// Tables. The model keeps the player's library (the installed list of full entries and the brief
// list), the detail records of other games, the download and update information and the latest
// builds, app groups, tool apps, per-game states of the current session and small caches. All
// tables live under one mutex. No signal, callback, registry call or other model is reached while
// it is held, so a slot connected directly to a signal of the model may query it.
//
// Lookup. A game's entry is found, without ever inserting one, in the installed list; then, in a
// single-game channel package that is not released, in the package's own entry; then in the
// detail records; then in the stored "game/<id>/GameInfo" record, which is removed when it cannot
// be read. A game found nowhere gives 0, false, an empty text or an empty list. Queries return
// copies and may run on any thread.
//
// Requests. The request wrappers return at once; their callbacks and the answer signals run on
// the GUI thread, and a callback that arrives after the model is gone is dropped. Callbacks get
// the result (ModelResult) and the reply's record by value. In signals the game id 2147483647
// stands for every game.
#pragma once

#include "Model.h"
#include "ModelResult.h"
#include "MyGamesTypes.h"

#include "GameEntryData.h"
#include "SocialData.h"

#include <QObject>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

// True for the two volumes of the V63 title, game ids 1 and 81.
bool isV63Game(int gameId);
// True for the games 52, 79 and 82, whose start button a start request from outside may press.
bool isSchemeGameId(int gameId);
// True for the games 24, 52, 79 and 82, whose pages carry the web start button.
bool isH5ButtonGame(int gameId);

class MyGamesModel : public QObject, public RespModel
{
    Q_OBJECT

public:
    static constexpr int kModelId = 3;
    // "Every game" in the model's signals.
    static constexpr int kAllGames = 2147483647;

    template <class Res>
    using Callback = std::function<void(ModelResult, Res)>;

    void init() override {}
    void uninit() override {}

    // Empties the tables of the signed-in player (library lists, tickets, QR-code data, start
    // records, own playing apps, pending game, last search); the catalogue caches stay.
    void clearUserData();

    // ---- the entry's library record (virtual: tests of other models prepare them) ----
    virtual bool supportMultiPkg(int gameId) const;
    virtual std::vector<MultiPkgInfo> getMultiPkgInfo(int gameId) const;
    virtual QStringList getMultiPkgIds(int gameId) const;
    // True when the entry's app type is 3 (an app that runs in the emulator).
    virtual bool getAppType(int gameId) const;
    bool isNuboApp(int gameId) const { return getAppType(gameId); }
    bool isEmulatorApp(int gameId) const { return getAppType(gameId); }
    virtual QString getPatchMd5FilePath(int gameId) const;

    // ---- lookup ----
    // A copy of the game's entry, found as the header says.
    std::optional<AppInfo> findEntry(int gameId) const;
    // The library knows a record of the game.
    bool hasGameInfo(int gameId) const;
    // The game is in the installed list or has a detail record.
    bool existGame(int gameId) const;
    std::vector<AppInfo> installedGameList() const;
    std::vector<CommonDataType::InstalledGameBrief> installedGameBriefList() const;
    bool isInBriefList(int gameId) const;
    bool isInstalledBriefListEmpty() const;
    AppInfo getTouristGame() const;
    // Erases the game from the installed and the brief list.
    void removeInstalledGame(int gameId);

    // ---- plain readings of the entry ----
    int getAppContentId(int gameId) const;
    int getAppTypeValue(int gameId) const;
    bool isAppType4(int gameId) const;
    std::string getGameName(int gameId) const;
    std::string getDeveloper(int gameId) const;
    std::string getAppBuildPkgIcon(int gameId) const;
    std::string getGameImage(int gameId) const;
    std::string getGameLibraryLogo(int gameId) const;
    std::string getBackgroundImage(int gameId) const;
    std::string getBackgroundVideo(int gameId) const;
    std::string getGameAppChannel(int gameId) const;
    std::string getGameCostCenterCode(int gameId) const;
    std::string getGamePathSelectTips(int gameId) const;
    std::string getForceUninstallTips(int gameId) const;
    std::string getScreenshotFolderPath(int gameId) const;
    std::string getSystemRequirementIntroUrl(int gameId) const;
    std::string getLocalIpcSettingPath(int gameId) const;
    std::string getNuboGamePkgName(int gameId) const;
    std::string getButtonGradient(int gameId) const;
    std::string getButtonTextColor(int gameId) const;
    std::string getDlProgBarColor(int gameId) const;
    std::string getDlcRedPointColor(int gameId) const;
    std::string getActivitiesAndNewsWebview(int gameId) const;
    std::string getActivitiesAndNewsWebviewDisplayStyle(int gameId) const;
    std::string getBannersDisplayStyle(int gameId) const;
    // "v1" when the entry has none.
    std::string getMainActivityDisplayStyle(int gameId) const;
    // The current package's disk_space_warning.
    std::string getDiskSpaceTips(int gameId);
    std::pair<std::string, std::string> getGamePageBottomTips(int gameId) const;
    std::pair<std::string, std::string> getCadpaAgeLevel(int gameId) const;
    bool getDownloadFallbackClassic(int gameId) const;
    bool getRepairUseClassic(int gameId) const;
    bool getNeedAdminPermission(int gameId) const;
    bool getRunDxSetup(int gameId) const;
    bool getIntegrateSdk(int gameId) const;
    bool getGameDiscussionOpen(int gameId) const;
    bool getShowPlatformAfterGameExit(int gameId) const;
    bool getShowThirdPartyAccountLoginOption(int gameId) const;
    bool getCloseThirdPartyAccountLoginTips(int gameId) const;
    bool getNuboStartupAdminRequired(int gameId) const;
    bool getMustEnPath(int gameId) const;
    bool getShowDxOption(int gameId) const;
    bool getShowInstalledGameDetect(int gameId) const;
    bool getHideDownloadingTips(int gameId) const;
    bool getShowOptAutoLaunchAfterDl(int gameId) const;
    bool getOptAutoLaunchAfterDlDefault(int gameId) const;
    bool getHidePatchPhaseInstallSize(int gameId) const;
    bool getShowNetworkProbeOption(int gameId) const;
    bool getSupportMultiOpen(int gameId) const;
    bool getCanIgnoreProtectionFilesFail(int gameId) const;
    bool getAutoUpdate(int gameId) const;
    bool getRegLimitOpen(int gameId) const;
    bool isGameShutdown(int gameId) const;
    // False only when the entry is marked unavailable in the player's region.
    bool isAvailableInRegion(int gameId) const;
    bool isTrialExpired(int gameId) const;
    bool isMainButtonLimited(int gameId) const;
    bool isInstallScriptRequired(int gameId) const;
    int getInstallPathMaxLength(int gameId) const;
    int getMsgPopupDisplaySeconds(int gameId) const;
    int getDlcRedPointNum(int gameId) const;
    int getGameLibraryActivityNewsSync(int gameId) const;
    std::int64_t getGameServerOpenTime(int gameId) const;
    std::int64_t getNuboFirstReservedDiskSpace(int gameId) const;
    std::int64_t getNuboNonFirstReservedDiskSpace(int gameId) const;
    // Width in the low 32 bits, height in the high 32 bits; 0 when not configured.
    std::uint64_t getWebviewConfig(int gameId) const;
    GameClientConfig getExtendData(int gameId) const;
    RegLimitStatus getGameRegLimit(int gameId) const;
    TitleValue getOptionalStartupParam(int gameId) const;
    InstallActions getInstallScript(int gameId) const;
    std::vector<UpdateAction> getUpdateActions(int gameId) const;
    std::vector<GameOwnedPath> getGameOwnedPaths(int gameId) const;
    std::vector<TitledLink> getBanners(int gameId) const;
    MainActivity getMainActivity(int gameId) const;
    std::vector<NewsTab> getActivitiesAndNews(int gameId) const;
    std::vector<QuickAccessItem> getQuickAccess(int gameId) const;
    std::vector<PlatformDisplay> getOfficialAccounts(int gameId) const;
    std::vector<TextIconAccount> getTextIconOfficialAccounts(int gameId) const;
    std::vector<AppDlcEntry> getDlcs(int gameId) const;
    std::vector<DlcOption> getDlcOptionList(int gameId) const;
    std::vector<GameMenuItem> getMenuItems(int gameId) const;
    InstallPrevention getUninstallTips(int gameId) const;
    MinorStatus getNewgameTips(int gameId) const;
    // The brief record's icon; empty without a brief record.
    std::string getGameIcon(int gameId) const;
    // The descriptions of the packages, one line each, for the install dialogs.
    std::string getMultiPkgInstalledDesc(int gameId) const;
    // The package whose is_rec is true, else the first; the id as text when there is none.
    std::string getRecommendedPkgIndex(int gameId) const;
    // The entry of the current package (RepositoryModel::pkgIndex), else the first entry.
    std::string getPatcherParams(int gameId);
    std::string getGreyStartupPath(int gameId);
    std::string getGreyWorkingDirectory(int gameId);
    std::string getGreyConfigAddr(int gameId);
    // launcher_check of the installed title's "deploy/config/config", scrambled values decoded.
    std::string getGreyConfigAddrV2(int gameId);
    GameItemInfo getDownloadItemInfo(int gameId);
    GameItemInfo getToolAppDownloadItemInfo(int gameId) const;

    // ---- app groups ----
    int getAppGroupMainAppId(int gameId) const;
    std::vector<int> getAppGroupMembers(int mainAppId) const;
    AppGroupData getAppGroup(int mainAppId) const;
    bool isGroup132Game(int gameId) const;
    bool isGroup132Only(int gameId) const;
    // 58 -> 45, 136 -> 131, any other id unchanged.
    static int alternateGameIdOf(int gameId);
    // The edition a title's base id stands for: 45 becomes the Hollin edition in use, and 131
    // (also when 45 gave it) the Brindle edition launched last; any other id unchanged.
    int resolveStartGameId(int gameId) const;
    // Makes gameId the current edition of base id 45 or 131; any other base id does nothing.
    void switchBrindleGameId(int baseId, int gameId);

    // ---- the saved accounts (the brief list) ----
    bool hasSavedAccount(int gameId) const;
    std::string getSavedAccountTicket(int gameId) const;
    std::string getAccountServiceGameId(int gameId) const;
    // The name with the fall-backs: group main game, the second V63 volume's default, the
    // model's default. With a callback: called once, at once when the name is known, else
    // after one detail refresh.
    std::string getSavedAccountName(int gameId, std::function<void(std::string)> callback = {});
    std::string getGameDisplayName(int gameId, std::function<void(std::string)> callback = {});

    // ---- builds, versions and download information ----
    bool matchesInstalledBuild(int gameId);
    bool isBuildUpdateAvailable(int gameId);
    bool needUpdateGame(int gameId) { return isBuildUpdateAvailable(gameId); }
    bool hasGameLastBuild(int gameId) const;
    void removeGameLastBuild(int gameId);
    std::string getLastBuildVersion(int gameId) const;
    std::string getInstalledBuildVersion(int gameId);
    std::string getBuildInfosOriginVersion(int gameId) const;
    std::string getGameInfosOriginVersion(int gameId);
    std::string getGameLastBuildVersionCode(int gameId) const { return getLastBuildVersion(gameId); }
    std::string getGameLastBuildGrayScaleTags(int gameId) const;
    std::string getGameLastBuildDlcs(int gameId) const;
    std::string getFullDownloadVersionCode(int gameId) const;
    std::string getFullDownloadGrayScaleTags(int gameId) const;
    std::string getFullDownloadDlcs(int gameId) const;
    std::string getGameVersionCode(int gameId) const;
    std::string getGameVersionGrayScaleTags(int gameId) const;
    std::string getGameVersionDlcs(int gameId) const;
    std::string getGameVersionText(int gameId) const;
    std::string getJointDesc(int gameId) const;
    std::string getOriginVersion(int gameId) const;
    // The version map's (update) or the full information's record, whichever matches the
    // installed build.
    DownloadData getDownloadData(int gameId);
    DownloadData getGameVersionRecord(int gameId) const;
    // The whole download information the version record belongs to (protected files, the
    // no-verify size); empty when none was fetched.
    GameDownloadInfoData getGameVersionInfo(int gameId) const;
    bool isShortcutRebuildForced(int gameId) const;
    std::vector<UpdateAction> getVersionUpdateActions(int gameId) const;
    std::vector<UpdateAction> getInstalledBuildUpdateActions(int gameId) const;
    // The files of the game's full (or update) download information; empty when none was fetched.
    // Virtual: tests of the emulator's package check list their own files.
    virtual std::vector<DownloadFileEntry> getDownloadFiles(int gameId, bool forUpdate = false) const;
    std::string getFirstDownloadFileName(int gameId, bool forUpdate = false) const;
    std::string getRunningProcessName(int gameId);
    std::string getRunningProcessPaths(int gameId) const;
    std::string getUninstallProcessName(int gameId) const;
    // The DLC ids to download / to ask the last build for, as a list text "[a,b]".
    std::string getDownloadDlcIds(int gameId);
    std::string getTargetDlcIds(int gameId);
    bool hasInstalledPackage(int gameId);
    std::int64_t getK204NeededSpace(int gameId) const;
    // The bytes a download needs: the game's (DLC id -1, getK204NeededSpace) or the DLC's
    // (DlcModel::getDlcDownloadSize).
    std::int64_t getNeededDownloadSize(int gameId, int dlcId) const;
    bool hasGameDownload(int gameId);
    bool checkForceUninstall(int gameId);
    int getDownloadErrorState(int gameId) const;
    void setDownloadErrorState(int gameId, int state);

    // ---- paths and start ----
    // The default install folder (native separators). `done` (may be empty) gets it once: at
    // once when the folder name is known, else after one detail fetch (empty on failure).
    QString getDefaultInstallPath(int gameId, const std::string &pkgIndex,
                                  std::function<void(QString)> done = {});
    // The install folder's name; separators and control characters become "_", and an empty,
    // blank, "." or ".." name counts as unknown (empty). With a callback: called once, at once
    // when known, else after one detail fetch.
    std::string getInstallDirForGame(int gameId, std::function<void(std::string)> callback = {},
                                     const std::string &pkgIndex = {});
    QStringList getGameStartParams(int gameId);

    // ---- download request ----
    // The question asked before a download when the game has no install folder (the install-path
    // dialog, installed by the application): the folder the player chose and the dialog checked,
    // or empty when the player cancelled or the folder could not be created. GUI thread.
    using InstallPathQuestion = std::function<QString(int gameId)>;
    static void setInstallPathQuestion(InstallPathQuestion question);
    // Makes sure the game has an install folder, asking the question when none is stored and
    // storing the answer, then runs `continuation` (may be empty) on the GUI thread. A cancel or
    // a folder that could not be created runs nothing and emits
    // GameStateModel::sigResetGameStatus(gameId). Any thread.
    void requestDownload(int gameId, std::function<void()> continuation = {});
    // patch_version of game 37's extra_version file.
    QString getExtraPatchVersion();

    // ---- channel and title tests ----
    bool isWebGame(int gameId) const;
    bool isChannelGameNotInstalled(int gameId) const;
    bool isChannelGameUninstalled(int gameId) const { return isChannelGameNotInstalled(gameId); }
    bool isChannelFirstInstall(int gameId) const { return isChannelGameNotInstalled(gameId); }
    bool isPkgGameNotInstalled(int gameId) const;
    bool isChannelVolumeNotInstalled(int gameId) const;
    bool isV63VolumeInstalled(int gameId);
    int resolveV63VolumeGameId(int gameId) const;
    bool allOtherGamesHidden(int gameId) const;
    bool isLastVisibleGame(int gameId) const;

    // ---- session and page state ----
    bool isRolledUp() const { return m_rolledUp; }
    void setRolledUp(bool rolledUp) { m_rolledUp = rolledUp; }
    bool getHideMoreGames() const { return m_hideMoreGames; }
    void setHideMoreGames(bool hide) { m_hideMoreGames = hide; }

    // Set just before a hide-game request that must not update the quick model; the request's
    // handler reads and clears it.
    bool skipQuickModelOnNextHide = false;
    int getGamePageStage() const { return m_gamePageStage; }
    // Emits sigGamePageStageChanged only on a change.
    void setGamePageStage(int stage);
    void setPendingLoginGame(bool clear, int gameId);
    bool isNotPendingLoginGame(int gameId) const;
    void setAutoUpdateMark(int gameId, bool autoUpdate);
    bool isAutoUpdate(int gameId) const;
    bool isQuickAccessTipShown(int gameId) const;
    void setQuickAccessTipShown(int gameId);
    // The one-shot mark that a start command sets just before it asks to restore a hidden game.
    void setCommandRestoreMarker() { m_commandRestoreMarker = true; }
    bool takeCommandRestoreMarker() { return m_commandRestoreMarker.exchange(false); }
    void setLastGameId(int gameId);
    void switchGame(int gameId);
    void switchSceneFromElsewhere(int gameId);
    void gotoStartGameFromElsewhere(int gameId);
    void releaseChannel();
    // Start tickets and launch identities, kept per game by the session and runtime models.
    void setStartTicket(int gameId, const std::string &ticket);
    std::string getStartTicket(int gameId) const;
    void setNuboLaunchIdentity(int gameId, const std::string &identity);
    std::string getNuboLaunchIdentity(int gameId) const;
    void setOwnPlayingApps(std::vector<PlayingApp> apps);
    std::vector<PlayingApp> ownPlayingApps() const;
    void clearQrCodeUuid(int gameId);
    void clearQrCodeLoginCode(int gameId);
    std::string getQrCodeUuid(int gameId) const;
    std::string getQrCodeLoginCode(int gameId) const;
    int getGameDownloadField(int gameId) const;
    SearchTopNData lastSearch() const;
    GameRelateCheckResult gameRelateCheckResult(int gameId) const;
    NetworkProbConfigData getNetworkProbConfig(int gameId) const;
    std::vector<NewsTab> getAppActivityNewsTabs(int gameId) const;
    std::vector<TitledLink> getAppActivityNews(int gameId) const;
    DriftwingServerInfo driftwingServerInfo() const;
    // Reads the Driftwing server file (already decoded); false when it lists no server.
    static bool parseDriftwingServerInfo(const QString &text, DriftwingServerInfo &info);

    // ---- requests ----
    void getInstalledGameListBrief(int force, int focusAppId,
                                   Callback<std::vector<CommonDataType::InstalledGameBrief>> callback);
    // Stores the record (writing game/<id>/GameInfo for an installed game) before the callback.
    void getGameLibraryAppForce(int gameId, int force, Callback<AppInfo> callback);
    void getGameLibraryAppActivityNews(int gameId, Callback<AppActivityNewsData> callback);
    void fetchTouristGame(int gameId, Callback<AppInfo> callback);
    void fetchAppGroup(int gameId, Callback<AppGroupData> callback);
    // The server's download check of one game, with whether its install path is on a solid-state
    // disk.
    void appDownloadCheck(int gameId, bool onSsd,
                          Callback<CommonDataType::AppDownloadCheckItem> callback);
    // The platform check of one game: its entry's platform_update_required, false without one.
    void checkPlatformUpdate(int gameId, Callback<bool> callback);
    void gameRelateCheck(int gameId, Callback<GameRelateCheckData> callback);
    void hideGameOnServer(int gameId, bool hide, Callback<bool> callback);
    void getGameDownloadInfo(MyGames::DownloadGame::Req request,
                             Callback<MyGames::DownloadGame::Res> callback, int flag = 1);
    void getGameBuildInfo(MyGames::GameBuildInfo::Req request,
                          Callback<MyGames::GameBuildInfo::Res> callback);
    // Records each returned build and emits sigBuildInfoUpdated before the callback.
    void getGameLastBuild(MyGames::GameBuildInfo::Req request,
                          Callback<MyGames::GameBuildInfo::Res> callback);
    void getGameUpdateInfo(MyGames::GameUpdateInfo::Req request,
                           Callback<MyGames::GameUpdateInfo::Res> callback);
    void requestGameNetworkProbConfig(int gameId, Callback<MyGames::NetworkProbConfig::Res> callback);
    void getRegLimitStatus(int gameId, Callback<RegLimitStatusData> callback);
    void getStartupTips(int gameId, Callback<std::string> callback);
    // Tells the server that the game's startup tips were shown; the answer is not used.
    void reportStartupTipsShown(int gameId);
    // Fails open: any failure or an empty list gives an entry that may start.
    void startupCheck(int gameId, bool onSsd, Callback<MyGames::StartupCheck::Res> callback);
    // Keeps the reply's record per game and calls back when given.
    void startupGame(int gameId, std::function<void(ModelResult)> callback = {});
    // `packed`: the game id in the low 32 bits, the tick record id in the high 32 bits.
    void appTick(std::int64_t packed, std::function<void(ModelResult)> callback = {});
    void reportGameExit(std::int64_t packed, std::function<void(ModelResult)> callback = {});
    void checkGameOwnership(int gameId, Callback<MyGames::GameOwnership::Res> callback);
    void getFreeGameGoods(int goodsId, Callback<MyGames::GameGoodsFree::Res> callback);
    void getTrialGameGoods(int goodsId, Callback<MyGames::GameGoodsFree::Res> callback);
    void getFreeGameGoodsInAppId(int appId, Callback<MyGames::GameGoodsFreeInAppId::Res> callback);
    void getServerInformation(Callback<MyGames::ServerInfo::Res> callback);
    void searchTopN(const std::string &keyword, Callback<MyGames::Search::Res> callback);
    // Keeps the reply as the tool app's download information (getDownloadData).
    void fetchDownloadToolApp(int toolAppId, Callback<MyGames::DownloadToolApp::Res> callback);
    void removeGameFromCurrentAccount(int gameId);
    void updateDlcRedPoint(int gameId);
    void resetAllGameLibraryApps();
    void checkDownloadLimit(int gameId);
    void reportDownload(MyGames::DownloadReport record);
    void getR418BuildInfo(Callback<MyGames::R418Version::Res> callback);
    void getP731BuildInfo(Callback<MyGames::P731Version::Res> callback);
    void getP731EngineBuildInfo(Callback<MyGames::P731EngineVersion::Res> callback);
    void getDriftwingServerInfo(int ignored, std::function<void(ModelResult)> callback = {});
    void createQrCodeLogin(MyGames::QrCodeLogin::Req request,
                           Callback<MyGames::QrCodeLogin::Res> callback);
    void queryQrCode(MyGames::QrCodeQuery::Req request, Callback<MyGames::QrCodeQuery::Res> callback);
    void getThirdPartyAccount(int gameId, Callback<MyGames::SavedAccount::Res> callback);
    void deleteThirdPartyAccount(MyGames::DeleteAccount::Req request,
                                 std::function<void(ModelResult)> callback);
    void queryTradeOrder(int orderId, Callback<MyGames::Order::Res> callback);
    // Synchronous on the calling thread; true when the reply's res is "correct".
    bool getDNSInfoFromNSTool(std::function<void(DNSFromNSToolData)> callback);
    // Refreshes the Hollin title's server list of game 45, then runs onReady (or emits
    // sigStartGame(gameId, false) without one); on failure resets the game's status.
    void downloadHollinFile(int gameId, std::function<void()> onReady = {});
    // Prepares a game's launch: an app of type 0, or no account at the account SDK, starts at
    // once (sigStartGame(gameId, false)); otherwise the game's ticket is asked for in advance
    // and kept as its start ticket before the start. A refused ticket resets the game's status.
    void preparationOther(int gameId);
    // The Y38 title's start preparation: its account markers, written while they are missing.
    // The launch itself is then prepared by preparationOther.
    void preparationStartY38(int gameId);

signals:
    // ---- the client ----
    void sigExit();
    void sigBeforeExit();
    void sigForceUpgradeFailed();
    void sigGameStart();
    void sigFeedback();
    void sigFeedbackNavigate(int page, QVariantMap params);
    void sigClearPopper();
    void sigClickOutside();
    void sigRetoreFromMin();
    void sigSyncPos(QRect rect);
    void sigFoldFriendList(bool isFold);
    void sigMenuStatus(bool hidden);
    void sigHideDownloadMenu();
    void sigSyncPauseStatus(bool paused);
    void sigReleaseChannel();
    void sigChieldCtrlAction(QString actionKey, QString actionData);
    void sigDialogCallFromWeb(QVariant params);
    void sigDialoCallbackToWeb(QString functionName);
    void sigRequestPay(int gameId, int goodsId, int orderId, QString uri);

    // ---- scenes, pages and the games strip ----
    void sigSwitchGame(int gameId);
    void sigSwitchGameFromPush(int gameId);
    void sigSwitchScene(ui::SceneType type);
    void sigSwitchSceneFromAction(ui::SceneType type);
    void sigSwitchSceneFromElsewhere(ui::SceneType type, int gameId);
    void sigGotoStartGameFromElsewhere(ui::SceneType type, int gameId);
    void sigSwitchToGamePage(int gameId);
    void sigSwitchToOtherPage();
    void sigSimTitleDockAction();
    void sigSimMoreGameAction();
    void sigJumpToHomePage();
    void sigJumpToGameDetailPage(int gameId);
    void sigJumpToDlcDetailPage(int gameId, int dlcId);
    void sigJumpToGameDiscussionPage(QString url);
    void sigOpenGameDetailPageFromSearch(int gameId);
    void sigOpenStoreSearchPage(QString keyword);
    void sigTailGamesMenuSelected(int gameId);
    void sigGamePageStageChanged(int stage);
    void sigRolledUp(bool isUp);
    void sigBeginRolledUpAnimate(bool isUp);
    void sigRollUpGamesBanner(bool isUp = true);
    void sigFlipRollState(int gameId, bool isUp);
    void sigSwitchGameWidgetStatus(bool hide);
    void sigSwitchTitleDockStatus(bool hide);
    void sigContextMenu(int gameId, QPoint globalPos);
    void sigContextMenuAck(int gameId);
    void sigAudioPause(int gameId, bool pause);
    void sigUpdateAudioVolume(int gameId, float level);
    void sigBackgroundVideoPlay(int gameId, bool play);
    void sigT559AnimateMenuClick();
    void sigGameVisible(int gameId, bool visible);
    void sigAnimateClickGame(int gameId);
    void sigWebShowMultiOpenGame(int gameId);
    void sigSwitchV63GameToStart(int gameId, bool isStart);
    void sigStartGameFromWeb(int type, int gameId, QString url, QString params);
    void sigSetQrCodeTipsVisible(int gameId, bool visible);
    void sigShowQrCodeQuestionWindow(int gameId);
    void sigDlcOptionChange(int gameId);
    void sigSelectGameBranch(int appGroupId, int gameId);
    void sigGameBranchSwitched(int appGroupId, int gameId, bool onlyToUpdateWeb);

    // ---- library data ----
    void sigUpdate(int gameId);
    void sigInstalledGame(CommonDataType::InstalledGame game);
    void sigInstalledGameBriefList(std::vector<CommonDataType::InstalledGameBrief> list);
    void sigTouristGame();
    void sigClearTouristGame();
    void sigUpdateAppActivityNews(int gameId);
    void sigBuildInfoUpdated(std::vector<int> gameIds);
    void sigServerInfo(int gameId, QString text);
    void sigFetchAppGroupAck(int appGroupId, bool success);
    void sigFetchGamesAck(bool success);
    void sigFetchGameDetailDelay(int gameId);
    void sigFetchGameDetailErrAck(int gameId);
    void sigFetchGameSizeAck(int gameId);
    void sigRemoveGameFromServer(int gameId, bool success);
    void sigHideGame(bool success, int gameId, int action);
    void sigCheckOwnerShip();
    void sigTrialInfo(int gameId, bool trial);
    void sigThirdPartyAccountExpired(int gameId, bool expired);
    void sigDownloadLimit(int gameId, bool isLimit);
    void sigQrCodeUuid(std::string appId, std::string uuid, int queryInterval);
    void sigQrCodeQuery(int resCode, std::string appId, std::string uuid, int status,
                        std::string loginCode, int gameId);
    void sigHasRemeberAccount(std::string accountId, std::string accountName, std::string iconUrl);

    // ---- requests to the worker thread's game manager, and their answers ----
    void sigFetchGamesBrief();
    void sigFetchGameDetail(int gameId);
    void sigFetchTouristGame(int gameId);
    void sigFetchBranchTouristGame(int gameId);
    void sigFetchAppGroup(int gameId);
    void sigFetchGameSize(int gameId);
    void sigFetchGameResource(int gameId);
    void sigFetchAndDownloadGame(int gameId);
    void sigFetchAndDownloadGameAck(int gameId, bool hasData);
    void sigFetchAndDownloadGameVersion2(int gameId);
    void sigFetchAndDownloadGameAckVersion2(int gameId);
    void sigAppDownloadCheck(int gameId);
    void sigAppDownloadCheckAck(int gameId, CommonDataType::AppDownloadCheckItem item);
    void sigRequestHideGame(int gameId, bool hide);
    void sigAutoBuyGame(int gameId);
    void sigCheckStartupTips(int gameId);
    void sigCheckStartupTipsAck(int gameId, std::string tips);
    void sigCheckStartupCheck(int gameId, bool onSsd);
    void sigCheckStartupCheckAck(int gameId, bool canStartup,
                                 std::vector<CommonDataType::StartupLimitInfo> errorCodes,
                                 CommonDataType::GameLifecycleMonitorConf monitorConf);
    void sigCheckCrossDeviceLogin(int gameId);
    void sigCheckCrossDeviceLoginAck(int gameId);
    void sigCheckPlatformUpdate(int gameId);
    void sigRemindUpdatePlatform(int gameId, bool required);
    void sigCheckPlatformUpdateForAutoUpdate(int gameId);
    void sigRemindUpdatePlatformForAutoUpdate(int gameId, bool required);
    void sigCheckPlatformUpdateOnSwitchGame(int gameId);
    void sigRemindUpdatePlatformOnSwitchGame(int gameId, bool required);
    void sigGameBuildReq(int gameId);
    void sigGameBuildAck(int gameId);
    void sigGameRelateCheck(int gameId);
    void sigGameRelateCheckAck(int gameId);
    void sigCheckGameUpdateReq(int gameId);
    void sigCheckGamePatchReq(int gameId);
    void sigCheckMultiPkgState(int gameId);
    void sigCheckMultiPkgUpdateStage1(int gameId, QString pkgIndex);
    void sigCheckMultiPkgUpdateState2(int gameId, QString pkgIndex);
    void sigSyncMultiPkgUpdate(int gameId, QString pkgIndex, bool update);
    void sigRequestDownloadToolApp(int toolAppId);

    // ---- downloads, installs and starts ----
    void sigUpdateFSMState(int gameId);
    void sigStartEnter(int gameId);
    void sigStartLeave(int gameId);
    void sigStartState(int gameId, bool isStartState);
    void sigGameDownloadStart(int gameId, bool isUpdate);
    void sigGameDownloadProgress(int gameId, int stage, int progress, QString desc);
    // Minutes.
    void sigGameDownloadTimeLeft(int gameId, int timeLeft);
    void sigGameDownloadComplete(int gameId);
    void sigDownloadCheckStatus(int gameId, int status);
    void sigPrepareDownloadPackageInfo(int gameId);
    void sigRequestDownload(int gameId, int isUpdate, int defaultMode);
    void sigSudoVerifyStatus(int gameId, bool enter);
    void sigCancelDownload(int gameId);
    void sigGameShutdown(int gameId, bool isOffline, bool isRemoving);
    void sigUninstalled(int gameId, int gameContentId);
    void sigCancelUninstall(int gameId, int gameContentId);
    void sigStartGame(int gameId, bool isMultiStartGame = false);
    void sigStartTouristGame(int gameId);
    void sigStartGameDetach(int gameId, int processId);
    void sigStartGameShowup(int gameId);
    void simClickGameStartBtn(int gameId);
    void sigStartGameReq(int gameId);
    void sigDownloadGameReq(int gameId, bool half);
    void sigUpdateGameReq(int gameId, bool flag);
    void sigPauseGameReq(int gameId, bool flag);
    void sigCancelCompact(int gameId);
    void sigUninstallReq(int gameId);
    void sigSyncGameState(int gameId, int state);
    void sigDiskSpaceNotEnought(int gameId);
    void sigDiskPermissionNotEnough(int gameId);
    void sigPathLengthExceed(int gameId);
    void sigForceUninstall(int gameId);
    void sigOpenPkgResourceManager(int gameId);
    void sigSwitchDXStatus(bool dx11);

    // ---- the emulator ----
    void sigNuboAppStarting(int gameId);
    void sigNuboSupportHide(int gameId);
    void sigNuboAppInstallFinished(int gameId);
    void sigNuboAppInstallError(int gameId, int errorCode);
    void sigNuboAppLaunchFinished(int gameId);
    void sigNuboAppLaunchError(int gameId, int errorCode);
    void sigNuboAppUninstallFinished(int gameId);
    void sigNuboLaunchPlayerError(int gameId, int errorCode);
    void sigNuboPlayerShutdown(int gameId);
    void sigNuboPlayerRuntimeError(int gameId);
    void sigNuboAppClose(int gameId);
    void sigNuboAppCrash(int gameId);
    void sigNuboNetworkError(int gameId, int errorCode);

private:
    // The name of the package that an install of `pkgIndex` (empty: the current one) writes.
    QString installPackageName(int gameId, const std::string &pkgIndex) const;
    // `path` on a drive with room for the game: when its drive has too little, the one that
    // Util::findSuitableDisk picks, if any. An emulator app stays where the emulator is.
    static QString onDriveWithRoom(int gameId, const QString &packageName, const QString &path);

    // Runs `read` on the game's entry; under the model's lock for the tables, so `read` must
    // only read the record.
    template <class Read>
    auto readEntry(int gameId, Read read) const
        -> std::optional<decltype(read(std::declval<const AppInfo &>()))>;
    template <class T, class Read>
    T entryOr(int gameId, Read read, T fallback = T{}) const
    {
        auto value = readEntry(gameId, read);
        return value ? std::move(*value) : std::move(fallback);
    }
    template <class T>
    T entryField(int gameId, T AppInfo::*member) const
    {
        return entryOr<T>(gameId, [member](const AppInfo &entry) { return entry.*member; });
    }
    template <class T>
    T extendField(int gameId, T GameClientConfig::*member) const
    {
        return entryOr<T>(gameId,
                          [member](const AppInfo &entry) { return entry.extend_data.*member; });
    }
    // The stored "game/<id>/GameInfo" record; a stored record that cannot be read is removed.
    std::optional<AppInfo> storedEntry(int gameId) const;
    const AppInfo *tableEntry(int gameId, bool channelReleased) const;
    bool channelReleased() const;
    // Stores a detail record: in the installed list when the game is in the player's library,
    // else among the details; writes game/<id>/GameInfo for an installed game.
    void storeEntry(const AppInfo &entry);
    std::string nameWithFallbacks(int gameId, const std::string &name) const;
    void refreshName(int gameId, bool saved, std::function<void(std::string)> callback);
    const MultiPkgInfo *currentPackage(const std::vector<MultiPkgInfo> &packages,
                                       const QString &pkgIndex) const;
    std::string packageField(int gameId, std::string MultiPkgInfo::*field);
    bool installedDlcsMatch(int gameId, const std::vector<DlcVersion> &buildDlcs, bool &parsed);

    mutable std::mutex m_mutex;
    std::vector<AppInfo> m_installed;
    std::vector<CommonDataType::InstalledGameBrief> m_brief;
    std::map<int, AppInfo> m_details;
    std::optional<AppInfo> m_touristGame;
    std::map<int, GameDownloadInfoData> m_downloadInfo;
    std::map<int, GameUpdateData> m_updateInfo;
    std::map<int, GameLastBuildItem> m_lastBuilds;
    std::map<int, std::string> m_lastBuildTags; // the grey tags each build was asked with
    std::map<int, AppGroupData> m_appGroups;
    std::map<int, GameItemInfo> m_toolApps;
    std::map<int, int> m_errorStates;
    std::map<int, std::string> m_qrUuids;
    std::map<int, std::string> m_qrCodes;
    std::map<int, AppStartupData> m_startRecords;
    std::map<int, std::string> m_startTickets;
    std::map<int, std::string> m_launchIdentities;
    std::map<int, AppActivityNewsData> m_activityNews;
    std::map<int, NetworkProbConfigData> m_networkProbe;
    std::map<int, GameRelateCheckData> m_checkResults;
    std::vector<PlayingApp> m_ownPlayingApps;
    SearchTopNData m_lastSearch;
    DriftwingServerInfo m_driftwing;
    std::set<int> m_autoUpdateMarks;
    std::set<int> m_quickAccessTipShown;
    int m_pendingLoginGame = 0;
    int m_gamePageStage = 0;

    std::atomic<bool> m_rolledUp{false};
    std::atomic<bool> m_hideMoreGames{false};
    std::atomic<bool> m_commandRestoreMarker{false};
};

template <class Read>
auto MyGamesModel::readEntry(int gameId, Read read) const
    -> std::optional<decltype(read(std::declval<const AppInfo &>()))>
{
    const bool released = channelReleased();
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (const AppInfo *entry = tableEntry(gameId, released))
            return read(*entry);
    }
    if (const auto stored = storedEntry(gameId))
        return read(*stored);
    return std::nullopt;
}
