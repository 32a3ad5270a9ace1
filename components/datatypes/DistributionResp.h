// Typed replies of the content distribution calls.
#pragma once

#include "DataResp.h"
#include "DistributionData.h"

ZG_DATA_RESP(AppDlcsResp, AppDlcsData);
ZG_DATA_RESP(GameDownloadInfoResp, GameDownloadInfoData);
ZG_DATA_RESP(GameLastBuildResp, GameLastBuildData);
ZG_DATA_RESP(GameUpdateResp, GameUpdateData);
ZG_DATA_RESP(CheckUpgradeResp, CheckUpgradeData);

// The download error report answers only "code" and "msg".
struct ReportResp final : ResponseBase
{
};
