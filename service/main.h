// The platform's service: a user daemon that keeps the games the client installs in the
// desktop's program list. Its worker runs the install pass and the uninstall pass over the
// client's drop folder every 3000 ms.
#pragma once

#include "ServiceManager.h"

#include <QString>

#include <nlohmann/json.hpp>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>

namespace service {

// "<machine root>/ZorvaGamesService/"; the drop folder is its "games/".
QString serviceDataFolder();
// The game's entry: $XDG_DATA_HOME/applications/zorvagames-game-<id>.desktop.
QString uninstallKeyPath(int gameId);
// The platform's InstallLocation, expected to end in "/"; empty when not installed.
QString platformInstallPath();

// Calls `callback` for each game folder whose name reads as a non-zero number; whatever a name
// or the callback raises skips that folder.
void forEachGameFolder(const std::function<void(int gameId)> &callback);
// The install file's JSON; null when it cannot be opened. Raises the parser's errors.
nlohmann::json readInstallFile(int gameId);
// Reads the install file and writes the game's entry.
void writeReg(int gameId);
// The six values in one entry, written once.
void writeEntryValues(int gameId, const QString &displayName, const QString &displayIcon,
                      const QString &uninstallCommand, const QString &publisher);
bool hasUninstallMarker(int gameId);
// With the marker present: the entry goes, then the marker.
void removeGameEntry(int gameId);
void deleteGameFile(int gameId, const QString &name);
// Strict UTF-8 to UTF-16; raises std::runtime_error on a malformed text.
QString utf8ToWide(const std::string &text);

void installPass();
void uninstallPass();

// "%s failed with %d" in 80 UTF-16 units with the terminator, as one error event.
QString svcErrorText(const QString &function, int error);
void reportSvcError(const QString &function, int error);

// The stop event: manual reset, set once.
class StopEvent
{
public:
    void set();
    bool isSet() const;
    // True when set within `ms`.
    bool wait(int ms) const;
    void wait() const;

private:
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    bool m_set = false;
};

struct ServiceOptions
{
    int waitMs = 3000;
    // One worker cycle; the two passes unless a test replaces them.
    std::function<void()> cycle = [] {
        installPass();
        uninstallPass();
    };
};

class Service
{
public:
    explicit Service(ServiceOptions options = {});

    // The dispatcher's entry: 0 always (a failed dispatch is reported as an event).
    int run();
    void SvcMain();
    void SvcControlHandler(std::uint32_t control);
    int ServiceWorkerThread();

private:
    void setSvcStatus(std::uint32_t state, std::uint32_t exitCode, std::uint32_t waitHint);

    const ServiceOptions m_options;
    // The status is written by SvcMain and by the handler on the dispatcher's thread.
    std::mutex m_statusMutex;
    platform::ServiceStatus m_status;
    std::atomic<bool> m_stopWhileStarting{false};
    std::uint32_t m_checkPoint = 1;
    int m_cycles = 0;
    StopEvent m_stop;
};

// The program: log set-up, the dispatcher, the log's end; the exit code.
int run();

} // namespace service
