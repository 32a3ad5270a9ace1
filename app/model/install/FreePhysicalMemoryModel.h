// Trims the working sets of the client and of its web-view helpers when together they use too
// much memory: on a timer while the player is away, and when the main window is hidden. The
// settings come from the client configuration's "free_memory_conf", read at each use.
//
// The web-view helpers are the client's descendants running the web engine's helper program.
// Only the client's own memory can be given back here; trimming a helper fails and is logged.
#pragma once

#include "Model.h"

#include <QObject>
#include <QTimer>

#include <atomic>
#include <functional>
#include <memory>

class FreePhysicalMemoryModel : public QObject, public Model
{
    Q_OBJECT

public:
    static constexpr int kModelId = 43;
    // Seconds since the epoch.
    using Clock = std::function<qint64()>;

    FreePhysicalMemoryModel();
    ~FreePhysicalMemoryModel() override;

    // Follows the main window's shown state.
    void init() override;
    // Removes every connection of the model.
    void uninit() override;

    // Replaces the wall clock (tests).
    void setClock(Clock clock);

    // Starts the repeating check when the configuration enables it; called once the main window
    // is built.
    void startCheckTimer();
    // Whether the client and its helpers together use more than the threshold.
    bool useTooManyMemory();
    // Trims the helpers and the client and remembers the time.
    void freeMemory();
    // When the last trim ran, in seconds since the epoch (0: never).
    qint64 lastTrimTime() const { return m_lastTrim; }
    // The check timer's interval in ms; 0 while it has not been started.
    int checkInterval() const;

    // The player's last left click, in seconds since the epoch; the native event filter writes it.
    std::atomic<qint64> lastClickTime{0};

public slots:
    void onCheckMemory();

private:
    void onWindowShown(bool shown);

    Clock m_clock;
    qint64 m_lastTrim = 0;
    std::unique_ptr<QTimer> m_checkTimer;
};
