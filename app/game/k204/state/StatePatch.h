// State 8: the title patches itself. The patch worker starts the title client in patch mode; the
// client reports over the edition's message window, and the state hands the worker's steps to
// the manager. It stays after leave until its worker has quit.
#pragma once

#include "state/StateBase.h"

#include <memory>

class WorkerPatch;

class StatePatch : public StateBase
{
public:
    explicit StatePatch(StateHost *manager);
    ~StatePatch() override;

    void enter() override;
    void leave() override;
    void update() override;
    // The worker ends the running title client, refreshes the engine and starts the client in
    // patch mode again.
    void setPatchOnly() override;

private:
    std::unique_ptr<WorkerPatch> m_worker;
};
