// Typed replies of the game start-up and play-session calls.
#pragma once

#include "DataResp.h"
#include "StartupData.h"

ZG_DATA_RESP(AppStartupResp, AppStartupData);
ZG_DATA_RESP(AppTickResp, AppTickData);
ZG_DATA_RESP(StartupCheckResp, StartupCheckData);
ZG_DATA_RESP(StartupTipResp, StartupTipData);
