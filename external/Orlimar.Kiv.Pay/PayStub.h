// Scripting of the pay library stand-in, for tests. The script is one JSON text:
//
//   {"ticket": "<text>"}                               GetTicket answers the ticket
//   {"fail": {"code": 12, "message": "<text>"}}        GetTicket answers a failure
//   "own_thread": true                                 the answer comes from a thread of its own
//   "init_fails": true / "create_fails": true          Init answers false / CreateInterface null
//
// An empty script answers the ticket "stub-ticket" at once. The counts name "CreateInterface",
// "ReleaseInterface", "Init", "SetCallback", "SetLogger", "Purchase" and "GetTicket".
#pragma once

#define KIVPAY_API __attribute__((visibility("default")))

#ifdef __cplusplus
extern "C" {
#endif

// Replaces the script; 0 on success, -1 when the text does not parse.
KIVPAY_API int kivPayStubScript(const char *json);
KIVPAY_API int kivPayStubCount(const char *what);
// The mode of the last CreateInterface and the game id of the last GetTicket.
KIVPAY_API int kivPayStubLastMode(void);
KIVPAY_API const char *kivPayStubLastGameId(void);
// Waits for an answer thread, then clears the script, the counts and the last values.
KIVPAY_API void kivPayStubReset(void);

#ifdef __cplusplus
}
#endif
