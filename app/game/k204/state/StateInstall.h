// State 7: the installation of a complete, verified download. The state shows the package in
// work and hands the outcome to the manager; it stays after leave until its worker has quit, and
// once left its worker's failures (an extraction aborted by the leave among them) reach no one.
#pragma once

#include "state/PackageWorkerState.h"
#include "worker/WorkerInstall.h"

class StateInstall : public PackageWorkerState<WorkerInstall>
{
public:
    explicit StateInstall(StateHost *manager);

private:
    void onSuccess(bool active) override;
    void onMessage(const WorkerMessage &message) override;
};
