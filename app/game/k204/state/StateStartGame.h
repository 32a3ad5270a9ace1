// State 9: starts the edition's game through the client's game start, after checking that a game
// program is there.
#pragma once

#include "state/StateBase.h"

#include <memory>

class WorkerStartGame;

class StateStartGame : public StateBase
{
public:
    explicit StateStartGame(LauncherMgr *manager);
    // The worker's thread ends before the worker goes (it only hands the start over).
    ~StateStartGame() override;

    void enter() override;
    void leave() override;
    void update() override;

private:
    std::unique_ptr<WorkerStartGame> m_worker;
};
