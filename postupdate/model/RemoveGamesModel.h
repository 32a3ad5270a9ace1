// The removal mode: every installed game of the current user is removed, most of them file by
// file with the lists the web API gives for the installed version, three titles (36, 49, 51) as
// a whole folder; 37, 69, 92, 101 and the emulator games stay. Each game's removal runs on the
// global thread pool and ends exactly once (sigEnd, queued back to the main thread); the process
// ends with 0 when the last one has ended.
#pragma once

#include "Model.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <mutex>

namespace postupdate {

class RemoveGamesModel : public QObject, public Model
{
    Q_OBJECT

public:
    static constexpr int kModelId = 1;
    // Flags: the version list is ready, the patch list is ready.
    using ListsReady = std::function<void(bool versionList, bool patchList)>;

    void init() override;
    void uninit() override {}

    // Starts every removal; 0 when one started (the event loop must run). Otherwise ends the
    // process with 0.
    int handle();
    // True when the game's removal started.
    bool removeGame(int gameId);
    // Fetches and writes the game's two lists, then calls `ready` once, on a pool thread.
    void requestGameInfoForUninstall(int gameId, ListsReady ready);

    // The game's list file (`suffix` "_patch" for the patch list) in the client's data folder;
    // empty when the version is not one plain name.
    static QString listPath(int gameId, const QString &version, const QString &suffix);

signals:
    void sigStart(int gameId);
    void sigEnd(int gameId, bool isOk);

private:
    void onStart(int gameId);
    void onEnd(int gameId, bool isOk);
    // The game ends failed through the pool, as a reply would end it.
    void failLater(int gameId, ListsReady ready);
    void removeFolderInPool(int gameId, const QString &folder);
    void removeListed(int gameId, bool versionList, bool patchList);

    std::mutex m_mutex;
    QList<int> m_pending;
};

} // namespace postupdate
