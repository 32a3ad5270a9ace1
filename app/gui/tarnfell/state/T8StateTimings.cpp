/*
 * Gives all callers one shared, changeable table of delays.
 */
#include "T8StateTimings.h"

namespace t8 {

StateTimings &StateTimings::current()
{
    static StateTimings timings;
    return timings;
}

} // namespace t8
