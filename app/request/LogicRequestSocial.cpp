// Friends and users calls.
#include "LogicRequestSend.h"
#include "LogicRequestTexts.h"
#include "SocialResp.h"
#include "UserResp.h"

using namespace logicrequest;

void LogicRequest::postFriendRequest(std::string userId, Callback<ResponseBase> callback)
{
    sendBody(Sender::ApiEx, kMethodPost, "/app/v1/friend/request", {{"user_id", userId}},
             std::move(callback));
}

void LogicRequest::postFriendCancel(std::string userId, Callback<ResponseBase> callback)
{
    sendBody(Sender::ApiEx, kMethodPost, "/app/v1/friend/cancel", {{"user_id", userId}},
             std::move(callback));
}

void LogicRequest::getFriendRequestCount(Callback<FriendRequestCountResp> callback)
{
    sendQuery(Sender::Api, kMethodGet, "/app/v1/friend/request/count", {}, std::move(callback));
}

void LogicRequest::getFriendRequestList(nlohmann::json page,
                                        Callback<FriendRequestListResp> callback)
{
    sendQuery(Sender::Api, kMethodGet, "/app/v1/friend/request/list", {{"page", compact(page)}},
              std::move(callback));
}

void LogicRequest::postFriendRequestApprove(int requestId, Callback<ResponseBase> callback)
{
    sendBody(Sender::Api, kMethodPost, "/app/v1/friend/request/approve",
             {{"request_id", requestId}}, std::move(callback));
}

void LogicRequest::postFriendRequestReject(int requestId, Callback<ResponseBase> callback)
{
    sendBody(Sender::Api, kMethodPost, "/app/v1/friend/request/reject", {{"request_id", requestId}},
             std::move(callback));
}

void LogicRequest::getFriendList(std::string cursor, int pageSize,
                                 Callback<FriendListResp> callback)
{
    sendQuery(Sender::ApiEx, kMethodGet, "/app/v1/friend/list",
              {{"page", pageText(cursor, pageSize)}}, std::move(callback));
}

void LogicRequest::getFriendPinTopList(std::string cursor, int pageSize,
                                       Callback<FriendListResp> callback)
{
    sendQuery(Sender::ApiEx, kMethodGet, "/app/v1/friend/pin_top/list",
              {{"page", pageText(cursor, pageSize)}}, std::move(callback));
}

void LogicRequest::postFriendPinTop(std::string userId, bool pin, Callback<StickTopResp> callback)
{
    sendBody(Sender::ApiEx, kMethodPost,
             pin ? "/app/v1/friend/pin_top" : "/app/v1/friend/pin_top/cancel",
             {{"user_id", userId}}, std::move(callback));
}

void LogicRequest::setFriendRemarkName(std::string userId, std::string remarkName,
                                       Callback<UserRemarkNameEditResp> callback)
{
    sendBody(Sender::ApiEx, kMethodPatch, "/app/v1/friend/remark_name",
             {{"user_id", userId}, {"remark_name", remarkName}}, std::move(callback));
}

void LogicRequest::getUser(std::string userId, Callback<GetUserInfoResp> callback)
{
    ParamMap params;
    putIfNotEmpty(params, "id", userId);
    sendQuery(Sender::Api, kMethodGet, "/app/v1/user", params, std::move(callback));
}

void LogicRequest::getUserEx(std::string userId, Callback<FriendResp> callback)
{
    sendQuery(Sender::ApiEx, kMethodGet, "/app/v1/user", {{"id", userId}}, std::move(callback));
}

void LogicRequest::getUserOnlineStatus(std::string ids, Callback<FriendStatusListResp> callback)
{
    sendQuery(Sender::ApiEx, kMethodGet, "/app/v1/user/online_status", {{"ids", ids}},
              std::move(callback));
}

void LogicRequest::getUserGameAccount(std::string userId, Callback<UserGameAccountResp> callback)
{
    sendQuery(Sender::ApiEx, kMethodGet, "/app/v1/user/game_account", {{"id", userId}},
              std::move(callback));
}

void LogicRequest::getUserGameAccountList(std::string ids,
                                          Callback<UserGameAccountListsResp> callback)
{
    sendQuery(Sender::ApiEx, kMethodGet, "/app/v1/user/game_account/list", {{"ids", ids}},
              std::move(callback));
}

void LogicRequest::getUserSearch(std::string keyword, std::string cursor, int pageSize,
                                 Callback<FriendListUserSearchResp> callback)
{
    sendQuery(Sender::Api, kMethodGet, "/app/v1/user/search",
              {{"keyword", keyword}, {"page", pageText(cursor, pageSize)}}, std::move(callback));
}
