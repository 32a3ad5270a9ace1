// Typed replies of the game library calls.
#pragma once

#include "DataResp.h"
#include "LibraryData.h"

ZG_DATA_RESP(AppActivityNewsResp, AppActivityNewsData);
ZG_DATA_RESP(AppDownloadCheckResp, AppDownloadCheckData);
ZG_DATA_RESP(AppGroupResp, AppGroupData);
ZG_DATA_RESP(AppPlatformCheckResp, AppPlatformCheckData);
ZG_DATA_RESP(DownloadLimitResp, DownloadLimitData);
ZG_DATA_RESP(GameOwnershipExResp, GameOwnershipExData);
ZG_DATA_RESP(GameRelateCheckResp, GameRelateCheckData);
// "data" must be an array.
ZG_DATA_RESP(HiddenGamesResp, std::vector<CommonDataType::HiddenGame>);
ZG_DATA_RESP(InstalledGameResp, AppInfo);
// "data" must be an array.
ZG_DATA_RESP(InstalledGamesBriefResp, std::vector<AppBrief>);
ZG_DATA_RESP(RegLimitStatusResp, RegLimitStatusData);
ZG_DATA_RESP(SpecificGameResp, SpecificGameData);
ZG_DATA_RESP(SearchTopNResp, SearchTopNData);
// Removing the DLC red point reads nothing from "data".
ZG_DATA_RESP(RiriVucRedPointResp, EmptyData);
