#include "StateButtonTimings.h"

namespace fsm {

StateButtonTimings &StateButtonTimings::current()
{
    static StateButtonTimings timings;
    return timings;
}

} // namespace fsm
