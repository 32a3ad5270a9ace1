// How the post-update program ends from inside a mode: the logs are flushed, then exit(code)
// runs the normal clean-up of the process.
#pragma once

namespace postupdate {

[[noreturn]] void endProcess(int code);

} // namespace postupdate
