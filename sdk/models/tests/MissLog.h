// The readers' lines at level 17, starting empty: lines left over from earlier tests in the
// process are read away first.
#pragma once

#include "LogPipe.h"

class MissLog : public LogPipe
{
public:
    MissLog()
        : LogPipe(17)
    {
        lines();
    }
};
