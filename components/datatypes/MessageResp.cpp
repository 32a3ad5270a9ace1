#include "MessageResp.h"

#include "ReplyReading.h"

template struct DataResp<NotificationListData>;
template struct DataResp<NotificationStausData>;
template struct DataResp<NotificationMarkReadData>;
template struct DataResp<PushRulesData>;
