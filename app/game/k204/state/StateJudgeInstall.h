// State 3: judges how far the edition is installed and hands the result to the manager:
// 0 installed and complete, 4 installed with the extend download still to do, 1 nothing
// downloaded, 2 a download under way, 3 the first package (in full-pack mode: data) received.
#pragma once

#include "state/StateBase.h"

class StateJudgeInstall : public StateBase
{
public:
    explicit StateJudgeInstall(StateHost *manager);
    void enter() override;

    int judge();
};
