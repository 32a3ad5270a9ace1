// Scripting and records of the stand-in library, for tests (not part of the library's interface).
//
// The script is the text described in HelvoStubCore/StubScript.h. Rules act on a block by its
// address: "fail" (the block is reported failed at once with "code" and "error"), "alter" (it
// arrives with its first byte flipped), "slow" (it is fetched at "netspeed" bytes per second),
// "hang" (it never comes; a cancel ends the wait). "job_end" ends the next `download` with an
// event instead: "params" and "config" at once, "storage" after "__DOWNLOAD_START__".
// A started program reads the same text from the environment variable VARSK_HELVO_STUB_SCRIPT.
#pragma once

#include "VarskHelvo/VarskHelvo.h"

#include <string>
#include <vector>

namespace VarskHelvo {

// Replaces the script: 0, or -1 when the text does not parse.
VARSK_HELVO_API int stubScript(const std::string &json);
// Every command received since the last reset, as sent.
VARSK_HELVO_API std::vector<std::string> stubCommands();
// The net limit in force (bytes per second; 0 none).
VARSK_HELVO_API long long stubNetLimit();
// Cancels the running jobs without reports, waits until their threads have let go of the
// listener, and clears the records, the script and the limit.
VARSK_HELVO_API void stubReset();

} // namespace VarskHelvo
