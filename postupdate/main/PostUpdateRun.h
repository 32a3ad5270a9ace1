// The post-update program's run: names, application object, logger and HTTP, then one mode.
#pragma once

namespace postupdate {

// 1 when no mode ran (or the removal ended at once); 0 after the event loop. The modes end the
// process themselves.
int run(int argc, char **argv);

} // namespace postupdate
