// State 6: the verification of a complete download, every package hashed whole. The state shows
// the file in work and hands the outcome to the manager; it stays after leave until its worker
// has quit.
#pragma once

#include "state/PackageWorkerState.h"
#include "worker/WorkerDlVerify.h"

class StateDLVerify : public PackageWorkerState<WorkerDlVerify>
{
public:
    explicit StateDLVerify(StateHost *manager);

private:
    void onSuccess(bool active) override;
    void onMessage(const WorkerMessage &message) override;
};
