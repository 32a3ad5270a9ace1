#include "StartupResp.h"

#include "ReplyReading.h"

template struct DataResp<AppStartupData>;
template struct DataResp<AppTickData>;
template struct DataResp<StartupCheckData>;
template struct DataResp<StartupTipData>;
