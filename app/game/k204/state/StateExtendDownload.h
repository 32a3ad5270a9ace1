// State 11: the extended download, done by the title itself. The state starts the title in patch
// mode (unless a title process is already recorded) and watches that process: any end of it
// while this state is current is an abnormal exit, told to the manager once.
#pragma once

#include "state/StateBase.h"

class StateExtendDownload : public StateBase
{
public:
    explicit StateExtendDownload(StateHost *manager);
    void enter() override;
    void update() override;

private:
    void startExtendDownloadGame();

    // Seconds since the epoch; 0 before this state started the game, -1 once the watch ended.
    qint64 m_watchStart = 0;
    // Milliseconds since the epoch.
    qint64 m_nextCheck;
    bool m_startFailed = false;
};
