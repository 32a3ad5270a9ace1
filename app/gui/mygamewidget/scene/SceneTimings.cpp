#include "SceneTimings.h"

namespace scene {

SceneTimings &SceneTimings::current()
{
    static SceneTimings timings;
    return timings;
}

} // namespace scene
