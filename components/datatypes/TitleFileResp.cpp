#include "TitleFileResp.h"

#include "ReplyReading.h"

template struct DataResp<GPUConfigData>;
template struct DataResp<GreyControlData>;
template struct DataResp<PatchInfoData>;
