// State 1: loads the edition's launcher list and hands the outcome to the manager.
#pragma once

#include "state/StateBase.h"

class StateInit : public StateBase
{
public:
    explicit StateInit(LauncherMgr *manager);
    void enter() override;
};
