// Hiding and restoring games in the player's games strip.
#pragma once

#include "Model.h"

#include <QList>
#include <QObject>

class QuickModel : public QObject, public Model
{
    Q_OBJECT

public:
    static constexpr int kModelId = 17;

    void init() override {}
    void uninit() override {}

    // Announces the game as hidden, then adds it to the hidden-games store.
    void hideGame(int gameId);
    // Takes the game out of the hidden-games store, announces it, and remembers it as restored
    // in this run.
    void restoreGame(int gameId);
    // Takes the game out of the hidden-games store and shows it again in the library; for games
    // the player turns to from elsewhere. restoredGames is not touched.
    void restoreHiddenGame(int gameId);

    // The games restored with restoreGame in this run, each once, in the order of restoring.
    QList<int> restoredGames;

signals:
    void sigPrependHiddenGame(int gameId);
    void sigRestoreGame(int gameId);
    void sigRestoreGameFromElseWhere(int gameId);
};

// An empty model that keeps its id in the registry.
class PrefetchModel : public QObject, public Model
{
    Q_OBJECT

public:
    static constexpr int kModelId = 19;

    void init() override {}
    void uninit() override {}
};
