#include "DistributionResp.h"

#include "ReplyReading.h"

template struct DataResp<AppDlcsData>;
template struct DataResp<GameDownloadInfoData>;
template struct DataResp<GameLastBuildData>;
template struct DataResp<GameUpdateData>;
template struct DataResp<CheckUpgradeData>;
