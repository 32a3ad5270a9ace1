// State 9: starts the edition's game through the client's game start, after checking that a game
// program is there.
#pragma once

#include "state/StateBase.h"

#include <memory>

class WorkerStartGame;

class StateStartGame : public StateBase
{
public:
    explicit StateStartGame(StateHost *manager);
    // The state goes at leave without waiting: a worker still running keeps itself until its
    // thread has ended.
    ~StateStartGame() override;

    void enter() override;
    void leave() override;
    void update() override;

private:
    std::shared_ptr<WorkerStartGame> m_worker;
};
