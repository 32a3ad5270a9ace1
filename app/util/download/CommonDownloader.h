// The engine of the games that update themselves with their own patcher program (games 36, 37
// and 49). It starts the patcher with the client's main window on its command line and from then
// on exchanges small JSON texts with it by WM_SETTEXT over the message bus: its reports arrive as
// WindowMessageModel::sigDownloadAck and become signals of the engine interface (the patcher's
// own among them, so that owners connect them without knowing this class); pause, resume, cancel,
// the speed limit and the game's actions go to the patcher's window through
// WindowMessageModel::sendMessage, whose wait is bounded.
//
// Before a start, the patcher processes of this user whose executable is exactly this game's
// patcher are ended and waited for. The engine queries and ends only the process it started,
// while its id still runs the patcher. A repeating guard (3000 ms) reports a patcher that has gone
// as sigExit with 33; a report that is not a JSON object or lacks a required key is logged and
// ignored. A game id outside the patcher table fails its start like a patcher that cannot be
// started: an error line, sigExit and false.
//
// The engine lives on the thread that created it. The state predicates may be asked from any
// thread, and so may suspend and resumeFromSuspend, which the guard's lock serialises with its
// tick.
#pragma once

#include "AbstractDownloader.h"
#include "WindowBus.h"

#include <QString>

#include <atomic>
#include <memory>
#include <mutex>

class QJsonObject;
class QTimer;
namespace platform {
class StartedChild;
}

class CommonDownloader : public AbstractDownloader
{
    Q_OBJECT

public:
    static constexpr int kGuardIntervalMs = 3000;
    // The exit code of a patcher that the guard found gone.
    static constexpr int kPatcherGoneExitCode = 33;

    explicit CommonDownloader(QObject *parent = nullptr);
    ~CommonDownloader() override;

    // The native id of the client's main window, which receives the patcher's reports; the view
    // manager sets it when it creates the main window and sets 0 when that window goes.
    static void setMainWindowId(HWND window);
    static HWND mainWindowId();

    // The run's mode: at most one is set before the start.
    void setOnlyCheck(bool onlyCheck) { m_onlyCheck = onlyCheck; }
    void setCheck(bool check) { m_check = check; }
    void setCompact(bool compact) { m_compact = compact; }

    // Starts the patcher (after game id, content id, game folder and mode are set). True when
    // the process started; otherwise sigExit has been emitted.
    bool startPatcher();

    int downloadType() const override { return 3; }
    bool pause() override;
    bool resume() override;
    void shutdown() override {}
    void cancel() override;
    void sendMessageToGame() override;
    void sendMessageToGame(int action) override;
    bool isCheckRun() override;
    void stop() override {}
    bool isStopped() override;
    bool isStarted() override;
    bool isPaused() override;
    bool isError() override;
    void setGameId(int gameId) override { m_gameId = gameId; }
    void setGameContentId(int gameContentId) override { m_gameContentId = gameContentId; }
    void setPath(const QString &path) override { m_path = path; }
    std::unique_ptr<platform::ProcessHandle> processHandle() override;
    void setSpeedLimit(int kilobytesPerSecond) override;
    void removeAriaControlFile() override {}
    void suspend() override;
    void resumeFromSuspend() override;
    bool isSuspended() override;
    QString currentPackageName() override;

public slots:
    void onDownloadAck(int game, int type, QString content);
    void onDownloadStart(const QString &content);
    void onDownloadComplete(const QString &content);
    void onDownloadProgress(const QString &content);
    void onCheckComplete(const QString &content);
    void onExit();
    void onT559Exit();
    void onShutdown();
    void onShutdownError(int code, const QString &message);
    void onDownloadPause();
    void onDownloadPauseError();
    void onDownloadResume();
    void onDownloadResumeError();
    void onDownloadError(const QString &content);
    void onGuardTimeout();

private:
    void onSyncFenbaoState(const QString &content);
    void limitSpeed(int kilobytesPerSecond);
    // Sends {"header":"message_to_game","type":type,...fields}; false when the patcher's window
    // is not known yet or the message was not delivered.
    bool sendToPatcher(int type, const QJsonObject &fields, WPARAM wParam);
    // The wParam of message types 0, 1, 2 and 5.
    WPARAM commonWParam() const;

    QString patcherPath() const;
    // "--handle=<main window>", "--mode=osr", the mode flag, and game 37's package parameters.
    QStringList commandLine() const;
    // Ends this user's processes of the patcher's executable and waits for them; then starts the
    // patcher. The caller holds m_mutex.
    bool launchPatcher();
    // True while the patcher this engine started still runs.
    bool patcherRunning() const;
    // Its process id for the log; 0 when none runs.
    qint64 patcherPid() const;
    // Ends the patcher this engine started, at once, when it still runs.
    void endPatcher();
    // Starts or stops the guard timer, when there is one, from any thread.
    void setGuardRunning(bool run);

    int m_gameId = 0;
    int m_gameContentId = 0;
    QString m_path;
    int m_exitCode = 0;
    std::atomic<int> m_state{0};
    HWND m_patcherWindow = 0;
    int m_phase = 0;
    std::atomic<bool> m_onlyCheck{false};
    std::atomic<bool> m_check{false};
    std::atomic<bool> m_compact{false};
    std::atomic<bool> m_suspended{false};
    QString m_speed;
    QString m_packageName;
    // Guarded by m_mutex: the patcher process and the guard timer.
    std::unique_ptr<platform::StartedChild> m_patcher;
    QTimer *m_guard = nullptr;
    // Recursive: the guard's tick ends the run (onExit) while it holds the lock.
    mutable std::recursive_mutex m_mutex;
};
