// What the stand-in crash-report library records, for tests. Each call on the handler appends one
// line, in call order: "param <key>=<value>", "product <name>", "crashCallback", "uploadCallback",
// "start".
#pragma once

#include "MyCrashHandler.h"

#include <string>
#include <vector>

FAULTWREN_API std::vector<std::string> faultwrenStubRecord();
// The current value of a parameter; empty when it was never set.
FAULTWREN_API std::string faultwrenStubParam(const std::string &key);
// Calls the registered callbacks as a crash and an upload would; false when none is registered.
FAULTWREN_API bool faultwrenStubRaiseCrash();
FAULTWREN_API bool faultwrenStubReportUpload(const char *text, int code);
// Forgets the record, the parameters and the callbacks.
FAULTWREN_API void faultwrenStubReset();
