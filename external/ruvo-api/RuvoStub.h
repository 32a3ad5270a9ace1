// Scripting of the stand-in emulator interface library, for tests. The script is one JSON text:
//
//   {"installed": true,
//    "results": {"launchApp": [5, 0]},          // per call, by attempt; the last one repeats
//    "main_state": ["1", "0"],                  // "process_existed" per read; the last repeats
//    "launch_finished": {"code": 0, "message": "", "status3": "before|after|never"},
//    "installed_apps": "[{\"packageName\":\"p\"}]", "active_package": "p",
//    "hold_callbacks": false,                   // true: callbacks wait for the next script
//    "hold_calls": ["runInstall"],              // these calls return once the next script is set
//    "events": [{"kind": "runtime_error", "code": 33334, "message": "m"}, ...]}
//
// A successful launchPlayer reports "launch_finished" (with status 3 as asked). getInstalledApps
// answers with the installed apps. "events" are delivered once, in order, when the script is set;
// kinds: launch_progress, launch_finished, shutdown, crash, headless_crash, custom_action,
// app_launch, app_close, app_crash, install_finished, uninstall_finished, status,
// app_launch_error, runtime_error (fields "code", "message", "package", "text", "value").
// Every callback comes from the stand-in's own thread. A started program reads the script from
// the file that RUVO_STUB_SCRIPT names.
#pragma once

#define RUVO_STUB_API extern "C" __attribute__((visibility("default")))

// Replaces the script (and clears the call log, keeping queued callbacks); -1 when the text does not parse.
RUVO_STUB_API int ruvoStubScript(const char *json);
// Waits until every callback queued so far has been delivered.
RUVO_STUB_API void ruvoStubDrain(void);
// The calls received since the last script, as a JSON array of {"fn": name, "args": [...]}.
// The text stays valid until the next call of this function.
RUVO_STUB_API const char *ruvoStubCalls(void);
