#include "SocialData.h"

#include "FieldList.h"

ZG_RECORD(SettingSocialData)
{
    v.inner("social", [&](const auto &social) {
        social("is_invisible", r.is_invisible);
        social("invisible_to", r.invisible_to);
        social("searchable", r.searchable);
        social("is_game_profile_visible", r.is_game_profile_visible);
        social("game_profile_visible_to", r.game_profile_visible_to);
    });
}

ZG_RECORD(PageInfo)
{
    v("cursor", r.cursor);
    v("p_size", r.p_size);
}

ZG_RECORD(FriendData)
{
    v("id", r.id);
    v("name", r.name);
    v("avatar", r.avatar);
    v("remark_name", r.remark_name);
    v("friend_type", r.friend_type);
}

ZG_RECORD(FriendListData)
{
    v("users", r.users);
    v("page", r.page);
}

ZG_RECORD(UserSearchItem)
{
    v("id", r.id);
    v("name", r.name);
    v("avatar", r.avatar);
    v("email", r.email);
    v("friend_type", r.friend_type);
    v.presence("received_pending_friend_request", r.received_pending_friend_request,
               [&](const auto &request) { request("request_id", r.request_id); });
}

ZG_RECORD(FriendListUserSearchData)
{
    v("users", r.users);
    v("page", r.page);
}

ZG_RECORD(FriendRequestCountData)
{
    v("count", r.count);
}

ZG_RECORD(ReceivedFriendRequest)
{
    v("request_id", r.request_id);
    v("user_id", r.user_id);
    v("name", r.name);
    v("avatar", r.avatar);
}

ZG_RECORD(FriendRequestListData)
{
    v("requests", r.requests);
    v("page", r.page);
}

ZG_RECORD(PlayingApp)
{
    v("app_id", r.app_id);
    v("display_name", r.display_name);
    v("device_ids", r.device_ids);
}

ZG_RECORD(FriendOnlineStatus)
{
    v("user_id", r.user_id);
    v("is_online", r.is_online);
    v("playing_apps", r.playing_apps);
    v("client_device_count", r.client_device_count);
}

ZG_RECORD(GameRoleData)
{
    v("role_id", r.role_id);
    v("role_name", r.role_name);
    v("server_id", r.server_id);
    v("server_name", r.server_name);
    v("head_icon", r.head_icon);
}

ZG_RECORD(GameAccount)
{
    v("is_playing", r.is_playing);
    v("app_id", r.app_id);
    v("display_name", r.display_name);
    v("icon", r.icon);
    v("main_image", r.main_image);
    v("role_data", r.role_data);
}

ZG_RECORD(UserGameAccountData)
{
    v("is_visible", r.is_visible);
    v.count("playing_apps", r.playing_apps);
    v("game_accounts", r.game_accounts);
}

ZG_RECORD(UserGameAccountItem)
{
    v("is_visible", r.is_visible);
    v("user_id", r.user_id);
    v.count("playing_apps", r.playing_apps);
    v("game_accounts", r.game_accounts);
}

ZG_LENIENT_LIST_RECORD(UserGameAccountListsData)
