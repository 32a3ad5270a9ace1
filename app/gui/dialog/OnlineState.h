// Whether the machine is online, and when that changes: the system's network configuration, and
// online as well when the web API host is on loopback, so that the client starts against the
// local server on a machine without other networks.
#pragma once

#include <QObject>

#include <functional>
#include <memory>

class OnlineState : public QObject
{
    Q_OBJECT

public:
    virtual bool isOnline() const = 0;

    // The system's state, as described above.
    static std::unique_ptr<OnlineState> system();

signals:
    void onlineStateChanged(bool isOnline);
};

// Where a page takes its online state from: the system's, or a test's own.
using OnlineSource = std::function<std::unique_ptr<OnlineState>()>;
