// The bind-mobile module as every host makes it: a new module initialised with the host's
// callback, the game's ids, the bind-mobile host of the current environment, the app mode and the
// jf test flag.
#pragma once

#include "tolv_bind_mobile.h"

// A new module, owned by the caller (TolvBindMobileImpl::Release); a refused initialisation is
// logged as "bind mobile init failed" under `log_source`, and the module is kept.
Tolv::ITolvBindMobile *CreateBindMobileModule(Tolv::TolvBindMobileCallback *callback,
                                              const char *log_source);
