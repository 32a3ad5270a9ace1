// The local store of the player's hidden games.
#pragma once

#include "Model.h"

#include <QList>
#include <QObject>
#include <QString>

#include <mutex>

class SqlModel : public QObject, public Model
{
    Q_OBJECT

public:
    static constexpr int kModelId = 16;

    void init() override {}
    void uninit() override {}

    // Appends the game (its id as decimal text) to the hidden games and emits
    // sigAppendHiddenGame.
    void appendHiddenGame(const QString &gameId);
    // Removes the first entry of the game and emits sigRemoveHiddenGame; a game that is not
    // hidden changes nothing and emits nothing.
    void removeHiddenGame(const QString &gameId);

    QList<int> hiddenGames() const;

signals:
    void sigAppendHiddenGame(int gameId);
    void sigRemoveHiddenGame(int gameId);

private:
    mutable std::mutex m_mutex;
    QList<int> m_hiddenGames;
};
