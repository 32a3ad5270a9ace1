// The model that downloads, installs and updates the regular games of the library: one engine per
// game, chosen and started here, its reports relayed to the game's pages and state machine, and a
// finished download handed to the install completion.
//
// Its sources are split by feature (GameRegularModel<Feature>.cpp); each feature keeps its members
// in its own block below.
#pragma once

#include "DownloaderFactory.h"
#include "RegularDownloadModel.h"
#include "ScriptThreads.h"

#include <QMap>
#include <QMutex>
#include <QSet>
#include <QString>
#include <QStringList>

class GameRegularModel : public RegularDownloadModel
{
    Q_OBJECT

public:
    static constexpr int kModelId = 5;

    // The games that update themselves through their own patcher (36, 37 and 49).
    static bool isPatcherGame(int gameId);
    // Whether the game's patcher program lies in its install folder. A first download brings it
    // with the game's content.
    static bool hasPatcher(int gameId);

    void init() override;

    // ---- orchestration ----

    // Chooses the game's engine, keeps the version bookkeeping and starts it. From another thread
    // the start is posted to the model's thread. A game whose engine is running or paused is left
    // alone; any other engine of the game is removed first.
    virtual void startDownloader(int gameId);
    void suspendDownload(int gameId);
    void resumeFromSuspendDownload(int gameId);
    bool isDownloadSuspended(int gameId);
    // Cancels the game's engine: status 12 at once, the engine removed 1000 ms later. An install
    // script of the game that still runs is ended with its process group (status 12 too when no
    // engine is left), and its outcome is not reported.
    void cancelDownload(int gameId);
    // Cancels and removes the engine only while it runs a patcher check.
    void stopDownloader(int gameId);
    // Ends the engine's process and removes the engine.
    void killGameDownloader(int gameId);
    void alertGame(int gameId, int action);
    bool hasDownloader() const;
    QString currentPackage(int gameId);
    // The space the game needs: what the downloader program reported missing, else the size of
    // its download data; remainingGameSize leaves out the part already downloaded.
    qint64 gameSize(int gameId);
    qint64 remainingGameSize(int gameId);
    // The channel passed with the game's installs and reports.
    QString getGameChannel(int gameId);
    // Ends the game's running processes in its install folder; returns the game's
    // need_admin_permission flag (true: nothing was ended).
    bool killRunningGameProcesses(int gameId);
    // Whether the uninstall flow asks the web API for the game's information first.
    bool needsGameInfoForUninstall(int gameId);

    // ---- relay ----

    // The one follow-up of a completed download, the first that applies: the install script, the
    // first patcher update of 36 and 49, the patcher update of 37, the DirectX (and runtime)
    // install of the channel table's games, the DirectX setup, the after-update actions, else the
    // install's success.
    enum class CompletionStep {
        ScriptInstall,
        FirstPatcherInstall,
        PatcherUpdate,
        InstallDx,
        InstallDxAndVc,
        ProcessDirectX,
        AfterUpdate,
        InstallSuccess,
    };
    struct CompletionRoute
    {
        CompletionStep step;
        QString channel; // the channel table's text of InstallDx and InstallDxAndVc
    };
    CompletionRoute completionRoute(int gameId);

    // ---- patcher runs (games 36, 37 and 49) ----
    // Each run first drops the game's engine, then starts the game's patcher in its mode through
    // the installed factory. From another thread a run is posted to the model's thread. A game
    // without a patcher ends at once through the run's exit report.

    // Only-check runs; the result goes to checkUpdateComplete (MyGamesModel::sigSyncMultiPkgUpdate)
    // or to checkAutoUpdateComplete, which starts forcePatch when an update is available.
    void checkUpdate(int gameId, const QString &pkgIndex);
    void checkPatchAndUpdate(int gameId, const QString &pkgIndex);
    // commonUpdate(gameId, 0, true).
    void checkPatch(int gameId, const QString &pkgIndex);
    // The "k6_start_patch" event, then commonUpdate(gameId, 0, false).
    void forcePatch(int gameId, const QString &pkgIndex);
    // An update run, with the patcher's check flag when checkOnly is set. type 1 completes a first
    // installation (commonDownloadComplete), any other type is an update
    // (commonDownloadCompleteVersion2).
    void commonUpdate(int gameId, int type, bool checkOnly);
    void diskCompact(int gameId, const QString &pkgIndex);
    // Asks the game's patcher to stop compacting (message type 5); the engine stays.
    void cancelCompact(int gameId);
    // True while the game is busy with a download, update or compaction. A check run is cancelled
    // (on the model's thread) and counts as not busy; its entry stays until the game's next run.
    // Safe from any thread.
    bool checkUpdateStatus(int gameId);

signals:
    void sigProcessDirectXDone(int gameId);
    void sigDxInstallFinish(int gameId, quint32 code);
    void sigVCRuntimeDllInstallFinish(int gameId, quint32 code);
    void sigSyncFenbaoState(int gameId, QString name, qint64 totalSize, float pct, int stepCur,
                            int stepTotal, bool finish, QString speed);
    void sigDownloadVerifyProgress(int gameId, float progress);

public slots:
    // ---- relay ----
    void downloadHeadProgress(int gameId, int percent, QString currentSize, QString totalSize,
                              QString speed, QString downloadStatus);
    // At 100 the desktop shortcut and the service's install drop file follow (not for game 101,
    // an emulator game, nor, the drop file, for an app group's other members).
    void installProgress(int gameId, int percent) override;
    void downloadComplete(int gameId) override;
    void downloadStart(int gameId) override;
    void downloadRequiredComplete(int gameId);
    void onExit(int errorCode, QStringList collect, int gameId, int gameContentId) override;
    void getDownloadData(int gameId);

    // ---- patcher runs ----
    void checkUpdateComplete(int gameId, QString pkgIndex, bool update);
    void checkAutoUpdateComplete(int gameId, QString pkgIndex, bool update);
    void commonDownloadComplete(int gameId);
    void commonDownloadCompleteVersion2(int gameId);
    void updateStart(int gameId);
    void downloadCompact(int gameId);
    void downloadCleanup(int gameId);
    void onUpdateExit(int errorCode, QStringList collect, int gameId, int gameContentId);
    void onAlert(int gameId, QString title, QString content, int type);
    void onCheckComplete(int gameId);

private slots:
    // A silent-install process that carries the property "GID" finished.
    void onFinished(int code);

protected:
    const char *logTag() const override { return ""; }

private:
    // ---- orchestration ----
    void startB27Downloader(int gameId);
    void startB27FirstPackageDownloader(int gameId);
    void startAriaDownloader(int gameId);
    void keepVersionBookkeeping(int gameId);
    // Makes, connects, registers and starts a downloader-program engine.
    void launchFRDownloader(int gameId, DownloaderFactory::FRVariant variant,
                            const DownloaderFactory::FRJob &job);
    // The install path of a first install; built from the default game path and stored when the
    // game has none.
    QString firstInstallPath(int gameId);

    // ---- relay ----
    void runCompletion(int gameId, const CompletionRoute &route);

    // ---- patcher runs ----
    using CheckTarget = void (GameRegularModel::*)(int, QString, bool);
    // Set-up shared by every run: download type 3, the game's engine dropped, a patcher engine for
    // the game's install folder in `mode`; null without a factory.
    AbstractDownloader *createPatcher(int gameId, DownloaderFactory::PatcherMode mode);
    // Starts the engine, then registers it and clears the game's missing-space record.
    void startPatcher(int gameId, AbstractDownloader *engine);
    // The connections of an update or compaction run; withPackages adds the required-resources
    // and sub-package reports of an update.
    void connectPatcherRun(int gameId, AbstractDownloader *engine, bool withPackages);
    void runPatcherCheck(int gameId, const QString &pkgIndex, CheckTarget target);
    void sendT559PatchFinishEvents();
    // UpdateOnceFlag and the download time of a completed run.
    void recordPatcherCompletion(int gameId);

    // The games whose patcher start is in progress; an exit reported meanwhile is a failed start.
    QSet<int> m_startingPatchers;

    QMap<int, qint64> m_needSpaceSize;
    // Held by the finish step of the prerequisite and after-update installs for its whole run.
    QMutex m_mutex;

    // ---- install completion and after-update actions ----
public:
    // DirectX setup of a first install, unless the client's channel starts with `channel`; with
    // the UpdateFlag set the after-update actions run instead. Ends in onInstallSuccess.
    void installDx(int gameId, const QString &channel);
    // DirectX setup of a first install and the runtime installer when the runtime is missing,
    // unless the client's channel starts with `channel`. Ends in onInstallSuccess once both
    // finished.
    void installDxAndVc(int gameId, const QString &channel);
    // Counts a finished prerequisite or after-update installer; the last one of the current
    // completion calls onInstallSuccess. The code is only logged.
    void onPreReqInstallFinish(int gameId, quint32 code);
    // The DLL names that the cabinets of the game's dx folder install (the built-in table).
    QStringList requiredDirectX(int gameId);
    // Whether every DLL of requiredDirectX is in the system folder; false without the folder.
    bool meetDirectX(int gameId);
    // Runs the game's DirectX setup, then onProcessDirectXDone.
    void processDirectX(int gameId);
    // Records the install folder in the script's registry value and runs the install script with
    // its children on a thread of their own, then onScriptInstallFinished. The client's exit
    // (MyGamesModel::sigBeforeExit) ends the scripts still running and reports nothing for them.
    void processScriptInstall(int gameId);
    // What a start reports, for a download and an update alike: the debug line with an engine,
    // the scene (2 for an update of the installed build, else 1), the half-download flag and the
    // start event. The scene, or 0 when the registry is gone.
    int recordDownloadStart(int gameId);
    // Creates (op 1) or removes when empty (op 3) the folders of the directories list below the
    // install folder; nothing without an install folder. Failures are logged only.
    void checkCreateNewDirectoies(int gameId);
    // Removes game 38's temp folder.
    void deleteTempDir(int gameId);
    // The size text of the game's last progress report; " 0 MB" without one.
    QString getLastDownloadSize(int gameId) const;
    // The update's installers (type 2, admin_required), then onInstallSuccess once all finished.
    void afterUpdate(int gameId);
    // Runs one after-update installer, `path` below the install folder; its finish arrives as
    // sigAfterUpdateActionFinish (10004 refused, 10005 not found or refused by the check).
    void afterUpdateHandle(int gameId, bool adminRequired, const QString &path);
    // Deletes the installed build's after-update paths (type 1, scene 2) below the install folder.
    void checkAfterUpdateActions(int gameId);
    // How long an installer is waited for before it counts as still running (259); 60000 ms.
    void setInstallerWaitMs(int ms);

private slots:
    void onProcessDirectXDone(int gameId);
    void onInstallSuccess(int gameId);
    void onScriptInstallFinished(int gameId, bool ok);

private:
    struct InstallerTask;
    static const InstallerTask kDxSetupTask;
    static const InstallerTask kVcRuntimeTask;
    static const InstallerTask kUpdateSetupTask;
    using InstallerFinish = void (*)(GameRegularModel &model, int gameId, quint32 code);

    void connectInstallCompletion();
    void dxInstall(int gameId);
    void vcRuntimeDllInstall(int gameId);
    // Checks and runs `program` on the thread pool, then `finish` with its code on the model's
    // thread while the model lives.
    void runInstaller(int gameId, const QString &program, const InstallerTask &task,
                      InstallerFinish finish);

    QMap<int, int> m_preReqPending;
    QMap<int, int> m_preReqFinished;
    QMap<int, QString> m_scriptPath;
    QMap<int, QStringList> m_scriptArgs;
    ScriptThreads m_scripts;
    int m_installerWaitMs = 60000;

    // ---- files left in the game's folder at install ----
public:
    // The sub-channel, one line, into each type-1 write_local_file entry of the install script.
    void writeLocalFile(int gameId);
    // The current package's content_index into the R418 title's start-parameter file.
    void writeR418StartParam(int gameId);
    // The Y38 title's two account markers, each only while it is missing.
    void writeY38MarkerFileIfNeeded(int gameId);
    // "sdkuid:<uid>;accountname:<name>" while signed in, else "zorvagames".
    QString getY38MarkerPlaintext(int gameId);
    // The client's localIpcSetting.json into the game's local_ipc_setting_path, unless there.
    void copyLocalIpcSettingIfNeeded(int gameId);

    // ---- desktop shortcut and the service's drop files ----
public:
    // Builds the shortcut; with `checkExist`, an installed game's is rebuilt only when its
    // version record asks for it.
    void createDesktopShortcut(int gameId, bool checkExist);
    void createDesktopShortcutDefault(int gameId);
    // <drop folder>/<id>/install (JSON) and <drop folder>/<id>/uninstall; an existing file is
    // a request the service has not handled yet and stays as it is.
    void createInstallFileForServer(int gameId);
    void createUninstallFileForServer(int gameId);
    // Games 1 and 81 with both volumes installed: they share one shortcut.
    bool isV63PairInstalled(int gameId);

    // ---- uninstall ----
public:
    // Runs the game's recorded uninstaller, or removes the game's files itself; always leaves
    // the uninstall drop file. False when the uninstaller failed or a whole-folder removal was
    // refused.
    bool uninstallGame(int gameId);
    void removeShortcuts(int gameId);
    void removePatchFiles(int gameId, const QString &version);
    void removeInstalledFiles(int gameId, const QString &version);

private:
    bool removeGameByClient(int gameId);
    // Closes the game's processes, then removes its listed files or its whole folder.
    void removeInstallation(int gameId, const QString &install, bool listed);
    bool runGameUninstaller(int gameId, const QString &uninstaller);
};
