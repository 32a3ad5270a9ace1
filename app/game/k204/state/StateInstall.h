// State 7: the installation of a complete, verified download. The state shows the package in
// work and hands the outcome to the manager; it stays after leave until its worker has quit, and
// once left its worker's failures (an extraction aborted by the leave among them) reach no one.
#pragma once

#include "state/StateBase.h"

#include <QString>

#include <memory>

class WorkerInstall;

class StateInstall : public StateBase
{
public:
    explicit StateInstall(LauncherMgr *manager);
    ~StateInstall() override;

    void enter() override;
    void leave() override;
    void update() override;

private:
    std::unique_ptr<WorkerInstall> m_worker;
    QString m_fileNumber = QStringLiteral("0");
    int m_packageCount = 0;
};
