// The K204 title's pipeline manager, one per edition. This holds what the client's window
// messages and worker objects use of it: the running title's window, the channel to the title,
// the button flag and the end of the title client; the pipeline brings the rest.
#pragma once

#include "WindowBus.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <atomic>

class LauncherMgr : public QObject
{
public:
    // How long a text to the running title may wait for its window: SendMessageA of the design
    // waits without limit, and a hung title must not freeze the client.
    static constexpr uint kSendTimeoutMs = 2000;

    // The manager of an edition (0 to 3; anything else is edition 0), created on first use and
    // kept for the process's lifetime. Any thread.
    static LauncherMgr *instanceOf(int edition);

    // Sends an 8-bit text to the running title's window as WM_SETTEXT (wParam 0), logged as
    // "send to game:{}". A title that does not answer within kSendTimeoutMs releases the client:
    // false, with the bus's last error 1460.
    bool sendToGame(const QByteArray &text);

    // The title client under the edition's install folder, with native separators.
    QString gameClientPath() const;
    // Ends every process whose image is that title client.
    void killGame();
    // Whether `pid` runs the edition's title: "Client\Binaries\Win64\tarnfell.exe" or
    // "...\Client.exe" under its install folder. The title's texts are taken from no one else.
    bool isTitleProcess(quint32 pid) const;

    // The player (or a worker object) started the pipeline from the title's button: the next
    // completion switches the button to state 2.
    void setInitFlag(bool pending) { m_buttonPending = pending; }
    bool initFlag() const { return m_buttonPending; }

    // The running title's window; 0 while unknown.
    std::atomic<HWND> gameWindow{0};

private:
    explicit LauncherMgr(int edition);

    int m_edition;
    std::atomic<bool> m_buttonPending{true};
};
