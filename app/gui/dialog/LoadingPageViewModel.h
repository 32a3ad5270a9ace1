// The start-up loading page's logic: while the machine is online it asks for the forced-upgrade
// check (MiscModel::sigCheckForceUpgrade), at start and on every change to online within the
// time-out; when nothing stopped the time-out first, it closes the page and reports it
// (MiscModel::sigLoadingTimeout).
#pragma once

#include "OnlineState.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <functional>
#include <memory>

class LoadingPageViewModel : public QObject,
                             public std::enable_shared_from_this<LoadingPageViewModel>
{
    Q_OBJECT

public:
    class Delegate
    {
    public:
        virtual ~Delegate() = default;
        virtual void closePage() = 0;
    };

    using OnlineSource = ::OnlineSource;

    // `onlineSource` and `timeoutMs` are for tests; the client uses the system's state and 20 s.
    explicit LoadingPageViewModel(Delegate *delegate,
                                  OnlineSource onlineSource = &OnlineState::system,
                                  int timeoutMs = 20000);

    // Starts the watch: the online source, the elapsed time and the time-out.
    void start();
    // Stops the watch: neither the time-out nor an online change has any effect afterwards.
    void stopTimeout();

public slots:
    void onTimeout();
    void onStateChanged(bool isOnline);

private:
    void askForCheck();

    Delegate *m_delegate;
    OnlineSource m_onlineSource;
    int m_timeoutMs;
    std::unique_ptr<QTimer> m_timeout;
    QElapsedTimer m_elapsed;
    std::unique_ptr<OnlineState> m_online;
    bool m_stopped = false;
};
