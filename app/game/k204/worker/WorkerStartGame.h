// The start-game step: starts the edition's game through the client's game start and asks the
// running-game model to watch it, both through the client's LauncherHost.
#pragma once

#include "worker/WorkerBase.h"

class WorkerStartGame : public WorkerBase
{
public:
    explicit WorkerStartGame(int edition);

    // Posts 0 once the start was handed over, whether or not a game started.
    void run() override;
};
