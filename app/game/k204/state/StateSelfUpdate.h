// State 2: the pipeline updates no launcher of its own; it moves on to the install judgement.
#pragma once

#include "state/StateBase.h"

class StateSelfUpdate : public StateBase
{
public:
    explicit StateSelfUpdate(StateHost *manager);
    void enter() override;
};
