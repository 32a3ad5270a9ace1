// Scripting of the repair stand-in, for tests.
//
// checkRepairStatus answers as scripted: success, or failure with a code and a message; at once
// on the calling thread, or from a thread of its own (joined by the next call or the reset).
// The counts name "GetInstance", "ReleaseInstance", "checkRepairStatus" and
// "markContentCorrupt".
#pragma once

#include "ZorvaGamesRepairGameSDK.h"

#ifdef __cplusplus
extern "C" {
#endif

REPAIR_API void repairStubScript(bool success, int code, const char *message, bool own_thread);
// Whether the next GetInstance answers null.
REPAIR_API void repairStubFailGetInstance(bool fail);
REPAIR_API int repairStubCount(const char *what);
// The last arguments of markContentCorrupt.
REPAIR_API int repairStubLastType(void);
REPAIR_API const char *repairStubLastPath(void);
// Waits for an answer thread, then clears the script, the counts and the arguments.
REPAIR_API void repairStubReset(void);

#ifdef __cplusplus
}
#endif
