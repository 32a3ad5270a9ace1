// Scripting of the stand-in library, for tests. The script is one JSON text (the format that
// HelvoStubCore/StubScript.h describes, shared with the VarskHelvo stand-in):
//
//   {"rules": [{"url": "<substring>", "times": 2, "action": "fail", "code": 1, "error": "..."},
//              {"url": "c7", "action": "slow", "netspeed": 10239},
//              {"action": "hang"}],
//    "ca_file": "/path/ca.pem"}
//
// Each appended task takes the first rule whose "url" (absent: any) is contained in its URL and
// whose "times" (absent: unlimited) is not used up. Actions: "fetch" (the default: download with
// libcurl into memory, then the finish record), "fail" (a failed task record with "code" and
// "error"), "slow" (never finishes; progress records report "netspeed"), "hang" (never answers).
// A started program reads the same text from the environment variable HELVO_STUB_SCRIPT.
#pragma once

#define HELVO_API __attribute__((visibility("default")))

#ifdef __cplusplus
extern "C" {
#endif

// Replaces the script; an empty or unparsable text means "fetch every task". Returns 0 on
// success, -1 when the text does not parse.
HELVO_API int helvoStubScript(const char *json);

// Counts of commands received since the last reset, for checks: "downloadappendstart",
// "downloadappend", "downloadappendcancel", "downloadsetoptions".
HELVO_API int helvoStubCommandCount(const char *methodId);
// The last "netlimit" received (-1 when none).
HELVO_API long long helvoStubNetLimit(void);
// Clears the counters, the net limit and the script, and cancels what runs (without a record).
HELVO_API void helvoStubReset(void);

#ifdef __cplusplus
}
#endif
