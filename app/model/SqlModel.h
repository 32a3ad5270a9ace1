// The local store of the player's hidden games, kept in memory for the session.
//
// Games are named by their id as decimal text ("12"); any other text changes nothing and is
// logged. Each game is listed at most once. Every operation may be called from any thread; the
// store's lock is never held while a signal is emitted or another model is reached.
#pragma once

#include "Model.h"

#include <QList>
#include <QObject>
#include <QString>

#include <atomic>
#include <functional>
#include <mutex>

class SqlModel : public QObject, public Model
{
    Q_OBJECT

public:
    static constexpr int kModelId = 16;

    void init() override {}
    void uninit() override {}

    // Adds the game to the hidden games (once) and emits sigAppendHiddenGame, also when the
    // game was hidden already.
    void appendHiddenGame(const QString &gameId);
    // Removes the game and emits sigRemoveHiddenGame; a game that is not hidden changes nothing
    // and emits nothing.
    void removeHiddenGame(const QString &gameId);

    bool isHiddenGame(const QString &gameId) const;
    // The hidden ids in ascending numeric order, joined with ","; empty when none.
    QString getHiddenGameIds() const;
    // The hidden ids in the order they were hidden.
    QList<int> hiddenGames() const;

    // Whether the hidden list has been fetched from the server since the last sign-out.
    bool isLoaded() const;
    // Cleared when the session's user is reset, so that the next brief-list fetch loads the
    // list again.
    void clearLoaded();
    // Replaces the list with the server's hidden list. The reply is judged by respHasError, so
    // a session-ending code ends the session. On a reply without error the list is replaced and
    // the loaded flag set; otherwise nothing changes. `done` (may be empty) runs on the GUI
    // thread afterwards with whether the list was loaded.
    void fetchHiddenGames(std::function<void(bool loaded)> done);

    // The game of a single-game channel installation that the client shows to a guest.
    void setTouristGameId(int gameId) { m_touristGameId = gameId; }
    int touristGameId() const { return m_touristGameId; }

signals:
    void sigAppendHiddenGame(int gameId);
    void sigRemoveHiddenGame(int gameId);

private:
    mutable std::mutex m_mutex;
    QList<int> m_hiddenGames;
    bool m_loaded = false;
    std::atomic<int> m_touristGameId{0};
};
