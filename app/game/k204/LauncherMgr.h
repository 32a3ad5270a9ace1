// The K204 title's pipeline manager, one per edition. This holds what the client's window
// messages use of it: the running title's window, the patch job flag and the channel to the
// title; the pipeline brings the rest.
#pragma once

#include "WindowBus.h"

#include <QByteArray>
#include <QObject>

#include <atomic>

class LauncherMgr : public QObject
{
public:
    // The manager of an edition (0 to 3; anything else is edition 0), created on first use and
    // kept for the process's lifetime. Any thread.
    static LauncherMgr *instanceOf(int edition);

    // Sends an 8-bit text to the running title's window as WM_SETTEXT (wParam 0), logged as
    // "send to game:{}". A title that does not answer within 2000 ms releases the client: false,
    // with the bus's last error 1460.
    bool sendToGame(const QByteArray &text);

    // Whether the patch step has a job in progress (set when it starts, cleared when the patch
    // completes).
    bool patchJobRunning() const { return m_patchJob; }
    void setPatchJobRunning(bool running) { m_patchJob = running; }

    // The running title's window.
    std::atomic<HWND> gameWindow{0};

private:
    explicit LauncherMgr(int edition);

    int m_edition;
    std::atomic<bool> m_patchJob{false};
};
