// State 6: the verification of a complete download, every package hashed whole. The state shows
// the file in work and hands the outcome to the manager; it stays after leave until its worker
// has quit.
#pragma once

#include "state/StateBase.h"

#include <QString>

#include <memory>

class WorkerDlVerify;

class StateDLVerify : public StateBase
{
public:
    explicit StateDLVerify(LauncherMgr *manager);
    ~StateDLVerify() override;

    void enter() override;
    void leave() override;
    void update() override;

private:
    std::unique_ptr<WorkerDlVerify> m_worker;
    QString m_fileNumber = QStringLiteral("0");
    int m_packageCount = 0;
};
