// Records of the message family: the message box's notifications, unread counts and the
// client's push rules.
#pragma once

#include "RecordJson.h"

#include <cstdint>
#include <string>
#include <vector>

// The "msg_data" of notifications and push rules.
struct PushRuleContent
{
    std::string msg_title;
    // Picture address.
    std::string msg_side_img;
    std::string msg_abstract;
    std::string msg_text;
    std::string msg_tag;
    // An address opened in the browser.
    std::string msg_link;
    // 0 or less: no time-out.
    int popup_display_seconds = 0;
};

struct NotificationExtraData
{
    int view_game_app_id = 0;
    int game_pre_register_stage = 0;
};

struct PushRuleMatchCondition
{
    int app_id = 0;
    int hours = 0;
};

struct PushRuleTriggerCondition
{
    std::int64_t timestamp = 0;
};

struct PushRuleActionData
{
    int open_page = 0;
};

namespace CommonDataType {

// One notification of the message box.
struct Notification
{
    int id = 0;
    // The id reported in usage events.
    int origin_msg_id = 0;
    // 1 unread, 2 read.
    std::uint8_t status = 0;
    std::uint8_t need_pop_up = 0;
    // Seconds since 1970 (UTC).
    int create_time = 0;
    int update_time = 0;
    // 5 a reply to the player's feedback, 6 a game; 101 only for the client's own local tips.
    int relate_type = 0;
    PushRuleContent msg_data;
    NotificationExtraData extra_data;
    // 1 the message list, 2 the desktop pop-up.
    std::vector<int> show_scene;
};

// One client push rule.
struct PushRule
{
    int id = 0;
    int rule_type = 0;
    std::string desc;
    PushRuleContent msg_data;
    std::int64_t begin_time = 0;
    std::int64_t end_time = 0;
    PushRuleMatchCondition match_condition;
    int trigger_mode = 0;
    PushRuleTriggerCondition trigger_condition;
    int msg_action_type = 0;
    PushRuleActionData msg_action_data;
};

ZG_JSON_IO(Notification);
ZG_JSON_IO(PushRule);

} // namespace CommonDataType

struct PushRulesData
{
    std::vector<CommonDataType::PushRule> rules;
};

struct NotificationListData
{
    std::vector<CommonDataType::Notification> msg_list;
};

struct UnreadCountItem
{
    int page_view = 0;
    int count = 0;
};

// The unread counts: in total and per page view.
struct NotificationStausData
{
    int count = 0;
    std::vector<UnreadCountItem> unread_cnt;
};

// The counts after a message was marked read.
struct NotificationMarkReadData
{
    NotificationStausData unread_data;
};

// Readers and writers (RecordJson.h).
ZG_JSON_IO(PushRuleContent);
ZG_JSON_IO(NotificationExtraData);
ZG_JSON_IO(PushRuleMatchCondition);
ZG_JSON_IO(PushRuleTriggerCondition);
ZG_JSON_IO(PushRuleActionData);
ZG_JSON_IO(PushRulesData);
ZG_JSON_IO(NotificationListData);
ZG_JSON_IO(UnreadCountItem);
ZG_JSON_IO(NotificationStausData);
ZG_JSON_IO(NotificationMarkReadData);
