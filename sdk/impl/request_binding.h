// The request layer's hooks as the core serves them: the host table, the core's identity values
// and options, the analytics recorder and the road to the UI thread.
#pragma once

#include "request_hooks.h"

class CTolvImp;

RequestHooks MakeCoreRequestHooks(CTolvImp &core);
