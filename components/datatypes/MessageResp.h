// Typed replies of the message box and push rule calls.
#pragma once

#include "DataResp.h"
#include "MessageData.h"

ZG_DATA_RESP(NotificationListResp, NotificationListData);
ZG_DATA_RESP(NotificationStausResp, NotificationStausData);
ZG_DATA_RESP(NotificationMarkReadResp, NotificationMarkReadData);
ZG_DATA_RESP(PushRules, PushRulesData);
// Marking a push rule processed keeps nothing of "data".
ZG_DATA_RESP(RuleMarkProcessedResp, EmptyData);
