// The worker thread's game manager: it carries out the game library's requests by signal and
// answers through the library's signals.
//
// Lives on the worker thread; connectSignals connects the library's request signals to its slots
// with queued connections. A slot calls the library's request wrapper (the web request may start
// on the worker thread); the completion, and so every answer signal, runs on the GUI thread.
#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>

#include <functional>

class GameManager : public QObject
{
    Q_OBJECT

public:
    // `focusAppId`: the game the client was started for (0 without one); the brief-list fetch
    // names it.
    explicit GameManager(int focusAppId = 0);

    void connectSignals();

    // Milliseconds on a steady clock; tests replace it.
    using Clock = std::function<qint64()>;
    void setClock(Clock clock);

public slots:
    void onCheckStartupTips(int gameId);
    void onCheckStartupCheck(int gameId, bool onSsd);
    void onCheckPlatformUpdate(int gameId);
    void onCheckPlatformUpdateForAutoUpdate(int gameId);
    void onCheckPlatformUpdateOnSwitchGame(int gameId);
    // The cross-device check of a game start: the signed-in user's online status in the game
    // (FriendListModel::requestOnlineStatus), answered by the friends model.
    void onCheckCrossDeviceLogin(int gameId);
    void onGameBuildReq(int gameId);
    void onGameRelateCheck(int gameId);
    void onFetchGamesBrief();
    void onFetchGameDetail(int gameId);
    void onFetchTouristGame(int gameId);
    void onFetchBranchTouristGame(int gameId);
    void onFetchAppGroup(int gameId);
    void onAppDownloadCheck(int gameId);
    void onRequestHideGame(int gameId, bool hide);
    void onAutoBuyGame(int gameId);
    // The player saw these push pop-ups: the server marks them shown.
    void onPushRead(const QList<int> &msgIds);

    // ---- downloads ----
    // A game's download: while it downloads, only the game's state is reset; otherwise a running
    // patcher check stops, the emulator and update flags are stored and the game starts (a
    // patcher game through its patcher run of `type`, with its check flag, once the patcher is in
    // its folder).
    void onDownloadGame(int gameId, bool update, int type, bool checkOnly);
    // A tool app's download: while it downloads, only the app's state is reset.
    void onDownloadToolApp(int appId);

    // ---- the games' own patchers ----
    // Each gives up with a log line while the game downloads or when the game's selected package
    // is no longer `pkgIdx`; otherwise it stops a running patcher check and sets the game's
    // UpdateFlag before the run. Run or dropped, the T559 title forgets the package's server
    // patch MD5.
    void onCheckPatchAndUpdate(int gameId, QString pkgIdx);
    void onDiskCompact(int gameId, QString pkgIdx);
    void onForcePatch(int gameId, QString pkgIdx);
    // A patcher run with its check flag; gives up while the game downloads.
    void onCheckGamePatch(int gameId, QString pkgIdx);
    // The first stage of the selected package's update check: gives up without an installed
    // version, while the game is busy with a download or update, or when the package was checked
    // less than a minute ago; otherwise asks the game's page for the second stage.
    void onCheckMultiPkgState(int gameId);
    void onCheckMultiPkgUpdateStage2(int gameId, QString pkgIdx);
    // An update check of the selected package, unless the game is busy with a download or update.
    void onCheckGameUpdateReq(int gameId);

    // ---- checks and repairs ----
    // The protected-file check.
    void onRequestCheckValidaty(int gameId);
    // The crash check, once the download info is fetched and the after-repair paths removed; a
    // failed fetch resets the game's state.
    void onRequestCrashRepairGame(int gameId);
    // The repair after an MD5 verification, with aria2 when the game's classic-repair flag is
    // set, else through the downloader program.
    void onRequestRepairGame(int gameId, int gameContentId);
    // The repair after a failed protected-file check, once the download info is fetched; a
    // failed fetch resets the game's state.
    void onRequestRepairGameV2(int gameId);
    // The MD5 verification, once the download info is fetched and the after-repair paths
    // removed; a failed fetch is only logged.
    void onRequestVerifyGame(int gameId, int gameContentId);

    // ---- the game process model's requests, forwarded from the worker thread ----
    void onFetchAndDownloadGameReq(int gameId);
    void onFetchGameResourceReq(int gameId);
    void onFetchGameSize(int gameId);
    // The download models live on the GUI thread: these two run there.
    void onCancelDownload(int gameId);
    void onLogoutConfirm();

    // ---- the T559 title ----
    // The title's patch check (MyGamesModel::sigCheckGamePatchReq).
    void onCheckGamePatchReq(int gameId);
    // The roll-out configuration (T559Model::sigUpdateGreyControl).
    void onUpdateGreyControl(int gameId);
    // The title page's platform check (T559Model::sigCheckPlatformUpdate), answered with
    // T559Model::sigCheckPlatformUpdateAck: false when the check fails or lists no entry for the
    // game.
    void onT559CheckPlatformUpdate(int gameId);

    // ---- the K204 title ----
    // The GPU configuration of the edition of `game` (an edition's game id; others are edition 0).
    void onGPUConfig(int game);

private:
    void connectK204Signals();
    // A patcher game without its patcher: the regular download of its content (which holds the
    // patcher) after its download info; the completed download hands the game to its patcher. A
    // failed info request resets the game's state.
    void downloadPatcherGameContent(int gameId);
    // The game process model's fetch-and-download and download requests and the T559 title's
    // signals.
    void connectGameRuntimeSignals();
    void fetchBrief();
    // The shared guard of the three package-bound patcher requests: true when the run may go on
    // (the game stopped its patcher check and has its UpdateFlag set).
    bool preparePackagePatch(const char *slot, int gameId, const QString &pkgIdx);

    const int m_focusAppId;
    Clock m_clock;
    // When each (game, package) was last checked for an update, on m_clock.
    QHash<QPair<int, QString>, qint64> m_lastMultiPkgCheck;
};
