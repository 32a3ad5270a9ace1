// Typed replies of the title file fetches.
#pragma once

#include "DataResp.h"
#include "TitleFileData.h"

ZG_DATA_RESP(GPUConfigResp, GPUConfigData);
ZG_DATA_RESP(GreyControlResp, GreyControlData);
ZG_DATA_RESP(PatchInfoResp, PatchInfoData);
