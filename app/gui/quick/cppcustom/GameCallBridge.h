// The object the K6 title's QML page calls as "gameCallBridge": its way into the client's game
// logic. Queries read the settings store, the game library and the title's model and return plain
// values; requests become model signals that the page's GameUtil or the worker's GameManager
// carry out; the answers come back as this object's signals, which relay the models' own.
//
// It holds no game state beyond two throttles (build requests per package index, 60 s; starts
// per game, 3 s, both on the wall clock of fsm::StateClock). Refused requests only log. The page's
// background widget makes one, with no parent, and keeps it until the process ends. GUI thread.
#pragma once

#include <QMap>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariant>
#include <QVariantMap>

class GameCallBridge : public QObject
{
    Q_OBJECT

public:
    static constexpr double kBuildRequestIntervalSeconds = 60;
    static constexpr double kStartRequestIntervalSeconds = 3;
    static constexpr int kForceUninstallDelayMs = 300;

    GameCallBridge();

signals:
    void gameVisible(int gameId, bool visible);
    void animateClickGame(int gameId);
    void switchPkg(int gameId, QString pkgIdx);
    // The handle is 0 when the start failed.
    void startGameDetach(int gameId, int handle);
    void startGameShowup(int gameId);
    void gameCrash(int gameId, bool flag);
    // Declared for the page; nothing emits it.
    void gameButtonState(int gameId, int state);
    void gameRunningState(int gameId, int state);
    void gameDownloadState(int gameId, int status);
    void gameDownloadError(int errorCode, int gameId);
    void gameUninstalled(int gameId);
    void requestForcePatch(int gameId);
    // The stage is the page's button state.
    void gameProgress(int gameId, int stage, int progress, QString desc);
    void gameFenbaoProgress(int gameId, QString name, qlonglong totalSize, float pct, int stepCur,
                            int stepTotal, bool finish, QString speed);
    void gameUpdateStatus(int gameId, QString pkgIndex, bool update);
    void checkPlatFormUpdateAck(int gameId, bool update);
    void checkVskLoginAck(int gameId, bool success);
    void checkCrossDeviceLoginAck(int gameId);
    // Declared for the page; nothing emits it.
    void gameBuildAck(int gameId);
    void switchDXStatus(bool dx11);
    void userLogged();
    void switchGame(int gameId);
    void selectFolderAccept(int gameId, QString pkgIdx, QString folder);

public:
    // Without a package index, the methods below work on the current package of the K6 title
    // (the package form of its settings keys) and on the game's own keys for other games.
    Q_INVOKABLE void setGameUninstall(int gameId);
    Q_INVOKABLE void clearHalfDownloadFlag(int gameId);
    Q_INVOKABLE QString gameVersionCode(int gameId, QString pkgIdx = QString());
    // Refused without a local version, while the game downloads and within 60 s of the last
    // accepted request for the current package index (whichever game made it).
    Q_INVOKABLE void requestGameBuild(int gameId);
    // Refused when the install folder is missing or empty.
    Q_INVOKABLE void checkGameUpdate(int gameId);
    // After the game closed: a forced patch when the title left its engine-update tag or reports
    // compactable space, else the patch-and-update check.
    Q_INVOKABLE void checkGameEnginePatch(int gameId);
    Q_INVOKABLE void forcePatch(int gameId);
    Q_INVOKABLE void checkGreyControl(int gameId);
    Q_INVOKABLE bool needUpdateGame(int gameId);
    Q_INVOKABLE void setGameInstallPath(int gameId, QString path, QString index = QString());
    Q_INVOKABLE QString gameInstallPath(int gameId, QString index = QString());
    Q_INVOKABLE bool gameHalfDownload(int gameId);
    // The stored path, else the library's default folder; "/" separators either way.
    Q_INVOKABLE QString getDefaultInstallPath(int gameId, QString index = QString());
    Q_INVOKABLE QString gameName(int gameId);
    // True when the game is recorded as installed but its folder is gone or empty.
    Q_INVOKABLE bool forceUninstall(int gameId);
    Q_INVOKABLE void setDX11Enabled(int gameId, bool enabled);
    Q_INVOKABLE bool dx11Enabled(int gameId);
    Q_INVOKABLE void requestLogin();
    // Signed in, or signed in downgraded (the platform sign-in fell back after the account SDK's).
    Q_INVOKABLE bool isUserLogged();
    Q_INVOKABLE void setDlssEnabled(int gameId, bool enabled);
    Q_INVOKABLE bool dlssEnabled(int gameId);
    // The title's ids only, and only while the main window shows the game scene.
    Q_INVOKABLE bool isAllowRequest(int gameId);
    // Refused within 3 s of the game's last accepted start.
    Q_INVOKABLE void startGame(int gameId);
    Q_INVOKABLE void downloadGame(int gameId, bool half);
    Q_INVOKABLE void pauseGame(int gameId, bool pause);
    Q_INVOKABLE void syncGameState(int gameId, int state);
    // 300 ms later, and only when the game is still the last selected one.
    Q_INVOKABLE void forceUninstGame(int gameId);
    Q_INVOKABLE void customUninstGame(int gameId);
    Q_INVOKABLE void checkGameState(int gameId);
    // Asks first (modally); only a confirmation cancels.
    Q_INVOKABLE void cancelCompact(int gameId);
    Q_INVOKABLE void cancelCompactWithoutAck(int gameId);
    Q_INVOKABLE void diskSpaceNotEnough(int gameId);
    Q_INVOKABLE void diskPermissionNotEnough(int gameId);
    Q_INVOKABLE void pathLengthExceed(int gameId);
    // False only on the first call for a game, which marks it.
    Q_INVOKABLE bool existDownloadTip(int gameId);
    // One package of the game's list installed (or half downloaded) is enough.
    Q_INVOKABLE bool isAllPkgInstalled(int gameId);
    Q_INVOKABLE bool isHalfDownload(int gameId);
    Q_INVOKABLE bool isInstalled(int gameId);
    Q_INVOKABLE bool isInstallFinish(int gameId);
    Q_INVOKABLE bool isAllPkgInstallFinish(int gameId);
    Q_INVOKABLE bool isGameFolderEmpty(int gameId);
    Q_INVOKABLE QString gamePatchVersion();
    // One map per package of the game's list: "desc", "rmd" (the recommended level's position),
    // "state", "xsize", "installed_desc", "pkgIndex", "downloaded".
    Q_INVOKABLE QVariant gameMultiPkgInfo(int gameId);
    Q_INVOKABLE QString gameCurrentPkgIndex(int gameId);
    Q_INVOKABLE void setGameCurrentPkgIndex(int gameId, QString index);
    Q_INVOKABLE QString gameHardwareRequirement(int gameId);
    // Opens the title's electronic agreement in the system's browser.
    Q_INVOKABLE void openGameAgreement();
    // The agreement page: the agreement service's template page, whose "data" query is the
    // percent-encoded Base64 of the title's code, channel and platform as compact JSON.
    static QUrl gameAgreementUrl();
    Q_INVOKABLE void checkPlatformUpdate(int gameId);
    // The cross-device check when the account SDK holds an account, else the SDK's sign-in.
    Q_INVOKABLE void checkVarskLogin(int gameId);
    Q_INVOKABLE void checkCrossDeviceLogin(int gameId);
    // The title's resource-package names by key; the argument is not used.
    Q_INVOKABLE QVariantMap fenbaoDisplayNames(int gameId = 0);
    // Always for the K6 title, whichever game the page shows.
    Q_INVOKABLE void openPkgResourceManager();
    // Whether the package's install folder holds the patcher's resource-package sizes; false
    // without a folder (the disk is not asked).
    Q_INVOKABLE bool hasFenbaoSizesTag(int gameId, QString pkgIndex = QString());
    // Returns at once; the folder picker runs next and a chosen folder arrives as
    // selectFolderAccept. A cancel emits nothing.
    Q_INVOKABLE void chooseFolder(int gameId, QString pkgIdx, QString defaultFolder);

    void onConfirmCancelCompact(int gameId);
    // A true flag passes; a false one is replaced by the package's compaction test.
    void onGameUpdateStatus(int gameId, QString pkgIndex, bool update);
    // Whether the package's "LocalData/Patch/CanCompactSize.tag" names at least 6 GiB.
    bool checkMpkStatus(int gameId, QString pkgIndex);

private:
    void connectModels();
    static double nowSeconds();

    QMap<QString, double> m_buildRequestTimes;
    QMap<int, double> m_startRequestTimes;
};
