// State 4: the download preparation. Its worker writes the task list of the blocks still to
// fetch; the state hands the outcome to the manager and starts the install-sync state beside the
// coming download when the worker finds packages ready for it.
#pragma once

#include "state/StateBase.h"

#include <memory>

class WorkDlPrepare;

class StateDLPrepare : public StateBase
{
public:
    explicit StateDLPrepare(StateHost *manager);
    // The state goes at leave without waiting: a worker still running keeps itself until its
    // thread has ended.
    ~StateDLPrepare() override;

    void enter() override;
    void leave() override;
    void update() override;

private:
    std::shared_ptr<WorkDlPrepare> m_worker;
};
