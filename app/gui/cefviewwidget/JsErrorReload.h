// The reload of a page whose scripts failed to load: a console message of warning level or above
// that names a failed script, chunk or fetch starts a short timer, and its timeout reloads the page
// without cache. Messages within the interval give one reload. At most kMaxRetries reloads per
// navigation: the count restarts only at a load start that is not this reload's own, so a page
// that fails on every load is not reloaded without end.
#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>

class JsErrorReload : public QObject
{
public:
    static constexpr int kMaxRetries = 2;
    static constexpr int kIntervalMs = 500;

    // Reloads the page; `retry` counts from 1. Called on the timer's timeout.
    using Reload = std::function<void(int retry)>;
    // A JS load error arrived after the last allowed reload (it is not acted on).
    using Exhausted = std::function<void()>;

    JsErrorReload(Reload reload, Exhausted exhausted, QObject *parent = nullptr);

    // Whether the console line reports a script or resource that failed to load
    // (jsLoadErrorPattern).
    static bool isJsLoadError(const QString &message, int level);

    // A load of the page starts: unless this is the reload it asked for, the count restarts and
    // a reload still waiting for its timer is dropped.
    void onLoadStart();
    void onConsoleMessage(const QString &message, int level);

    int retryCount() const { return m_retryCount; }
    // Tests shorten the interval.
    void setInterval(int ms) { m_timer.setInterval(ms); }

private:
    void onTimeout();

    Reload m_reload;
    Exhausted m_exhausted;
    QTimer m_timer;
    int m_retryCount = 0;
    bool m_ownReloadPending = false;
};
