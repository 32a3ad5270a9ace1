// The game repair library's entry points, as the account library binds them.
#pragma once

#define REPAIR_API __attribute__((visibility("default")))

#ifdef __cplusplus
extern "C" {
#endif

typedef void (*RepairSuccessCallback)(void);
typedef void (*RepairFailureCallback)(int code, const char *message);

// The library's instance; null on failure.
REPAIR_API void *GetInstance(void);
// Asks for the repair status of `value`; the answer comes through one of the two callbacks.
REPAIR_API bool checkRepairStatus(void *instance, int value, RepairSuccessCallback success,
                                  RepairFailureCallback failure);
REPAIR_API bool markContentCorrupt(void *instance, int type, const char *path);
// Releases the instance that `holder` points to and empties the holder.
REPAIR_API void ReleaseInstance(void **holder);

#ifdef __cplusplus
}
#endif
