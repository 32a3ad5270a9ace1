#include "LibraryResp.h"

#include "ReplyReading.h"

template struct DataResp<AppActivityNewsData>;
template struct DataResp<AppDownloadCheckData>;
template struct DataResp<AppGroupData>;
template struct DataResp<AppPlatformCheckData>;
template struct DataResp<DownloadLimitData>;
template struct DataResp<GameOwnershipExData>;
template struct DataResp<GameRelateCheckData>;
template struct DataResp<std::vector<CommonDataType::HiddenGame>>;
template struct DataResp<AppInfo>;
template struct DataResp<std::vector<AppBrief>>;
template struct DataResp<RegLimitStatusData>;
template struct DataResp<SpecificGameData>;
template struct DataResp<SearchTopNData>;
template struct DataResp<EmptyData>;
