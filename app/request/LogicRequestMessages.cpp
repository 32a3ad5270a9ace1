// Message box and push rule calls.
#include "LogicRequestSend.h"
#include "LogicRequestTexts.h"
#include "MessageResp.h"

using namespace logicrequest;

void LogicRequest::getMessageBoxMessages(int pageIndex, int pageSize,
                                         Callback<NotificationListResp> callback)
{
    if (pageIndex >= 1 && pageSize >= 1)
        sendQuery(Sender::Api, kMethodGet, "/app/v1/message_box/messages",
                  {{"page_index", decimal(pageIndex)}, {"page_size", decimal(pageSize)}},
                  std::move(callback));
}

void LogicRequest::getMessageBoxMessagesFiltered(int pageIndex, int pageSize, int pageView,
                                                 int status,
                                                 Callback<NotificationListResp> callback)
{
    if (pageIndex >= 1 && pageSize >= 1)
        sendQuery(Sender::Api, kMethodGet, "/app/v1/message_box/messages",
                  {{"page_index", decimal(pageIndex)},
                   {"page_size", decimal(pageSize)},
                   {"page_view", decimal(pageView)},
                   {"status", decimal(status)}},
                  std::move(callback));
}

void LogicRequest::getMessageBoxUnread(Callback<NotificationStausResp> callback)
{
    sendQuery(Sender::Api, kMethodGet, "/app/v1/message_box/unread", {}, std::move(callback));
}

void LogicRequest::postMessageBoxMessageMarkRead(int msgId,
                                                 Callback<NotificationMarkReadResp> callback)
{
    sendBody(Sender::Api, kMethodPost, "/app/v1/message_box/message/mark_read", {{"msg_id", msgId}},
             std::move(callback));
}

void LogicRequest::postMessageBoxMessageMarkPopUp(std::vector<int> msgIds,
                                                  Callback<ResponseBase> callback)
{
    sendBody(Sender::ApiEx, kMethodPost, "/app/v1/message_box/message/mark_pop_up",
             {{"msg_ids", compact(msgIds)}}, std::move(callback));
}

void LogicRequest::postClientPushRuleMarkProcessed(int ruleId,
                                                   Callback<RuleMarkProcessedResp> callback)
{
    sendBody(Sender::Api, kMethodPost, "/app/v1/client_push/rule/mark_processed",
             {{"rule_id", ruleId}}, std::move(callback));
}
