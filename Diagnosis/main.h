// One run of the prerequisite installer: the runtime check, the installers, the log.
#pragma once

namespace diagnosis {

// Always 0.
int run();

} // namespace diagnosis
