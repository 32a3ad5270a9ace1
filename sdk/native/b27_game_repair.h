// The binding of the platform's game repair library: loaded on first use from the account
// library's folder, version-checked (a lower version only warns), one instance for the process,
// and the two forwarded calls. Results reach the game through the installed reporter (callback
// slot 28) on the thread the repair library calls back on, or on the caller's thread when the
// library is not loaded. The holder is guarded by one lock; the instance is released at exit.
#pragma once

// Reports one repair result to the game: kind 1 success (code 0, ""), kind 0 failure.
using RepairReporter = void (*)(int kind, int code, const char *message);
void SetRepairReporter(RepairReporter reporter);

struct RepairSdkHolder;

RepairSdkHolder *GetRepairSdkInstance();
// True at once when an instance is held; false (silently) when the library cannot be loaded.
bool LoadRepairSdk(RepairSdkHolder *holder);
bool RepairSdkCheckStatus(RepairSdkHolder *holder, int value);
bool RepairSdkMarkContentCorrupt(RepairSdkHolder *holder, int type, const char *text);
