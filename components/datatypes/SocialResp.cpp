#include "SocialResp.h"

#include "ReplyReading.h"

template struct DataResp<FriendRequestCountData>;
template struct DataResp<FriendRequestListData>;
template struct DataResp<FriendListData>;
template struct DataResp<FriendListUserSearchData>;
template struct DataResp<FriendData>;
template struct DataResp<FriendOnlineStatusSet>;
template struct DataResp<UserGameAccountData>;
template struct DataResp<UserGameAccountListsData>;
template struct DataResp<SettingSocialData>;
