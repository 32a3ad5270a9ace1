// The patch step: the title patches itself. The worker decides whether a patch is due, checks
// whether the title's game client already runs from the install folder, ends it when the pipeline
// asks (setMode(KillClient)), refreshes the engine files and starts the client in patch mode with
// the edition's message window on its command line; the client then reports over that window.
// A crash check on the state's thread watches the started client until the patch state ends.
//
// The client is started through the job layer's starter, outside the job, and recorded in the
// edition's configuration; its exit code reads 259 while it runs. Every run ends with message 117.
#pragma once

#include "WindowBus.h"
#include "worker/WorkerBase.h"

#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWaitCondition>

class WorkerPatch : public QObject, public WorkerBase
{
    Q_OBJECT

public:
    enum Mode : int {
        Idle = 0,         // waits for a mode or the stop
        CheckClient = 1,  // is the game client running?
        KillClient = 2,   // end the running client (the pipeline asks)
        UpdateEngine = 3, // refresh the engine files
        StartClient = 4,  // start the client in patch mode
        JudgePatch = 5,   // is a patch needed?
    };
    // The exit code of a process that is still running.
    static constexpr int kStillActive = 259;

    // `messageWindow` is the edition's message window, which the client reports to.
    WorkerPatch(int edition, HWND messageWindow);
    ~WorkerPatch() override;

    // JudgePatch when the list asks for a version comparison and no patch is forced, else
    // CheckClient; then starts the run.
    void start() override;
    // Stops the run and the crash check.
    void stop() override;
    void run() override;

    // Any thread.
    void setMode(Mode mode);
    int mode() const { return m_mode.load(); }

    // Starts the crash check (every crash-check period) on the calling thread.
    void startCheckTimer();
    void onCheckCrashTimeOutSlot();

private:
    Mode waitForMode();
    void moveOn(Mode from, Mode to);
    void startClient();

    const HWND m_messageWindow;
    std::atomic<int> m_mode{Idle};
    int m_progress = 0;
    QMutex m_lock; // pairs with m_wake
    QWaitCondition m_wake;
    QPointer<QTimer> m_checkTimer;
};
