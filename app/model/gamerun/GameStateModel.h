// The per-game running state. This holds the signal by which the game library and the worker
// thread's managers hand a game back to its idle state; the game runtime brings the rest.
#pragma once

#include "Model.h"

#include <QObject>

class GameStateModel : public QObject, public RespModel
{
    Q_OBJECT

public:
    static constexpr int kModelId = 4;

    void init() override {}
    void uninit() override {}

signals:
    // A request about the game ended without starting anything: its button returns to rest.
    void sigResetGameStatus(int gameId);
};
