#include "MessageData.h"

#include "FieldList.h"

ZG_RECORD(PushRuleContent)
{
    v("msg_title", r.msg_title);
    v("msg_side_img", r.msg_side_img);
    v("msg_abstract", r.msg_abstract);
    v("msg_text", r.msg_text);
    v("msg_tag", r.msg_tag);
    v("msg_link", r.msg_link);
    v("popup_display_seconds", r.popup_display_seconds);
}

ZG_RECORD(NotificationExtraData)
{
    v("view_game_app_id", r.view_game_app_id);
    v("game_pre_register_stage", r.game_pre_register_stage);
}

ZG_RECORD(PushRuleMatchCondition)
{
    v("app_id", r.app_id);
    v("hours", r.hours);
}

ZG_RECORD(PushRuleTriggerCondition)
{
    v("timestamp", r.timestamp);
}

ZG_RECORD(PushRuleActionData)
{
    v("open_page", r.open_page);
}

namespace CommonDataType {

ZG_RECORD(Notification)
{
    v("id", r.id);
    v("origin_msg_id", r.origin_msg_id);
    v("status", r.status);
    v("need_pop_up", r.need_pop_up);
    v("create_time", r.create_time);
    v("update_time", r.update_time);
    v("relate_type", r.relate_type);
    v("msg_data", r.msg_data);
    v("extra_data", r.extra_data);
    v("show_scene", r.show_scene);
}

ZG_RECORD(PushRule)
{
    v("id", r.id);
    v("rule_type", r.rule_type);
    v("desc", r.desc);
    v("msg_data", r.msg_data);
    v("begin_time", r.begin_time);
    v("end_time", r.end_time);
    v("match_condition", r.match_condition);
    v("trigger_mode", r.trigger_mode);
    v("trigger_condition", r.trigger_condition);
    v("msg_action_type", r.msg_action_type);
    v("msg_action_data", r.msg_action_data);
}

} // namespace CommonDataType

ZG_RECORD(PushRulesData)
{
    v("rules", r.rules);
}

ZG_RECORD(NotificationListData)
{
    v("msg_list", r.msg_list);
}

ZG_RECORD(UnreadCountItem)
{
    v("page_view", r.page_view);
    v("count", r.count);
}

ZG_RECORD(NotificationStausData)
{
    v("count", r.count);
    v("unread_cnt", r.unread_cnt);
}

ZG_RECORD(NotificationMarkReadData)
{
    v("unread_data", r.unread_data);
}
