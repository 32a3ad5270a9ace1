// Typed replies of the friends, users and social settings calls.
#pragma once

#include "DataResp.h"
#include "SocialData.h"

ZG_DATA_RESP(FriendRequestCountResp, FriendRequestCountData);
ZG_DATA_RESP(FriendRequestListResp, FriendRequestListData);
ZG_DATA_RESP(FriendListResp, FriendListData);
ZG_DATA_RESP(FriendListUserSearchResp, FriendListUserSearchData);
ZG_DATA_RESP(FriendResp, FriendData);
// "data" must be an array; the set is replaced only when every element was read, and the first
// record of an id stays.
ZG_DATA_RESP(FriendStatusListResp, FriendOnlineStatusSet);
ZG_DATA_RESP(UserGameAccountResp, UserGameAccountData);
ZG_DATA_RESP(UserGameAccountListsResp, UserGameAccountListsData);
ZG_DATA_RESP(SettingSocialResp, SettingSocialData);

// Pinning and remark names answer only "code" and "msg".
struct StickTopResp final : ResponseBase
{
};
struct UserRemarkNameEditResp final : ResponseBase
{
};
