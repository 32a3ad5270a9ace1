// Records of the social family: the player's social settings, friends, friend requests, the
// user search, online status and game accounts.
#pragma once

#include "RecordJson.h"

#include <functional>
#include <set>
#include <string>
#include <vector>

// The player's social and privacy settings: the "social" object of the user-settings resource,
// kept by the settings store under "data/settingSocial".
struct SettingSocialData
{
    bool is_invisible = false;
    // To whom the player is invisible: a 1-based choice (1, 2, 3).
    int invisible_to = 1;
    bool searchable = true;
    bool is_game_profile_visible = true;
    // To whom the game profile is visible: a 1-based choice (1, 2, 3).
    int game_profile_visible_to = 1;
};

// A page of a cursor-paged list: the cursor of the next page and the page size.
struct PageInfo
{
    std::string cursor;
    int p_size = 0;
};

struct FriendData
{
    std::string id;
    std::string name;
    std::string avatar;
    std::string remark_name;
    // The friends sidebar's own state, mirrored by the friend list model; never read from JSON.
    std::string pin_top = "false";
    bool online = false;
    bool gaming = false;
    int friend_type = 0;
};

struct FriendListData
{
    std::vector<FriendData> users;
    PageInfo page;
};

// A user found by the user search; the pending request is one that this user sent the player.
struct UserSearchItem
{
    std::string id;
    std::string name;
    std::string avatar;
    std::string email;
    int friend_type = 0;
    // "received_pending_friend_request" was present and not null; request_id is its id.
    bool received_pending_friend_request = false;
    int request_id = 0;
};

struct FriendListUserSearchData
{
    std::vector<UserSearchItem> users;
    PageInfo page;
};

struct FriendRequestCountData
{
    int count = 0;
};

struct ReceivedFriendRequest
{
    int request_id = 0;
    std::string user_id;
    std::string name;
    std::string avatar;
};

struct FriendRequestListData
{
    std::vector<ReceivedFriendRequest> requests;
    PageInfo page;
};

struct PlayingApp
{
    int app_id = 0;
    std::string display_name;
    std::vector<std::string> device_ids;
};

struct FriendOnlineStatus
{
    std::string user_id;
    bool is_online = false;
    std::vector<PlayingApp> playing_apps;
    int client_device_count = 1;
};

// The online-status set: keyed by user_id, compared byte by byte, greatest first ("5" before
// "12"); two records with equal ids are one entry.
struct FriendOnlineStatusOrder
{
    bool operator()(const FriendOnlineStatus &a, const FriendOnlineStatus &b) const
    {
        return std::greater<std::string>()(a.user_id, b.user_id);
    }
};
using FriendOnlineStatusSet = std::set<FriendOnlineStatus, FriendOnlineStatusOrder>;

struct GameRoleData
{
    std::string role_id;
    std::string role_name;
    std::string server_id;
    std::string server_name;
    std::string head_icon;
};

struct GameAccount
{
    bool is_playing = false;
    int app_id = 0;
    std::string display_name;
    std::string icon;
    std::string main_image;
    std::vector<GameRoleData> role_data;
};

// One user's game accounts; of "playing_apps" (an array) only the number of elements is kept.
struct UserGameAccountData
{
    bool is_visible = false;
    int playing_apps = 0;
    std::vector<GameAccount> game_accounts;
};

struct UserGameAccountItem
{
    bool is_visible = false;
    std::string user_id;
    int playing_apps = 0;
    std::vector<GameAccount> game_accounts;
};

// The game accounts of several users: the JSON form is the array itself, read only when the
// value is an array (any other type leaves the list unchanged and raises nothing).
struct UserGameAccountListsData
{
    std::vector<UserGameAccountItem> list;
};

// Readers and writers (RecordJson.h). SettingSocialData's JSON form is {"social": {...}}.
ZG_JSON_IO(SettingSocialData);
ZG_JSON_IO(PageInfo);
ZG_JSON_IO(FriendData);
ZG_JSON_IO(FriendListData);
ZG_JSON_IO(UserSearchItem);
ZG_JSON_IO(FriendListUserSearchData);
ZG_JSON_IO(FriendRequestCountData);
ZG_JSON_IO(ReceivedFriendRequest);
ZG_JSON_IO(FriendRequestListData);
ZG_JSON_IO(PlayingApp);
ZG_JSON_IO(FriendOnlineStatus);
ZG_JSON_IO(GameRoleData);
ZG_JSON_IO(GameAccount);
ZG_JSON_IO(UserGameAccountData);
ZG_JSON_IO(UserGameAccountItem);
ZG_JSON_IO(UserGameAccountListsData);
