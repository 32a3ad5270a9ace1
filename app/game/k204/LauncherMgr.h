// The K204 title's pipeline manager, one per edition, living on the client's worker thread. It
// owns the edition's numbered states, switches between them, ticks them every 100 ms, turns the
// requests of the title's pages (signals of the edition's K204Model) into state changes and sends
// every result back out as a signal of that model. It also speaks with the running title over
// the bus and hears the extractor that the install-while-downloading worker started.
#pragma once

#include "K204ErrorHandler.h"
#include "WindowBus.h"
#include "state/StateHost.h"
#include "worker/ExtractorReports.h"

#include <QByteArray>
#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

class K204Model;
class QTimer;
class StateBase;

class LauncherMgr : public QObject, public StateHost
{
    Q_OBJECT

public:
    // How long a text to the running title may wait for its window: a send without a limit
    // would let a hung title freeze the client.
    static constexpr uint kSendTimeoutMs = 2000;
    // The extractor's message: lParam kExtractorProgress carries the percent × 100 in wParam,
    // any other lParam is a status with wParam as its value.
    static constexpr UINT kExtractorMessage = 0x8400;
    static constexpr LPARAM kExtractorProgress = 10;

    // The manager of an edition (0 to 3; anything else is edition 0): K204Mgr::instance() and
    // its siblings. Any thread.
    static LauncherMgr *instanceOf(int edition);
    ~LauncherMgr() override;

    int edition() const override { return m_edition; }
    int gameId() const;

    // State switching; worker thread.
    void enter(int id);
    void finish(StateBase *state, int nextId) override;
    void fail(StateBase *state, int code, const QString &msg, const QString &detail) override;
    // enter(id) on the manager's thread: at once when called there, queued otherwise (a manager
    // first used before the worker thread existed may still live elsewhere). Any thread.
    void enterOnOwnThread(int id);
    // The same, returning once the state was entered: for the GUI thread's callers, whose next
    // step needs it (the idle state before a start). Never from a thread the manager waits for.
    void enterOnOwnThreadAndWait(int id);
    // The current state and the install-sync state beside it; null when none. Worker thread.
    StateBase *currentState() const { return m_currentState; }
    StateBase *installSyncState() const override { return m_installSyncState; }
    // A new state object for the id (0 or an unknown id: the idle state).
    StateBase *createState(int id);
    // Whether the state is the current one or the install-sync state beside it, and has not
    // been left. A left state acts only on what ends its workers; its other results never finish
    // or fail the pipeline.
    bool isActive(const StateBase *state) const override;
    // The interface text of an error code, %1 filled with `detail`; empty for codes without one.
    static QString errorText(int code, const QString &detail = {});

    // Queries; any thread.
    int currentStateId() const { return m_currentStateId; }
    bool isIdle() const { return m_currentStateId == 0; }
    bool isPatchingOrExtendDownloading() const;
    bool isDownloadingOrVerifying() const;
    bool isSyncInstalling() const;

    // Ends every process whose image is the title client under the install folder.
    void killGame();
    // killGame on the manager's thread, returning once the processes are gone: for the GUI
    // thread's callers, whose next step removes or leaves the folder.
    void killGameAndWait();
    // The title client under the edition's install folder, with native separators.
    QString gameClientPath() const;
    // Whether `pid` runs the edition's title: "Client\Binaries\Win64\tarnfell.exe" or
    // "...\Client.exe" under its install folder. The title's texts are taken from no one else.
    bool isTitleProcess(quint32 pid) const;

    // Sends an 8-bit text to the running title's window as WM_SETTEXT (wParam 0), logged as
    // "send to game:{}". A title that does not answer within kSendTimeoutMs releases the client:
    // false, with the bus's last error 1460.
    bool sendToGame(const QByteArray &text);
    // Game command N ("send_message_to_game;N"), with "|value" when given.
    bool sendGameCommand(int command, const QString &value = {}, bool logged = true);
    // The window the title and the extractor report to, as their command lines name it:
    // edition 0 the main window, editions 1 to 3 their own message window (created on the GUI
    // thread when it does not exist yet; 0 until then). Any thread.
    HWND getMessageWindow() const override;
    // GUI thread. A title text's first field names the title's window until the manager knows
    // it: "send_message_to_launcher@<handle>". Learns it (and sends the download limit when one
    // is on), or reports a text that names none; gives the field without "@<handle>".
    QString learnGameWindow(const QString &text, const QString &head);
    // Connects the model to the manager (once per model object); the manager also connects a new
    // model of its edition when it next uses it or ticks. Any thread.
    void attachModel(K204Model *model);

    // The extractor that the install-while-downloading worker runs (0: none): its reports are
    // heard from that process only and handed to `reports`. Any thread.
    void setExtractor(quint32 pid, std::weak_ptr<ExtractorReports> reports) override;
    bool isExtractorProcess(quint32 pid) const;

    // The player (or a worker object) started the pipeline from the title's button: the next
    // completion switches the button to state 2.
    void setInitFlag(bool pending) { m_buttonPending = pending; }
    bool initFlag() const { return m_buttonPending; }

    // The download state tells whether its download runs.
    void setDownloadActive(bool active) override { m_downloadActive = active; }

    // Operations of the states; worker thread.
    void notifyDLPrepareInit() override;
    void notifyExtendDownloadInit() override;
    void notifyPatchInit() override;
    void notifyDownloadFail() override;
    void notifyPatchFailCode() override;
    void onPatchCrashTimeout() override;
    void onExtendGameExit() override;
    void updateProgress(float progress, float percent, const QString &text) override;
    void updateSpeed(const QString &text) override;
    void updateInstallSyncDesc(float value, const QString &text) override;
    void onDownloadJobEnd(int finished) override;
    void onDownloadComplete() override;
    void startInstallSync() override;
    void finishInstallSyncToExtend() override;
    void onInstallSyncFilesFail(StateBase *state, const QStringList &files);
    void onDlVerifyFail(StateBase *state, int code, const QString &msg, const QString &files) override;
    void onInstallSizeFail(StateBase *state, int code, const QString &msg, const QString &file) override;
    void onInstallSyncQuitFinish() override;
    // A state reports that all its workers have quit.
    void onWorkerQuitFinish(StateBase *state) override;
    void requestStartGame();
    void startCheckMd5Thread(bool enterNext);
    void writeLauncherPathToGameConfig();
    void sendSpeedLimitToGame();
    void recheckSpeedLimit(int count);
    // The patch worker jumps to the step that ends the title client, refreshes the engine files
    // and restarts the client in patch mode; nothing unless the patch state is current.
    void setPatchOnlyOfPatchState();

    // The running title's window; 0 while unknown.
    std::atomic<HWND> gameWindow{0};
    // 3 while a download runs or was resumed, 6 while paused, 10 after a cancel or a stop.
    std::atomic<int> downloadAction{2};
    // The extractor's last progress in percent.
    std::atomic<float> installProgress{0};
    float extractorProgress() const override { return installProgress; }

public slots:
    void onRepairFinishSlot(int exitCode);
    // The control states' results; a state that is no longer current moves nothing.
    void onInitDataFail(StateBase *state) override;
    void onInitDataFinish(StateBase *state) override;
    void onSelfUpdateStateSlot(StateBase *state) override;
    void onJudgeInstallFinish(StateBase *state, int result) override;
    void onGameButtonAction();
    void onPauseOrContinueDownload(bool paused);
    void onGameUpdate();
    void onGameCrash();
    void onStartPatchSlot();
    void onGamePatchOnly();
    void onPatchCompleteSlot() override;
    void onPatchFailSlot(const QString &desc);
    void onPatchRetrySlot(const QString &desc);
    void onMainPanelShowSlot();
    void onSkipSelfUpdateSlot();
    void onEnterExtendDownloadSlot();
    void onSpeedLimitChangeSlot(int speed);
    void onStartDlVerifySlot();
    void onStartDownloadSlot();
    void continueDownload();
    void onPauseDownloadSlot();
    void onCancelDownloadSlot(bool isOnDowngradeMode);
    void onLogoutCancelDownloadSlot();
    void onSearchGamePatchSlot();
    void onExtendDownloadMsgSlot(const QString &msg);
    void onPatchDownloadMsgSlot(const QString &msg);
    void onPatchSlot(const QString &msg);
    void onExtendDownloadFromGameSlot(const QString &msg);
    void onCheckTimeOutSlot();
    void onExtendDownloadCompleteSlot();
    void onFailureHandle(bool cancel, int code);
    void onInstall7zProgressSlot(int value, quint32 senderPid);
    void onInstall7zStatusSlot(int status, int wparam, quint32 senderPid);

protected:
    explicit LauncherMgr(int edition);

private:
    // The tests' support puts a process-lived manager back as it was made, between cases.
    friend class LauncherMgrReset;

private slots:
    void onQueryDownloadSpeedLimited();
    void onLimitDownloadSpeed(bool isLimited, int speed);

private:
    enum class Parser { Patch, PatchDownload, ExtendDownload };

    void tick();
    // Runs `step` on the manager's thread and returns when it has run: at once when called
    // there, blocking queued otherwise.
    void runOnOwnThreadAndWait(const std::function<void()> &step);
    // The text to the title's window, unlogged.
    bool sendText(const QByteArray &text);
    // The edition's model, connected to the manager when it is a new one.
    std::shared_ptr<K204Model> model();
    // Back to idle; frees the button of a check that only looked for updates, or of the action that
    // waited for it (true).
    bool enterIdleAndFreeButton(const std::shared_ptr<K204Model> &title);
    // Moves the manager to the client's worker thread once there is one.
    bool settleThread();
    // Whether the state's `result` may move the pipeline; a left state's is logged and reported
    // ("<state> <result> after leave<details>") and goes no further.
    bool actsOn(const StateBase *state, const QString &result, const QString &details);
    // Deletes the state at the next tick: a state may end itself from inside its own call.
    void retire(StateBase *state);
    void connectModel();
    // Detaches the install-sync state (left first when `leave`) and deletes it.
    void dropInstallSyncState(bool leave);
    // Swaps a state pointer under the state lock; the old object is the caller's to delete.
    StateBase *exchangeState(StateBase *&slot, StateBase *state);
    void report(const QString &subType, const QString &text, const QString &state = {},
                int index = 0, const QString &reason = {});
    void parseTitlePayload(Parser parser, const QString &payload);
    void pauseBranch();
    // Pause, continue and cancel before the first enter: pause and continue are logged and
    // ignored.
    bool startedOnce(const char *operation) const;

    const int m_edition;
    bool m_cancelRequested = false;
    QTimer *m_tickTimer;
    int m_judgeResult = 0;
    mutable QMutex m_stateLock; // guards the state pointers against the queries of other threads
    StateBase *m_currentState = nullptr;
    // Left states whose workers have not quit yet; each is ticked until it reports quit.
    std::vector<StateBase *> m_leftStates;
    StateBase *m_installSyncState = nullptr;
    std::vector<StateBase *> m_retired;
    QPointer<K204Model> m_attachedModel;
    std::atomic<int> m_currentStateId{0};
    bool m_patchAlive = false;
    std::atomic<bool> m_buttonPending{true};
    std::atomic<bool> m_downloadActive{false};
    int m_lastPatchCode = 0;
    K204ErrorHandler m_errorHandler;
    QMutex m_speedLock;
    qint64 m_currentSpeed = 0;
    QString m_pausedText;
    bool m_extendRouting = false;
    mutable QMutex m_extractorLock; // guards the two below
    quint32 m_extractorPid = 0;
    std::weak_ptr<ExtractorReports> m_extractorReports;
};

// The four editions' managers: each created on first use, moved to the client's worker thread
// and kept for the process's lifetime; editions 1 to 3 also have their message window made on
// the GUI thread. Any thread.
class K204Mgr : public LauncherMgr
{
public:
    static LauncherMgr *instance();

private:
    K204Mgr() : LauncherMgr(0) {}
};

class K204PTRMgr : public LauncherMgr
{
public:
    static LauncherMgr *instance();

private:
    K204PTRMgr() : LauncherMgr(1) {}
};

class K204OctMgr : public LauncherMgr
{
public:
    static LauncherMgr *instance();

private:
    K204OctMgr() : LauncherMgr(2) {}
};

class K204TwoMgr : public LauncherMgr
{
public:
    static LauncherMgr *instance();

private:
    K204TwoMgr() : LauncherMgr(3) {}
};
